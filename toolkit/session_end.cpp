#include "toolkit/session_end.h"

#include "toolkit/error_box.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
// The handler may only write a byte; the loop's side of the pair does the rest.
int signalWriteEnd = -1;

void noteSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalWriteEnd, &byte, 1);
    errno = saved;
}

void watchSignals()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    signalWriteEnd = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = ends[0]] {
        char bytes[16];
        while (::read(fd, bytes, sizeof bytes) > 0) {
        }
        runSessionEndAction();
    });

    struct sigaction sa {};
    sa.sa_handler = noteSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &sa, nullptr);
}
#endif

} // namespace

void onSessionEnd(std::function<void()> action)
{
    static bool watching = false;
    sessionEndAction() = std::move(action);
    if (watching)
        return;
    watching = true;
#ifndef _WIN32
    watchSignals();
#endif
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                         [](QSessionManager&) { runSessionEndAction(); });
}

// A desktop session always ends with notice: a close, a signal or the session's request.
void onEndWithoutNotice(std::function<void()>) {}

} // namespace toolkit
