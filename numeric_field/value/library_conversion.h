// The exact conversions between doubles and decimal text that the value logic falls back on
// where its own fast routes do not reach, and that those routes are checked against.
//
// Two builds of it, chosen by what the C++ library can do: <charconv> where it converts
// floating point (GCC's libstdc++), and elsewhere (LLVM's libc++ 14, the C++ library of the
// WebAssembly build, has neither direction) the C library's formatting and fast_float's
// reading. Both are exact, and round alike:
//
//   scientificText(2.675, 18, buf)        == "2.67499999999999982e+00"
//   scientificText(0x1p-26, 18, buf)      == "1.49011611938476562e-08"   (a half: to even)
//   readDecimal("2.675e0")                == {2.675, false}
//   readDecimal("1e400").outOfRange       == true
//   readDecimal("1e-400").outOfRange      == true
//   readDecimal("4.9e-324")               == {0x0.0000000000001p-1022, false}
#pragma once

#include <cstddef>
#include <string_view>

namespace brindale {

// Room for any scientific text of a double with up to 18 significant digits.
inline constexpr size_t kScientificTextCapacity = 64;

// A positive finite double with `significantDigits` (1 to 18) significant digits, rounded to
// the nearest and halves to even, as "d.ddde+xx" with a point whatever the locale.
std::string_view scientificText(double magnitude, int significantDigits, char (&buffer)[kScientificTextCapacity]);

struct DecimalReading {
    double value = 0;
    // Too large for a double, or not zero yet nearer zero than the smallest double; the value
    // is then not to be used.
    bool outOfRange = false;
};

// The double nearest to "digits[.digits][e[-]digits]" (halves to even).
DecimalReading readDecimal(std::string_view text);

} // namespace brindale
