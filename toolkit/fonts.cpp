#include "toolkit/fonts.h"

#include <QFontInfo>
#include <QStringList>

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

#else

QFont sheetFont(int pixelHeight, bool bold) { return face({QStringLiteral("Liberation Sans")}, pixelHeight, bold); }

QFont headingFont(int pixelHeight, bool bold) { return sheetFont(pixelHeight, bold); }

#endif

} // namespace toolkit
