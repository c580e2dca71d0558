#include "numeric_field/value/float_reading.h"

#include "base/errors.h"
#include "numeric_field/value/library_conversion.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <cmath>
#include <string>

namespace brindale {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exponent digits are taken while the exponent so far is below this; a digit left over
// after it makes the text unreadable.
constexpr int kExponentReadLimit = 500;

// Room for an exponent written out: the 'e', then the sign and digits of any long.
constexpr size_t kExponentTextSize = 1 + 1 + std::numeric_limits<long>::digits10 + 1;

// Texts up to this length, which is any a user types into a field, are built without the heap.
constexpr size_t kStackTextSize = 96;

// A text built in a stack buffer when it fits, on the heap otherwise.
class SmallText {
public:
    explicit SmallText(size_t capacity) : onHeap_(capacity > sizeof stack_)
    {
        if (onHeap_)
            heap_.reserve(capacity);
    }
    void operator+=(char c)
    {
        if (onHeap_)
            heap_ += c;
        else
            stack_[size_++] = c;
    }
    void appendNumber(long v)
    {
        char digits[kExponentTextSize];
        auto r = std::to_chars(digits, digits + sizeof digits, v);
        for (const char* p = digits; p < r.ptr; ++p)
            *this += *p;
    }
    std::string_view view() const
    {
        return onHeap_ ? std::string_view(heap_) : std::string_view(stack_, size_);
    }

private:
    bool onHeap_;
    char stack_[kStackTextSize];
    size_t size_ = 0;
    std::string heap_;
};

// Whether a number of this magnitude and these digits exceeds the largest extended-precision
// value, 1.18973149535723176502E4932: such a number is unreadable, not merely too large.
bool beyondExtendedRange(long magnitude, std::string_view number)
{
    constexpr long kLargestMagnitude = 4932;
    constexpr std::string_view kLargestDigits = "118973149535723176502";
    if (magnitude != kLargestMagnitude)
        return magnitude > kLargestMagnitude;
    std::string digits;
    for (char c : number) {
        if (c == 'e')
            break;
        if (isDigit(c) && (!digits.empty() || c != '0'))
            digits += c;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits > kLargestDigits;
}

// The form of a number text, checked, with what the value needs of it.
struct Form {
    bool negative = false;
    bool nonZero = false;
    bool hasSeparator = false;
    std::string_view mantissa;
    long intDigits = 0;    // significant digits before the separator
    long leadingZeros = 0; // zeros after the separator before the first significant digit
    long exponent = 0;
    // The significant digits as one integer while they fit, and the power of ten it takes.
    uint64_t significand = 0;
    int significantDigits = 0;
    long fractionDigits = 0;
};

constexpr int kMostDigitsHeld = 19;

Form readForm(std::string_view text, char sep)
{
    const auto unreadable = [&] { return notAValidFloat(std::string(text)); };

    Form f;
    const size_t n = text.size();
    size_t i = 0;
    f.negative = n > 0 && text[0] == '-';
    if (f.negative)
        ++i;

    const auto take = [&](char c) {
        if (f.nonZero || c != '0') {
            f.nonZero = true;
            if (f.significantDigits < kMostDigitsHeld)
                f.significand = f.significand * 10 + static_cast<uint64_t>(c - '0');
            ++f.significantDigits;
        }
    };

    const size_t mantissaBegin = i;
    for (; i < n && isDigit(text[i]); ++i) {
        take(text[i]);
        f.intDigits += f.nonZero;
    }
    if (i < n && text[i] == sep) {
        f.hasSeparator = true;
        for (++i; i < n && isDigit(text[i]); ++i) {
            f.leadingZeros += !f.nonZero && text[i] == '0';
            take(text[i]);
            ++f.fractionDigits;
        }
    }
    const size_t mantissaEnd = i;
    if (mantissaEnd == mantissaBegin)
        throw unreadable();
    f.mantissa = text.substr(mantissaBegin, mantissaEnd - mantissaBegin);

    if (i < n && text[i] == 'E') {
        ++i;
        bool negativeExponent = false;
        if (i < n && text[i] == '-') {
            negativeExponent = true;
            ++i;
        }
        for (; i < n && isDigit(text[i]) && f.exponent < kExponentReadLimit; ++i)
            f.exponent = f.exponent * 10 + (text[i] - '0');
        if (negativeExponent)
            f.exponent = -f.exponent;
    }
    if (i != n)
        throw unreadable();
    return f;
}

// Any number the form allows, by the standard library: a plain "digits.digits" is read where
// it stands; anything else is copied as "digits.digitse±exponent", which the library reads the
// same in every locale.
double valueByLibrary(const Form& f, std::string_view text, char sep)
{
    // A leading zero, the mantissa, and the exponent.
    SmallText normal(1 + f.mantissa.size() + kExponentTextSize);
    std::string_view number = f.mantissa;
    if ((f.hasSeparator && sep != '.') || f.mantissa.front() == sep || f.exponent != 0) {
        if (f.mantissa.front() == sep)
            normal += '0'; // the library wants a digit before the point
        for (char c : f.mantissa)
            normal += c == sep ? '.' : c;
        if (f.exponent != 0) {
            normal += 'e';
            normal.appendNumber(f.exponent);
        }
        number = normal.view();
    }

    const DecimalReading reading = readDecimal(number);
    double value = reading.value;
    if (reading.outOfRange) {
        // Where the first significant digit stands: 10^magnitude <= value < 10^(magnitude+1).
        const long magnitude = (f.intDigits > 0 ? f.intDigits - 1 : -(f.leadingZeros + 1)) + f.exponent;
        if (magnitude < 0)
            value = 0;
        else if (beyondExtendedRange(magnitude, number))
            throw notAValidFloat(std::string(text));
        else
            throw OverflowError();
    }
    return f.negative ? -value : value;
}

constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Most texts a sheet holds: at most 15 or so significant digits and a small power of ten.
// Both the digits and the power are exact doubles then, so one multiplication or division,
// rounded once, gives the nearest double.
bool valueExactly(const Form& f, double& value)
{
    if (f.significantDigits > kMostDigitsHeld || f.significand > (uint64_t{1} << 53))
        return false;
    const long power = f.exponent - f.fractionDigits;
    if (power < -22 || power > 22)
        return false;
    const double digits = static_cast<double>(f.significand);
    value = power >= 0 ? digits * kExactPow10[power] : digits / kExactPow10[-power];
    if (f.negative)
        value = -value;
    return true;
}

// A plain number: an optional leading minus sign, digits, at most one separator, no exponent,
// read in the pass that recognises it when its digits and power of ten are exact doubles.
enum class Plain { No, Exact, Inexact };
struct PlainReading {
    Plain kind;
    double value = 0;
};

// Inlined where it is called, so the value comes back in a register and the common case makes
// no call at all.
[[gnu::always_inline]] inline PlainReading readPlain(std::string_view text, char sep)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    const char* const begin = p;
    // Every digit goes into the integer, leading zeros too (they add nothing to it): up to 19
    // digits it holds them exactly, and beyond that the text is read the long way. No test per
    // digit but the one that ends the run.
    uint64_t digits = 0;
    for (; p != end && isDigit(*p); ++p)
        digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    const auto intDigits = p - begin;
    long fractionDigits = 0;
    if (p != end && *p == sep) {
        const char* const fraction = ++p;
        for (; p != end && isDigit(*p); ++p)
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        fractionDigits = p - fraction;
    }
    if (p != end || p == begin)
        return {Plain::No};
    if (intDigits + fractionDigits > kMostDigitsHeld || digits > (uint64_t{1} << 53) || fractionDigits > 22)
        return {Plain::Inexact};
    // Signed, the conversion is one instruction; unsigned, a branch and a fix-up.
    const double value = static_cast<double>(static_cast<int64_t>(digits)) / kExactPow10[fractionDigits];
    return {Plain::Exact, negative ? -value : value};
}

// Any text: its form checked, then its value.
double readAnyFloat(std::string_view text, char sep)
{
    const Form f = readForm(text, sep);
    if (!f.nonZero)
        return f.negative ? -0.0 : 0.0;
    double value;
    if (valueExactly(f, value))
        return value;
    return valueByLibrary(f, text, sep);
}

} // namespace

double readFloat(std::string_view text, char sep)
{
    if (const PlainReading plain = readPlain(text, sep); plain.kind == Plain::Exact)
        return plain.value;
    return readAnyFloat(text, sep);
}

std::optional<double> readPlainFloat(std::string_view text, char sep)
{
    const PlainReading plain = readPlain(text, sep);
    switch (plain.kind) {
    case Plain::Exact: return plain.value;
    case Plain::Inexact: return readAnyFloat(text, sep);
    case Plain::No: break;
    }
    return std::nullopt;
}

double readFloatByLibrary(std::string_view text, char sep)
{
    const Form f = readForm(text, sep);
    if (!f.nonZero)
        return f.negative ? -0.0 : 0.0;
    return valueByLibrary(f, text, sep);
}

} // namespace brindale
