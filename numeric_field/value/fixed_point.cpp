#include "fixed_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace brindale {

namespace {

constexpr int kSignificantDigits = 18;

struct DecimalDigits {
    char digits[kSignificantDigits];
    int count = 0;   // kept digits, trailing zeros dropped
    int exponent = 0; // digits before the decimal point: 1234.5 has 4, 0.05 has -1
};

// The decimal exponent of to_chars' scientific form, "e+05" or "e-07", which is not
// NUL-terminated: it ends at `end`.
int exponentAfter(const char* e, const char* end)
{
    const char* p = e + 1;
    if (p < end && *p == '+')
        ++p;
    int exponent = 0;
    std::from_chars(p, end, exponent);
    return exponent;
}

// The digits of the shortest text that reads back as the magnitude. When they are no more
// than the digits to keep (and at most 15), they are what the 18-digit expansion rounds to:
// the double lies within half a unit in its last place of them, well inside half a unit of
// the 15th digit. Returns false when the full expansion is needed.
bool shortestFits(double magnitude, int decimals, int precision, DecimalDigits& d)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const char* e = std::find(buf, res.ptr, 'e');
    int count = 0;
    d.digits[count++] = buf[0];
    for (const char* p = buf + 2; p < e; ++p)
        d.digits[count++] = *p;
    d.exponent = exponentAfter(e, res.ptr) + 1;
    const int keep = std::min(d.exponent + decimals, precision);
    if (count > keep || keep > 15)
        return false;
    d.count = count;
    std::fill(d.digits + count, d.digits + kSignificantDigits, '0');
    return true;
}

// The magnitude's 18 significant digits, correctly rounded.
DecimalDigits expand(double magnitude)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                             kSignificantDigits - 1);
    // buf holds d.ddddddddddddddddde[+-]xx
    DecimalDigits d;
    d.digits[0] = buf[0];
    std::copy(buf + 2, buf + 1 + kSignificantDigits, d.digits + 1);
    const char* e = std::find(buf, res.ptr, 'e');
    d.exponent = exponentAfter(e, res.ptr) + 1;
    d.count = kSignificantDigits;
    return d;
}

// Keeps `keep` digits, rounding half away from zero on the digit after them.
// Returns false when nothing but zero is left.
bool roundTo(DecimalDigits& d, int keep)
{
    if (keep < 0)
        return false;
    if (keep < kSignificantDigits) {
        bool up = d.digits[keep] >= '5';
        d.count = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9')
                --i;
            if (i < 0) {
                d.digits[0] = '1';
                d.count = 1;
                d.exponent += 1;
            } else {
                d.digits[i] += 1;
                d.count = i + 1;
            }
        }
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    return d.count > 0;
}

std::string zeroText(int decimals, char sep)
{
    std::string s = "0";
    if (decimals > 0) {
        s += sep;
        s.append(static_cast<size_t>(decimals), '0');
    }
    return s;
}

} // namespace

std::string fixedPointText(double value, int precision, int decimals, char sep)
{
    precision = std::clamp(precision, 2, kSignificantDigits);
    decimals = std::clamp(decimals, 0, kSignificantDigits);

    if (std::isinf(value))
        return "INF";
    if (std::isnan(value))
        return "NAN";
    if (value == 0)
        return zeroText(decimals, sep);

    DecimalDigits d;
    if (!shortestFits(std::fabs(value), decimals, precision, d)) {
        d = expand(std::fabs(value));
        if (!roundTo(d, std::min(d.exponent + decimals, precision)))
            return zeroText(decimals, sep);
    } else {
        while (d.count > 0 && d.digits[d.count - 1] == '0')
            --d.count;
    }

    std::string s;
    s.reserve(static_cast<size_t>(std::max(d.exponent, 1) + decimals + 8));
    if (value < 0)
        s += '-';

    if (d.exponent > precision) {
        s += d.digits[0];
        if (d.count > 1) {
            s += sep;
            s.append(d.digits + 1, d.digits + d.count);
        }
        s += 'E';
        s += std::to_string(d.exponent - 1);
        return s;
    }

    int next = 0; // next kept digit to place
    if (d.exponent <= 0) {
        s += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            s += next < d.count ? d.digits[next++] : '0';
    }
    if (decimals > 0) {
        s += sep;
        int placed = 0;
        for (; placed < std::min(-d.exponent, decimals); ++placed)
            s += '0';
        for (; placed < decimals; ++placed)
            s += next < d.count ? d.digits[next++] : '0';
    }
    return s;
}

} // namespace brindale
