/*
 * Checks the reading of decimal text into doubles at three levels. GetFloatValue is driven through
 * a whole field against a table of expected bits, errors and resulting texts; readFloat is
 * compared with readFloatByLibrary on chosen and random texts; and readPlainFloat is held to
 * readFloat for the plain numbers it accepts. Where exactness matters, results are compared as bit
 * patterns.
 */
#include "base/errors.h"
#include "numeric_field/value/float_reading.h"
#include "tests/value/plain_host.h"
#include "base/bit_cast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace brindale {
namespace {

// Turns the table's escapes back into the characters they stand for, since a real tab would split
// the column. An unknown escape yields the character after the backslash, so a doubled backslash
// gives one; a backslash at the very end is kept, which also keeps s[++i] within the string.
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
    // getline reports no empty last part, so "a" followed by a tab would give one column instead
    // of two. Rows whose final text is empty need this to reach their four columns.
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
        // Only comment lines are skipped. A blank line splits into no columns and fails the
        // assertion below, so the table must not contain any.
        if (!line.empty() && line[0] == '#')
            continue;
        auto cols = splitTabs(line);
        ASSERT_EQ(cols.size(), 4u) << line;
        // The columns are the text, the expected bits in hex or the name of an error, the error's
        // message, and the text left on the host.
        const std::string text = unescape(cols[0]);
        test::PlainHost host;
        FieldValue field(host);
        field.SetEditType(TEditType::etFloat);
        host.value = text; // placed as typed: no reformat

        if (cols[1] == "EOverflow") {
            EXPECT_THROW(
                {
                    try {
                        // The inner try checks the message and throws again, so that EXPECT_THROW
                        // still sees the exception and checks its type.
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
            // Comparing bits tells -0.0 from 0.0, which == treats as equal, and shows a difference
            // in the last place.
            EXPECT_EQ(bitCast<uint64_t>(value), std::stoull(cols[1], nullptr, 16))
                << cols[0] << " read as " << value;
        }
        // Checked after errors too: the trimmed text has to be on the host even when the reading
        // raised.
        EXPECT_EQ(host.value, unescape(cols[3])) << cols[0];
        ++rows;
    }
    // Guards against a table that is cut short or empty, with which the loop would pass without
    // testing much.
    EXPECT_GT(rows, 300);
}

TEST(FloatReading, CommaSeparator)
{
    struct Case {
        const char* text;
        // With a comma as separator the point is not an allowed character, so "2.50" is invalid
        // and reads as 0 rather than 2.5 or 250. A separator without digits also gives 0.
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

// The fast reading must give the library's reading, bit for bit, and fail where it fails:
// exact halfway texts, the edges of the exact window (2^53, 10^22, 19 and 20 digits),
// leading zeros, exponents, and random texts of every length.
TEST(FloatReading, FastReadingAgreesWithTheLibrary)
{
    // The first text is 2^53 + 1, which lies exactly between two doubles and must round to the
    // even one, 9007199254740992.
    std::vector<std::string> texts = {"9007199254740993", "9007199254740992", "9007199254740994.5", "1E22",
                                      "1E23", "123E-22", "123E-23", "9999999999999999999", "99999999999999999999",
                                      "0.000000000000000000001", "1.7976931348623157E308", "1E400", "4.9E-324",
                                      "2.2250738585072011E-308", "00012.5000", ".5", "5.", "-0.0", "1E", "-1E-5",
                                      "0.1", "2.675", "1234.5678", "340.5"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(15);
    const char alphabet[] = "0123456789000.E-";
    for (int i = 0; i < 30000; ++i) {
        std::string digits = std::to_string(random() % 10000000000000000000ULL);
        // The modulus is size + 1 so that the point can also land before the first digit or after
        // the last.
        digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(random() % (digits.size() + 1)), '.');
        if (random() % 3 == 0)
            digits.append("E").append(std::to_string(static_cast<int>(random() % 60) - 30));
        texts.push_back((random() % 2 ? "-" : "") + digits);
        std::string any;
        // Makes up to 11 characters, often no number at all, and sometimes an empty text. The
        // extra zeros in the alphabet favour leading and trailing zeros; the - 1 leaves out its
        // terminating null.
        for (size_t n = random() % 12; n > 0; --n)
            any += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(any);
    }
    // The bits read, or which error.
    const auto outcome = [](auto read) -> std::pair<uint64_t, const char*> {
        try {
            return {bitCast<uint64_t>(read()), ""};
        } catch (const ConvertError&) {
            return {0, "conversion error"};
        } catch (const OverflowError&) {
            return {0, "overflow"};
        }
    };
    for (const std::string& t : texts)
        for (char sep : {'.', ','}) {
            std::string text = t;
            std::replace(text.begin(), text.end(), '.', sep);
            ASSERT_EQ(outcome([&] { return readFloat(text, sep); }),
                      outcome([&] { return readFloatByLibrary(text, sep); }))
                << text;
        }
}

// The one-pass reading answers for plain numbers only, and for those exactly as readFloat does,
// errors included: a plain number of 400 digits overflows.
TEST(FloatReading, PlainReadingIsReadFloatForPlainNumbersAndNothingElse)
{
    for (const char* plain : {"2.50", "-0.5", "5.", ".5", "00012.5000", "9007199254740993", "0.1"})
        EXPECT_EQ(readPlainFloat(plain, '.'), readFloat(plain, '.')) << plain;
    EXPECT_THROW((void)readPlainFloat(std::string(400, '4'), '.'), OverflowError);
    // nullopt means "not a plain number" and is no error: it covers "1E5", which is a proper
    // number with an exponent, as well as texts that are no number.
    for (const char* other : {"1E5", "E", "", "-", "1.2.3", "2,5", " 1"})
        EXPECT_EQ(readPlainFloat(other, '.'), std::nullopt) << other;
}

} // namespace
} // namespace brindale
