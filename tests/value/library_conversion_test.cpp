// The examples of library_conversion.h, on whichever build of it this program has: the same
// digits and the same readings from <charconv> as from the C library and fast_float.
#include "numeric_field/value/library_conversion.h"
#include "base/bit_cast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace brindale {
namespace {

TEST(LibraryConversion, WritesTheDigitsRoundedToNearestAndHalvesToEven)
{
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {2.675, 18, "2.67499999999999982e+00"},
        {std::ldexp(1.0, -26), 18, "1.49011611938476562e-08"}, // a half, kept even
        {std::ldexp(1.0, -27), 18, "7.45058059692382812e-09"}, // a half, kept even
        {123456789012345.0625, 18, "1.23456789012345062e+14"}, // a half, kept even
        {0.125, 2, "1.2e-01"},                                  // a half, kept even
        {0.375, 2, "3.8e-01"},                                  // a half, rounded to even
        {9.5, 1, "1e+01"},                                      // one digit: no point at all
        {1e300, 3, "1.00e+300"},
        {std::numeric_limits<double>::denorm_min(), 18, "4.94065645841246544e-324"},
    };
    for (const Case& c : cases) {
        char buffer[kScientificTextCapacity];
        EXPECT_EQ(scientificText(c.value, c.digits, buffer), c.text) << c.value;
    }
}

TEST(LibraryConversion, ReadsTheNearestDoubleAndTellsWhatLiesBeyondTheRange)
{
    struct Case {
        const char* text;
        uint64_t bits;
        bool outOfRange;
    };
    const Case cases[] = {
        {"2.675e0", bitCast<uint64_t>(2.675), false},
        {"0.1", bitCast<uint64_t>(0.1), false},
        {"9007199254740993", 0x4340000000000000, false}, // a half between two doubles: to even
        {"4.9e-324", 1, false},                           // the smallest double
        {"2.4703282292062328e-324", 1, false},            // just over half of it
        {"2.4703282292062327e-324", 0, true},             // under half of it: zero, out of range
        {"1e-400", 0, true},
        {"0e-400", 0, false}, // a zero is no underflow
        {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF, false},
        {"1e400", 0, true},
    };
    for (const Case& c : cases) {
        const DecimalReading r = readDecimal(c.text);
        EXPECT_EQ(r.outOfRange, c.outOfRange) << c.text;
        if (!c.outOfRange) {
            EXPECT_EQ(bitCast<uint64_t>(r.value), c.bits) << c.text;
        }
    }
}

} // namespace
} // namespace brindale
