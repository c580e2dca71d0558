// The recalculation's arithmetic: binary floating point with a 64-bit significand and a 15-bit
// exponent, every result rounded to nearest with ties to even. That is the 80-bit extended
// format of x86 processors, whose `long double` the sheet's figures were first computed in.
// Here it is computed in integers, so that every processor and compiler gives the same bits:
// where `long double` is IEEE's 128-bit format (64-bit ARM, WebAssembly) or a plain double,
// a product that lies a hair from a decimal half would otherwise round the other way once
// shown.
//
//     Extended units{3125.0}, weight{5.3}, moisture{4.0};
//     double tons = (units * weight * (Extended{100.0} - moisture) / Extended{100.0} / Extended{2000.0}).toDouble();
//     // 7.95 exactly as x87 rounds it, on every processor: the sheet shows 8.0
//
// A value is a finite number: zero (either sign), a subnormal or a normal number. What would
// make an infinity or a not-a-number raises the program's error instead, as the sheet's
// arithmetic did with those errors unmasked:
//   - a result beyond the format's range, and `toDouble` beyond a double's: OverflowError;
//   - a nonzero number divided by zero: ZeroDivideError;
//   - zero divided by zero, and a not-a-number given to the constructor: InvalidOpError.
// An infinity given to the constructor is an overflow. Underflow passes silently, into
// subnormals and then to zero, as does an inexact result.
#pragma once

#include <compare>
#include <cstdint>

namespace brindale {

class Extended {
public:
    constexpr Extended() = default; // +0

    // Exact: every double is an extended number.
    explicit Extended(double value);

    // Rounded to the nearest double, ties to even, subnormals included.
    double toDouble() const;

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended operator-() const { return fromBits(static_cast<std::uint16_t>(signAndExponent_ ^ kSignBit), significand_); }

    Extended& operator+=(Extended other) { return *this = *this + other; }

    // By value: -0 equals +0.
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }
    friend std::strong_ordering operator<=>(Extended a, Extended b);

    // The value as the 80-bit format stores it: sign and biased exponent in 16 bits, then the
    // significand with its integer bit. fromBits takes only what this type can hold: no
    // infinity or not-a-number, and no encoding with the integer bit contradicting the exponent.
    static Extended fromBits(std::uint16_t signAndExponent, std::uint64_t significand);
    std::uint16_t signAndExponent() const { return signAndExponent_; }
    std::uint64_t significand() const { return significand_; }

private:
    static constexpr std::uint16_t kSignBit = 0x8000;

    std::uint16_t signAndExponent_ = 0;
    std::uint64_t significand_ = 0;
};

} // namespace brindale
