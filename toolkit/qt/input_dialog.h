// The box that asks for one line of text (toolkit/input_box.h says what it is), as a QDialog.
#pragma once

#include <QString>

#include <functional>

namespace toolkit::qt {

// Hands `accepted` the edited text when the user accepts, as the modal seam says (modal.h).
void inputBox(const QString& caption, const QString& prompt, const QString& text,
              std::function<void(const QString& edited)> accepted);

} // namespace toolkit::qt
