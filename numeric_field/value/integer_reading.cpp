/*
 * Converts between 32-bit integers and their decimal, hexadecimal and binary texts, and rounds
 * doubles to 32 bits. The readers sum in a wider or unsigned type and narrow to int32_t at the
 * end, so no signed overflow occurs on the way. They treat a stray character differently: the
 * prefix reader stops there and keeps what it has, the strict hexadecimal reader throws, and the
 * binary reader, which runs from the right, keeps the digits after it.
 */
#include "numeric_field/value/integer_reading.h"

#include "base/errors.h"

#include <cmath>
#include <limits>

namespace brindale {

namespace {

// What 32 bits hold: 8 hexadecimal digits, or 32 binary ones.
constexpr int kHexDigitsOf32Bits = 8;
constexpr int kBinaryDigitsOf32Bits = 32;
constexpr int kBitsPerHexDigit = 4;
// hexDigits fills with zeros only below this width; a wider one leaves the digits bare.
constexpr int kHexZeroFillLimit = 16;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int32_t saturate(int64_t v)
{
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

} // namespace

int32_t readIntegerPrefix(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    bool signed_ = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        signed_ = true;
        ++i;
    }

    int base = 10;
    // After a sign only the 0x form still selects hexadecimal: "-0x1A" reads as -26, but "-$1A"
    // stops at the $ and reads as 0.
    if (i < n && !signed_ && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }

    // Past 2^32 every further digit only saturates, so the sum is capped there.
    constexpr int64_t cap = int64_t{1} << 32;
    int64_t magnitude = 0;
    for (; i < n; ++i) {
        int d = hexValue(text[i]);
        // Letters A to F have a value in hexValue, so the base must be tested too: "12E5" in
        // decimal ends at the E and gives 12.
        if (d < 0 || d >= base)
            break;
        magnitude = std::min(magnitude * base + d, cap);
    }
    // The bit pattern is taken before the sign is applied, so "-0xFFFFFFFF" gives 1. Nine
    // significant digits reach the cap of 2^32, skip this step and saturate.
    if (base == 16 && magnitude <= 0xFFFFFFFF)
        magnitude = static_cast<int32_t>(static_cast<uint32_t>(magnitude)); // $FFFFFFFF is -1
    return saturate(negative ? -magnitude : magnitude);
}

int32_t readHexStrict(std::string_view text)
{
    const auto invalid = [&] { return notAValidInteger(std::string("$").append(text)); };
    if (text.empty())
        throw invalid();
    uint32_t value = 0;
    int significant = 0;
    for (char c : text) {
        int d = hexValue(c);
        if (d < 0)
            throw invalid();
        // Leading zeros are free, so "0000000FF" passes with nine characters. A ninth significant
        // digit throws before the multiplication could push bits out of value.
        if (significant > 0 || d != 0)
            ++significant;
        if (significant > kHexDigitsOf32Bits)
            throw invalid();
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(value);
}

std::string IntToBin(int32_t value, int32_t width)
{
    if (width < 1 || width > kBinaryDigitsOf32Bits)
        return {};
    std::string s(static_cast<size_t>(width), '0');
    const auto bits = static_cast<uint32_t>(value);
    // Bits above the width are dropped: IntToBin(5, 2) is "01".
    for (int32_t bit = 0; bit < width; ++bit)
        if (bits & (uint32_t{1} << bit))
            s[static_cast<size_t>(width - 1 - bit)] = '1';
    return s;
}

int32_t BinToInt(std::string_view text)
{
    if (text.empty() || text.size() > static_cast<size_t>(kBinaryDigitsOf32Bits))
        return 0;
    uint32_t sum = 0;
    uint32_t weight = 1;
    // After a 32nd digit the weight becomes 0, which unsigned shifting allows.
    for (size_t i = text.size(); i-- > 0; weight <<= 1) {
        if (text[i] == '1')
            sum += weight;
        else if (text[i] != '0')
            break;
    }
    return static_cast<int32_t>(sum);
}

std::string hexDigits(int32_t value, int width)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto v = static_cast<uint32_t>(value);
    std::string s;
    // The body runs once even for 0, which gives "0".
    do {
        s.insert(s.begin(), kDigits[v & 0xF]);
        v >>= kBitsPerHexDigit;
    } while (v != 0);
    if (width < kHexZeroFillLimit && static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

int32_t roundToInt32(double value)
{
    // A NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        throw InvalidOpError();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Clamping first keeps the cast in range: 2147483647.5 returns here.
    if (value >= kMax)
        return kMax;
    if (value <= kMin)
        return kMin;
    return static_cast<int32_t>(std::nearbyint(value)); // default rounding: halves to even
}

} // namespace brindale
