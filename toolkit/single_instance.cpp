#include "toolkit/single_instance.h"

#include "toolkit/error_box.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>

namespace toolkit {

namespace {

constexpr int kAnswerWait = 3000; // ms; a copy busy in a long recalculation may be slow
const QByteArray kRaise = "raise\n";
const QByteArray kDone = "ok\n";

// Socket paths are short; the lock's path, hashed, names the socket of that one sheet.
QString serverName(const QString& lockPath)
{
    return QStringLiteral("brindale-") +
           QString::fromLatin1(QCryptographicHash::hash(lockPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

bool askToRaise(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kAnswerWait))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(kAnswerWait))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerWait))
            return false;
    return socket.readLine() == kDone;
}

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

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath))
{
    // The lock is held for as long as the window is open, however long that is; only a copy
    // that no longer runs leaves a stale one.
    lock_->setStaleLockTime(0);
    bool locked = lock_->tryLock(0);
    if (!locked && lock_->error() == QLockFile::LockFailedError && lockNamesThisProcess(*lock_))
        locked = lock_->removeStaleLockFile() && lock_->tryLock(0);
    if (!locked) {
        if (lock_->error() == QLockFile::LockFailedError)
            outcome_ = askToRaise(serverName(lockPath)) ? Outcome::Raised : Outcome::Unreachable;
        lock_.reset(); // no place for a lock: run without one
        return;
    }

    server_ = new QLocalServer;
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(lockPath);
    // We hold the lock, so a socket of that name was left by a copy that crashed.
    QLocalServer::removeServer(name);
    if (!server_->listen(name))
        return;
    QObject::connect(server_, &QLocalServer::newConnection, server_, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto answer = [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kRaise && raise_)
                    guarded(raise_);
                socket->write(kDone);
                socket->flush();
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
            answer(); // the request may have come with the connection
        }
    });
}

SingleInstance::~SingleInstance() { delete server_; }

void SingleInstance::onRaise(std::function<void()> raise) { raise_ = std::move(raise); }

} // namespace toolkit
