#include "float_reading.h"

#include "errors.h"

#include <charconv>
#include <cmath>
#include <string>

namespace brindale {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exponent digits are taken while the exponent so far is below this; a digit left over
// after it makes the text unreadable.
constexpr int kExponentReadLimit = 500;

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
        char digits[24];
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
    char stack_[96];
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

} // namespace

double readFloat(std::string_view text, char sep)
{
    const auto unreadable = [&] { return notAValidFloat(std::string(text)); };

    // First the form: sign, mantissa, exponent, nothing after.
    const size_t n = text.size();
    size_t i = 0;
    const bool negative = n > 0 && text[0] == '-';
    if (negative)
        ++i;

    const size_t mantissaBegin = i;
    bool nonZero = false;
    bool hasSeparator = false;
    long intDigits = 0;    // significant digits before the separator
    long leadingZeros = 0; // zeros after the separator before the first significant digit
    for (; i < n && isDigit(text[i]); ++i) {
        nonZero |= text[i] != '0';
        intDigits += nonZero;
    }
    if (i < n && text[i] == sep) {
        hasSeparator = true;
        for (++i; i < n && isDigit(text[i]); ++i) {
            leadingZeros += !nonZero && text[i] == '0';
            nonZero |= text[i] != '0';
        }
    }
    const size_t mantissaEnd = i;
    if (mantissaEnd == mantissaBegin)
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

    if (!nonZero)
        return negative ? -0.0 : 0.0;

    // Then the value. A plain "digits.digits" is read where it stands; anything else is
    // copied as "digits.digitse±exponent", which from_chars reads the same in every locale.
    std::string_view mantissa = text.substr(mantissaBegin, mantissaEnd - mantissaBegin);
    SmallText normal(mantissa.size() + 24);
    std::string_view number = mantissa;
    if ((hasSeparator && sep != '.') || mantissa.front() == sep || exponent != 0) {
        if (mantissa.front() == sep)
            normal += '0'; // from_chars wants a digit before the point
        for (char c : mantissa)
            normal += c == sep ? '.' : c;
        if (exponent != 0) {
            normal += 'e';
            normal.appendNumber(exponent);
        }
        number = normal.view();
    }

    double value = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Where the first significant digit stands: 10^magnitude <= value < 10^(magnitude+1).
        const long magnitude = (intDigits > 0 ? intDigits - 1 : -(leadingZeros + 1)) + exponent;
        if (magnitude < 0)
            value = 0;
        else if (beyondExtendedRange(magnitude, number))
            throw unreadable();
        else
            throw OverflowError();
    }
    return negative ? -value : value;
}

} // namespace brindale
