// The one place where errors from our code meet the platform. Every entry from the platform
// into our code runs inside guarded(): an exception ends what raised it and everything nested
// under it, the error box shows its message, and the event loop goes on. Nothing ever unwinds
// through the platform's frames.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace toolkit {

// The message as the box shows it: a full stop is added when the last character sorts after
// "." (so "...value" gets one, "(10)" does not).
std::string errorBoxText(const std::string& message);

// Shows a modal box with an error icon, an OK button and the executable's name as title. On
// the desktop it returns once the box is answered; in the browser at once.
void showError(const std::string& message);

// Tests answer the box themselves: while a sink is set, showError hands it the box text.
using ErrorSink = std::function<void(const std::string& boxText)>;
void setErrorSink(ErrorSink sink);

// Asks a question with Yes and No buttons, No being the default, and waits for the answer:
// only a desktop window, which can be closed, asks one. While a sink is set, the sink answers.
using QuestionSink = std::function<bool(const std::string& question)>;
void setQuestionSink(QuestionSink sink);
bool askYesNo(const std::string& question);

// Shows an exception caught by guarded() in the error box: its message, or the program's words
// for an error of no known kind.
void showCaught(std::exception_ptr caught);

// Runs fn; any exception it raises is shown in the error box. Returns false when it raised.
// Inline, as it is run for every key and every paint.
template <class Fn> bool guarded(Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        showCaught(std::current_exception());
    }
    return false;
}

// As guarded(), for when no one is there to dismiss a box: the error goes to standard error.
bool guardedUnattended(const std::function<void()>& fn);

} // namespace toolkit
