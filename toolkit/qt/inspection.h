// The desktop's window as text, in the shape in which the page describes its own
// (toolkit/web/inspection.cpp): the page's tests hold the page against it
// (tests/web/desktop_sheet.cpp, desktop_copy.cpp).
#pragma once

#include <QByteArray>

namespace toolkit::qt {

// As JSON: every control of the open form (name, text or caption, place and size, whether
// shown, enabled and focused, and what assistive technology reads of it: name, description,
// read-only, focusable, pressable), the focused edit's selection, the form's title, and the
// modal box that is open, if any, with its title, text and the text of its edit.
QByteArray describeWindows();

} // namespace toolkit::qt
