#include "toolkit/main_window.h"

#include "toolkit/form.h"
#include "toolkit/qt/control_widget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <emscripten.h>

namespace toolkit {

namespace {

EM_JS(void, nameThePage, (const char* title), { document.title = UTF8ToString(title); });

} // namespace

void showMainWindow(Form& form)
{
    // The page is as large as the sheet, so the window takes it whole, from its top left corner.
    QWidget* window = qt::widgetOf(form);
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->move(QGuiApplication::primaryScreen()->geometry().topLeft());
    nameThePage(form.caption().c_str());
    // The browser's platform activates a window as it makes it, inside show() and before the
    // window's show event: its first control took the focus, its text selected, and the sheet
    // was then read into it from the show event, which put the caret after the new figure. On
    // the desktop the window manager activates a window once it is shown; so here too.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
    window->activateWindow();
}

} // namespace toolkit
