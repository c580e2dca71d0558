#include "toolkit/button.h"

#include "toolkit/error_box.h"
#include "toolkit/form.h"

namespace toolkit {

Button::Button(Form* form, const QString& name) : QPushButton(form), Control(this, name, true)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            guarded(OnClick);
    });
    form->addControl(this);
}

} // namespace toolkit
