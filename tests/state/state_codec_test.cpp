/*
 * Checks the byte layout of a saved state and the rules for its text. encodeState puts values and
 * captions into one image, and decodeState takes it apart again, told how many values to expect
 * before the text starts. splitCaptionLines and captionToUtf8 are also called directly with
 * awkward line ends and bytes.
 */
#include "calculator/state/state_codec.h"
#include "base/bit_cast.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace brindale {
namespace {

using Lines = std::vector<std::string>;

TEST(StateCodec, ValuesAreLittleEndianDoublesAndCaptionsEndInCrLf)
{
    const auto image = encodeState({2.5, 227}, {"Head", "", " DM  "});
    // 2.5 is 0x4004000000000000 and 227 is 0x406C600000000000, so with the low byte first the
    // nonzero bytes close each group of eight. The empty caption leaves a bare CR LF.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0x04, 0x40, 0, 0, 0, 0, 0, 0x60, 0x6C, 0x40,
                                           'H', 'e', 'a', 'd', '\r', '\n', '\r', '\n',
                                           ' ', 'D', 'M', ' ', ' ', '\r', '\n'};
    EXPECT_EQ(image, expected);
}

TEST(StateCodec, RoundTripsEveryValueAndCaption)
{
    std::vector<double> values;
    for (int i = 0; i < 51; ++i)
        values.push_back(i * 1.25 - 7);
    values[3] = -0.0;
    values[4] = 1e308;
    const Lines captions = {"Daily DM Intake at:", "", " DM  ", "Heifers é", "Bred cows & calves"};
    const auto image = encodeState(values, captions);
    const auto state = decodeState(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), 51);
    ASSERT_EQ(state.values.size(), 51u);
    // Bits are compared because -0.0 == 0.0 holds for doubles, so an ordinary comparison would
    // miss a lost sign.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(bitCast<uint64_t>(state.values[i]), bitCast<uint64_t>(values[i])) << i;
    EXPECT_EQ(state.captions, captions);
}

// Whatever reaches the encoder, each caption stays one line: the 53rd caption must never
// land in the 54th line.
TEST(StateCodec, ACaptionIsWrittenUpToItsFirstLineBreakOrNul)
{
    struct Case {
        std::string caption, kept;
    } cases[] = {
        {"Bred cows\r\n", "Bred cows"}, {"Bred cows\n", "Bred cows"}, {"a\rb", "a"},
        {"a\0b"s, "a"},                 {"\nrest", ""},             {"x & y \t", "x & y \t"},
    };
    for (const auto& c : cases) {
        // The second caption is the marker: a line break let through from the first would push it
        // out of index 1.
        const Lines captions = {c.caption, "Cattle Type"};
        const auto image = encodeState({}, captions);
        const auto state = decodeState(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), 0);
        EXPECT_EQ(state.captions, (Lines{c.kept, "Cattle Type"})) << testing::PrintToString(c.caption);
    }
}

TEST(StateCodec, SplitsLinesAtEveryKindOfLineEnd)
{
    // CR LF ends one line but LF CR ends two, hence the empty line between a and b. A NUL ends the
    // whole text: b before it is kept, c after it is dropped.
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"a\r\nb\0c\r\n"s, {"a", "b"}},
        {"\0a"s, {}},
        {" x \r\n\r\n", {" x ", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCaptionLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(StateCodec, CaptionsThatAreNotUtf8AreReadAsWindows1252)
{
    EXPECT_EQ(captionToUtf8("Cr\xe8me \x80 \x93x\x94"), "Cr\xc3\xa8me \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d");
    EXPECT_EQ(captionToUtf8("caf\xc3\xa9"), "caf\xc3\xa9") << "valid UTF-8 stays as it is";
    // Once the bytes fail as UTF-8, each is mapped by itself: C0 becomes U+00C0, written C3 80,
    // and AF becomes U+00AF, written C2 AF.
    EXPECT_EQ(captionToUtf8("\xc0\xaf"), "\xc3\x80\xc2\xaf") << "an overlong form is no UTF-8";
    EXPECT_EQ(captionToUtf8("\xe2\x82"), "\xc3\xa2\xe2\x80\x9a") << "nor is a cut-off sequence";
}

TEST(StateCodec, AShortFileGivesItsWholeRecordsAndNoCaptions)
{
    // 200 bytes hold 25 doubles of 8 bytes, so fewer than the 51 asked for come back, without an
    // error.
    const std::string twoHundred(200, '\0');
    auto state = decodeState(twoHundred, 51);
    EXPECT_EQ(state.values.size(), 25u) << "the half record at the end is not used";
    EXPECT_TRUE(state.captions.empty());

    // 51 values take 51 * 8 = 408 bytes, which leaves nothing for captions.
    const std::string exact(408, '\0');
    state = decodeState(exact, 51);
    EXPECT_EQ(state.values.size(), 51u);
    EXPECT_TRUE(state.captions.empty());

    std::string sixty(408, '\0');
    for (int i = 0; i < 60; ++i)
        sixty.append("L").append(std::to_string(i)).append("\r\n");
    state = decodeState(sixty, 51);
    EXPECT_EQ(state.captions.size(), 60u);
}

} // namespace
} // namespace brindale
