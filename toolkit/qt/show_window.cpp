/*
 * Shows the main window through the form's own show(), nothing more.
 */
#include "toolkit/main_window.h"

#include "toolkit/form.h"

namespace toolkit {

void showMainWindow(Form& window) { window.show(); }

} // namespace toolkit
