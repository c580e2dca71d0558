// The one place where errors from our code meet Qt. Every entry from Qt into our code runs
// inside guarded(): an exception ends what raised it and everything nested under it, the
// error box shows its message, and the event loop goes on. Nothing ever unwinds through Qt.
#pragma once

#include <QString>

#include <functional>

namespace toolkit {

// The message as the box shows it: a full stop is added when the last character sorts after
// "." (so "...value" gets one, "(10)" does not).
QString errorBoxText(const QString& message);

// Shows a modal box with an error icon, an OK button and the executable's name as title
// (toolkit/modal.h says when it returns).
void showError(const QString& message);

// Tests answer the box themselves: while a sink is set, showError hands it the box text.
using ErrorSink = std::function<void(const QString& boxText)>;
void setErrorSink(ErrorSink sink);

// Asks a question with Yes and No buttons, No being the default, and waits for the answer:
// only a desktop window, which can be closed, asks one. While a sink is set, the sink answers.
using QuestionSink = std::function<bool(const QString& question)>;
void setQuestionSink(QuestionSink sink);
bool askYesNo(const QString& question);

// Runs fn; any exception it raises is shown in the error box. Returns false when it raised.
bool guarded(const std::function<void()>& fn);

// As guarded(), for when no one is there to dismiss a box: the error goes to standard error.
bool guardedUnattended(const std::function<void()>& fn);

} // namespace toolkit
