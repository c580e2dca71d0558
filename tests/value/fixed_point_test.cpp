#include "fixed_point.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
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
