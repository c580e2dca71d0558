#include "toolkit/qt/face_choice.h"

#include <utility>
#include <vector>

namespace toolkit::qt {

QFont qtFont(Font font)
{
    // The sheet has four fonts, each set on many controls: one QFont each, shared by them all,
    // finds its face once.
    // Kept to the end of the process, past Qt's own font cache: never destroyed.
    static auto& made = *new std::vector<std::pair<Font, QFont>>;
    for (const auto& [asked, qt] : made)
        if (asked == font)
            return qt;
    made.emplace_back(font, font.face == Font::Face::Heading ? headingFace(font.pixelHeight, font.bold)
                                                             : sheetFace(font.pixelHeight, font.bold));
    return made.back().second;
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
