// The job is handed to the queue as the painter ends. CUPS is reached through the library Qt's
// print support loaded for the job, so that a start, which prints nothing, loads none of it;
// when it is not loaded, no job went through CUPS.
#include "toolkit/qt/print_queue.h"

#include <cups/cups.h>
#include <dlfcn.h>

namespace toolkit::qt {

bool queueRefusedTheJob()
{
    using LastError = decltype(&cupsLastError);
    static LastError lastError = nullptr;
    if (!lastError)
        if (void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD))
            lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    return lastError && lastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE;
}

} // namespace toolkit::qt
