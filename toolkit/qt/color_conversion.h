// The program's colours as Qt draws them.
#pragma once

#include "base/colors.h"

#include <QColor>

namespace toolkit::qt {

// A stored colour, or the system's colour of the moment for one of the system's colours.
QColor qtColor(brindale::TColor color);

} // namespace toolkit::qt
