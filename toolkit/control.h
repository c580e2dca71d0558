// What the form knows of each of its controls: a name, whether it has a window of its own
// (fields, buttons, note boxes) or is drawn on the form (labels, pictures), and its place in
// the keyboard order.
#pragma once

#include <QString>
#include <QWidget>

namespace toolkit {

class Form;

class Control {
public:
    // The widget carries the control's name too: what inspects the window (a screen reader's
    // mirror of it in a browser) tells the controls apart by it.
    Control(QWidget* self, QString name, bool windowed) : self_(self), name_(std::move(name)), windowed_(windowed)
    {
        self_->setObjectName(name_);
    }
    virtual ~Control() = default;

    QWidget* widget() const { return self_; }
    const QString& name() const { return name_; }
    bool windowed() const { return windowed_; }

    int tabOrder = 0;
    bool tabStop = false;

    // Sent by the form's focus bookkeeping: to the control that loses the focus, then to
    // the one that gains it.
    virtual void focusExitNotification() {}
    virtual void focusEnterNotification() {}

private:
    QWidget* self_;
    QString name_;
    bool windowed_;
};

} // namespace toolkit
