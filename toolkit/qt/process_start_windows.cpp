#include "toolkit/qt/process_start.h"

namespace toolkit::qt {

// A Windows desktop always has its display.
bool haveADisplay() { return true; }

void prepareProcess() {}

// The look of the desktop it runs on. It keeps the sheet's colours: a field's background is its
// palette's base, which this style paints as set (and without a border, as a frameless field
// has none), and the captions are drawn by the sheet itself.
const char* widgetStyle() { return "windowsvista"; }

} // namespace toolkit::qt
