// A push button. It takes the focus when clicked, as the form's other controls do, and never
// answers Enter as a default button.
#pragma once

#include "base/colors.h"
#include "toolkit/control.h"

#include <functional>
#include <string>

namespace toolkit {

class Button : public Control {
public:
    Button(Form& form, std::string name);

    void setCaption(const std::string& caption);
    const std::string& caption() const { return caption_; }
    void setTextColor(brindale::TColor color);

    std::function<void()> OnClick;
    // Does what a click does; an error on the way is shown in the error box.
    void click();

private:
    std::string caption_;
};

} // namespace toolkit
