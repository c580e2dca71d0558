#include "toolkit/web/face_metrics.h"

#include <algorithm>

namespace toolkit::web {

namespace {

constexpr int kUnitsPerEm = 2048;
constexpr int kAscent = 1854;
constexpr int kDescent = 434;

const FaceMetrics::Glyph* glyphOf(const FaceMetrics& face, char32_t c)
{
    const auto found = std::lower_bound(face.glyphs.begin(), face.glyphs.end(), c,
                                        [](const FaceMetrics::Glyph& g, char32_t x) { return g.character < x; });
    return found != face.glyphs.end() && found->character == c ? &*found : nullptr;
}

int kerningOf(const FaceMetrics& face, char32_t first, char32_t second)
{
    const auto found = std::lower_bound(face.kerning.begin(), face.kerning.end(), std::pair{first, second},
                                        [](const FaceMetrics::Kern& k, const std::pair<char32_t, char32_t>& x) {
                                            return std::pair{k.first, k.second} < x;
                                        });
    return found != face.kerning.end() && found->first == first && found->second == second ? found->adjustment : 0;
}

// Whole pixels that hold `units` at `pixelHeight`: rounded up.
int pixelsFor(long units, int pixelHeight) { return static_cast<int>((units * pixelHeight + kUnitsPerEm - 1) / kUnitsPerEm); }

} // namespace

Size captionSize(Font font, const std::u32string& caption)
{
    // The heading's face is the sheet's bold; a character the bold face does not hold here (no
    // caption the user types is bold) is laid out as the regular face has it.
    const FaceMetrics& face = font.bold ? boldFace() : regularFace();
    long units = 0;
    int overhang = 0;
    for (size_t i = 0; i < caption.size(); ++i) {
        const FaceMetrics::Glyph* g = glyphOf(face, caption[i]);
        if (!g)
            g = glyphOf(regularFace(), caption[i]);
        if (!g)
            continue; // drawn by the browser's fallback face: no room of the sheet's
        units += g->advance;
        if (i == 0 && g->leftBearing < 0)
            overhang = pixelsFor(-g->leftBearing, font.pixelHeight);
        if (i + 1 < caption.size())
            units += kerningOf(face, caption[i], caption[i + 1]);
    }
    return {overhang + pixelsFor(std::max(0L, units), font.pixelHeight), lineHeight(font)};
}

bool captionShowsWhole(Font font, const std::u32string& caption, Size box, bool wrapped)
{
    const Size line = captionSize(font, caption);
    if (!wrapped)
        return line.width <= box.width && line.height <= box.height;
    // Greedy, as the desktop breaks a wrapped label: as many words on a line as it holds, the
    // blank before a break counted on neither line.
    int lines = 0;
    std::u32string shown;
    size_t at = 0;
    while (at <= caption.size()) {
        size_t end = caption.find(U' ', at);
        if (end == std::u32string::npos)
            end = caption.size();
        const std::u32string word = caption.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        if (captionSize(font, word).width > box.width)
            return false;
        std::u32string longer = shown;
        if (!longer.empty())
            longer += U' ';
        longer += word;
        if (shown.empty() || captionSize(font, longer).width > box.width) {
            ++lines;
            shown = word;
        } else {
            shown = longer;
        }
    }
    return std::max(lines, 1) * line.height <= box.height;
}

int lineHeight(Font font) { return pixelsFor(kAscent + kDescent, font.pixelHeight); }

} // namespace toolkit::web
