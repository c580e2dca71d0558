// What the program's start on Qt does differently on each platform (process_start_posix.cpp,
// process_start_windows.cpp).
#pragma once

namespace toolkit::qt {

// Whether there is a display to show a window on. Without one Qt gives up with advice about
// reinstalling, which helps no one: this says what the user can act on, on standard error.
bool haveADisplay();

// Settles what the process must settle before anything else runs.
void prepareProcess();

// The widget style the window is drawn in.
const char* widgetStyle();

} // namespace toolkit::qt
