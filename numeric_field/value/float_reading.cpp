#include "float_reading.h"

#include "errors.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace brindale {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exponent digits are taken while the exponent so far is below this; a digit left over
// after it makes the text unreadable.
constexpr int kExponentReadLimit = 500;

} // namespace

double readFloat(std::string_view text, char sep)
{
    const auto unreadable = [&] { return notAValidFloat(std::string(text)); };

    size_t i = 0;
    const size_t n = text.size();
    bool negative = false;
    if (i < n && text[i] == '-') {
        negative = true;
        ++i;
    }

    // Significant digits of the mantissa, without leading zeros, and where the point falls.
    std::string digits;
    long pointShift = 0; // decimal exponent correction for the fraction digits read
    bool consumed = false;
    for (; i < n && isDigit(text[i]); ++i) {
        consumed = true;
        if (!digits.empty() || text[i] != '0')
            digits += text[i];
    }
    if (i < n && text[i] == sep) {
        consumed = true;
        for (++i; i < n && isDigit(text[i]); ++i) {
            if (!digits.empty() || text[i] != '0')
                digits += text[i];
            --pointShift;
        }
    }
    if (!consumed)
        throw unreadable();

    long exponent = 0;
    if (i < n && text[i] == 'E') {
        ++i;
        bool negativeExponent = false;
        if (i < n && text[i] == '-') {
            negativeExponent = true;
            ++i;
        }
        for (; i < n && isDigit(text[i]) && exponent < kExponentReadLimit; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        throw unreadable();

    if (digits.empty())
        return negative ? -0.0 : 0.0;

    // A plain "digits e exponent" text is read the same in every locale.
    const long scale = exponent + pointShift;
    std::string normal = digits + 'e' + std::to_string(scale);
    double value = 0;
    auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Where the first significant digit stands: 10^magnitude <= value < 10^(magnitude+1).
        const long magnitude = scale + static_cast<long>(digits.size()) - 1;
        if (magnitude < 0)
            value = 0;
        else {
            errno = 0;
            const long double wide = std::strtold(normal.c_str(), nullptr);
            if (errno == ERANGE || std::isinf(wide))
                throw unreadable();
            throw OverflowError();
        }
    }
    return negative ? -value : value;
}

} // namespace brindale
