// Integer texts of the numeric field.
//
//   readIntegerPrefix("2.50") == 2     readIntegerPrefix("-2.50") == -2  (the sign is kept)
//   readIntegerPrefix("12abc") == 12   readIntegerPrefix("abc") == 0
//   readIntegerPrefix("0x1A") == 26    readIntegerPrefix("$ff") == 255
//   readIntegerPrefix("99999999999") == 2147483647   (saturates, never wraps)
//
//   readHexStrict("00FF") == 255  readHexStrict("FFFFFFFF") == -1
//   readHexStrict("12G") throws ConvertError "'$12G' is not a valid integer value"
//
//   IntToBin(5, 8) == "00000101"  IntToBin(5, 0) == ""  (width must be 1 to 32)
//   BinToInt("10x1") == 1 (digits right of the first stray character count)
//   BinToInt of more than 32 characters == 0
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brindale {

// Reads leading digits (decimal, or hexadecimal after $, x, X or 0x) and stops at the first
// other character; errors are not reported. Saturates to the 32-bit range.
int32_t readIntegerPrefix(std::string_view text);

// Reads the whole text as at most 8 significant hexadecimal digits (two's complement).
int32_t readHexStrict(std::string_view text);

std::string IntToBin(int32_t value, int32_t width);
int32_t BinToInt(std::string_view text);

// Upper-case hexadecimal digits of the value taken as unsigned 32-bit, zero-filled on the
// left to `width` digits when width is below 16.
std::string hexDigits(int32_t value, int width);

// Rounds to the nearest integer, halves to the even neighbour, saturating to 32 bits.
// A NaN has no nearest integer and raises InvalidOpError.
int32_t roundToInt32(double value);

} // namespace brindale
