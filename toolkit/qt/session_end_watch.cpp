/*
 * Keeps one action and runs it on an end signal or on Qt's commitDataRequest, whichever comes. An
 * empty action is skipped.
 */
#include "toolkit/session_end.h"

#include "toolkit/error_box.h"
#include "toolkit/qt/end_signals.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace toolkit {

namespace {

std::function<void()>& sessionEndAction()
{
    static std::function<void()> action;
    return action;
}

void runSessionEndAction()
{
    if (const auto& action = sessionEndAction())
        guardedUnattended(action);
}

} // namespace

void onSessionEnd(std::function<void()> action)
{
    static bool watching = false;
    // Stored before the check: a later call swaps the action, while the handlers, hooked up once,
    // look it up each time they run.
    sessionEndAction() = std::move(action);
    if (watching)
        return;
    watching = true;
    qt::watchEndSignals(runSessionEndAction);
    // Without a QGuiApplication the cast gives null and only the signals are watched.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                         [](QSessionManager&) { runSessionEndAction(); });
}

// A desktop session always ends with notice: a close, a signal or the session's request.
void onEndWithoutNotice(std::function<void()>) {}

} // namespace toolkit
