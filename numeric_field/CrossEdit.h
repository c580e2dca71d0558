// TCrossEdit: the single-line field in which every number of the sheet is typed and shown.
//
// It is the value logic (FieldValue) living in a frameless line edit. On top it screens the
// keyboard (key_steps.h), and it follows the focus: left-aligned in its focus colour while
// focused, with all of its text selected on entry; right-aligned in its idle or error colour
// otherwise, rewritten in canonical form when left. Moving the mouse pointer onto it gives it
// the focus.
#pragma once

#include "numeric_field/value/field_value.h"
#include "numeric_field/value/key_steps.h"
#include "toolkit/edit.h"

namespace brindale {

// The bases are built in the order written, and the order is not free. The QObject base comes
// first, as moc requires. TextHost comes before FieldValue, which is handed this object as its
// host while it is built and keeps it for life: the host part must exist by then, and the
// edit that holds the text must outlive the value logic that reads it.
class TCrossEdit : public toolkit::Edit, public TextHost, public KeyHost, public FieldValue {
    Q_OBJECT
public:
    // A field the recalculation writes is made ShowingOnly: assistive technology reads it as a
    // read-only result.
    TCrossEdit(toolkit::Form* form, const QString& name, char decimalSeparator, toolkit::EditUse use);

    // 0 means no limit.
    void SetMaxLength(int maxLength);
    bool AutoSelect = true;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    KeyPressEvent OnKeyPress;
    KeyDownEvent OnKeyDown;

    // --- TextHost ---
    const std::string& fieldText() const override { return currentText(); }
    void replaceFieldText(const std::string& text) override { storeText(text); }
    int fieldMaxLength() const override { return maxLength_; }
    void paintNow() override;
    void showAlignment(TAlignment alignment) override;

    // --- KeyHost ---
    int selectionLength() const override;
    int selectionStart() const override;
    void requestFocusMove(bool forward) override;

    // --- focus bookkeeping of the form ---
    void focusExitNotification() override;
    void focusEnterNotification() override;

    // An on-screen keyboard offers what the field takes: a number pad for a number.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    using Edit::inputMethodQuery;

protected:
    void textChangeStep() override { TextChanged(); }
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColorRule();

    int maxLength_ = 0;
};

} // namespace brindale
