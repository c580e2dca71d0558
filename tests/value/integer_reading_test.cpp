#include "base/errors.h"
#include "numeric_field/value/integer_reading.h"
#include "base/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brindale {
namespace {

TEST(IntegerReading, ReadsTheLeadingNumberAndKeepsItsSign)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"2.50", 2},        {"2.99", 2},         {"-7", -7},       {"12abc", 12},
        {"abc", 0},         {"", 0},             {"0x1A", 26},     {"$ff", 255},
        {"X10", 16},        {"-2.50", -2},       {"-5-3", -5},     {"  42", 42},
        {"+9", 9},          {"-", 0},            {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},              {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},    {"-2147483648", -2147483647 - 1},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readIntegerPrefix(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntegerReading, StrictHexNeedsEightSignificantDigitsAtMost)
{
    EXPECT_EQ(readHexStrict("00FF"), 255);
    EXPECT_EQ(readHexStrict("ff"), 255);
    EXPECT_EQ(readHexStrict("FFFFFFFF"), -1);
    EXPECT_EQ(readHexStrict("0000000012345678"), 0x12345678);
    for (const char* bad : {"123456789", "12G", "-1", " 1"}) {
        try {
            readHexStrict(bad);
            ADD_FAILURE() << bad << " was read";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), messages::notAValidInteger("$" + std::string(bad)));
        }
    }
}

TEST(IntegerReading, BinaryDigits)
{
    EXPECT_EQ(IntToBin(5, 8), "00000101");
    EXPECT_EQ(IntToBin(300, 8), "00101100");
    EXPECT_EQ(IntToBin(10, 3), "010");
    EXPECT_EQ(IntToBin(-1, 32), std::string(32, '1'));
    EXPECT_EQ(IntToBin(5, 0), "");
    EXPECT_EQ(IntToBin(5, 33), "");

    EXPECT_EQ(BinToInt("00101100"), 44);
    EXPECT_EQ(BinToInt("10x1"), 1);
    EXPECT_EQ(BinToInt(std::string(32, '1')), -1);
    EXPECT_EQ(BinToInt(std::string(33, '1')), 0);
    EXPECT_EQ(BinToInt(""), 0);
}

TEST(IntegerReading, RoundingHalvesToEvenAndSaturating)
{
    EXPECT_EQ(roundToInt32(2.5), 2);
    EXPECT_EQ(roundToInt32(3.5), 4);
    EXPECT_EQ(roundToInt32(-2.5), -2);
    EXPECT_EQ(roundToInt32(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt32(-INFINITY), std::numeric_limits<int32_t>::min());
    EXPECT_THROW(roundToInt32(NAN), InvalidOpError);
}

} // namespace
} // namespace brindale
