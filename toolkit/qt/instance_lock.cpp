#include "toolkit/single_instance.h"

#include "toolkit/error_box.h"
#include "toolkit/qt/raise_channel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLockFile>

namespace toolkit {

using qt::askToRaise;
using qt::RaiseRequests;

struct SingleInstance::Held {
    explicit Held(const QString& path) : lock(path) {}
    QLockFile lock;
    std::unique_ptr<RaiseRequests> requests;
};

namespace {

constexpr int kAnswerWait = 3000; // ms; a copy busy in a long recalculation may be slow

// Process ids are reused, so a copy that ended without unlocking may have had the id this copy
// has now; under Wine, whose ids start over with each session, that is the rule. Qt then finds
// a running process of that id and name, and takes the lock for held: by this very process.
bool lockNamesThisProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application) && pid == QCoreApplication::applicationPid() &&
           (host.isEmpty() || host == qt::machineName());
}

} // namespace

namespace qt {

QString channelName(const QString& lockPath)
{
    return QStringLiteral("brindale-") +
           QString::fromLatin1(QCryptographicHash::hash(lockPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace qt

SingleInstance::SingleInstance(const std::string& lockPath)
    : held_(std::make_unique<Held>(QString::fromStdString(lockPath)))
{
    const QString path = QString::fromStdString(lockPath);
    QLockFile& lock = held_->lock;
    // The lock is held for as long as the window is open, however long that is; only a copy
    // that no longer runs leaves a stale one.
    lock.setStaleLockTime(0);
    bool locked = lock.tryLock(0);
    if (!locked && lock.error() == QLockFile::LockFailedError && lockNamesThisProcess(lock))
        locked = lock.removeStaleLockFile() && lock.tryLock(0);
    if (!locked) {
        if (lock.error() == QLockFile::LockFailedError) {
            qint64 holder = 0;
            lock.getLockInfo(&holder, nullptr, nullptr);
            outcome_ = askToRaise(path, holder, kAnswerWait) ? Outcome::Raised : Outcome::Unreachable;
        }
        held_.reset(); // no place for a lock: run without one
        return;
    }
    held_->requests = qt::answerRaiseRequests(path, [this] {
        if (raise_)
            guarded(raise_);
    });
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::onRaise(std::function<void()> raise) { raise_ = std::move(raise); }

} // namespace toolkit
