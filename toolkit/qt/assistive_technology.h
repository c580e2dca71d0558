// When assistive technology first reads the program. Names and descriptions for a screen reader
// are texts built from the sheet's captions, and most starts have no screen reader at all: they
// are built once one is there, before it reads anything.
#pragma once

#include <QWidget>

#include <functional>

namespace toolkit::qt {

// Runs `nameControls` once Qt's accessibility is active (a screen reader on the desktop's
// accessibility bus, a client of Windows' UI Automation): at once if it is already, otherwise
// when it turns on, or when assistiveTechnologyArrives() says a reader is here; never once
// `window` is gone.
void beforeAssistiveTechnologyReads(QWidget* window, std::function<void()> nameControls);

// What a reader in this process does before it reads (a test, the inspection that the page's
// tests hold against the desktop): names what waits, as Qt's accessibility turning on does.
void assistiveTechnologyArrives();

} // namespace toolkit::qt
