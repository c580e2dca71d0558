/*
 * Passes a QPushButton's clicks to input::clicked and sets its text colour through the palette.
 */
#include "toolkit/qt/push_button.h"

#include "toolkit/button.h"
#include "toolkit/input.h"
#include "toolkit/qt/color_conversion.h"

namespace toolkit::qt {

PushButton::PushButton(Button& button) : ControlWidget(button)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::ClickFocus);
    // The lambda holds a reference, so the button must outlive this connection.
    connect(this, &QPushButton::clicked, this, [&button] { input::clicked(button); });
}

void PushButton::setTextColor(brindale::TColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, qtColor(color));
    setPalette(p);
}

} // namespace toolkit::qt
