// Colours on a form: the program's stored colours (base/colors.h), and the system's own,
// named here and read by the implementation when a control is given one.
#pragma once

#include "base/colors.h"

namespace toolkit {

// The system's colour for text in windows, as the palette of the moment gives it. No stored
// colour has its top byte set.
inline constexpr brindale::TColor clWindowText = static_cast<brindale::TColor>(0x80000008u);

inline bool isSystemColor(brindale::TColor color) { return color < 0; }

} // namespace toolkit
