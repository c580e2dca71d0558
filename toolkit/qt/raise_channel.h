// How a later start reaches the copy that holds a sheet's lock: a Unix-domain socket on Linux,
// a window message on Windows. Either needs nothing beyond Qt's core.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace toolkit::qt {

// In the copy that holds the lock: while it lives, every later start that asks has `raise`
// run on the event loop.
class RaiseRequests {
public:
    virtual ~RaiseRequests() = default;
};

// Null when the channel cannot be opened; the copy then runs as one that no later start reaches.
std::unique_ptr<RaiseRequests> answerRaiseRequests(const QString& lockPath, std::function<void()> raise);

// In a later start: asks the copy `holder` that holds the lock at `lockPath` to bring its window
// to the front, and says whether it agreed. A copy that is still starting, or busy, is given
// up to `waitMs` to answer.
bool askToRaise(const QString& lockPath, qint64 holder, int waitMs);

// One sheet's channel name, short whatever the length of the lock's path.
QString channelName(const QString& lockPath);

// The name a lock records for this machine.
QString machineName();

} // namespace toolkit::qt
