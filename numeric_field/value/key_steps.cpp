/*
 * Applies a numeric field's rules to one keystroke, changing the FieldValue directly and asking
 * the KeyHost about the selection and for focus moves. In the key-press step a key dropped to 0
 * still reaches the event handler, whose change to it is what the caller gets.
 */
#include "numeric_field/value/key_steps.h"

namespace brindale {

namespace {

bool signedKind(TEditType kind) { return kind == TEditType::etFloat || kind == TEditType::etInteger; }

// Both wrap like the 32-bit arithmetic they stand for instead of overflowing; negating the
// step first would overflow for the smallest integer.
int32_t addWrapping(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t subtractWrapping(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace

char32_t keyPressStep(FieldValue& field, KeyHost& host, char32_t key, const KeyPressEvent& onKeyPress)
{
    // Raised before the allowed-character test, so 'e' is looked up as 'E'.
    if (field.EditType() != TEditType::etString && key >= 'a' && key <= 'z')
        key = key - 'a' + 'A';

    if (key == '\r' && field.NextDialogOnEnter)
        host.requestFocusMove(true);

    if (signedKind(field.EditType())) {
        if (key == '-') {
            // With a selection the whole text is emptied, whatever part was selected, so the old
            // sign cannot remain beside the new one.
            if (field.Text().find('-') != std::string::npos) {
                if (host.selectionLength() > 0)
                    field.SetText("");
                else
                    key = 0;
            }
            // With nothing selected, a minus passes only at the very start.
            if (host.selectionLength() == 0 && host.selectionStart() > 0)
                key = 0;
        }
        const char separator = field.DecimalSeparator();
        // Without the cast, a separator above 127 could be a negative char and never equal the
        // key.
        if (key == static_cast<unsigned char>(separator)) {
            if (field.Text().find(separator) != std::string::npos) {
                if (host.selectionLength() > 0)
                    field.SetText("");
                else
                    key = 0;
            }
        }
    }

    // Backspace is exempt from the allowed characters; Enter is not.
    if (key != '\b' && !field.AllowedChars().containsCode(key))
        key = 0;

    if (onKeyPress)
        onKeyPress(key);
    field.Typing = true;
    return key;
}

bool keyDownStep(FieldValue& field, KeyHost& host, uint16_t& key, const KeyDownEvent& onKeyDown)
{
    if (field.DialogOnCursorKeys && (key == vk::Up || key == vk::Down))
        host.requestFocusMove(key == vk::Down);
    else if (onKeyDown)
        onKeyDown(key);

    // From here on the key is as onKeyDown left it, so a zeroed Page Up neither steps the value
    // nor returns true.
    if (field.EditType() != TEditType::etString) {
        const int32_t v = field.GetIntValue();
        if (key == vk::Prior) {
            // The value before the step is compared: at 10 with Max 10 nothing changes.
            if (!(static_cast<double>(v) >= field.Max))
                field.SetIntValue(addWrapping(v, field.NextPriorStep));
        } else if (key == vk::Next) {
            if (static_cast<double>(v) > field.Min)
                field.SetIntValue(subtractWrapping(v, field.NextPriorStep));
        }
    }
    field.Typing = true;
    return key == vk::Up || key == vk::Down || key == vk::Prior || key == vk::Next;
}

} // namespace brindale
