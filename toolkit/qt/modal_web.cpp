#include "toolkit/qt/modal.h"

#include "toolkit/error_box.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <emscripten.h>

namespace toolkit::qt {

// Whether a box waits for an answer on the page's window: the page's own controls that change
// the sheet wait for it too.
extern "C" EMSCRIPTEN_KEEPALIVE int brindale_box_open() { return QApplication::activeModalWidget() != nullptr; }

void runModal(QDialog* box, std::function<void(int result)> answered)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The page has no window manager to hand the keyboard back when the box goes: the window
    // that had it takes it again, with its focused control, as on the desktop.
    QPointer<QWidget> before = QApplication::activeWindow();
    QObject::connect(box, &QDialog::finished, box, [answered = std::move(answered), before](int result) {
        if (before && !QApplication::activeWindow())
            before->activateWindow();
        if (answered)
            toolkit::guarded([&] { answered(result); });
    });
    box->open();
}

} // namespace toolkit::qt
