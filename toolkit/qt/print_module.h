// The printing code lives in a module of the program's own (print_module.cpp), loaded at the
// first Print (widget_printer.cpp): a start, which prints nothing, neither maps nor relocates
// Qt's print support. The module's one entry is found by this name and has this type.
#pragma once

class QWidget;

namespace toolkit::qt {

// Prints the form's image on the default printer; returns null when the queue took the job,
// else the reason it did not (one of base/messages.h's texts).
using PrintFormImageEntry = const char* (*)(QWidget* form);
inline constexpr const char* kPrintFormImageEntry = "brindale_print_form_image";

} // namespace toolkit::qt
