// Extended arithmetic: exact cases anyone can check by hand, run in every build, and each
// operation against x87 `long double` where this build has it, bit for bit over millions of
// seeded operands.
#include "calculator/extended.h"

#include "base/bit_cast.h"
#include "base/errors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <string>

namespace brindale {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

struct Bits {
    std::uint16_t signAndExponent;
    std::uint64_t significand;
    bool operator==(const Bits&) const = default;
};

Bits bitsOf(Extended x) { return {x.signAndExponent(), x.significand()}; }

std::string shown(Bits b)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", b.signAndExponent, static_cast<unsigned long long>(b.significand));
    return text;
}

// Exact results, worked out by hand from the format: 64 significand bits, bias 16383.
TEST(Extended, RoundsEveryOperationToNearestWithTiesToEven)
{
    const Extended one{1.0}, three{3.0};
    struct Case {
        const char* what;
        Extended result;
        Bits expected;
    };
    // 2^64 + 1 and 2^64 + 3 lie halfway between neighbours 2 apart: ties go to the even one.
    const Extended two64{18446744073709551616.0};
    const Case cases[] = {
        {"1 / 3 rounds down (the next bit is 0, then 1s)", one / three, {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
        {"2 / 3 rounds up", Extended{2.0} / three, {0x3FFE, 0xAAAAAAAAAAAAAAAB}},
        {"2^64 + 1: a tie, to the even 2^64", two64 + one, {0x403F, kTop}},
        {"2^64 + 3: a tie, to the even 2^64 + 4", two64 + three, {0x403F, kTop | 2}},
        {"2^64 - 1 is exact", two64 - one, {0x403E, ~std::uint64_t{0}}},
        {"(2^64 - 1) + 0.5: a tie, up to the even 2^64", (two64 - one) + Extended{0.5}, {0x403F, kTop}},
        {"0.1 is the double's value, exactly", Extended{0.1}, {0x3FFB, 0xCCCCCCCCCCCCD000}},
        {"-0 times 5 is -0", Extended{-0.0} * Extended{5.0}, {0x8000, 0}},
        {"x - x is +0", three - three, {0x0000, 0}},
        {"-0 + -0 is -0", Extended{-0.0} + Extended{-0.0}, {0x8000, 0}},
        {"the smallest double becomes a normal number", Extended{std::numeric_limits<double>::denorm_min()},
         {static_cast<std::uint16_t>(16383 - 1074), kTop}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(bitsOf(c.result)), shown(c.expected)) << c.what;
}

TEST(Extended, UnderflowsGraduallyAndRoundsOnceAtTheSubnormalsLastBit)
{
    const Extended smallestNormal = Extended::fromBits(0x0001, kTop);
    const Extended half{0.5};
    // Halving the smallest normal is exact; halving the smallest subnormal is a tie, to 0.
    EXPECT_EQ(bitsOf(smallestNormal * half), (Bits{0x0000, kTop >> 1}));
    const Extended smallest = Extended::fromBits(0x0000, 1);
    EXPECT_EQ(bitsOf(smallest * half), (Bits{0x0000, 0}));
    EXPECT_EQ(bitsOf(smallest * Extended{0.75}), (Bits{0x0000, 1}));
    EXPECT_EQ(bitsOf(-smallest * Extended{0.25}), (Bits{0x8000, 0})) << "an underflow to zero keeps its sign";
    // A subnormal that rounds up into the smallest normal.
    const Extended justBelow = Extended::fromBits(0x0000, kTop - 1);
    EXPECT_EQ(bitsOf(justBelow + smallest), (Bits{0x0001, kTop}));
}

TEST(Extended, RaisesTheProgramsErrorsWhereAnInfinityOrANaNWouldArise)
{
    const Extended largest = Extended::fromBits(0x7FFE, ~std::uint64_t{0});
    const Extended zero{0.0}, two{2.0};
    EXPECT_THROW(largest * two, OverflowError);
    EXPECT_THROW(largest + largest, OverflowError);
    EXPECT_THROW(largest / Extended{0.5}, OverflowError);
    EXPECT_THROW(two / zero, ZeroDivideError);
    EXPECT_THROW(zero / zero, InvalidOpError);
    EXPECT_THROW(Extended{std::nan("")}, InvalidOpError);
    EXPECT_THROW(Extended{HUGE_VAL}, OverflowError);
    EXPECT_THROW((Extended{DBL_MAX} * two).toDouble(), OverflowError) << "beyond a double";
    EXPECT_THROW(Extended::fromBits(0x7FFF, kTop), std::invalid_argument);
    EXPECT_THROW(Extended::fromBits(0x3FFF, 1), std::invalid_argument) << "an unnormal";
    EXPECT_NO_THROW(zero / two);
}

TEST(Extended, ToDoubleRoundsToNearestEvenSubnormalsIncluded)
{
    const struct {
        Extended value;
        double expected;
    } cases[] = {
        {Extended{9007199254740992.0} + Extended{1.0}, 9007199254740992.0},   // 2^53 + 1, a tie: even
        {Extended{9007199254740992.0} + Extended{3.0}, 9007199254740996.0},   // 2^53 + 3, a tie: even
        {Extended{9007199254740992.0} + Extended{1.5}, 9007199254740994.0},   // above the tie
        {Extended{1.0} / Extended{3.0}, 1.0 / 3.0},
        {Extended{DBL_MIN} / Extended{3.0}, DBL_MIN / 3.0},                    // subnormal, rounded once
        {Extended{std::numeric_limits<double>::denorm_min()} * Extended{0.5}, 0.0}, // a tie, to 0
        {Extended{std::numeric_limits<double>::denorm_min()} * Extended{0.75}, std::numeric_limits<double>::denorm_min()},
        {-Extended{0.0}, -0.0},
    };
    for (const auto& c : cases) {
        const double got = c.value.toDouble();
        EXPECT_EQ(bitCast<std::uint64_t>(got), bitCast<std::uint64_t>(c.expected)) << got << " against " << c.expected;
    }
    // The largest double's upper half-way point is a tie, to the even neighbour: infinity.
    const Extended maxDouble{DBL_MAX};
    const Extended halfUlp = Extended{DBL_MAX} - Extended{std::nextafter(DBL_MAX, 0.0)};
    EXPECT_EQ((maxDouble + halfUlp * Extended{0.25}).toDouble(), DBL_MAX);
    EXPECT_THROW((maxDouble + halfUlp * Extended{0.5}).toDouble(), OverflowError);
}

TEST(Extended, ComparesByValue)
{
    EXPECT_EQ(Extended{0.0}, Extended{-0.0});
    EXPECT_LT(Extended{-2.0}, Extended{-1.0});
    EXPECT_LT(Extended{-1.0}, Extended{0.0});
    EXPECT_LT(Extended::fromBits(0x0000, 5), Extended{DBL_MIN});
    EXPECT_GT(Extended{1.0} + Extended{1e-19}, Extended{1.0});
    EXPECT_EQ(Extended{1.0} + Extended{1e-20}, Extended{1.0}) << "below half the last bit";
}

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))

Extended fromBits(Bits b) { return Extended::fromBits(b.signAndExponent, b.significand); }

// The x87's own long double, from and to the stored bits.
long double x87(Bits b)
{
    long double x = 0;
    std::memcpy(&x, &b.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.signAndExponent, 2);
    return x;
}

Bits bitsOf(long double x)
{
    Bits b{};
    std::memcpy(&b.significand, &x, 8);
    std::memcpy(&b.signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return b;
}

// Operands of every kind, the hard ones often: exponents anywhere, near the ends of the range
// and in the doubles' range; significands of a few bits (exact products, and ties once
// rounded), all ones, one bit past a power of two, and random; subnormals.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    Bits next()
    {
        const std::uint16_t sign = (random_() & 1) ? 0x8000 : 0;
        std::uint64_t significand = this->significand();
        int biased;
        switch (random_() % 6) {
        case 0: biased = 1 + static_cast<int>(random_() % 32766); break;                 // anywhere
        case 1: biased = 32766 - static_cast<int>(random_() % 64); break;                // near overflow
        case 2: biased = 1 + static_cast<int>(random_() % 64); break;                    // near underflow
        case 3: biased = 0; significand >>= 1 + random_() % 63; break;                   // subnormal
        default: biased = 16383 - 1100 + static_cast<int>(random_() % 2200); break;      // a double's range
        }
        if (biased == 0 && significand == 0)
            significand = 1;
        return {static_cast<std::uint16_t>(sign | biased), significand};
    }

    // A partner close to the first: exponents a few apart, so sums cancel or tie.
    Bits near(Bits first)
    {
        Bits b = next();
        const int biased = first.signAndExponent & 0x7FFF;
        if (biased > 70 && biased < 32700 && random_() % 2) {
            const int offset = static_cast<int>(random_() % 70) - 3;
            b.signAndExponent = static_cast<std::uint16_t>((b.signAndExponent & 0x8000) | (biased - offset));
            if ((b.significand & kTop) == 0)
                b.significand |= kTop;
        }
        return b;
    }

private:
    std::uint64_t significand()
    {
        switch (random_() % 5) {
        case 0: return kTop | (random_() & ~std::uint64_t{0} << (24 + random_() % 40)); // a few bits
        case 1: return ~std::uint64_t{0} << (random_() % 8);                                       // all ones
        case 2: return kTop | (std::uint64_t{1} << (random_() % 63));                              // one bit past
        default: return kTop | random_();
        }
    }

    std::mt19937_64 random_;
};

// What x87 answers, or the error this type raises where it would answer infinity or NaN.
enum class Outcome { Value, Overflow, ZeroDivide, Invalid };

template <class Operation> std::string x87Answer(Operation operation, Bits& out)
{
    volatile long double result = operation();
    const long double r = result;
    if (std::isnan(r))
        return "invalid";
    if (std::isinf(r))
        return "infinite";
    out = bitsOf(r);
    return "value";
}

template <class Operation> std::string ours(Operation operation, Bits& out)
{
    try {
        out = bitsOf(operation());
        return "value";
    } catch (const OverflowError&) {
        return "infinite";
    } catch (const ZeroDivideError&) {
        return "infinite";
    } catch (const InvalidOpError&) {
        return "invalid";
    }
}

TEST(ExtendedAgainstX87, EveryOperationBitForBit)
{
    constexpr int kPairs = 1'000'000;
    Operands operands(36);
    using Binary = std::function<long double(long double, long double)>;
    using Ours = std::function<Extended(Extended, Extended)>;
    const struct {
        const char* name;
        Binary theirs;
        Ours mine;
    } operations[] = {
        {"add", [](long double a, long double b) { return a + b; }, [](Extended a, Extended b) { return a + b; }},
        {"subtract", [](long double a, long double b) { return a - b; }, [](Extended a, Extended b) { return a - b; }},
        {"multiply", [](long double a, long double b) { return a * b; }, [](Extended a, Extended b) { return a * b; }},
        {"divide", [](long double a, long double b) { return a / b; }, [](Extended a, Extended b) { return a / b; }},
    };
    // A product is a tie when the bits beyond the 64 kept are exactly a half: the generator
    // must make such hard cases often, and subnormal results, or the agreement proves little.
    const auto productIsATie = [](Bits a, Bits b) {
        if (a.significand == 0 || b.significand == 0)
            return false;
        const auto normalize = [](std::uint64_t s) { return s << std::countl_zero(s); };
        __extension__ typedef unsigned __int128 Wide;
        Wide p = static_cast<Wide>(normalize(a.significand)) * normalize(b.significand);
        if ((p >> 127) == 0)
            p <<= 1;
        return static_cast<std::uint64_t>(p) == kTop;
    };
    for (const auto& op : operations) {
        long agreed = 0, errors = 0, subnormal = 0, ties = 0;
        for (int i = 0; i < kPairs; ++i) {
            Bits a = operands.next();
            Bits b = i % 2 ? operands.near(a) : operands.next();
            // Now and then an exact cancellation, a zero operand, a division by zero.
            if (i % 97 == 0)
                b = a;
            if (i % 89 == 0)
                (i % 2 ? a : b) = Bits{static_cast<std::uint16_t>(i % 3 ? 0 : 0x8000), 0};
            Bits expected{}, got{};
            const std::string theirs = x87Answer([&] { return op.theirs(x87(a), x87(b)); }, expected);
            const std::string mine = ours([&] { return op.mine(fromBits(a), fromBits(b)); }, got);
            ASSERT_EQ(mine, theirs) << op.name << " " << shown(a) << ", " << shown(b);
            if (theirs == "value") {
                ASSERT_EQ(shown(got), shown(expected)) << op.name << " " << shown(a) << ", " << shown(b);
                ++agreed;
                subnormal += (expected.signAndExponent & 0x7FFF) == 0 && expected.significand != 0;
                ties += std::string(op.name) == "multiply" && productIsATie(a, b);
            } else {
                ++errors;
            }
        }
        std::cout << op.name << ": " << agreed << " results bit for bit (" << subnormal << " subnormal"
                  << (ties ? ", " + std::to_string(ties) + " ties" : std::string()) << "), " << errors
                  << " errors where x87 gives inf or NaN\n";
        EXPECT_GT(subnormal, 100) << op.name;
        if (std::string(op.name) == "multiply") {
            EXPECT_GT(ties, 1000);
        }
    }
}

TEST(ExtendedAgainstX87, ConversionsAndComparisonBitForBit)
{
    Operands operands(37);
    std::mt19937_64 random(38);
    long agreed = 0, overflows = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        // Conversion to a double, from anywhere in the range: the doubles' own range and its
        // edges most often, so that subnormal doubles and the overflow edge are well covered.
        Bits a = operands.next();
        if (i % 2) {
            const int biased = 16383 - 1100 + static_cast<int>(random() % 2200);
            a.signAndExponent = static_cast<std::uint16_t>((a.signAndExponent & 0x8000) | biased);
            a.significand |= kTop;
        }
        volatile long double source = x87(a);
        const double theirs = static_cast<double>(source);
        try {
            const double mine = fromBits(a).toDouble();
            ASSERT_FALSE(std::isinf(theirs)) << shown(a);
            ASSERT_EQ(bitCast<std::uint64_t>(mine), bitCast<std::uint64_t>(theirs)) << shown(a);
            ++agreed;
        } catch (const OverflowError&) {
            ASSERT_TRUE(std::isinf(theirs)) << shown(a);
            ++overflows;
        }

        // Conversion from a double: any bits but NaN's and infinity's.
        double d;
        do
            d = bitCast<double>(random());
        while (!std::isfinite(d));
        volatile long double widened = d;
        ASSERT_EQ(shown(bitsOf(Extended{d})), shown(bitsOf(static_cast<long double>(widened)))) << d;

        const Bits b = operands.near(a);
        const long double x = x87(a), y = x87(b);
        const Extended p = fromBits(a), q = fromBits(b);
        ASSERT_EQ(p < q, x < y) << shown(a) << ", " << shown(b);
        ASSERT_EQ(p == q, x == y) << shown(a) << ", " << shown(b);
    }
    std::cout << "to double: " << agreed << " bit for bit, " << overflows << " overflows where x87 gives inf\n"
              << "from double and comparison: 1000000 each\n";
}

#else

TEST(ExtendedAgainstX87, EveryOperationBitForBit)
{
    GTEST_SKIP() << "this build's long double is not x87's 80-bit format (LDBL_MANT_DIG " << LDBL_MANT_DIG << ")";
}

#endif

} // namespace
} // namespace brindale
