// Showing the program's one window. On the desktop it is a window among others, placed where
// it was made to be; in the browser the page is the window, and the sheet fills it without a
// frame of its own, its title the page's. Each implementation has its own.
#pragma once

namespace toolkit {

class Form;

void showMainWindow(Form& window);

} // namespace toolkit
