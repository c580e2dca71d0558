// A modal box asking for one line of text: a fixed dialog border, centred on the screen, the
// prompt above an edit of at most 255 characters that starts with all of its text selected,
// OK as the default button and Cancel as the cancel button. A pasted text keeps only its first
// line.
#pragma once

#include <functional>
#include <string>

namespace toolkit {

// Hands `accepted` the edited text when the user accepts; Cancel, Escape and the title bar's
// close hand nothing. On the desktop the answer is handled before the call returns; in the
// browser, which cannot wait inside a handler, later, from the event loop.
void inputBox(const std::string& caption, const std::string& prompt, const std::string& text,
              std::function<void(const std::string& edited)> accepted);

} // namespace toolkit
