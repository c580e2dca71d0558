// Showing the program's one window. On the desktop it is a window among others, placed where
// it was made to be; in the browser the page is the window, and the sheet fills it without a
// frame of its own, its title the page's.
#pragma once

class QWidget;

namespace toolkit {

void showMainWindow(QWidget* window);

} // namespace toolkit
