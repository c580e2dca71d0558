#include "toolkit/qt/face_choice.h"

#include <QFontInfo>

namespace toolkit::qt {

namespace {

// Windows runs a face's own hinting program in full, and the one of Liberation Sans 1.07 wipes
// out its capital I at 11 pixels ("Daily DM  ntake at:"). Hinted in height only, as Linux draws
// it, every glyph is whole.
QFont hinted(QFont f)
{
    if (QFontInfo(f).family() == QLatin1String("Liberation Sans"))
        f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

} // namespace

// Where Windows lacks a face (Wine has neither), Liberation Sans, which has Arial's metrics,
// stands in as it does elsewhere, rather than whatever the system's fallback happens to be.
QFont sheetFace(int pixelHeight, bool bold)
{
    const QStringList families = {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                  QStringLiteral("Liberation Sans")};
    return hinted(face(families, pixelHeight, bold));
}

QFont headingFace(int pixelHeight, bool bold)
{
    return hinted(face({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, pixelHeight, bold));
}

} // namespace toolkit::qt
