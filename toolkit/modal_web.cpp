#include "toolkit/modal.h"

#include "toolkit/error_box.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace toolkit {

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
            guarded([&] { answered(result); });
    });
    box->open();
}

} // namespace toolkit
