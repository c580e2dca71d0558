#include "toolkit/qt/modal.h"

#include <QDialog>

#include <memory>

namespace toolkit::qt {

void runModal(QDialog* box, std::function<void(int result)> answered)
{
    const std::unique_ptr<QDialog> owned(box);
    const int result = box->exec();
    if (answered)
        answered(result);
}

} // namespace toolkit::qt
