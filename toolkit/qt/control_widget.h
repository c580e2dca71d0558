// What every widget that stands for one of our controls does alike: its box, whether it is
// shown and enabled, the focus, its font, its hint and what a screen reader calls it, all on
// the widget itself. The widget carries the control's name as its object name too.
#pragma once

#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/implementation.h"
#include "toolkit/qt/face_choice.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace toolkit::qt {

inline QString qtString(const std::string& text) { return QString::fromStdString(text); }

// The widget of a form or a control of the implementation in use.
QWidget* widgetOf(const Form& form);
QWidget* widgetOf(const Control& control);
// The font a form's widget was given (form_widget.h), if any.
std::optional<Font> formFont(const QWidget* formWidget);

template <class Widget, class Peer>
class ControlWidget : public Widget, public Peer {
public:
    explicit ControlWidget(const Control& control) : Widget(widgetOf(control.form()))
    {
        this->setObjectName(qtString(control.name()));
    }

    Rect bounds() const override
    {
        const QRect g = this->geometry();
        return {g.x(), g.y(), g.width(), g.height()};
    }
    void setBounds(Rect r) override { this->setGeometry(r.left, r.top, r.width, r.height); }
    bool visible() const override { return !this->isHidden(); }
    void setVisible(bool on) override { Widget::setVisible(on); }
    bool enabled() const override { return this->isEnabled(); }
    void setEnabled(bool on) override { Widget::setEnabled(on); }
    bool hasFocus() const override { return Widget::hasFocus(); }
    void takeFocus() override { this->setFocus(Qt::OtherFocusReason); }
    void setFont(Font font) override
    {
        // Until it has a font of its own the widget draws in its form's: the same font set
        // again would be resolved and sent through the widget for nothing.
        if (!this->testAttribute(Qt::WA_SetFont) && font == formFont(this->parentWidget()))
            return;
        Widget::setFont(qtFont(font));
    }
    void setHint(const std::string& hint) override { this->setToolTip(qtString(hint)); }
    void setAccessibleName(const std::string& name) override { Widget::setAccessibleName(qtString(name)); }
    void setAccessibleDescription(const std::string& description) override
    {
        Widget::setAccessibleDescription(qtString(description));
    }
};

} // namespace toolkit::qt
