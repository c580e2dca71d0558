// The fixed-point text: how every float field shows its value.
//
//   fixedPointText(1234.5678, 15, 2, '.')  == "1234.57"
//   fixedPointText(2.675, 15, 2, '.')      == "2.67"     (the double lies just below 2.675)
//   fixedPointText(-0.04, 15, 1, '.')      == "0.0"      (zero never carries a sign)
//   fixedPointText(999999999999999.5, 15, 0, '.') == "1E15" (sixteen digits exceed the precision)
//   fixedPointText(2.5, 15, 2, ',')        == "2,50"
//
// The value is expanded to 18 significant digits, which are then cut to
// min(integer digits + decimals, precision) digits with halves rounded away from zero.
// Precision counts between 2 and 18, decimals at most 18. No thousands separators.
#pragma once

#include <string>

namespace brindale {

std::string fixedPointText(double value, int precision, int decimals, char decimalSeparator);

// The same text with the 18 digits always expanded by the library (library_conversion.h):
// slower, and kept as the yardstick the fast expansion is checked against.
std::string fixedPointTextByLibrary(double value, int precision, int decimals, char decimalSeparator);

} // namespace brindale
