#include "errors.h"
#include "plain_host.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <sstream>

namespace brindale {
namespace {

std::string unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i]) {
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: out += s[i]; break;
        }
    }
    return out;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t'))
        parts.push_back(part);
    if (!line.empty() && line.back() == '\t')
        parts.emplace_back();
    return parts;
}

// Every row drives GetFloatValue on a float field holding the text: the value or the error,
// and the trimmed text it writes back.
TEST(FloatReading, MatchesTheExactReferenceTable)
{
    std::ifstream in(BRINDALE_TEST_DATA "/float_reading_cases.tsv");
    ASSERT_TRUE(in) << "missing test data";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#')
            continue;
        auto cols = splitTabs(line);
        ASSERT_EQ(cols.size(), 4u) << line;
        const std::string text = unescape(cols[0]);
        test::PlainHost host;
        FieldValue field(host);
        field.SetEditType(TEditType::etFloat);
        host.value = text; // placed as typed: no reformat

        if (cols[1] == "EOverflow") {
            EXPECT_THROW(
                {
                    try {
                        field.GetFloatValue();
                    } catch (const OverflowError& e) {
                        EXPECT_STREQ(e.what(), cols[2].c_str());
                        throw;
                    }
                },
                OverflowError)
                << cols[0];
        } else if (cols[1] == "EConvertError") {
            EXPECT_THROW(
                {
                    try {
                        field.GetFloatValue();
                    } catch (const ConvertError& e) {
                        EXPECT_STREQ(e.what(), cols[2].c_str());
                        throw;
                    }
                },
                ConvertError)
                << cols[0];
        } else {
            const double value = field.GetFloatValue();
            EXPECT_EQ(std::bit_cast<uint64_t>(value), std::stoull(cols[1], nullptr, 16))
                << cols[0] << " read as " << value;
        }
        EXPECT_EQ(host.value, unescape(cols[3])) << cols[0];
        ++rows;
    }
    EXPECT_GT(rows, 300);
}

TEST(FloatReading, CommaSeparator)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"2,50", 2.5}, {"2.50", 0}, {",5", 0.5}, {",", 0}, {"-1,5E2", -150}};
    for (const auto& c : cases) {
        test::PlainHost host;
        FieldValue field(host, ',');
        field.SetEditType(TEditType::etFloat);
        host.value = c.text;
        EXPECT_EQ(field.GetFloatValue(), c.value) << c.text;
    }
}

} // namespace
} // namespace brindale
