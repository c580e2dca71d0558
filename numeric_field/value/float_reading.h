// The float reading: what a float field's text is worth as a double.
//
//   readFloat("2.50", '.')  == 2.5
//   readFloat(".5", '.')    == 0.5      readFloat(".", '.') == 0
//   readFloat("1E", '.')    == 1        (exponent digits may be absent)
//   readFloat("-1E-5", '.') == -0.00001
//   readFloat("2,5", ',')   == 2.5
//   readFloat("E", '.')     throws ConvertError "'E' is not a valid floating point value"
//   readFloat("1E400", '.') throws OverflowError "Floating point overflow"
//   readFloat("1E5000", '.') throws ConvertError (beyond even the extended range)
//
// The text is an optional minus sign, digits with an optional separator and fraction (at
// least one of them), then optionally E, an optional minus sign and exponent digits.
// The result is the nearest double; a value too small for a double reads as zero.
#pragma once

#include <optional>
#include <string_view>

namespace brindale {

double readFloat(std::string_view text, char decimalSeparator);

// readFloat of a plain number (an optional leading minus sign, digits, at most one separator,
// no exponent) in the one pass that also recognises it; nothing for any other text.
std::optional<double> readPlainFloat(std::string_view text, char decimalSeparator);

// The same reading with the value always left to the library (library_conversion.h): slower,
// and kept as the yardstick the fast reading is checked against.
double readFloatByLibrary(std::string_view text, char decimalSeparator);

} // namespace brindale
