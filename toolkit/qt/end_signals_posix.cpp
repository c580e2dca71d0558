// SIGTERM (what a session manager or a shutdown sends), SIGHUP and SIGINT. A signal handler may
// only write a byte; the event loop's side of a socket pair does the rest.
#include "toolkit/qt/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace toolkit::qt {

namespace {

int signalWriteEnd = -1;

void noteSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalWriteEnd, &byte, 1);
    errno = saved;
}

} // namespace

void watchEndSignals(std::function<void()> ended)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    signalWriteEnd = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = ends[0], ended = std::move(ended)] {
        char bytes[16];
        while (::read(fd, bytes, sizeof bytes) > 0) {
        }
        ended();
    });

    struct sigaction sa {};
    sa.sa_handler = noteSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &sa, nullptr);
}

} // namespace toolkit::qt
