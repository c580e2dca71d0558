// The room a caption takes in the sheet's faces, worked out as the desktop lays text out, so
// that an auto-sized label has the desktop's size in every browser: the advances and the
// kerning of the face summed and rounded up to whole pixels, widened by the ink of a first
// character that reaches left of its place; a line as high as the face's ascent and descent
// together, rounded up.
#pragma once

#include "toolkit/fonts.h"
#include "toolkit/geometry.h"

#include <cstdint>
#include <span>
#include <string>

namespace toolkit::web {

struct FaceMetrics {
    struct Glyph {
        char32_t character;
        int16_t advance;
        int16_t leftBearing;
    };
    struct Kern {
        char32_t first;
        char32_t second;
        int16_t adjustment;
    };
    std::span<const Glyph> glyphs;  // by character
    std::span<const Kern> kerning;  // by first, then second character
};

// Liberation Sans, regular and bold (face_metrics.cpp, made by scripts/subset-font.py).
const FaceMetrics& regularFace();
const FaceMetrics& boldFace();

Size captionSize(Font font, const std::u32string& caption);

// Whether the desktop shows the caption whole in a box of `box`'s size: on one line, or wrapped
// at its blanks as a label that wraps its words breaks it, each word whole and every line within
// the box.
bool captionShowsWhole(Font font, const std::u32string& caption, Size box, bool wrapped);

// The desktop's distance from one line of a caption or a note to the next.
int lineHeight(Font font);

} // namespace toolkit::web
