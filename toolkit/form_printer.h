// Prints an image of a form's client area on the default printer: one page, no dialog, at the
// top left of the printable area, at the size in inches it has on the screen. In the browser,
// which may not print without asking, through the browser's print dialog.
#pragma once

namespace toolkit {

class Form;

// Throws std::runtime_error with the reason when there is no usable default printer.
void printFormImage(Form& form);

} // namespace toolkit
