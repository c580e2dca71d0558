#include "numeric_field/CrossEdit.h"

#include "toolkit/form.h"

namespace brindale {

namespace {

toolkit::Alignment shown(TAlignment a)
{
    switch (a) {
    case TAlignment::taRightJustify: return toolkit::Alignment::Right;
    case TAlignment::taCenter: return toolkit::Alignment::Center;
    case TAlignment::taLeftJustify: break;
    }
    return toolkit::Alignment::Left;
}

} // namespace

TCrossEdit::TCrossEdit(toolkit::Form& form, std::string name, char decimalSeparator, toolkit::EditUse use)
    : toolkit::Edit(form, std::move(name), use), FieldValue(static_cast<TextHost&>(*this), decimalSeparator)
{
    tabStop = true;
    setBounds({0, 0, 36, 13});
    setAlignment(shown(CurrentAlignment()));
    // No colours of its own yet: the form gives each field its colours right after making it,
    // and a field painted before that takes its idle colour (silver) as it is painted.
}

void TCrossEdit::SetMaxLength(int maxLength)
{
    maxLength_ = maxLength;
    setTypingLimit(maxLength);
}

void TCrossEdit::applyColorRule() { setBackground(ColorForState(hasFocus())); }

void TCrossEdit::paintNow()
{
    applyColorRule();
    repaint();
}

void TCrossEdit::showAlignment(TAlignment alignment) { setAlignment(shown(alignment)); }

void TCrossEdit::requestFocusMove(bool forward) { form().selectNext(forward); }

// The shift state is the edit's to know; the field's steps tell keys apart by their codes alone.
bool TCrossEdit::keyDown(KeyCode& key, toolkit::ShiftState) { return keyDownStep(*this, *this, key, OnKeyDown); }

char32_t TCrossEdit::keyPress(char32_t character) { return keyPressStep(*this, *this, character, OnKeyPress); }

bool TCrossEdit::wantsNumberPad() const
{
    return EditType() == TEditType::etFloat || EditType() == TEditType::etInteger;
}

void TCrossEdit::focusReceived()
{
    ApplyAlignment(FocusAlignment);
    if (AutoSelect)
        selectAll();
}

void TCrossEdit::focusExit()
{
    ApplyAlignment(NoFocusAlignment());
    Typing = false;
    if (OnExit)
        OnExit();
    if (FocusWidthInc != 0)
        setWidth(width() - FocusWidthInc);
    Reformat();
}

void TCrossEdit::focusEnter()
{
    if (AutoSelect && !heldDownByPointer())
        selectAll();
    if (OnEnter)
        OnEnter();
    InError = false;
    if (FocusWidthInc != 0)
        setWidth(width() + FocusWidthInc);
    paintNow();
}

// A finger cannot place a caret in a field this small, nor hover before it presses: a tap
// takes the whole figure, as entering from the keyboard does, and what is typed replaces it.
void TCrossEdit::pressed(toolkit::Pointer by)
{
    if (AutoSelect && by == toolkit::Pointer::Touch)
        selectAll();
}

void TCrossEdit::pointerEntered()
{
    if (AutoFocus && enabled() && visible() && form().focusedControl() != this)
        form().focusControl(this);
}

} // namespace brindale
