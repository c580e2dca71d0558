// A browser offers a page no fonts: the sheet's faces come with the program, the ones the
// desktop draws it in.
#include "toolkit/qt/fonts.h"

#include <QFontDatabase>

// The faces are compiled into the library; every user of it needs them registered.
static void registerWebFonts() { Q_INIT_RESOURCE(web_fonts); }

namespace toolkit::qt {

QFont sheetFace(int pixelHeight, bool bold)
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

QFont headingFace(int pixelHeight, bool bold) { return sheetFace(pixelHeight, bold); }

} // namespace toolkit::qt
