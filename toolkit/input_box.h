// A modal box asking for one line of text: a fixed dialog border, centred on the screen, the
// prompt above an edit of at most 255 characters that starts with all of its text selected,
// OK as the default button and Cancel as the cancel button.
#pragma once

#include <QString>

#include <functional>

namespace toolkit {

// Hands `accepted` the edited text when the user accepts; Cancel, Escape and the title bar's
// close hand nothing (toolkit/modal.h says when).
void inputBox(const QString& caption, const QString& prompt, const QString& text,
              std::function<void(const QString& edited)> accepted);

} // namespace toolkit
