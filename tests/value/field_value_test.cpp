/*
 * Checks how a numeric entry field turns numbers and typed text into its displayed text and back,
 * with a plain host standing in for the control. Two ways of putting text in matter throughout:
 * assigning host.value places it silently, while SetText and the value setters also run the
 * text-change step. LoadedField starts with loading done, so that step rewrites the text in
 * canonical form; tests that build a PlainHost and FieldValue themselves see the text before any
 * such rewrite, unless they call Loaded. Setting the kind fixes the allowed characters and
 * reformats, so the tests mind its place in the order.
 */
#include "base/errors.h"
#include "base/messages.h"
#include "tests/value/plain_host.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <cmath>
#include <limits>

namespace brindale {
namespace {

using test::LoadedField;
using test::PlainHost;

struct ReformatCase {
    TEditType kind;
    int decimals;
    int maxLength;
    const char* before;
    const char* after;
};

// The canonical rewrite that leaving a field (or a program write) gives each kind.
TEST(Reformat, RewritesEachKindInCanonicalForm)
{
    using enum TEditType;
    // For floats, a text that fails the character or sign test, such as "5-" or "1 2", becomes
    // zero, and halves round away from zero, so "2.5" without decimals gives "3". A length limit
    // cuts from different ends: hex keeps the last digits ("12345" at 4 gives "2345"), a string
    // keeps its first characters ("abcdefg" at 5 gives "abcde"). Length 0 leaves a string whole
    // and gives binary eight digits and hex four.
    const ReformatCase cases[] = {
        {etFloat, 2, 0, "2.50", "2.50"},   {etFloat, 2, 0, "2.5", "2.50"},
        {etFloat, 1, 0, "2.50", "2.5"},    {etFloat, 0, 0, "2.5", "3"},
        {etFloat, 0, 0, "227", "227"},     {etFloat, 2, 0, "-5", "-5.00"},
        {etFloat, 2, 0, "-", "0.00"},      {etFloat, 2, 0, "5-", "0.00"},
        {etFloat, 2, 0, "", "0.00"},       {etFloat, 5, 0, "1E-5", "0.00000"},
        {etFloat, 5, 0, "-1E-5", "-0.00001"}, {etFloat, 2, 0, " 12 ", "12.00"},
        {etFloat, 2, 0, "1 2", "0.00"},    {etFloat, 2, 0, "1E", "1.00"},
        {etFloat, 2, 0, ".", "0.00"},      {etFloat, 2, 0, "12.", "12.00"},
        {etInteger, 2, 0, "2.50", "2"},    {etInteger, 2, 0, "0x1A", "26"},
        {etInteger, 2, 0, "-42", "-42"},   {etInteger, 2, 0, "-5-3", "-5"},
        {etInteger, 2, 0, "", "0"},
        {etBinary, 2, 0, "101", "00000101"}, {etBinary, 2, 3, "1111", "111"},
        {etBinary, 2, 0, "10x1", "00000001"},
        {etHex, 2, 0, "ff", "00FF"},       {etHex, 2, 16, "00FF", "FF"},
        {etHex, 2, 4, "12345", "2345"},
        {etString, 2, 5, "abcdefg", "abcde"}, {etString, 2, 0, "abcdefg", "abcdefg"},
        {etString, 2, 3, " a ", " a "},
    };
    for (const auto& c : cases) {
        LoadedField f(c.kind, c.decimals, "0", '.', c.maxLength);
        // Placed straight on the host so that no rewrite happens before the Reformat under test;
        // SetText would already have reformatted it.
        f.host.value = c.before;
        f.field.Reformat();
        EXPECT_EQ(f.host.value, c.after) << "kind " << int(c.kind) << " text '" << c.before << "'";
    }
}

// 0x123456789 takes 33 bits. The conversion error must leave Reformat before anything is written,
// so the user's text survives.
TEST(Reformat, HexTextTooLongRaisesEveryTime)
{
    LoadedField f(TEditType::etHex);
    f.host.value = "123456789";
    EXPECT_THROW(f.field.Reformat(), ConvertError);
    EXPECT_EQ(f.host.value, "123456789");
}

// "E" is made of an allowed character, so unlike "-" it gets past the validity check and fails in
// the conversion itself. That is why it raises instead of turning into "0.00", and why InError
// stays false.
TEST(Reformat, UnreadableFloatRaisesAndIsNotMarkedInError)
{
    LoadedField f;
    f.host.value = "E";
    // Taken after construction, so that paints made while the field was set up don't count.
    const int paintsBefore = f.host.paints;
    try {
        f.field.Reformat();
        FAIL() << "E was read";
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.what(), messages::notAValidFloat("E"));
    }
    EXPECT_FALSE(f.field.InError);
    EXPECT_EQ(f.host.value, "E");
    EXPECT_EQ(f.host.paints, paintsBefore) << "no repaint after an error";
}

struct WriteCase {
    TEditType kind;
    int maxLength;
    int32_t value;
    const char* text;
};

TEST(SetIntValue, WritesEachKind)
{
    using enum TEditType;
    // Binary and hex keep the low digits that fit: 300 is 100101100 in binary, and its last eight
    // bits are 00101100; 10 is 1010, cut at length 3 to 010; 74565 is 0x12345, cut at 4 to 2345. A
    // negative hex value shows its two's complement digits, so -1 gives FFFF.
    const WriteCase cases[] = {
        {etBinary, 0, 5, "00000101"}, {etBinary, 0, 300, "00101100"}, {etBinary, 3, 10, "010"},
        {etBinary, 40, 5, ""},        {etHex, 0, 255, "00FF"},        {etHex, 0, -1, "FFFF"},
        {etHex, 4, 74565, "2345"},    {etHex, 16, 255, "FF"},         {etInteger, 0, -42, "-42"},
        {etFloat, 0, 3, "3.00"},      {etString, 0, 3, "keep"},
    };
    for (const auto& c : cases) {
        // The string row starts from "keep" to show that SetIntValue leaves the text of a string
        // field alone; the float row gets its ".00" from the two decimals passed here.
        LoadedField f(c.kind, 2, c.kind == etString ? "keep" : "0", '.', c.maxLength);
        f.field.SetIntValue(c.value);
        // SetIntValue's write is reformatted once loaded; the canonical forms are stable,
        // except the too-wide binary text, which ends empty.
        EXPECT_EQ(f.host.value, c.text) << "kind " << int(c.kind) << " value " << c.value;
    }
}

// The setter first writes the full digits and the change step then cuts them to the field's
// length, so an OnChange handler sees the uncut "12345" before "2345".
TEST(SetIntValue, HexValueWiderThanTheFieldIsWrittenTwice)
{
    LoadedField f(TEditType::etHex, 2, "0000", '.', 4);
    f.field.SetIntValue(74565);
    // Must be an ASSERT: with fewer entries the indexing below would read past the end of the
    // vector.
    ASSERT_GE(f.changes.size(), 2u);
    EXPECT_EQ(f.changes[0], "12345");
    EXPECT_EQ(f.changes[1], "2345");
}

// Reading back is unsigned and limited to the digits shown, so a round trip can change the number:
// -1 is shown as FFFF and read as 65535, and 300 loses its ninth bit, leaving 300 - 256 = 44.
TEST(SetIntValue, HexValueReadsBack)
{
    LoadedField f(TEditType::etHex);
    f.field.SetIntValue(-1);
    EXPECT_EQ(f.field.GetIntValue(), 65535);
    LoadedField b(TEditType::etBinary);
    b.field.SetIntValue(300);
    EXPECT_EQ(b.field.GetIntValue(), 44);
}

// An integer field rounds ties to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to
// 4. A float field without decimals shows 3 for the same 2.5. Values beyond the 32-bit range stop
// at its ends instead of wrapping.
TEST(SetFloatValue, RoundsHalvesToEvenOutsideTheFloatKind)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {1e12, "2147483647"}, {-1e300, "-2147483648"}};
    for (const auto& c : cases) {
        LoadedField f(TEditType::etInteger);
        f.field.SetFloatValue(c.value);
        EXPECT_EQ(f.host.value, c.text) << c.value;
    }
}

TEST(SetFloatValue, SignallingNaNIsAnInvalidOperation)
{
    LoadedField f;
    const double snan = std::numeric_limits<double>::signaling_NaN();
    // Makes sure the constant is still a NaN here, as the rest of the test would otherwise prove
    // nothing.
    ASSERT_TRUE(std::isnan(snan));
    try {
        f.field.SetFloatValue(snan);
        FAIL();
    } catch (const InvalidOpError& e) {
        EXPECT_STREQ(e.what(), messages::kInvalidFloatOperation);
    }
    PlainHost host;
    // Left unloaded on purpose, so that the text written by SetFloatValue can be seen before the
    // change step replaces it.
    FieldValue unloaded(host);
    unloaded.SetEditType(TEditType::etFloat);
    unloaded.SetFloatValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(host.value, "NAN") << "a quiet NaN is shown; once loaded it would be rewritten";
}

// The fields stay unloaded, so the texts are the setter's own output. 0.125 is an exact tie and
// rounds away from zero to 0.13, but 2.675 is stored slightly below its decimal value and gives
// 2.67. A result that rounds to zero drops its minus sign (-0.04 gives 0.0). Fifteen digits before
// the point are still written out; 999999999999999.5 rounds up to a sixteenth and switches to
// 1E15.
TEST(SetFloatValue, ExamplesOfTheFieldDecimals)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1234.5678, 0, "1235"}, {1234.5678, 1, "1234.6"},   {1234.5678, 2, "1234.57"},
        {0.125, 2, "0.13"},     {2.675, 2, "2.67"},         {0.05, 1, "0.1"},
        {-0.04, 1, "0.0"},      {-2.5, 0, "-3"},            {1e15, 2, "1E15"},
        {999999999999999.5, 0, "1E15"}, {123456789012345, 2, "123456789012345.00"},
        {-1e20, 1, "-1E20"},
    };
    for (const auto& c : cases) {
        PlainHost host;
        FieldValue field(host);
        field.Decimals = static_cast<uint8_t>(c.decimals);
        field.SetEditType(TEditType::etFloat);
        field.SetFloatValue(c.value);
        EXPECT_EQ(host.value, c.text) << c.value << " with " << c.decimals;
    }
}

struct CheckCase {
    const char* text;
    bool limitCheck;
    bool inError;
    const char* event; // which event fired first, or ""
};

// Both limits are inclusive: 0 and 100 pass. LimitCheck switches off the range test only, so "abc"
// is reported with or without it. An invalid text is not also tested against the range, which
// keeps it to a single event.
TEST(CheckValue, ValidityAndRangeFireOneEvent)
{
    const CheckCase cases[] = {
        {"0", true, false, ""},        {"100", true, false, ""},
        {"100.5", true, true, "max"},  {"-0.5", true, true, "min"},
        {"abc", true, true, "invalid"}, {"", true, true, "invalid"},
        {"100.5", false, false, ""},   {"-0.5", false, false, ""},
        {"abc", false, true, "invalid"},
    };
    for (const auto& c : cases) {
        PlainHost host;
        FieldValue field(host);
        field.SetEditType(TEditType::etFloat);
        field.LimitCheck = c.limitCheck;
        field.Min = 0;
        field.Max = 100;
        std::vector<std::string> events;
        // The handlers are attached after SetEditType because that setter reformats, and the check
        // run by the reformat could add events that don't belong to the row.
        field.OnInvalidValue = [&] { events.push_back("invalid"); };
        field.OnLimitMin = [&] { events.push_back("min"); };
        field.OnLimitMax = [&] { events.push_back("max"); };
        host.value = c.text;
        EXPECT_EQ(field.CheckValue(), c.inError) << c.text;
        if (*c.event) {
            ASSERT_EQ(events.size(), 1u) << c.text;
            EXPECT_EQ(events[0], c.event) << c.text;
        } else {
            EXPECT_TRUE(events.empty()) << c.text;
        }
    }
}

// Once loaded, a rewrite runs the text-change step, which reformats once more: the check
// and its events run for the typed text and again for its canonical form.
TEST(Reformat, NestsThroughTheTextChangeStepOnceLoaded)
{
    LoadedField f;
    f.field.LimitCheck = true;
    int limitMin = 0;
    f.field.OnLimitMin = [&] { ++limitMin; };
    f.host.value = "-5";
    f.field.Reformat();
    EXPECT_EQ(f.host.value, "-5.00");
    // One event comes from the outer check of "-5" and one from the inner check of "-5.00", which
    // is still below the minimum.
    EXPECT_EQ(limitMin, 2);
    EXPECT_TRUE(f.field.InError);

    LoadedField g;
    int invalid = 0;
    g.field.OnInvalidValue = [&] { ++invalid; };
    g.host.value = "";
    g.field.Reformat();
    EXPECT_EQ(g.host.value, "0.00");
    // Only the outer check sees the empty text; by the inner one it has become a valid "0.00".
    EXPECT_EQ(invalid, 1);
    EXPECT_FALSE(g.field.InError) << "the inner check of 0.00 has the last word";
}

TEST(TextChange, ProgramWritesAndTyping)
{
    LoadedField f;
    f.field.SetText("12");
    // The change step writes "12.00" and so runs again, but reformatting "12.00" gives the same
    // text. Equal text is no change, and this is what ends the nesting.
    EXPECT_EQ(f.changes, (std::vector<std::string>{"12", "12.00"}));
    f.changes.clear();
    f.field.SetText("12.00");
    EXPECT_TRUE(f.changes.empty()) << "an equal text is no change";
    f.field.Typing = true;
    f.field.SetText("7");
    EXPECT_EQ(f.changes, (std::vector<std::string>{"7"}));
    EXPECT_EQ(f.host.value, "7") << "no rewrite while the user types";
}

// Until Loaded is called, SetText reports its change but leaves the text as given; Loaded then
// makes up for it with one reformat.
TEST(TextChange, BeforeLoadingNothingIsReformatted)
{
    PlainHost host;
    host.value = "2.5";
    FieldValue field(host);
    std::vector<std::string> changes;
    field.SetEditType(TEditType::etFloat);
    // Attached after the kind was set, so the rewrite of "2.5" to "2.50" is missing from the list
    // checked at the end.
    field.OnChange = [&] { changes.push_back(host.value); };
    EXPECT_EQ(host.value, "2.50") << "the kind setter reformats";
    field.SetText("3");
    EXPECT_EQ(host.value, "3");
    host.value = "4.5";
    field.Loaded();
    EXPECT_EQ(host.value, "4.50");
    EXPECT_EQ(changes, (std::vector<std::string>{"3", "4.50"})) << "no second pass at loading";
    EXPECT_TRUE(field.IsLoaded());
}

// TextInvalid has a side effect: for the number kinds it writes the trimmed text back to the host
// even when the text is invalid. A string is neither trimmed nor tested. The sign rule refuses a
// lone or trailing minus but lets "--5" pass, so a valid answer here doesn't mean that the text is
// a number.
TEST(TextInvalid, TrimsAndTestsTheSignRule)
{
    struct Case {
        TEditType kind;
        const char* text;
        bool invalid;
        const char* trimmed;
    } cases[] = {
        {TEditType::etFloat, " 12 ", false, "12"}, {TEditType::etFloat, "\t7\r", false, "7"},
        {TEditType::etFloat, "1 2", true, "1 2"},  {TEditType::etFloat, "-", true, "-"},
        {TEditType::etFloat, "5-", true, "5-"},    {TEditType::etFloat, "-5", false, "-5"},
        {TEditType::etFloat, "--5", false, "--5"}, {TEditType::etFloat, "e", true, "e"},
        {TEditType::etHex, "-1", true, "-1"},      {TEditType::etBinary, "-", true, "-"},
        {TEditType::etString, " x ", false, " x "},
    };
    for (const auto& c : cases) {
        PlainHost host;
        FieldValue field(host);
        field.SetEditType(c.kind);
        // Placed after the kind is set, since the setter's reformat would turn a text such as "1
        // 2" into "0.00" before the test.
        host.value = c.text;
        EXPECT_EQ(field.TextInvalid(), c.invalid) << c.text;
        EXPECT_EQ(host.value, c.trimmed);
    }
}

// Long texts are tested whole: a stray character or minus sign far out still counts.
TEST(TextInvalid, LongTextsAreScannedToTheEnd)
{
    PlainHost host;
    FieldValue field(host);
    field.SetEditType(TEditType::etFloat);
    host.value = std::string(300, '1') + "x";
    EXPECT_TRUE(field.TextInvalid());
    // The minus sits at index 256, which a one-byte index or length would wrap to 0 and miss. The
    // same 256 digits without it must pass, so length alone is no reason to refuse.
    host.value = std::string(256, '1') + "-";
    EXPECT_TRUE(field.TextInvalid());
    host.value = std::string(256, '1');
    EXPECT_FALSE(field.TextInvalid());
}

TEST(EditTypeSetter, FillsTheSetAndMendsTheText)
{
    PlainHost host;
    host.value = "abc";
    FieldValue field(host);
    EXPECT_TRUE(field.AllowedChars().empty()) << "nothing is allowed before the kind is set";
    field.SetEditType(TEditType::etFloat);
    EXPECT_EQ(host.value, "0.00");
    EXPECT_TRUE(field.AllowedChars().contains('E'));
    EXPECT_FALSE(field.AllowedChars().contains('e'));
    EXPECT_FALSE(field.AllowedChars().contains('+'));
    EXPECT_EQ(host.alignments, std::vector<TAlignment>{TAlignment::taRightJustify});

    host.value = "abc";
    field.SetStringCharSet(TStringCharSet::scDigit);
    // The float set holds both '1' and 'E', so having '1' without 'E' would betray that the digit
    // set had been installed too early.
    EXPECT_FALSE(field.AllowedChars().contains('1') && !field.AllowedChars().contains('E'))
        << "the string set waits for the string kind";
    field.SetEditType(TEditType::etString);
    // The character set limits what is allowed but doesn't rewrite what is there: "abc" stays
    // although the digit set excludes its letters.
    EXPECT_EQ(host.value, "abc");
    EXPECT_TRUE(field.AllowedChars().contains('7'));
    EXPECT_FALSE(field.AllowedChars().contains('a'));
    field.SetStringCharSet(TStringCharSet::scFull);
    EXPECT_TRUE(field.AllowedChars().full());
}

// SetEditType builds the allowed characters from the separator in force at that moment.
// SetDecimalSeparator doesn't rebuild them, so a caller who changes the separator has to set the
// kind again before the new one is accepted.
TEST(EditTypeSetter, TheSeparatorIsTakenWhenTheKindIsSet)
{
    LoadedField f(TEditType::etFloat, 2, "2,5", ',');
    EXPECT_EQ(f.host.value, "2,50");
    EXPECT_TRUE(f.field.AllowedChars().contains(','));
    EXPECT_FALSE(f.field.AllowedChars().contains('.'));
    f.field.SetDecimalSeparator('.');
    EXPECT_FALSE(f.field.AllowedChars().contains('.')) << "until the kind is set again";
    f.host.value = "2.5";
    EXPECT_EQ(f.field.GetFloatValue(), 0) << "a number in the new separator is invalid until then";
    EXPECT_EQ(f.host.value, "2.5");
}

// A stand-in rehearses what a write would do to its field: the same texts and the same errors,
// from every setting that decides them, while the field itself is left as it was.
TEST(StandIn, DoesWhatItsFieldWouldDoAndLeavesTheFieldAlone)
{
    struct Setup {
        const char* what;
        std::function<void(LoadedField&)> make;
    } setups[] = {
        {"two decimals", [](LoadedField&) {}},
        {"a comma and three decimals",
         [](LoadedField& f) {
             f.field.SetDecimalSeparator(',');
             f.field.Decimals = 3;
             // Comes last because setting the kind is what puts the new separator into the allowed
             // characters.
             f.field.SetEditType(TEditType::etFloat);
         }},
        {"an integer field", [](LoadedField& f) { f.field.SetEditType(TEditType::etInteger); }},
        {"few significant digits", [](LoadedField& f) { f.field.Precision = 3; }},
        {"typed into", [](LoadedField& f) { f.field.Typing = true; }},
        // The characters keep the separator of the last kind setting, as the field's do.
        {"a separator changed since the kind was set", [](LoadedField& f) { f.field.SetDecimalSeparator(','); }},
    };
    struct Write {
        const char* what;
        std::function<void(FieldValue&)> write;
    } writes[] = {
        {"1234.5678", [](FieldValue& f) { f.SetFloatValue(1234.5678); }},
        {"-0.0049", [](FieldValue& f) { f.SetFloatValue(-0.0049); }},
        {"a signalling NaN", [](FieldValue& f) { f.SetFloatValue(std::numeric_limits<double>::signaling_NaN()); }},
        {"1E300", [](FieldValue& f) { f.SetFloatValue(1E300); }},
        {"\" 12,5 \"", [](FieldValue& f) { f.SetText(" 12,5 "); }},
        {"\"2.5\" read back", [](FieldValue& f) {
             f.SetText("2.5");
             // to_string gives six decimals, so on the default field "2.5" is rewritten to "2.50",
             // read as 2.5, written as "2.500000" and rewritten to "2.50". While typing there is
             // no rewrite and the six decimals remain.
             f.SetText(std::to_string(f.GetFloatValue()));
         }},
        {"\"E\" read back", [](FieldValue& f) {
             f.SetText("E");
             f.GetFloatValue();
         }},
    };
    // The text is joined to the error message even after an exception, so a write that fails
    // halfway must leave the same text on both sides.
    const auto outcome = [](FieldValue& f, PlainHost& host, const Write& w) {
        std::string raised;
        try {
            w.write(f);
        } catch (const std::exception& e) {
            raised = e.what();
        }
        return host.value + " / " + raised;
    };
    for (const Setup& s : setups)
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(s.what) + ", " + w.what);
            LoadedField field, twin;
            s.make(field);
            s.make(twin);
            // The setups can cause changes of their own; clearing them leaves just those of the
            // write to be counted.
            field.changes.clear();
            twin.changes.clear();
            PlainHost standInHost;
            standInHost.value = field.host.value;
            FieldValue standIn(standInHost, field.field);
            int standInChanges = 0;
            standIn.OnChange = [&] { ++standInChanges; };
            const std::string before = field.host.value;

            EXPECT_EQ(outcome(standIn, standInHost, w), outcome(twin.field, twin.host, w));
            EXPECT_EQ(standInChanges, static_cast<int>(twin.changes.size())) << "as many changes as the field would make";
            EXPECT_EQ(field.host.value, before);
            EXPECT_TRUE(field.changes.empty()) << "the field's own events never run";
        }
}

TEST(Properties, ColoursRepaintAndAlignmentApplies)
{
    PlainHost host;
    FieldValue field(host);
    EXPECT_EQ(field.FocusColor(), clWhite);
    EXPECT_EQ(field.NoFocusColor(), clSilver);
    EXPECT_EQ(field.ErrorColor(), clRed);
    field.SetColor(FieldValue::NoFocusColorIndex, clSilver);
    // The count starts at construction, so this also shows that building the field and reading its
    // colours paint nothing.
    EXPECT_EQ(host.paints, 1) << "an unchanged colour repaints too";

    field.SetNoFocusAlignment(TAlignment::taRightJustify);
    EXPECT_TRUE(host.alignments.empty()) << "an equal value does nothing";
    field.SetNoFocusAlignment(TAlignment::taCenter);
    EXPECT_EQ(host.alignments, std::vector<TAlignment>{TAlignment::taCenter});
    EXPECT_EQ(field.CurrentAlignment(), TAlignment::taCenter);

    field.InError = true;
    // Focus takes precedence: a focused field keeps its focus colour even in error, and the error
    // colour replaces only the unfocused one.
    EXPECT_EQ(field.ColorForState(true), clWhite);
    EXPECT_EQ(field.ColorForState(false), clRed);
}

} // namespace
} // namespace brindale
