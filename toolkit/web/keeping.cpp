// The end of a session in the browser: none is ever heard that can be relied on. A hidden page
// may be discarded, and an unloading page may not finish what it starts; so what must outlive
// the page is kept whenever the page is hidden, and soon after each input.
#include "toolkit/session_end.h"

#include "base/messages.h"
#include "toolkit/error_box.h"
#include "toolkit/web/keeping.h"
#include "toolkit/web/page_calls.h"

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

} // namespace

// The browser never tells the page that the session ends.
void onSessionEnd(std::function<void()>) {}

void onEndWithoutNotice(std::function<void()> keep)
{
    const bool first = !keepAction();
    keepAction() = std::move(keep);
    if (first)
        page_watch_hiding();
}

void web::userActed()
{
    if (keepAction())
        page_call_soon(kSoonAfterInput);
}

} // namespace toolkit

extern "C" {

// The page is being hidden: the write must begin now, before the page can be frozen; the
// error box, which waits for the user, comes once the page is seen again.
void brindale_keep()
{
    if (!toolkit::keepAction())
        return;
    std::string failure;
    try {
        toolkit::keepAction()();
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = brindale::messages::kUnexpectedError;
    }
    toolkit::showError(failure);
}

void brindale_soon()
{
    if (toolkit::keepAction())
        toolkit::guarded(toolkit::keepAction());
}

} // extern "C"
