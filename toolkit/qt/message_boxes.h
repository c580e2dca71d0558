// The error box and the question, as Qt's message boxes over the active window, titled with
// the program's name.
#pragma once

#include <QString>

namespace toolkit::qt {

// The executable's name without its extension; where Qt knows of no executable file, the
// program's name.
QString applicationTitle();

// Waits for the answer as the modal seam says (modal.h).
void showErrorBox(const QString& text);
// Waits for the answer: only a desktop window, which can be closed, asks.
bool askYesNo(const QString& question);

} // namespace toolkit::qt
