// The conversions of a C++ library whose <charconv> converts floating point.
#include "numeric_field/value/library_conversion.h"

#include <charconv>

namespace brindale {

std::string_view scientificText(double magnitude, int significantDigits, char (&buffer)[kScientificTextCapacity])
{
    // The precision counts digits after the point, so 18 significant digits ask for 17. No
    // terminating zero is written; the length comes from res.ptr.
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                   significantDigits - 1);
    return {buffer, static_cast<size_t>(res.ptr - buffer)};
}

DecimalReading readDecimal(std::string_view text)
{
    DecimalReading reading;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), reading.value);
    // Out of range, from_chars leaves value at 0 whether the number was too large or too small.
    reading.outOfRange = res.ec == std::errc::result_out_of_range;
    return reading;
}

} // namespace brindale
