#include "toolkit/error_box.h"

#include "base/messages.h"
#include "toolkit/modal.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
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
    // A page in a browser has no executable file, only the program's name.
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(path).completeBaseName();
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
    auto* box = new QMessageBox(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                                QApplication::activeWindow());
    // A file name may hold anything, tags included; like every label, the box shows it as typed.
    box->setTextFormat(Qt::PlainText);
    runModal(box, {});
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
        showError(QString::fromUtf8(brindale::messages::kUnexpectedError));
    }
    return false;
}

bool guardedUnattended(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(applicationTitle()), qPrintable(errorBoxText(QString::fromUtf8(e.what()))));
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(applicationTitle()), brindale::messages::kUnexpectedError);
    }
    return false;
}

} // namespace toolkit
