// The page is the window: the sheet fills its top left without a frame, its title the page's.
#include "toolkit/main_window.h"

#include "toolkit/form.h"

namespace toolkit {

void showMainWindow(Form& window) { window.show(); }

} // namespace toolkit
