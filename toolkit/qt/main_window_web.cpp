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
    window->show();
}

} // namespace toolkit
