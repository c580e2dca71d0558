#include "toolkit/qt/process_start.h"

#include "base/messages.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace toolkit::qt {

bool haveADisplay()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    std::fprintf(stderr, "%s%s.\n", brindale::messages::kNeedsDesktop, brindale::messages::kNoDisplayNamed);
    return false;
}

// Past a file-size limit the save must fail with an error the user sees, not kill the program
// half-way through writing.
void prepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

// One look whatever the desktop's theme: the sheet's colours and borders are its own.
const char* widgetStyle() { return "Fusion"; }

} // namespace toolkit::qt
