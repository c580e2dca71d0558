// Places and sizes on a form, in its pixels: a control's box is measured from the top left
// of the form's client area.
#pragma once

namespace toolkit {

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a control goes in a window too narrow for the form's own width (a phone held
// upright): a second placement of the same controls, in one column of lines, each line a row
// of grid columns. `line` 0 is no such place. A platform whose windows are never that narrow
// keeps the bounds alone.
struct NarrowPlace {
    enum class Role : unsigned char {
        Plain,
        OpensBlock,    // the first line of a block of the form, set apart from the one above
        ColumnHeading, // heads the figures of its column, aligned with them
    };
    int line = 0;
    int column = 1;
    int span = 1;
    Role role = Role::Plain;
    friend bool operator==(const NarrowPlace&, const NarrowPlace&) = default;
};

} // namespace toolkit
