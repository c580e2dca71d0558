#include "toolkit/picture.h"

#include "toolkit/implementation.h"

namespace toolkit {

Picture::Picture(Form& form, std::string name) : Control(form, std::move(name), false)
{
    attach(implementation().makePeer(*this));
}

void Picture::setPicture(const std::string& name, const std::string& doubleSizeName)
{
    static_cast<PicturePeer&>(peer()).setPicture(name, doubleSizeName);
}

} // namespace toolkit
