// A push button. It takes the focus when clicked, as the form's other controls do, and never
// answers Enter as a default button.
#pragma once

#include "toolkit/control.h"

#include <QPushButton>

#include <functional>

namespace toolkit {

class Form;

class Button : public QPushButton, public Control {
    Q_OBJECT
public:
    Button(Form* form, const QString& name);
    std::function<void()> OnClick;
};

} // namespace toolkit
