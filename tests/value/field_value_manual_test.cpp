// Runs the examples of field_value.h, so the header's account of each operation stays true.
//
// Every indented block of the header's comments is an example, matched here by its exact
// text: a block the header gains without a run here fails, and so does a run whose block the
// header no longer holds, as well as any run whose claims are false.
#include "base/errors.h"
#include "base/messages.h"
#include "tests/value/plain_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brindale {
namespace {

using test::LoadedField;
using test::PlainHost;
using Changes = std::vector<std::string>;
using enum TEditType;

// The indented comment blocks of a header, their comment marks taken off.
std::vector<std::string> examplesIn(const char* path)
{
    std::ifstream in(path);
    // EXPECT rather than ASSERT, because an ASSERT may only leave a function that returns void. A
    // header that cannot be opened gives an empty list, and every run is then reported as no
    // longer shown.
    EXPECT_TRUE(in) << path;
    static constexpr std::string_view kMark = "//   ";
    std::vector<std::string> blocks;
    std::string block;
    for (std::string line; std::getline(in, line);) {
        // A blank line, or one of spaces and tabs only, has no first character to start from. It
        // becomes an empty view, which is no example and so ends a block like any other line.
        const size_t indent = line.find_first_not_of(" \t");
        const std::string_view rest =
            indent == std::string::npos ? std::string_view() : std::string_view(line).substr(indent);
        // Exactly three spaces after the slashes make an example line. Prose with one space is
        // passed over, and so is a line indented deeper, which would also cut a block in two. The
        // size is tested first so that the character after the mark exists when it is looked at.
        const bool example = rest.starts_with(kMark) && rest.size() > kMark.size() &&
                             rest[kMark.size()] != ' ' && rest[kMark.size()] != '\t';
        if (example) {
            // Lines are joined by a newline between them and none at the end, the form the raw
            // strings of kExamples have. Spaces inside a line are kept, so the columns of an
            // example must agree with the header to the space.
            block += (block.empty() ? "" : "\n") + std::string(rest.substr(kMark.size()));
        } else if (!block.empty()) {
            // The first line that is no example closes the block, so two examples need at least
            // one such line between them to count as two.
            blocks.push_back(block);
            block.clear();
        }
    }
    return blocks;
}

// Runs the call and compares the whole message, not just the fact that something was raised. Only
// exceptions derived from std::exception are caught here; what() is compared with a std::string,
// so by content and not by pointer.
template <class Call> void expectThrows(Call call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "nothing raised; expected " << message;
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// A loaded float field with 2 decimals holding `text` as the user or a paste left it.
struct Field : LoadedField {
    explicit Field(const char* text = "0.00", TEditType kind = etFloat, int maxLength = 0)
        : LoadedField(kind, 2, "0", '.', maxLength)
    {
        // Written straight to the host once the base is built, past SetText and TextChanged, so
        // the text stays unformatted until the example's own call. That is how a float field can
        // start out holding "abc" or " 12 ".
        host.value = text;
    }
};

// One block of the header with the code that proves it. The text is also the key by which the two
// are matched, so editing either the header or the string means editing both.
struct Example {
    const char* text;
    std::function<void()> run;
};

// The entries do not depend on each other: each lambda captures nothing and builds its own hosts
// and fields, so they may be reordered or added to freely.
const Example kExamples[] = {
    {R"(FieldValue f(host);                  // host holds "abc"; kind etInteger, nothing allowed
f.Decimals = 2;
f.SetEditType(TEditType::etFloat);   // "abc" -> "0" -> "0.00"
f.Loaded();                          // from now on every change is rewritten
f.SetFloatValue(2.5);                // "2.50"
f.GetFloatValue();                   // 2.5)",
     [] {
         // Built by hand instead of through Field, because this example starts before Loaded() and
         // with the kind a new FieldValue has.
         PlainHost host;
         host.value = "abc";
         FieldValue f(host);
         EXPECT_EQ(f.EditType(), etInteger);
         EXPECT_TRUE(f.AllowedChars().empty());
         f.Decimals = 2;
         Changes changes;
         // The handler reads the host at the moment of each change, so the list shows the
         // intermediate "0" as well as the final "0.00". It is attached before SetEditType, whose
         // two steps are what is being checked.
         f.OnChange = [&] { changes.push_back(host.value); };
         f.SetEditType(TEditType::etFloat);
         EXPECT_EQ(changes, (Changes{"0", "0.00"}));
         f.Loaded();
         f.SetFloatValue(2.5);
         EXPECT_EQ(host.value, "2.50");
         EXPECT_EQ(f.GetFloatValue(), 2.5);
     }},

    {R"("0.00"  SetText("12")    -> "12.00"   changes "12", "12.00"
"0.00"  SetText("0.00")  -> "0.00"    no change
while typing: "0.00"  SetText("7")  -> "7"   changes "7")",
     [] {
         // The text is reported twice, first as it was given and then as formatted, so a handler
         // sees "12" before "12.00".
         Field f;
         f.field.SetText("12");
         EXPECT_EQ(f.host.value, "12.00");
         EXPECT_EQ(f.changes, (Changes{"12", "12.00"}));
         Field same;
         same.field.SetText("0.00");
         EXPECT_TRUE(same.changes.empty());
         Field typing;
         // Typing holds back the second step: the "7" is reported and stays, without decimals
         // being added under the user's hands.
         typing.field.Typing = true;
         typing.field.SetText("7");
         EXPECT_EQ(typing.host.value, "7");
         EXPECT_EQ(typing.changes, Changes{"7"});
     }},

    {R"(the host now holds "5":  TextChanged()  -> "5.00"   changes "5", "5.00"
while typing, the host now holds "5":  TextChanged()  -> "5"   changes "5")",
     [] {
         // The host already holds the "5" when TextChanged() is called, yet it is reported as a
         // change of its own before the formatted "5.00".
         Field f("5");
         f.field.TextChanged();
         EXPECT_EQ(f.host.value, "5.00");
         EXPECT_EQ(f.changes, (Changes{"5", "5.00"}));
         Field typing("5");
         typing.field.Typing = true;
         typing.field.TextChanged();
         EXPECT_EQ(typing.host.value, "5");
         EXPECT_EQ(typing.changes, Changes{"5"});
     }},

    {R"("12.75"  GetIntValue() == 12          "abc" in an etInteger field  GetIntValue() == 0
"00FF" in an etHex field  GetIntValue() == 255
"12G" in an etHex field  GetIntValue() throws "'$12G' is not a valid integer value")",
     [] {
         // 12.75 tells cutting off from rounding, which would give 13. The host is checked too,
         // because a getter can rewrite the text, as GetFloatValue() does with " 12 ".
         Field f("12.75");
         EXPECT_EQ(f.field.GetIntValue(), 12);
         EXPECT_EQ(f.host.value, "12.75") << "nothing written";
         Field integer("abc", etInteger);
         EXPECT_EQ(integer.field.GetIntValue(), 0);
         Field hex("00FF", etHex);
         EXPECT_EQ(hex.field.GetIntValue(), 255);
         // Text that is no number gives 0 in the integer field above but raises here, and the
         // message carries the "$" put before the digits, not the bare text of the host.
         Field bad("12G", etHex);
         expectThrows([&] { bad.field.GetIntValue(); }, messages::notAValidInteger("$12G"));
     }},

    {R"("0.00"  SetIntValue(3)  -> "3.00"
etBinary: "00000000"  SetIntValue(5)  -> "00000101"
etHex, MaxLength 4: "0000"  SetIntValue(74565)  -> "2345"   changes "12345", "2345")",
     [] {
         Field f;
         f.field.SetIntValue(3);
         EXPECT_EQ(f.host.value, "3.00");
         // 5 is 101 in binary, filled up with zeros to eight digits.
         Field binary("00000000", etBinary);
         binary.field.SetIntValue(5);
         EXPECT_EQ(binary.host.value, "00000101");
         // 74565 is 12345 in hexadecimal. With MaxLength 4 the leading digit is dropped and the
         // last four stay, but the full five digits are reported as a change first.
         Field hex("0000", etHex, 4);
         hex.field.SetIntValue(74565);
         EXPECT_EQ(hex.host.value, "2345");
         EXPECT_EQ(hex.changes, (Changes{"12345", "2345"}));
     }},

    {R"(" 12 "  GetFloatValue() == 12   -> "12.00"   changes "12", "12.00"
"1-2"  GetFloatValue() == 0     -> "1-2"     no change
"E"  GetFloatValue()  throws "'E' is not a valid floating point value"
"1E400"  GetFloatValue()  throws "Floating point overflow")",
     [] {
         // Reading the value also writes: the blanks are taken off, giving "12", and the result is
         // then formatted to "12.00". A caller that only wants the number still sets off both
         // changes.
         Field f(" 12 ");
         EXPECT_EQ(f.field.GetFloatValue(), 12);
         EXPECT_EQ(f.host.value, "12.00");
         EXPECT_EQ(f.changes, (Changes{"12", "12.00"}));
         // Malformed text made of allowed characters can end in two ways: "1-2" quietly reads as 0
         // and is left alone, while "E" below raises.
         Field invalid("1-2");
         EXPECT_EQ(invalid.field.GetFloatValue(), 0);
         EXPECT_EQ(invalid.host.value, "1-2");
         EXPECT_TRUE(invalid.changes.empty());
         Field e("E");
         expectThrows([&] { e.field.GetFloatValue(); }, messages::notAValidFloat("E"));
         // The largest double is about 1.8E308, so 1E400 is well formed but has no finite value,
         // and gets a message of its own.
         Field huge("1E400");
         expectThrows([&] { huge.field.GetFloatValue(); }, messages::kFloatOverflow);
     }},

    {R"("0.00"  SetFloatValue(2.675)  -> "2.67"   (the double lies just below 2.675)
etInteger: "0"  SetFloatValue(2.5)  -> "2"
SetFloatValue(signalling NaN)  throws "Invalid floating point operation")",
     [] {
         Field f;
         // The nearest double to 2.675 is about 2.67499999999999982, so two decimals give "2.67"
         // where the decimal digits as written suggest "2.68".
         f.field.SetFloatValue(2.675);
         EXPECT_EQ(f.host.value, "2.67");
         Field integer("0", etInteger);
         // Cutting off and rounding half to even both turn 2.5 into 2, so this pins the result and
         // not which of the two is used.
         integer.field.SetFloatValue(2.5);
         EXPECT_EQ(integer.host.value, "2");
         Field nan;
         expectThrows([&] { nan.field.SetFloatValue(std::numeric_limits<double>::signaling_NaN()); },
                      messages::kInvalidFloatOperation);
     }},

    {R"("\t7 "  TextInvalid() == false   -> "7"   changes "7", "7.00"
"-"  TextInvalid() == true        "5-"  TextInvalid() == true
"1 2"  TextInvalid() == true      "e"  TextInvalid() == true (only E is allowed))",
     [] {
         // The question has a side effect: the tab and the blank are removed before the text is
         // judged, and the valid rest is then formatted, hence two changes.
         Field f("\t7 ");
         EXPECT_FALSE(f.field.TextInvalid());
         EXPECT_EQ(f.changes, (Changes{"7", "7.00"}));
         for (const char* text : {"-", "5-", "1 2", "e"}) {
             Field invalid(text);
             EXPECT_TRUE(invalid.field.TextInvalid()) << text;
         }
     }},

    {R"(LimitCheck, Min 0, Max 100: "100.5"  CheckValue() == true, OnLimitMax
"abc"  CheckValue() == true, OnInvalidValue          "100.5"  CheckValue() == false)",
     [] {
         struct Case {
             const char* text;
             bool limitCheck;
             bool inError;
             Changes events;
         } cases[] = {
             {"100.5", true, true, {"max"}},
             {"abc", false, true, {"invalid"}},
             {"100.5", false, false, {}},
         };
         // The same "100.5" is run with LimitCheck on and off, so the last case shows that the
         // limit alone, without the flag, neither raises an event nor counts as an error. Min is
         // not set here and keeps its initial value.
         for (const auto& c : cases) {
             Field f(c.text);
             f.field.LimitCheck = c.limitCheck;
             f.field.Max = 100;
             Changes events;
             // The three handlers share one list, so a wrong event, an extra one or a repeated one
             // fails the comparison as surely as a missing one.
             f.field.OnInvalidValue = [&] { events.push_back("invalid"); };
             f.field.OnLimitMin = [&] { events.push_back("min"); };
             f.field.OnLimitMax = [&] { events.push_back("max"); };
             EXPECT_EQ(f.field.CheckValue(), c.inError) << c.text;
             EXPECT_EQ(events, c.events) << c.text;
         }
     }},

    {R"("2.5"  Reformat()  -> "2.50"          etHex: "ff"  Reformat()  -> "00FF"
"-"  Reformat()  -> "0.00", not InError: the check of "0.00" came last
LimitCheck, Min 0: "-5"  Reformat()  -> "-5.00", InError, OnLimitMin twice)",
     [] {
         Field f("2.5");
         f.field.Reformat();
         EXPECT_EQ(f.host.value, "2.50");
         // Upper case and four digits are applied here with no MaxLength given (it is 0).
         Field hex("ff", etHex);
         hex.field.Reformat();
         EXPECT_EQ(hex.host.value, "00FF");
         // A lone "-" is no number and is replaced by "0.00". InError is false afterwards because
         // it tells of the replacement, not of the text that was there before.
         Field minus("-");
         minus.field.Reformat();
         EXPECT_EQ(minus.host.value, "0.00");
         EXPECT_FALSE(minus.field.InError);
         Field negative("-5");
         negative.field.LimitCheck = true;
         // Counted rather than noted as a flag: the value is below Min both as "-5" and as
         // "-5.00", and a handler that shows a message would be called both times.
         int limitMin = 0;
         negative.field.OnLimitMin = [&] { ++limitMin; };
         negative.field.Reformat();
         EXPECT_EQ(negative.host.value, "-5.00");
         EXPECT_TRUE(negative.field.InError);
         EXPECT_EQ(limitMin, 2);
     }},

    {R"(unloaded: "2.50"  SetText("3")  -> "3"
unloaded: "4.5"  Loaded()  -> "4.50", IsLoaded())",
     [] {
         PlainHost host;
         FieldValue f(host);
         // The kind is set before the host gets its text, so the change of kind cannot rewrite
         // "2.50". Decimals is left alone, so the two places in "4.50" below are those a new
         // FieldValue starts with.
         f.SetEditType(etFloat);
         host.value = "2.50";
         f.SetText("3");
         EXPECT_EQ(host.value, "3");
         host.value = "4.5";
         EXPECT_FALSE(f.IsLoaded());
         f.Loaded();
         EXPECT_EQ(host.value, "4.50");
         EXPECT_TRUE(f.IsLoaded());
     }},

    {R"(ApplyAlignment(taLeftJustify)  shows left; again: nothing shown)",
     [] {
         Field f;
         // Cleared so that an alignment shown while the field was being built does not count. The
         // single entry expected at the end is then the first call's, the second having shown
         // nothing.
         f.host.alignments.clear();
         f.field.ApplyAlignment(TAlignment::taLeftJustify);
         f.field.ApplyAlignment(TAlignment::taLeftJustify);
         EXPECT_EQ(f.host.alignments, std::vector<TAlignment>{TAlignment::taLeftJustify});
     }},

    {R"(etInteger: "12"  SetEditType(etFloat)  -> "12.00"
"12.50"  SetEditType(etInteger)  -> "0"   ("." is no integer character)
"12.50"  SetEditType(etHex)  -> "0000"   changes "0", "0000")",
     [] {
         Field f("12", etInteger);
         f.field.SetEditType(etFloat);
         EXPECT_EQ(f.host.value, "12.00");
         // The text is not converted as a number, which would give 12: one character the new kind
         // does not allow makes the whole text fall back to "0". For etHex that "0" is then filled
         // up to "0000" as a second change.
         Field integer("12.50");
         integer.field.SetEditType(etInteger);
         EXPECT_EQ(integer.host.value, "0");
         Field hex("12.50");
         hex.field.SetEditType(etHex);
         EXPECT_EQ(hex.host.value, "0000");
         EXPECT_EQ(hex.changes, (Changes{"0", "0000"}));
     }},

    {R"(etString: SetStringCharSet(scDigit)  AllowedChars holds "7", not "a"
SetStringCharSet(scDigit)  AllowedChars stays the float characters)",
     [] {
         Field s("", etString);
         s.field.SetStringCharSet(TStringCharSet::scDigit);
         EXPECT_TRUE(s.field.AllowedChars().contains('7'));
         EXPECT_FALSE(s.field.AllowedChars().contains('a'));
         Field f;
         // A copy, taken before the call, so that the loop compares the set with its earlier state
         // and not with itself.
         const CharSet before = f.field.AllowedChars();
         f.field.SetStringCharSet(TStringCharSet::scDigit);
         // The sets are compared by asking for each of the 256 byte values. The counter is an int
         // because an unsigned char could never reach 256 and the loop would not end.
         for (int c = 0; c < 256; ++c)
             EXPECT_EQ(f.field.AllowedChars().contains(static_cast<unsigned char>(c)),
                       before.contains(static_cast<unsigned char>(c)))
                 << c;
     }},

    {R"(SetNoFocusAlignment(taCenter)  shows centred)",
     [] {
         Field f;
         f.host.alignments.clear();
         f.field.SetNoFocusAlignment(TAlignment::taCenter);
         EXPECT_EQ(f.host.alignments, std::vector<TAlignment>{TAlignment::taCenter});
     }},

    {R"(SetColor(NoFocusColorIndex, clSilver)  one repaint, though silver is the default)",
     [] {
         Field f;
         // Counted from here, since building the field may have painted already. The repaint comes
         // even though the colour set is the one already in use.
         const int paints = f.host.paints;
         EXPECT_EQ(f.field.NoFocusColor(), clSilver);
         f.field.SetColor(FieldValue::NoFocusColorIndex, clSilver);
         EXPECT_EQ(f.host.paints, paints + 1);
     }},

    {R"(InError: ColorForState(true) == clWhite   ColorForState(false) == clRed)",
     [] {
         Field f;
         // Set directly, so the colours are checked without any text having to fail a check first.
         f.field.InError = true;
         EXPECT_EQ(f.field.ColorForState(true), clWhite);
         EXPECT_EQ(f.field.ColorForState(false), clRed);
     }},

    {R"(SetDecimalSeparator(','), SetEditType(etFloat), SetFloatValue(2.5)  -> "2,50"
SetDecimalSeparator(','), SetFloatValue(2.5)  -> "2,50" -> "0,00"   ("," not yet allowed))",
     [] {
         Field f;
         f.field.SetDecimalSeparator(',');
         // The field is etFloat already, but setting the kind again after the separator is what
         // lets "," into the allowed characters. Without this call, as in the second half, "2,50"
         // is written, found to hold a character not allowed, and replaced by "0,00".
         f.field.SetEditType(etFloat);
         f.field.SetFloatValue(2.5);
         EXPECT_EQ(f.host.value, "2,50");
         Field late;
         late.field.SetDecimalSeparator(',');
         late.field.SetFloatValue(2.5);
         EXPECT_EQ(late.changes, (Changes{"2,50", "0,00"}));
         EXPECT_EQ(late.host.value, "0,00");
     }},
};

TEST(FieldValueManual, EveryExampleInTheHeaderHolds)
{
    // The blocks are kept in header order for the last loop, and copied into a set for looking
    // them up by text.
    const std::vector<std::string> inHeader = examplesIn(BRINDALE_FIELD_VALUE_HEADER);
    const std::set<std::string> documented(inHeader.begin(), inHeader.end());
    std::set<std::string> run;
    for (const Example& example : kExamples) {
        SCOPED_TRACE(example.text);
        // Noted before the checks, so an example that fails below is not reported a second time as
        // one that nothing runs.
        run.insert(example.text);
        // EXPECT lets the example run even when the header has lost its block, so one pass shows
        // both the stale texts and the false claims.
        EXPECT_TRUE(documented.contains(example.text)) << "the header no longer shows this example";
        example.run();
    }
    // The other direction: with the loop above it makes the two sets of texts equal, so neither
    // the header nor the table can gain or lose an example alone.
    for (const std::string& block : inHeader)
        EXPECT_TRUE(run.contains(block)) << "an example of the header that nothing runs:\n" << block;
}

} // namespace
} // namespace brindale
