#include "numeric_field/value/key_steps.h"
#include "tests/value/plain_host.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brindale {
namespace {

// An edit control reduced to what the key steps ask of it: the text with a selection.
struct FakeEdit : KeyHost {
    test::LoadedField& f;
    int selStart = 0;
    int selLength = 0;
    std::vector<bool> moves; // true: next, false: previous

    explicit FakeEdit(test::LoadedField& field) : f(field) {}
    int selectionLength() const override { return f.host.value.empty() ? 0 : selLength; }
    int selectionStart() const override { return f.host.value.empty() ? 0 : selStart; }
    void requestFocusMove(bool forward) override { moves.push_back(forward); }

    // What the edit control does with a character the steps let through.
    void type(char32_t key)
    {
        f.field.Typing = true; // the key-down step of the same keystroke sets it first
        char32_t c = keyPressStep(f.field, *this, key, nullptr);
        if (c == 0 || c == '\b')
            return;
        std::string t = f.host.value;
        const int start = selectionStart();
        t.replace(static_cast<size_t>(start), static_cast<size_t>(selectionLength()), 1, static_cast<char>(c));
        f.host.value = t;
        selStart = start + 1;
        selLength = 0;
        f.field.TextChanged();
    }
};

struct KeyCase {
    const char* what;
    TEditType kind;
    char separator;
    const char* text;
    int selStart, selLength;
    char32_t key;
    const char* after;
};

TEST(KeyPress, SignSeparatorCaseAndFilter)
{
    using enum TEditType;
    const KeyCase cases[] = {
        {"minus at the end is dropped", etInteger, '.', "12", 2, 0, '-', "12"},
        {"minus at the start is taken", etInteger, '.', "12", 0, 0, '-', "-12"},
        {"minus over a selection of a signed text starts over", etInteger, '.', "-12", 0, 3, '-', "-"},
        {"a second minus at the start is dropped", etInteger, '.', "-12", 0, 0, '-', "-12"},
        {"minus replaces a selection", etFloat, '.', "25", 1, 1, '-', "2-"},
        {"a second separator is dropped", etFloat, '.', "2.5", 3, 0, '.', "2.5"},
        {"a separator over a selection starts over", etFloat, '.', "2.5", 2, 1, '.', "."},
        {"a separator replaces a selection of a plain number", etFloat, '.', "25", 1, 1, '.', "2."},
        {"the comma where it is the separator", etFloat, ',', "25", 2, 0, ',', "25,"},
        {"a point where the comma is the separator", etFloat, ',', "25", 2, 0, '.', "25"},
        {"e becomes E", etFloat, '.', "1", 1, 0, 'e', "1E"},
        {"a letter outside the set", etFloat, '.', "1", 1, 0, 'x', "1"},
        {"hex letters are upper-cased", etHex, '.', "0", 1, 0, 'a', "0A"},
        {"g is no hex digit", etHex, '.', "0", 1, 0, 'g', "0"},
        {"free text keeps its case", etString, '.', "", 0, 0, 'a', "a"},
        {"Ctrl+V is dropped in a number", etFloat, '.', "1", 1, 0, 22, "1"},
        {"Escape is dropped", etFloat, '.', "1", 1, 0, 27, "1"},
        {"the separator in an integer field empties a selection and is dropped", etInteger, '.', "2.5", 0, 2, '.', ""},
    };
    for (const auto& c : cases) {
        test::LoadedField f(c.kind, 2, "0", c.separator);
        f.host.value = c.text;
        FakeEdit edit(f);
        edit.selStart = c.selStart;
        edit.selLength = c.selLength;
        edit.type(c.key);
        EXPECT_EQ(f.host.value, c.after) << c.what;
        EXPECT_TRUE(f.field.Typing) << c.what;
    }
}

TEST(KeyPress, StartingOverFiresOnChangeForTheEmptyTextFirst)
{
    test::LoadedField f(TEditType::etInteger, 0, "-12");
    FakeEdit edit(f);
    edit.selLength = 3;
    edit.type('-');
    EXPECT_EQ(f.changes, (std::vector<std::string>{"", "-"}));
}

TEST(KeyPress, BackspacePassesEveryFilterAndEnterMovesOn)
{
    for (auto set : {TStringCharSet::scDigit, TStringCharSet::scAlpha}) {
        test::LoadedField f(TEditType::etString);
        f.field.SetStringCharSet(set);
        FakeEdit edit(f);
        EXPECT_EQ(keyPressStep(f.field, edit, '\b', nullptr), U'\b');
    }
    test::LoadedField f;
    FakeEdit edit(f);
    EXPECT_EQ(keyPressStep(f.field, edit, '\r', nullptr), 0u) << "Enter itself is dropped";
    EXPECT_EQ(edit.moves, std::vector<bool>{true});
    f.field.NextDialogOnEnter = false;
    keyPressStep(f.field, edit, '\r', nullptr);
    EXPECT_EQ(edit.moves.size(), 1u);

    const char32_t replaced = keyPressStep(f.field, edit, '5', [](char32_t& k) { k = '7'; });
    EXPECT_EQ(replaced, U'7') << "the handler has the last word";
}

struct StepCase {
    const char* what;
    TEditType kind;
    int decimals;
    const char* text;
    double max;
    int step;
    uint16_t key;
    const char* after;
};

TEST(KeyDown, PageUpAndPageDownStepTheIntegerReading)
{
    using enum TEditType;
    const StepCase cases[] = {
        {"up from 7 passes the limit", etInteger, 0, "7", 10, 5, vk::Prior, "12"},
        {"no step from the limit", etInteger, 0, "10", 10, 5, vk::Prior, "10"},
        {"no step down from Min", etInteger, 0, "0", 10, 1, vk::Next, "0"},
        {"down", etInteger, 0, "3", 10, 1, vk::Next, "2"},
        {"the fraction is not carried", etFloat, 2, "2.50", 2147483647, 1, vk::Prior, "3.00"},
        {"a free text is never stepped", etString, 2, "7", 10, 1, vk::Prior, "7"},
        {"other keys step nothing", etInteger, 0, "7", 10, 1, vk::Left, "7"},
        {"the step wraps like 32-bit arithmetic", etInteger, 0, "2147483646", 2147483647.5, 5, vk::Prior, "-2147483645"},
        {"a step of the smallest integer wraps up", etInteger, 0, "5", 10, INT32_MIN, vk::Prior, "-2147483643"},
        {"and wraps down", etInteger, 0, "5", 10, INT32_MIN, vk::Next, "-2147483643"},
    };
    for (const auto& c : cases) {
        test::LoadedField f(c.kind, c.decimals, c.text);
        f.field.Max = c.max;
        f.field.NextPriorStep = c.step;
        FakeEdit edit(f);
        uint16_t key = c.key;
        keyDownStep(f.field, edit, key, nullptr);
        EXPECT_EQ(f.host.value, c.after) << c.what;
        EXPECT_TRUE(f.field.Typing) << c.what;
    }
}

TEST(KeyDown, SaysWhichKeysTheEditMustNotSee)
{
    using enum TEditType;
    struct Case {
        const char* what;
        TEditType kind;
        uint16_t key;
        KeyDownEvent onKeyDown;
        bool consumed;
    };
    const auto zero = [](uint16_t& k) { k = 0; };
    const Case cases[] = {
        {"Up moves the focus", etFloat, vk::Up, nullptr, true},
        {"Down moves the focus", etFloat, vk::Down, nullptr, true},
        {"Page Up steps", etInteger, vk::Prior, nullptr, true},
        {"Page Down in a free text steps nothing but is still the field's", etString, vk::Next, nullptr, true},
        {"Left is the edit's", etFloat, vk::Left, nullptr, false},
        {"Delete is the edit's", etFloat, vk::Delete, nullptr, false},
        {"a key the handler dropped", etInteger, vk::Prior, zero, false},
        {"a key the handler turned into Page Up", etInteger, vk::Left, [](uint16_t& k) { k = vk::Prior; }, true},
    };
    for (const auto& c : cases) {
        test::LoadedField f(c.kind, 0, "3");
        FakeEdit edit(f);
        uint16_t key = c.key;
        EXPECT_EQ(keyDownStep(f.field, edit, key, c.onKeyDown), c.consumed) << c.what;
    }
}

TEST(KeyDown, ArrowsMoveTheFocusUnlessTurnedOff)
{
    test::LoadedField f;
    FakeEdit edit(f);
    int keyDowns = 0;
    auto onKeyDown = [&](uint16_t&) { ++keyDowns; };
    uint16_t up = vk::Up, down = vk::Down;
    keyDownStep(f.field, edit, up, onKeyDown);
    keyDownStep(f.field, edit, down, onKeyDown);
    EXPECT_EQ(edit.moves, (std::vector<bool>{false, true}));
    EXPECT_EQ(keyDowns, 0) << "the arrows that move the focus fire no OnKeyDown";

    f.field.DialogOnCursorKeys = false;
    keyDownStep(f.field, edit, up, onKeyDown);
    EXPECT_EQ(edit.moves.size(), 2u);
    EXPECT_EQ(keyDowns, 1);

    uint16_t pageUp = vk::Prior;
    keyDownStep(f.field, edit, pageUp, [](uint16_t& k) { k = 0; });
    EXPECT_EQ(f.host.value, "0.00") << "a handler that zeroes Page Up prevents the step";
}

} // namespace
} // namespace brindale
