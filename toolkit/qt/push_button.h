// A button as a QPushButton that takes the focus only when clicked and is never a default
// button, its click run as the button's.
#pragma once

#include "toolkit/qt/control_widget.h"

#include <QPushButton>

namespace toolkit::qt {

class PushButton : public ControlWidget<QPushButton, ButtonPeer> {
    Q_OBJECT
public:
    explicit PushButton(Button& button);

    void showCaption(const std::string& caption) override { setText(qtString(caption)); }
    void setTextColor(brindale::TColor color) override;
};

} // namespace toolkit::qt
