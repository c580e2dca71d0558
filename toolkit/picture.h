// A picture drawn on the form. Drawn transparent: the colour of its bottom-left pixel shows
// the form through it. A second source at twice the size, with an alpha channel, keeps the
// picture sharp on a screen of two or more device pixels per pixel; it is read when first
// drawn at such a density, which most screens never ask for.
#pragma once

#include "toolkit/control.h"

#include <string>

namespace toolkit {

class Picture : public Control {
public:
    Picture(Form& form, std::string name);
    // One of the program's own pictures, by its name among them ("brindale/logo.bmp"); the
    // name's ending says its format.
    void setPicture(const std::string& name, const std::string& doubleSizeName = {});
};

} // namespace toolkit
