#include "fixed_point.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
        const double value = std::bit_cast<double>(std::stoull(bits, nullptr, 16));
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
