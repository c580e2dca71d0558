// A window of controls with its own focus bookkeeping and keyboard order.
//
// Qt tells a control that it got the focus; once the control has taken its own action, the
// form sends the exit notification to the control it had recorded and the entry notification
// to the new one. The form learns of every focus change in one place, from the application,
// so no control has to report it. Deactivating and reactivating the window sends neither.
#pragma once

#include "toolkit/control.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace toolkit {

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Controls are kept in creation order.
    void addControl(Control* control);
    // Controls drawn on the form first, then those with windows of their own, each group in
    // creation order.
    std::vector<Control*> controls() const;
    Control* findControl(const QString& name) const;

    Control* focusedControl() const { return focused_; }

    // Moves the focus to the next or previous control in keyboard order that is visible,
    // enabled and a tab stop, wrapping around. The exit and entry handling have run when
    // it returns.
    void selectNext(bool forward);
    // Gives a control the focus (the window's active control, even while it is inactive).
    void focusControl(Control* control);
    // Closes the window with no one there to answer: OnClose runs, an error it raises goes to
    // standard error instead of a box, and the window closes all the same.
    void closeUnattended();

    std::function<void()> OnShow;
    // Runs when the window is asked to close; an error it raises keeps the window open
    // unless OnCloseFailed, asked after the error box, says otherwise.
    std::function<void()> OnClose;
    std::function<bool()> OnCloseFailed;
    std::function<void()> OnLocaleChange;

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool canFocus(const Control* control) const;
    void controlFocused(Control* control);

    std::vector<Control*> created_;
    Control* focused_ = nullptr;
    bool unattended_ = false;
    QMetaObject::Connection focusWatch_;
};

// The decimal separator of the user's locale; "." when it is not a single plain character.
char localeDecimalSeparator();

} // namespace toolkit
