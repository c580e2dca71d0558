// A window of ours as text: a canvas in a browser shows only pixels, where the desktop tests
// read the window through the accessibility bus. The page's tests read it with this, and hold
// it against the same window on the desktop.
#pragma once

#include <QByteArray>

namespace toolkit::qt {

// As JSON: every control of the open form (name, text or caption, place and size, whether
// shown, enabled and focused, and what assistive technology reads of it: name, description,
// read-only, focusable, pressable), the focused edit's selection, the form's title, and the
// modal box that is open, if any, with its title, text and the text of its edit.
QByteArray describeWindows();

} // namespace toolkit::qt
