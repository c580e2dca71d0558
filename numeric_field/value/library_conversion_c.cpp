// The conversions of a C++ library without floating-point <charconv>: the C library writes
// (its printf is exact and rounds halves to even, as to_chars does), fast_float reads (the
// reading GCC's from_chars is built on).
#include "numeric_field/value/library_conversion.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>

namespace brindale {

std::string_view scientificText(double magnitude, int significantDigits, char (&buffer)[kScientificTextCapacity])
{
    const int n = std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, magnitude);
    // The C library writes the locale's decimal point; ours is always a point.
    if (significantDigits > 1 && n > 1)
        buffer[1] = '.';
    return {buffer, n > 0 ? static_cast<size_t>(n) : 0};
}

DecimalReading readDecimal(std::string_view text)
{
    DecimalReading reading;
    fast_float::from_chars(text.data(), text.data() + text.size(), reading.value);
    // fast_float gives infinity or zero beyond the range where from_chars reports it.
    bool nonZeroDigits = false;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        nonZeroDigits = nonZeroDigits || (c >= '1' && c <= '9');
    }
    reading.outOfRange = std::isinf(reading.value) || (reading.value == 0 && nonZeroDigits);
    return reading;
}

} // namespace brindale
