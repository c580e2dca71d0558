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

} // namespace toolkit
