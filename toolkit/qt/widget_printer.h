// Printing a form's image (toolkit/form_printer.h says how it comes out), with Qt's print
// support.
#pragma once

class QWidget;

namespace toolkit::qt {

// Throws std::runtime_error with the reason when there is no usable default printer.
void printFormImage(QWidget* form);

} // namespace toolkit::qt
