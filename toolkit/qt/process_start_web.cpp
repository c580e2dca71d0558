#include "toolkit/qt/process_start.h"

#include <csignal>

namespace toolkit::qt {

// The page is the display.
bool haveADisplay() { return true; }

// As on the desktop; a browser sets no limit on a file's size, so nothing comes of it.
void prepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

// The sheet's colours and borders are its own, as on Linux.
const char* widgetStyle() { return "Fusion"; }

} // namespace toolkit::qt
