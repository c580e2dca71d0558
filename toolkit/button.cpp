#include "toolkit/button.h"

#include "toolkit/error_box.h"
#include "toolkit/implementation.h"

namespace toolkit {

Button::Button(Form& form, std::string name) : Control(form, std::move(name), true)
{
    attach(implementation().makePeer(*this));
}

void Button::setCaption(const std::string& caption)
{
    caption_ = caption;
    static_cast<ButtonPeer&>(peer()).showCaption(caption);
}

void Button::setTextColor(brindale::TColor color) { static_cast<ButtonPeer&>(peer()).setTextColor(color); }

void Button::click()
{
    if (OnClick)
        guarded(OnClick);
}

} // namespace toolkit
