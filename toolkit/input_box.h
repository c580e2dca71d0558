// A modal box asking for one line of text: a fixed dialog border, centred on the screen, the
// prompt above an edit of at most 255 characters that starts with all of its text selected,
// OK as the default button and Cancel as the cancel button.
#pragma once

#include <QString>

#include <optional>

namespace toolkit {

// The edited text when the user accepts; nothing for Cancel, Escape or the title bar's close.
std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& text);

} // namespace toolkit
