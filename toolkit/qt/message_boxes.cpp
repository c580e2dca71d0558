#include "toolkit/qt/message_boxes.h"

#include "toolkit/qt/modal.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace toolkit::qt {

QString applicationTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(path).completeBaseName();
}

void showErrorBox(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                                QApplication::activeWindow());
    // A file name may hold anything, tags included; like every label, the box shows it as typed.
    box->setTextFormat(Qt::PlainText);
    runModal(box, {});
}

bool askYesNo(const QString& question)
{
    return QMessageBox::question(QApplication::activeWindow(), applicationTitle(), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace toolkit::qt
