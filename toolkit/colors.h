// Colours on the screen: the program's stored colours, and the system's own of the moment.
#pragma once

#include "base/colors.h"

#include <QColor>

namespace toolkit {

QColor colorFromBgr(brindale::TColor bgr);

// The system's colour for text in windows, as the palette of the moment gives it.
QColor windowTextColor();

} // namespace toolkit
