#include "toolkit/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <emscripten.h>

namespace toolkit {

namespace {

EM_JS(void, nameThePage, (const char* title), { document.title = UTF8ToString(title); });

} // namespace

void showMainWindow(QWidget* window)
{
    // The page is as large as the sheet, so the window takes it whole, from its top left corner.
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->move(QGuiApplication::primaryScreen()->geometry().topLeft());
    nameThePage(window->windowTitle().toUtf8().constData());
    window->show();
}

} // namespace toolkit
