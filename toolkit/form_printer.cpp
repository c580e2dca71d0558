#include "toolkit/form_printer.h"

#include "toolkit/implementation.h"

namespace toolkit {

void printFormImage(Form& form) { implementation().printFormImage(form); }

} // namespace toolkit
