#include "toolkit/qt/face_choice.h"

namespace toolkit::qt {

QFont qtFont(Font font)
{
    return font.face == Font::Face::Heading ? headingFace(font.pixelHeight, font.bold)
                                            : sheetFace(font.pixelHeight, font.bold);
}

QFont face(const QStringList& families, int pixelHeight, bool bold)
{
    QFont f(families);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

} // namespace toolkit::qt
