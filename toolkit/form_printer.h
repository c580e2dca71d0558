// Prints an image of a form's client area on the default printer: one page, no dialog, at the
// top left of the printable area, at the size in inches it has on the screen.
#pragma once

class QWidget;

namespace toolkit {

// Throws std::runtime_error with the reason when there is no usable default printer.
void printFormImage(QWidget* form);

} // namespace toolkit
