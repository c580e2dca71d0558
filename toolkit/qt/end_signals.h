// Besides the desktop session's request to save, what tells the program that its session ends:
// on POSIX the signals a session manager, a shutdown or a terminal send; on Windows nothing
// more, as Windows ends a session through the window system's messages, which Qt hears.
#pragma once

#include <functional>

namespace toolkit::qt {

// Runs `ended` on the event loop, never inside a signal handler, each time. Called once.
void watchEndSignals(std::function<void()> ended);

} // namespace toolkit::qt
