// The page's window as text, for the page's tests and anyone inspecting the page:
// Module._brindale_inspect() leaves toolkit::describeWindows() on Module.brindaleInspection.
#include "toolkit/qt/inspection.h"

#include <emscripten.h>

namespace toolkit::qt {

namespace {

EM_JS(void, leaveInspection, (const char* json), { Module.brindaleInspection = UTF8ToString(json); });

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brindale_inspect() { leaveInspection(describeWindows().constData()); }

} // namespace toolkit::qt
