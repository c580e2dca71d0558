// The channel on Linux: a stream socket with an abstract name, which vanishes with the process
// that holds it, so a crash leaves nothing to clean up. Connecting is the request; the answer is
// one line.
#include "toolkit/qt/raise_channel.h"

#include <QSocketNotifier>
#include <QSysInfo>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace toolkit::qt {

namespace {

constexpr char kAgreed[] = "ok\n";

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

struct Address {
    sockaddr_un un{};
    socklen_t size = 0;
};

Address addressOf(const QString& lockPath)
{
    Address a;
    a.un.sun_family = AF_UNIX;
    const QByteArray name = channelName(lockPath).toLatin1();
    // A leading zero byte makes the name abstract; the name is its bytes, without a terminator.
    std::memcpy(a.un.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    a.size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(name.size()));
    return a;
}

// Any local user can reach an abstract name, and take one first: only our own user's requests
// are answered, and only our own user's answer is believed.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

class SocketRequests final : public RaiseRequests {
public:
    SocketRequests(int listening, std::function<void()> raise)
        : listening_(listening), notifier_(listening, QSocketNotifier::Read), raise_(std::move(raise))
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { answerWaiting(); });
    }

private:
    void answerWaiting()
    {
        for (;;) {
            Descriptor asking(accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (asking.get() < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return; // none left waiting
            }
            if (!peerIsThisUser(asking.get()))
                continue;
            // Answered first: the later start need not wait for what raising the window runs into.
            (void)send(asking.get(), kAgreed, sizeof kAgreed - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            asking.reset();
            raise_();
        }
    }

    Descriptor listening_;
    QSocketNotifier notifier_;
    std::function<void()> raise_;
};

// Reads the one-line answer, until the deadline.
bool answered(int fd, std::chrono::steady_clock::time_point deadline)
{
    std::string answer;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{fd, POLLIN, 0};
        const int n = poll(&ready, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        char buffer[16];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return answer == kAgreed;
        answer.append(buffer, static_cast<size_t>(got));
        if (answer.size() >= sizeof kAgreed - 1)
            return answer == kAgreed;
    }
}

} // namespace

QString machineName() { return QSysInfo::machineHostName(); }

std::unique_ptr<RaiseRequests> answerRaiseRequests(const QString& lockPath, std::function<void()> raise)
{
    Descriptor listening(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const Address a = addressOf(lockPath);
    if (listening.get() < 0 || bind(listening.get(), reinterpret_cast<const sockaddr*>(&a.un), a.size) != 0 ||
        listen(listening.get(), 8) != 0)
        return nullptr;
    return std::make_unique<SocketRequests>(listening.release(), std::move(raise));
}

bool askToRaise(const QString& lockPath, qint64 /*holder: the name says who*/, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    const Address a = addressOf(lockPath);
    for (;;) {
        Descriptor asking(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (asking.get() < 0)
            return false;
        if (connect(asking.get(), reinterpret_cast<const sockaddr*>(&a.un), a.size) == 0)
            return peerIsThisUser(asking.get()) && answered(asking.get(), deadline);
        // Refused: the copy holding the lock has not opened its channel yet. Again: its queue
        // of callers is full.
        if ((errno != ECONNREFUSED && errno != EAGAIN) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace toolkit::qt
