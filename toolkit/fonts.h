// Fonts of the sheet. The layout was drawn for a small sans-serif face of 11 pixels ("MS Sans
// Serif") and a heading face of 21 pixels ("Arial"); an implementation picks the faces its
// platform draws them in.
#pragma once

namespace toolkit {

struct Font {
    enum class Face : unsigned char { Sheet, Heading };
    Face face = Face::Sheet;
    int pixelHeight = 11;
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

inline Font sheetFont(int pixelHeight = 11, bool bold = false) { return {Font::Face::Sheet, pixelHeight, bold}; }

// The face of the sheet's title.
inline Font headingFont(int pixelHeight, bool bold) { return {Font::Face::Heading, pixelHeight, bold}; }

} // namespace toolkit
