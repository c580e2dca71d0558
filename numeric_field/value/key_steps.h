// How a numeric field screens the keyboard, before the edit control sees a key.
//
// For one keystroke the key-down step runs first (with a virtual-key code), then the
// key-press step (with the character the key produced). Both set Typing, which holds back
// the canonical rewrite until the field is left.
//
//   key-press in an etFloat field holding "2.5", caret at the end:  '.' is dropped (0)
//   key-press 'e' in an etFloat field:                               'E'
//   key-down Page Up in a field holding 7, Max 10, step 5:            text becomes 12
#pragma once

#include "base/key_codes.h"
#include "numeric_field/value/field_value.h"

#include <cstdint>
#include <functional>

namespace brindale {

// What the key steps ask of the control that has the keyboard focus.
class KeyHost {
public:
    virtual ~KeyHost() = default;
    virtual int selectionLength() const = 0;
    // The caret position when nothing is selected.
    virtual int selectionStart() const = 0;
    // Asks the owning window to move the focus to the next or previous control; the exit and
    // entry handling have run when it returns.
    virtual void requestFocusMove(bool forward) = 0;
};

using KeyPressEvent = std::function<void(char32_t& key)>;
using KeyDownEvent = std::function<void(uint16_t& key)>;

// Returns the character to hand to the edit control; 0 means it is dropped.
char32_t keyPressStep(FieldValue& field, KeyHost& host, char32_t key, const KeyPressEvent& onKeyPress);

// The key may be changed or zeroed by onKeyDown; the edit control acts on what is left,
// unless the step returns true: cursor up and down and the page keys belong to the field,
// whatever it did with them, and the edit control never sees them.
//   key-down Up in a field holding 7:          true, and the focus moves on
//   key-down Left, or a key zeroed by onKeyDown: false
bool keyDownStep(FieldValue& field, KeyHost& host, uint16_t& key, const KeyDownEvent& onKeyDown);

} // namespace brindale
