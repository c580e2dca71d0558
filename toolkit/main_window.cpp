#include "toolkit/main_window.h"

#include <QWidget>

namespace toolkit {

void showMainWindow(QWidget* window) { window->show(); }

} // namespace toolkit
