// The sheet's second placement, for a window narrower than the sheet (a phone held upright):
// the same controls in one column, block under block in the sheet's reading order, each row's
// name on a line of its own above the row's figures. Beside kSheetLayout, as data: the
// platform shows one placement or the other, and nothing else of the program knows which.
#pragma once

#include "toolkit/geometry.h"

#include <array>

namespace brindale {

// The column's grid: four columns of figures, with a narrow one between the third and the
// fourth for the forage block's "%". A figure of the fourth column spans it and the fourth.
struct NarrowRow {
    const char* name;
    toolkit::NarrowPlace place;
};

extern const std::array<NarrowRow, 130> kNarrowLayout;

} // namespace brindale
