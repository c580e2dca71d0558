// The end of the session seen as a request to close: SIGTERM (what a session manager or a
// shutdown sends), SIGHUP, SIGINT, and the desktop session's request to save. Nobody is
// there to answer a question then, so the action should close without asking.
#pragma once

#include <functional>

namespace toolkit {

// Runs `action` on the event loop, never inside a signal handler, each time the session
// ends. Needs the application object; a later call replaces the action.
void onSessionEnd(std::function<void()> action);

} // namespace toolkit
