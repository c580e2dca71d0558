// A control of a form: its name, its box, whether it is shown and enabled, and its place in
// the keyboard order. Some have a window of their own, which can hold the keyboard focus
// (edits, buttons, note boxes); others are drawn on the form (labels, pictures).
//
// A control is made with new on its form, which keeps it and deletes it with itself. What the
// user sees of it is its implementation's (implementation.h); everything else is here.
#pragma once

#include "toolkit/fonts.h"
#include "toolkit/geometry.h"

#include <memory>
#include <string>

namespace toolkit {

class ControlPeer;
class Form;

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // What inspects the window tells the controls apart by it; the page gives the control's
    // element it for an id.
    const std::string& name() const { return name_; }
    bool windowed() const { return windowed_; }
    Form& form() const { return form_; }

    Rect bounds() const;
    void setBounds(Rect bounds);
    int width() const { return bounds().width; }
    void setWidth(int width);
    // Its place in a narrow window; the program sets it beside the bounds and never asks
    // which of the two is shown: the platform shows the one its window has room for.
    void setNarrowPlace(NarrowPlace place);

    // The control's own setting: it shows while its form does.
    bool visible() const;
    void setVisible(bool on);
    bool enabled() const;
    void setEnabled(bool on);
    // Whether the platform's keyboard focus is in this control now.
    bool hasFocus() const;
    // Whether it can hold the keyboard focus at all: a control with a window of its own, shown
    // and enabled.
    bool canHoldFocus() const { return windowed() && enabled() && visible(); }

    // Until it is given one, a control draws in its form's font.
    void setFont(Font font);
    // A line shown while the pointer rests on the control.
    void setHint(const std::string& hint);
    // What a screen reader says of it; the implementation hands both to its platform.
    void setAccessibleName(const std::string& name);
    void setAccessibleDescription(const std::string& description);

    int tabOrder = 0;
    bool tabStop = false;

    // Sent by the form's focus bookkeeping: to the control that loses the focus, then to
    // the one that gains it.
    virtual void focusExit() {}
    virtual void focusEnter() {}

    ControlPeer& peer() const { return *peer_; }

protected:
    // Joins the form's controls, last in creation order.
    Control(Form& form, std::string name, bool windowed);
    // The derived control hands over what its implementation made for it, once, as it is built.
    void attach(std::unique_ptr<ControlPeer> peer);

private:
    Form& form_;
    std::string name_;
    bool windowed_;
    std::unique_ptr<ControlPeer> peer_;
};

} // namespace toolkit
