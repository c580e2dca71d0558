// The channel on Windows: a window message registered under the sheet's channel name, sent to
// the windows of the process that holds the lock. Its windows answer through Qt's filter of
// native messages; a window of another program that merely passes the message on answers 0.
#include "toolkit/qt/raise_channel.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>

namespace toolkit::qt {

namespace {

constexpr LRESULT kAgreed = 0x42524e44;

UINT raiseMessage(const QString& lockPath)
{
    return RegisterWindowMessageW(reinterpret_cast<const wchar_t*>(channelName(lockPath).utf16()));
}

class MessageRequests final : public RaiseRequests, public QAbstractNativeEventFilter {
public:
    MessageRequests(UINT message, std::function<void()> raise) : message_(message), raise_(std::move(raise))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (type != "windows_generic_MSG" || msg->message != message_)
            return false;
        *result = kAgreed;
        // Raised from the event loop, not inside the window procedure the message came through.
        QMetaObject::invokeMethod(QCoreApplication::instance(), raise_, Qt::QueuedConnection);
        return true;
    }

private:
    UINT message_;
    std::function<void()> raise_;
};

struct Asking {
    DWORD holder;
    UINT message;
    UINT waitMs;
    bool agreed = false;
};

BOOL CALLBACK askWindow(HWND window, LPARAM data)
{
    Asking& asking = *reinterpret_cast<Asking*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != asking.holder)
        return TRUE;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, asking.message, 0, 0, SMTO_ABORTIFHUNG, asking.waitMs, &answer) &&
        static_cast<LRESULT>(answer) == kAgreed) {
        asking.agreed = true;
        return FALSE;
    }
    return TRUE;
}

} // namespace

QString machineName() { return qEnvironmentVariable("COMPUTERNAME"); }

std::unique_ptr<RaiseRequests> answerRaiseRequests(const QString& lockPath, std::function<void()> raise)
{
    const UINT message = raiseMessage(lockPath);
    if (message == 0 || !QCoreApplication::instance())
        return nullptr;
    return std::make_unique<MessageRequests>(message, std::move(raise));
}

bool askToRaise(const QString& lockPath, qint64 holder, int waitMs)
{
    const UINT message = raiseMessage(lockPath);
    if (message == 0 || holder <= 0)
        return false;
    // The user started this copy just now, so it may hand the front to the copy that holds the
    // sheet, which Windows would otherwise keep in the background.
    AllowSetForegroundWindow(static_cast<DWORD>(holder));
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(waitMs);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        // Until its window is made, the copy that holds the lock has nothing to send to.
        Asking asking{static_cast<DWORD>(holder), message, static_cast<UINT>(deadline > now ? deadline - now : 1)};
        EnumWindows(askWindow, reinterpret_cast<LPARAM>(&asking));
        if (asking.agreed)
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(50);
    }
}

} // namespace toolkit::qt
