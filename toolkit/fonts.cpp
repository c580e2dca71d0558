#include "toolkit/fonts.h"

#include <QFontInfo>
#include <QStringList>

#ifdef Q_OS_WASM
#include <QFontDatabase>

// The faces are compiled into the library; every user of it needs them registered.
static void registerWebFonts() { Q_INIT_RESOURCE(web_fonts); }
#endif

namespace toolkit {

namespace {

QFont face(const QStringList& families, int pixelHeight, bool bold)
{
    QFont f(families);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
#ifdef Q_OS_WIN
    // Windows runs a face's own hinting program in full, and the one of Liberation Sans 1.07
    // wipes out its capital I at 11 pixels ("Daily DM  ntake at:"). Hinted in height only, as
    // Linux draws it, every glyph is whole.
    if (QFontInfo(f).family() == QLatin1String("Liberation Sans"))
        f.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return f;
}

} // namespace

#ifdef Q_OS_WIN

// Where Windows lacks a face (Wine has neither), Liberation Sans, which has Arial's metrics,
// stands in as it does elsewhere, rather than whatever the system's fallback happens to be.
QFont sheetFont(int pixelHeight, bool bold)
{
    const QStringList families = {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                  QStringLiteral("Liberation Sans")};
    return face(families, pixelHeight, bold);
}

QFont headingFont(int pixelHeight, bool bold)
{
    return face({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, pixelHeight, bold);
}

#elif defined(Q_OS_WASM)

// A browser offers a page no fonts: the sheet's faces come with the program, the ones the
// desktop draws it in.
QFont sheetFont(int pixelHeight, bool bold)
{
    static const bool loaded = [] {
        registerWebFonts();
        for (const char* file : {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return true;
    }();
    (void)loaded;
    return face({QStringLiteral("Liberation Sans")}, pixelHeight, bold);
}

QFont headingFont(int pixelHeight, bool bold) { return sheetFont(pixelHeight, bold); }

#else

QFont sheetFont(int pixelHeight, bool bold) { return face({QStringLiteral("Liberation Sans")}, pixelHeight, bold); }

QFont headingFont(int pixelHeight, bool bold) { return sheetFont(pixelHeight, bold); }

#endif

} // namespace toolkit
