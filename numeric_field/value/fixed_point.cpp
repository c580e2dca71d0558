#include "numeric_field/value/fixed_point.h"
#include "base/bit_cast.h"
#include "numeric_field/value/library_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace brindale {

namespace {

constexpr int kSignificantDigits = 18;

// Fewer significant digits than this are not asked for: a figure keeps at least two.
constexpr int kFewestSignificantDigits = 2;

// Room for any text built here: at most a sign, 18 integer digits, the separator and 18
// decimals, or the scientific form "d.ddddddddddddddddde-308".
constexpr size_t kTextCapacity = 64;

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t kPow10[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};
constexpr uint64_t kSmallest18 = kPow10[17];
constexpr uint64_t kBeyond18 = kPow10[18];

// The 18 significant digits as one integer in [10^17, 10^18).
struct Expansion {
    uint64_t digits;
    int exponent; // digits before the decimal point: 1234.5 has 4, 0.05 has -1
};

// The decimal exponent of the scientific form, "e+05" or "e-07", which is not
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

// The library's 18-digit expansion: right for every double, but slow.
Expansion expandByLibrary(double magnitude)
{
    char buf[kScientificTextCapacity];
    const std::string_view text = scientificText(magnitude, kSignificantDigits, buf);
    // text holds d.ddddddddddddddddde[+-]xx
    uint64_t digits = static_cast<uint64_t>(text[0] - '0');
    for (size_t i = 2; i < 1 + kSignificantDigits; ++i)
        digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
    const size_t e = text.find('e');
    return {digits, exponentAfter(text.data() + e, text.data() + text.size()) + 1};
}

// magnitude = m * 2^e scaled by 10^k, floored, with the rounding of what was cut off
// (nearest, ties to even, as the library expands). False when the product would not fit.
bool scaledDigits(uint64_t m, int e, int k, uint64_t& digits)
{
    if (k < 0 || k > 22)
        return false;
    Wide scaled = k <= 19 ? Wide{m} * kPow10[k] : Wide{m} * kPow10[19] * kPow10[k - 19];
    if (e >= 0) {
        // Only integers from 2^52 up land here, with k of 2 or less: no overflow.
        scaled <<= e;
        if (scaled >= Wide{kPow10[19]} * 10)
            return false;
        digits = static_cast<uint64_t>(scaled);
        return true;
    }
    const int s = -e;
    if (s >= 128)
        return false;
    const Wide q = scaled >> s;
    if (q >= Wide{kPow10[19]})
        return false;
    const Wide rest = scaled - (q << s);
    const Wide half = Wide{1} << (s - 1);
    digits = static_cast<uint64_t>(q);
    if (rest > half || (rest == half && (digits & 1)))
        ++digits;
    return true;
}

// The same 18 digits by exact integer arithmetic for the values a sheet holds (normal doubles
// from 10^-5 to 10^18); false for the rest.
bool expandExactly(double magnitude, Expansion& out)
{
    const uint64_t bits = bitCast<uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0)
        return false; // subnormal
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int e = biased - 1075;
    // 10^low <= magnitude < 10^(low + 2): floor(log10(2^(e + 52))) from a fixed-point log10(2).
    const int low = ((e + 52) * 78913) >> 18;
    int k = kSignificantDigits - 1 - low;
    uint64_t digits;
    if (!scaledDigits(m, e, k, digits))
        return false;
    if (digits >= kBeyond18) {
        --k;
        if (!scaledDigits(m, e, k, digits))
            return false;
    }
    if (digits >= kBeyond18) { // rounded up to 10^18
        digits /= 10;
        --k;
    }
    if (digits < kSmallest18)
        return false;
    out = {digits, kSignificantDigits - k};
    return true;
}

// The kept digits as characters, trailing zeros dropped.
struct KeptDigits {
    char digits[kSignificantDigits + 2];
    int count = 0;
    int exponent = 0;
};

// Keeps `keep` digits, rounding half away from zero on the digit after them. False when
// nothing but zero is left.
bool roundTo(Expansion x, int keep, KeptDigits& d)
{
    if (keep < 0)
        return false;
    uint64_t kept = x.digits;
    int count = kSignificantDigits;
    if (keep < kSignificantDigits) {
        const uint64_t unit = kPow10[kSignificantDigits - keep];
        kept = x.digits / unit;
        if (x.digits % unit >= unit / 2)
            ++kept;
        count = keep;
        if (kept == kPow10[keep]) { // carried out of the first digit
            kept = 1;
            count = 1;
            x.exponent += 1;
        }
    }
    if (kept == 0)
        return false;
    while (kept % 10 == 0) {
        kept /= 10;
        --count;
    }
    // `count` digits, the first non-zero.
    for (int i = count - 1; i >= 0; --i) {
        d.digits[i] = static_cast<char>('0' + kept % 10);
        kept /= 10;
    }
    d.count = count;
    d.exponent = x.exponent;
    return true;
}

std::string zeroText(int decimals, char sep)
{
    std::string s(static_cast<size_t>(decimals > 0 ? decimals + 2 : 1), '0');
    if (decimals > 0)
        s[1] = sep;
    return s;
}

std::string format(double value, int precision, int decimals, char sep, Expansion x)
{
    KeptDigits d;
    if (!roundTo(x, std::min(x.exponent + decimals, precision), d))
        return zeroText(decimals, sep);

    char out[kTextCapacity];
    char* p = out;
    if (value < 0)
        *p++ = '-';

    if (d.exponent > precision) {
        *p++ = d.digits[0];
        if (d.count > 1) {
            *p++ = sep;
            std::memcpy(p, d.digits + 1, static_cast<size_t>(d.count - 1));
            p += d.count - 1;
        }
        *p++ = 'E';
        p = std::to_chars(p, out + sizeof out, d.exponent - 1).ptr;
        return std::string(out, p);
    }

    int next = 0; // next kept digit to place
    if (d.exponent <= 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            *p++ = next < d.count ? d.digits[next++] : '0';
    }
    if (decimals > 0) {
        *p++ = sep;
        int placed = 0;
        for (; placed < std::min(-d.exponent, decimals); ++placed)
            *p++ = '0';
        for (; placed < decimals; ++placed)
            *p++ = next < d.count ? d.digits[next++] : '0';
    }
    return std::string(out, p);
}

template <bool exactFirst>
std::string fixedPoint(double value, int precision, int decimals, char sep)
{
    precision = std::clamp(precision, kFewestSignificantDigits, kSignificantDigits);
    decimals = std::clamp(decimals, 0, kSignificantDigits);

    if (std::isinf(value))
        return "INF";
    if (std::isnan(value))
        return "NAN";
    if (value == 0)
        return zeroText(decimals, sep);

    const double magnitude = std::fabs(value);
    Expansion x;
    if (!exactFirst || !expandExactly(magnitude, x))
        x = expandByLibrary(magnitude);
    return format(value, precision, decimals, sep, x);
}

} // namespace

std::string fixedPointText(double value, int precision, int decimals, char sep)
{
    return fixedPoint<true>(value, precision, decimals, sep);
}

std::string fixedPointTextByLibrary(double value, int precision, int decimals, char sep)
{
    return fixedPoint<false>(value, precision, decimals, sep);
}

} // namespace brindale
