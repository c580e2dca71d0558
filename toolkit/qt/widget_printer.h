// Printing a form's image (toolkit/form_printer.h says how it comes out), with Qt's print
// support, which the program loads at the first Print (print_module.h).
#pragma once

class QWidget;

namespace toolkit::qt {

// Throws std::runtime_error with the reason when there is no usable default printer, the queue
// refused the job or the print module could not be loaded.
void printFormImage(QWidget* form);

} // namespace toolkit::qt
