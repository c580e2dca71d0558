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

QuestionSink& questionSink()
{
    static QuestionSink s;
    return s;
}

QString applicationTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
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
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void setQuestionSink(QuestionSink s) { questionSink() = std::move(s); }

bool askYesNo(const QString& question)
{
    if (questionSink())
        return questionSink()(question);
    return QMessageBox::question(QApplication::activeWindow(), applicationTitle(), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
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
