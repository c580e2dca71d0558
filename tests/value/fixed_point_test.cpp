#include "numeric_field/value/fixed_point.h"
#include "base/bit_cast.h"

#include <gtest/gtest.h>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace brindale {
namespace {

TEST(FixedPointText, MatchesTheExactReferenceTable)
{
    std::ifstream in(BRINDALE_TEST_DATA "/fixed_point_cases.tsv");
    ASSERT_TRUE(in) << "missing test data";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string bits, written, expected;
        int precision = 0, decimals = 0;
        std::getline(fields, bits, '\t');
        std::getline(fields, written, '\t');
        fields >> precision >> decimals;
        fields.ignore(1);
        std::getline(fields, expected);
        const double value = bitCast<double>(std::stoull(bits, nullptr, 16));
        EXPECT_EQ(fixedPointText(value, precision, decimals, '.'), expected)
            << written << " precision " << precision << " decimals " << decimals;
        ++rows;
    }
    EXPECT_GT(rows, 4000);
}

struct SeparatorCase {
    double value;
    int decimals;
    char separator;
    const char* text;
};

TEST(FixedPointText, UsesTheSeparatorItIsGiven)
{
    const SeparatorCase cases[] = {
        {2.5, 2, ',', "2,50"},
        {-1234.5678, 1, ',', "-1234,6"},
        {0, 3, ',', "0,000"},
        {1.5e17, 2, ',', "1,5E17"},
        {2.5, 0, ',', "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedPointText(c.value, 15, c.decimals, c.separator), c.text) << c.value;
}

// The fast expansion must give what the standard library's does, digit for digit, for every
// precision and number of decimals: around powers of ten (where the digit count changes),
// halves at the shown and at the 18th digit (12345678901234.03125 is an exact tie there),
// the edges of the exact window, and a spread of random values of every size.
TEST(FixedPointText, FastExpansionAgreesWithTheLibrary)
{
    std::vector<double> values = {0.1,  0.125, 2.675, 340.5,  1234.5678, 999999999999999.5, 12345678901234.03125,
                                  1e-5, 1e-6,  1e17,  1e18,   1e19,      4503599627370496.0, 9007199254740993.0,
                                  0.05, 32.915, 5e-324, 1e308, 2.2250738585072014e-308};
    for (int p = -8; p <= 20; ++p) {
        const double ten = std::pow(10.0, p);
        values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300)});
        for (double half : {0.5, 0.05, 0.15, 0.25, 0.35, 0.45, 0.55, 0.95, 9.5})
            values.push_back(half * ten);
    }
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(bitCast<double>(random())); // any double at all
        const double scale = std::pow(10.0, static_cast<int>(random() % 26) - 6);
        values.push_back(std::uniform_real_distribution<double>(0, 10)(random) * scale);
        values.push_back(static_cast<double>(random() % 100000000) / 1000.0); // typed figures
    }
    int compared = 0;
    for (double v : values) {
        if (std::isnan(v))
            continue;
        for (double signedValue : {v, -v}) {
            const int precision = 2 + static_cast<int>(random() % 17);
            const int decimals = static_cast<int>(random() % 19);
            for (auto [pr, dec] : {std::pair{15, 0}, std::pair{15, 1}, std::pair{15, 2}, std::pair{precision, decimals}}) {
                ASSERT_EQ(fixedPointText(signedValue, pr, dec, '.'), fixedPointTextByLibrary(signedValue, pr, dec, '.'))
                    << std::hexfloat << signedValue << " precision " << pr << " decimals " << dec;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100000);
}

} // namespace
} // namespace brindale

namespace brindale {
namespace {

// Leaves digits on the stack where the conversion's buffers will lie. The exponent of the
// number text once was read past its end, so stale digits there turned 2.50 into 25.00.
[[gnu::noinline]] void dirtyTheStack()
{
    volatile char junk[4096];
    for (auto& c : junk)
        c = '7';
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Threads are given a stack of the test's own only where POSIX threads allow it; the
// WebAssembly build has no threads.

// Runs fn on a fresh stack every byte of which holds the digit 7, below a gap that keeps it
// clear of what the thread's start wrote: whatever the conversion reads without having
// written it reads as digits, wherever the compiler places its buffers.
std::string onAStackOfDigits(std::string (*fn)())
{
    struct Run {
        std::string (*fn)();
        std::string result;
        [[gnu::noinline]] static void* body(void* arg)
        {
            volatile char gap[16384];
            gap[0] = 0;
            (void)gap[0];
            auto* run = static_cast<Run*>(arg);
            run->result = run->fn();
            return nullptr;
        }
    } run{fn, {}};
    constexpr size_t kSize = size_t{1} << 20;
    void* stack = std::aligned_alloc(4096, kSize);
    std::memset(stack, '7', kSize);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, stack, kSize);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attr, &Run::body, &run) == 0;
    if (started)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    std::free(stack);
    return started ? run.result : "no thread";
}

TEST(FixedPointText, ReadsNothingPastTheNumberTextOnAStackOfDigits)
{
    // Both the shortest and the full expansion of the value.
    EXPECT_EQ(onAStackOfDigits([] { return fixedPointText(2.5, 15, 2, '.'); }), "2.50");
    EXPECT_EQ(onAStackOfDigits([] { return fixedPointText(1234.5678, 15, 2, '.'); }), "1234.57");
    EXPECT_EQ(onAStackOfDigits([] { return fixedPointText(1e-7, 15, 9, '.'); }), "0.000000100");
    EXPECT_EQ(onAStackOfDigits([] { return fixedPointText(3e20, 15, 0, '.'); }), "3E20");
}
#endif

TEST(FixedPointText, ReadsNothingPastTheNumberText)
{
    const SeparatorCase cases[] = {
        {2.5, 2, '.', "2.50"}, {1234.5678, 2, '.', "1234.57"}, {1e-7, 9, '.', "0.000000100"}, {3e20, 0, '.', "3E20"},
    };
    for (const auto& c : cases) {
        dirtyTheStack();
        EXPECT_EQ(fixedPointText(c.value, 15, c.decimals, c.separator), c.text) << c.value;
    }
}

} // namespace
} // namespace brindale
