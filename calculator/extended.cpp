#include "calculator/extended.h"

#include "base/bit_cast.h"
#include "base/errors.h"

#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace brindale {

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// GCC and Clang have it on every processor the program is built for, WebAssembly included;
// the fixed-point text relies on it too.
__extension__ typedef unsigned __int128 Wide;

// A binary format as rounding sees it: the significand's width and the exponents of its
// largest and smallest normal numbers.
struct Format {
    int precision;
    int minExponent;
    int maxExponent;
};
constexpr Format kExtendedFormat{64, -16382, 16383};
constexpr Format kDoubleFormat{53, -1022, 1023};
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

// A nonzero magnitude taken apart: significand × 2^(exponent − 63), the significand's top bit
// set, so 1 ≤ significand / 2^63 < 2.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// The bits an exact result has beyond the 64 kept: what rounding needs to know of them.
// `rest` is their value as a fraction of the last kept bit, in 64-bit fixed point, with
// anything further out folded into its lowest bit: it is exactly a half only when the exact
// result lies exactly halfway.
struct Exact {
    bool negative;
    int exponent;
    std::uint64_t significand; // top bit set
    std::uint64_t rest;
};

// The significand and the rest shifted right by `count` bits; what falls off the end stays as
// the rest's lowest bit, so that "above a half" is never mistaken for "exactly a half" nor
// "a little" for "nothing".
void shiftRight(std::uint64_t& significand, std::uint64_t& rest, int count)
{
    if (count == 0)
        return;
    if (count < 64) {
        const bool lost = (rest << (64 - count)) != 0;
        rest = (significand << (64 - count)) | (rest >> count) | (lost ? 1 : 0);
        significand >>= count;
    } else if (count < 128) {
        const bool lost = rest != 0 || (count > 64 && (significand << (128 - count)) != 0);
        rest = (count == 64 ? significand : significand >> (count - 64)) | (lost ? 1 : 0);
        significand = 0;
    } else {
        rest = (significand | rest) != 0 ? 1 : 0;
        significand = 0;
    }
}

struct Rounded {
    std::uint64_t significand; // `precision` bits; below 2^(precision − 1) for a subnormal
    int exponent;              // of the leading bit when normal
    bool normal;
};

// The one rounding of every operation: the exact result to the nearest number of the format,
// ties to the even significand. Below the smallest normal number the result keeps fewer bits
// (gradual underflow) and is rounded once, at its own last bit, as x87 does with underflow
// masked; beyond the largest it is an error.
Rounded round(const Format& format, Exact exact)
{
    if (exact.exponent > format.maxExponent)
        throw OverflowError();
    const int subnormalShift = exact.exponent < format.minExponent ? format.minExponent - exact.exponent : 0;
    std::uint64_t kept = exact.significand, rest = exact.rest;
    shiftRight(kept, rest, (64 - format.precision) + subnormalShift);

    const bool up = rest > kTopBit || (rest == kTopBit && (kept & 1) != 0);
    kept += up ? 1 : 0;
    const std::uint64_t leading = std::uint64_t{1} << (format.precision - 1);
    int exponent = subnormalShift ? format.minExponent : exact.exponent;
    // Rounding up from all ones carries into a new leading bit: the next power of two. With
    // 64 bits the carry wraps the significand to zero.
    const bool carried = format.precision == 64 ? up && kept == 0 : (kept >> format.precision) != 0;
    if (carried) {
        kept = leading;
        ++exponent;
    }
    if (exponent > format.maxExponent)
        throw OverflowError();
    return {kept, exponent, kept >= leading};
}

// The top bit of a 128-bit value (high:low) brought to the top of `significand`, the rest
// below it; the exponent is that of the top bit of `high` before the shift.
Exact normalized(bool negative, int exponent, std::uint64_t high, std::uint64_t low)
{
    if (high == 0) {
        high = low;
        low = 0;
        exponent -= 64;
    }
    const int shift = std::countl_zero(high);
    if (shift) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
    }
    return {negative, exponent - shift, high, low};
}

} // namespace

Extended Extended::fromBits(std::uint16_t signAndExponent, std::uint64_t significand)
{
    const int biased = signAndExponent & 0x7FFF;
    if (biased == 0x7FFF)
        throw std::invalid_argument("an infinity or a not-a-number is no extended number here");
    if ((biased != 0) != ((significand & kTopBit) != 0))
        throw std::invalid_argument("the integer bit contradicts the exponent");
    Extended value;
    value.signAndExponent_ = signAndExponent;
    value.significand_ = significand;
    return value;
}

namespace {

bool isZero(Extended x) { return x.significand() == 0; }
bool isNegative(Extended x) { return (x.signAndExponent() & 0x8000) != 0; }

Extended signedZero(bool negative) { return Extended::fromBits(negative ? 0x8000 : 0, 0); }

// A nonzero value; a subnormal is normalized, so every operation sees a leading bit.
Unpacked unpack(Extended x)
{
    const int biased = x.signAndExponent() & 0x7FFF;
    std::uint64_t significand = x.significand();
    int exponent = biased - kExtendedBias;
    if (biased == 0) {
        const int shift = std::countl_zero(significand);
        significand <<= shift;
        exponent = kExtendedFormat.minExponent - shift;
    }
    return {isNegative(x), exponent, significand};
}

Extended pack(bool negative, const Rounded& r)
{
    if (r.significand == 0)
        return signedZero(negative);
    const int biased = r.normal ? r.exponent + kExtendedBias : 0;
    return Extended::fromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), r.significand);
}

Extended rounded(const Exact& exact) { return pack(exact.negative, round(kExtendedFormat, exact)); }

} // namespace

Extended::Extended(double value)
{
    if (std::isnan(value))
        throw InvalidOpError();
    if (std::isinf(value))
        throw OverflowError();
    const auto bits = bitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (biased != 0) {
        // Nothing to round: the significand gains 11 zero bits and the exponent a wider bias.
        signAndExponent_ = static_cast<std::uint16_t>(sign | (biased - kDoubleBias + kExtendedBias));
        significand_ = (fraction | (std::uint64_t{1} << 52)) << 11;
    } else if (fraction != 0) {
        // A double's subnormals are normal numbers here: the exponent range is far wider.
        const int shift = std::countl_zero(fraction);
        signAndExponent_ = static_cast<std::uint16_t>(sign | (kDoubleFormat.minExponent - 52 + 63 - shift + kExtendedBias));
        significand_ = fraction << shift;
    } else {
        signAndExponent_ = sign;
    }
}

double Extended::toDouble() const
{
    const bool negative = isNegative(*this);
    if (isZero(*this))
        return negative ? -0.0 : 0.0;
    const Unpacked x = unpack(*this);
    const Rounded r = round(kDoubleFormat, {x.negative, x.exponent, x.significand, 0});
    std::uint64_t bits = negative ? std::uint64_t{1} << 63 : 0;
    if (r.normal)
        bits |= static_cast<std::uint64_t>(r.exponent + kDoubleBias) << 52 | (r.significand & ((std::uint64_t{1} << 52) - 1));
    else
        bits |= r.significand;
    return bitCast<double>(bits);
}

Extended operator*(Extended a, Extended b)
{
    const bool negative = isNegative(a) != isNegative(b);
    if (isZero(a) || isZero(b))
        return signedZero(negative);
    const Unpacked x = unpack(a), y = unpack(b);
    // Two significands in [1, 2) make a product in [1, 4): 128 bits, the top one or two set.
    const Wide p = static_cast<Wide>(x.significand) * y.significand;
    return rounded(normalized(negative, x.exponent + y.exponent + 1, static_cast<std::uint64_t>(p >> 64),
                              static_cast<std::uint64_t>(p)));
}

Extended operator/(Extended a, Extended b)
{
    const bool negative = isNegative(a) != isNegative(b);
    if (isZero(b)) {
        if (isZero(a))
            throw InvalidOpError();
        throw ZeroDivideError();
    }
    if (isZero(a))
        return signedZero(negative);
    const Unpacked x = unpack(a), y = unpack(b);
    // The dividend's significand set just below the divisor's, so the 64-bit quotient has its
    // top bit set: shifted down one place when it is the larger.
    int exponent = x.exponent - y.exponent;
    std::uint64_t high = x.significand, low = 0;
    if (high >= y.significand) {
        low = high << 63;
        high >>= 1;
    } else {
        --exponent;
    }
    const auto quotient = static_cast<std::uint64_t>(((static_cast<Wide>(high) << 64) | low) / y.significand);
    // The remainder is below the divisor, so its low 64 bits are all of it: one division.
    const std::uint64_t remainder = low - quotient * y.significand;
    // The remainder against half the divisor says whether the rest is below, at or above a
    // half; compared as remainder against divisor − remainder, which cannot overflow.
    std::uint64_t rest = 0;
    if (remainder != 0) {
        const std::uint64_t other = y.significand - remainder;
        rest = remainder < other ? 1 : remainder == other ? kTopBit : kTopBit | 1;
    }
    return rounded({negative, exponent, quotient, rest});
}

Extended operator+(Extended a, Extended b)
{
    if (isZero(a) && isZero(b))
        return signedZero(isNegative(a) && isNegative(b));
    if (isZero(a))
        return b;
    if (isZero(b))
        return a;
    Unpacked x = unpack(a), y = unpack(b);
    if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand))
        std::swap(x, y);
    // y, the smaller, aligned to x: its bits beyond x's last kept bit go into the rest, with
    // everything past 64 more folded into the rest's lowest bit.
    std::uint64_t smaller = y.significand, rest = 0;
    shiftRight(smaller, rest, x.exponent - y.exponent < 130 ? x.exponent - y.exponent : 130);

    if (x.negative == y.negative) {
        std::uint64_t sum = x.significand + smaller;
        if (sum >= x.significand) // no carry
            return rounded({x.negative, x.exponent, sum, rest});
        // The carry is a new leading bit: one place down, the bit shifted out joins the rest.
        shiftRight(sum, rest, 1);
        return rounded({x.negative, x.exponent + 1, sum | kTopBit, rest});
    }
    // x − y with x the larger magnitude: (x.significand : 0) − (smaller : rest), borrowing.
    const std::uint64_t low = std::uint64_t{0} - rest;
    const std::uint64_t high = x.significand - smaller - (rest != 0 ? 1 : 0);
    if (high == 0 && low == 0)
        return signedZero(false); // an exact zero difference is +0 when rounding to nearest
    return rounded(normalized(x.negative, x.exponent, high, low));
}

Extended operator-(Extended a, Extended b) { return a + -b; }

std::strong_ordering operator<=>(Extended a, Extended b)
{
    if (isZero(a) && isZero(b))
        return std::strong_ordering::equal;
    if (isNegative(a) != isNegative(b))
        return isNegative(a) ? std::strong_ordering::less : std::strong_ordering::greater;
    // The stored bits of two numbers of one sign order as their magnitudes do.
    const auto magnitude = [](Extended x) {
        return std::pair{x.signAndExponent() & 0x7FFF, x.significand()};
    };
    const auto order = magnitude(a) <=> magnitude(b);
    return isNegative(a) ? 0 <=> order : order;
}

} // namespace brindale
