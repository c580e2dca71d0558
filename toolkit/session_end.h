// The end of the session seen as a request to close: SIGTERM (what a session manager or a
// shutdown sends), SIGHUP, SIGINT, and the desktop session's request to save. Nobody is
// there to answer a question then, so the action should close without asking.
#pragma once

#include <functional>

namespace toolkit {

// Runs `action` on the event loop, never inside a signal handler, each time the session
// ends. Needs the implementation's event loop to be there; a later call replaces the action.
void onSessionEnd(std::function<void()> action);

// Where the program can end with no notice at all, runs `keep` whenever that may be near. A
// browser discards a hidden page without a word (a phone above all), and a write begun as the
// page unloads may never finish: so in the browser `keep` runs each time the page is hidden,
// and soon after each input of the user's. A desktop program always hears of its end, and
// there `keep` never runs. An error it raises is shown in the error box, on the event loop.
void onEndWithoutNotice(std::function<void()> keep);

} // namespace toolkit
