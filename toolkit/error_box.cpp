#include "error_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace toolkit {

namespace {
ErrorSink& sink()
{
    static ErrorSink s;
    return s;
}
} // namespace

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + '.';
    return message;
}

void setErrorSink(ErrorSink s) { sink() = std::move(s); }

void showError(const QString& message)
{
    const QString text = errorBoxText(message);
    if (sink()) {
        sink()(text);
        return;
    }
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool guarded(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unexpected error"));
    }
    return false;
}

} // namespace toolkit
