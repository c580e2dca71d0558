#include "toolkit/single_instance.h"

#include "toolkit/error_box.h"
#include "toolkit/single_instance_channel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLockFile>
#include <QSysInfo>

namespace toolkit {

namespace {

constexpr int kAnswerWait = 3000; // ms; a copy busy in a long recalculation may be slow

// The name the lock records for this machine.
QString machineName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

// Process ids are reused, so a copy that ended without unlocking may have had the id this copy
// has now; under Wine, whose ids start over with each session, that is the rule. Qt then finds
// a running process of that id and name, and takes the lock for held: by this very process.
bool lockNamesThisProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application) && pid == QCoreApplication::applicationPid() &&
           (host.isEmpty() || host == machineName());
}

} // namespace

QString channelName(const QString& lockPath)
{
    return QStringLiteral("brindale-") +
           QString::fromLatin1(QCryptographicHash::hash(lockPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath))
{
    // The lock is held for as long as the window is open, however long that is; only a copy
    // that no longer runs leaves a stale one.
    lock_->setStaleLockTime(0);
    bool locked = lock_->tryLock(0);
    if (!locked && lock_->error() == QLockFile::LockFailedError && lockNamesThisProcess(*lock_))
        locked = lock_->removeStaleLockFile() && lock_->tryLock(0);
    if (!locked) {
        if (lock_->error() == QLockFile::LockFailedError) {
            qint64 holder = 0;
            lock_->getLockInfo(&holder, nullptr, nullptr);
            outcome_ = askToRaise(lockPath, holder, kAnswerWait) ? Outcome::Raised : Outcome::Unreachable;
        }
        lock_.reset(); // no place for a lock: run without one
        return;
    }
    requests_ = answerRaiseRequests(lockPath, [this] {
        if (raise_)
            guarded(raise_);
    });
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::onRaise(std::function<void()> raise) { raise_ = std::move(raise); }

} // namespace toolkit
