// The end of a session in the browser: none is ever heard that can be relied on. A hidden page
// may be discarded, and an unloading page may not finish what it starts; so what must outlive
// the page is kept whenever the page is hidden, and soon after each input.
#include "toolkit/session_end.h"

#include "base/messages.h"
#include "toolkit/error_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <emscripten.h>

#include <exception>
#include <string>

namespace toolkit {

namespace {

// Long enough that typing a figure writes once; short enough that a tab closed right after
// the last key has already written it.
constexpr int kSoonAfterInput = 250; // ms

std::function<void()>& keepAction()
{
    static std::function<void()> keep;
    return keep;
}

// The page is being hidden: the write must begin now, before the page can be frozen, but the
// error box, which waits for the user, comes later, from the event loop.
extern "C" EMSCRIPTEN_KEEPALIVE void brindale_page_hidden()
{
    if (!keepAction())
        return;
    std::string failure;
    try {
        keepAction()();
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = brindale::messages::kUnexpectedError;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [failure] { showError(failure); });
}

EM_JS(void, listenForHiding, (), {
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden')
            Module._brindale_page_hidden();
    });
});

// Every key, click and tap restarts the wait; when the user pauses, the sheet is kept.
class InputWatch : public QObject {
public:
    InputWatch()
    {
        timer_.setSingleShot(true);
        timer_.setInterval(kSoonAfterInput);
        connect(&timer_, &QTimer::timeout, this, [] {
            if (keepAction())
                guarded(keepAction());
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
            timer_.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer timer_;
};

} // namespace

// The browser never tells the page that the session ends.
void onSessionEnd(std::function<void()>) {}

void onEndWithoutNotice(std::function<void()> keep)
{
    static bool watching = false;
    keepAction() = std::move(keep);
    if (watching)
        return;
    watching = true;
    listenForHiding();
    auto* watch = new InputWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace toolkit
