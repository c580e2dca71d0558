// TCrossEdit: the single-line field in which every number of the sheet is typed and shown.
//
// It is the value logic (FieldValue) living in a toolkit edit. On top it screens the keyboard
// (key_steps.h), and it follows the focus: left-aligned in its focus colour while focused,
// with all of its text selected on entry; right-aligned in its idle or error colour
// otherwise, rewritten in canonical form when left. Moving the mouse pointer onto it gives it
// the focus.
#pragma once

#include "numeric_field/value/field_value.h"
#include "numeric_field/value/key_steps.h"
#include "toolkit/edit.h"

#include <string>

namespace brindale {

// The bases are built in the order written, and the order is not free. TextHost comes before
// FieldValue, which is handed this object as its host while it is built and keeps it for
// life: the host part must exist by then, and the edit that holds the text must outlive the
// value logic that reads it.
class TCrossEdit : public toolkit::Edit, public TextHost, public KeyHost, public FieldValue {
public:
    // A field the recalculation writes is made ShowingOnly: assistive technology reads it as a
    // read-only result.
    TCrossEdit(toolkit::Form& form, std::string name, char decimalSeparator, toolkit::EditUse use);

    // 0 means no limit.
    void SetMaxLength(int maxLength);
    bool AutoSelect = true;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    KeyPressEvent OnKeyPress;
    KeyDownEvent OnKeyDown;

    // --- TextHost ---
    const std::string& fieldText() const override { return text(); }
    void replaceFieldText(const std::string& text) override { storeText(text); }
    int fieldMaxLength() const override { return maxLength_; }
    void paintNow() override;
    void showAlignment(TAlignment alignment) override;

    // --- KeyHost ---
    int selectionLength() const override { return Edit::selectionLength(); }
    int selectionStart() const override { return Edit::selectionStart(); }
    void requestFocusMove(bool forward) override;

    // --- the edit's steps ---
    void textChange() override { TextChanged(); }
    bool keyDown(KeyCode& key, toolkit::ShiftState shift) override;
    char32_t keyPress(char32_t character) override;
    void focusReceived() override;
    void focusLost() override { paintNow(); }
    void focusExit() override;
    void focusEnter() override;
    void pointerEntered() override;
    void pressed(toolkit::Pointer by) override;
    void beforePaint() override { applyColorRule(); }
    bool wantsNumberPad() const override;

private:
    void applyColorRule();

    int maxLength_ = 0;
};

} // namespace brindale
