// The recalculation on plain text holders: the sheet's 72 fields without a window.
#include "calculator/recalculation.h"
#include "base/errors.h"
#include "base/messages.h"
#include "tests/recalculation/worked_examples.h"
#include "tests/value/plain_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brindale {
namespace {

using test::Entry;
using test::LoadedField;

// What each step writes, in the order the steps run.
const std::vector<std::string> kWriteOrder = {
    "a3", "a4", "b3", "b4", "c3", "c4", "p3", "p4", "q3", "q4", "d4",
    "e4", "f4", "g4", "t4", "u4", "v4", "h4", "i4",
    "j3", "j4", "k3", "k4", "l3", "l4", "r3", "r4", "s3", "s4", "m4", "n4", "o4",
};

constexpr const char* kStale = "stale";

// The sheet's fields with their decimals and default texts, loaded as the window loads them.
// Every input recalculates on a change; every result logs the changes the runs make to it.
class PlainSheet {
public:
    PlainSheet()
    {
        add("Intake", 2, "2.50", true);
        add("Days", 0, "227", true);
        for (const char* row : {"a", "b", "c", "p", "q", "j", "k", "l", "r", "s"}) {
            add(row + std::string("1"), 0, "0", true);
            add(row + std::string("2"), 0, "0", true);
            add(row + std::string("3"), 0, "0", false);
            add(row + std::string("4"), 1, "0.0", false);
        }
        for (const char* row : {"e", "f", "g", "t", "u", "v"}) {
            for (const char* column : {"1", "2", "3"})
                add(row + std::string(column), 1, "0.0", true);
            add(row + std::string("4"), 1, "0.0", false);
        }
        for (const char* total : {"d4", "h4", "i4", "m4", "n4", "o4"})
            add(total, 1, "0.0", false);

        auto cattle = [&](const std::string& r) {
            return CattleRow{&(*this)[r + "1"], &(*this)[r + "2"], &(*this)[r + "3"], &(*this)[r + "4"]};
        };
        auto forage = [&](const std::string& r) {
            return ForageRow{&(*this)[r + "1"], &(*this)[r + "2"], &(*this)[r + "3"], &(*this)[r + "4"]};
        };
        fields = {
            .intake = &(*this)["Intake"],
            .days = &(*this)["Days"],
            .herd = {cattle("a"), cattle("b"), cattle("c"), cattle("p"), cattle("q")},
            .herdTons = &(*this)["d4"],
            .forage = {forage("e"), forage("f"), forage("g"), forage("t"), forage("u"), forage("v")},
            .forageTons = &(*this)["h4"],
            .surplus = &(*this)["i4"],
            .alternateHerd = {cattle("j"), cattle("k"), cattle("l"), cattle("r"), cattle("s")},
            .alternateHerdTons = &(*this)["m4"],
            .forageTonsCopy = &(*this)["n4"],
            .alternateSurplus = &(*this)["o4"],
        };
    }

    FieldValue& operator[](const std::string& name) { return byName.at(name)->field; }
    const std::string& nameOf(const FieldValue* field) const
    {
        for (const auto& [name, f] : byName)
            if (&f->field == field)
                return name;
        throw std::out_of_range("not a field of this sheet");
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& entry : byName)
            all.push_back(entry.first);
        return all;
    }
    std::string& text(const std::string& name) { return byName.at(name)->host.value; }

    // A program write, as a paste: a change recalculates.
    void enter(const std::string& name, const std::string& text) { (*this)[name].SetText(text); }

    // Every result shows a text that no run writes, so each write a run makes is logged.
    void staleResults()
    {
        for (const std::string& name : kWriteOrder)
            text(name) = kStale;
        written.clear();
    }

    SheetFields fields{};
    int runs = 0;
    std::vector<std::string> written;

private:
    void add(const std::string& name, int decimals, const char* text, bool input)
    {
        auto field = std::make_unique<LoadedField>(TEditType::etFloat, decimals, text);
        if (input)
            field->field.OnChange = [this] {
                ++runs;
                recalculate(fields);
            };
        else
            field->field.OnChange = [this, name] { written.push_back(name); };
        byName.emplace(name, std::move(field));
    }

    std::map<std::string, std::unique_ptr<LoadedField>> byName;
};

std::vector<std::string> firstSteps(size_t count)
{
    return {kWriteOrder.begin(), kWriteOrder.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(Recalculation, LaterStepsComputeWithTheFiguresShown)
{
    for (const auto& c : test::kWorkedExamples) {
        SCOPED_TRACE(c.what);
        PlainSheet sheet;
        for (const Entry& in : c.inputs)
            sheet.enter(in.field, in.text);
        for (const Entry& out : c.shown)
            EXPECT_EQ(sheet.text(out.field), out.text) << out.field;
    }
}

TEST(Recalculation, WritesEveryResultOnceInStepOrder)
{
    PlainSheet sheet;
    sheet.staleResults();
    recalculate(sheet.fields);
    EXPECT_EQ(sheet.written, kWriteOrder);

    sheet.written.clear();
    recalculate(sheet.fields);
    EXPECT_TRUE(sheet.written.empty()) << "a run over unchanged inputs changes no text";
    EXPECT_EQ(sheet.runs, 0) << "writing a result never starts a run";
}

// An unreadable input ends the run at the first step that reads it: the steps before keep
// what they wrote, that step and every later one write nothing. This places every input's
// first read among the 32 steps.
TEST(Recalculation, AnUnreadableInputEndsTheRunAtTheStepThatReadsIt)
{
    std::map<std::string, size_t> stepsBefore = {{"Intake", 0}, {"Days", 1}};
    for (const char* row : {"a", "b", "c", "p", "q", "j", "k", "l", "r", "s"}) {
        const size_t column3 = static_cast<size_t>(
            std::find(kWriteOrder.begin(), kWriteOrder.end(), row + std::string("3")) - kWriteOrder.begin());
        stepsBefore[row + std::string("2")] = column3;
        stepsBefore[row + std::string("1")] = column3 + 1;
    }
    for (const char* row : {"e", "f", "g", "t", "u", "v"}) {
        const size_t step = static_cast<size_t>(
            std::find(kWriteOrder.begin(), kWriteOrder.end(), row + std::string("4")) - kWriteOrder.begin());
        for (const char* column : {"1", "2", "3"})
            stepsBefore[row + std::string(column)] = step;
    }
    ASSERT_EQ(stepsBefore.size(), 40u);

    for (const auto& [input, done] : stepsBefore) {
        SCOPED_TRACE(input);
        PlainSheet sheet;
        sheet.staleResults();
        sheet.text(input) = "E";
        try {
            recalculate(sheet.fields);
            ADD_FAILURE() << "E was read";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), messages::notAValidFloat("E"));
        }
        EXPECT_EQ(sheet.written, firstSteps(done));
        EXPECT_EQ(sheet.text(kWriteOrder[done]), kStale);
    }
}

// Within a step the operands are read in the order the formula names them: of two unreadable
// operands, the first one read raises.
TEST(Recalculation, AStepReadsItsOperandsInOrder)
{
    const struct {
        Entry first;
        Entry second;
        const char* unreadableAfter; // the result whose write makes both unreadable
    } cases[] = {
        {{"a2", "E"}, {"Intake", "1.2.3"}, nullptr},
        // Intake is read from step 1 on; it turns unreadable just before step 20.
        {{"j2", "E"}, {"Intake", "1.2.3"}, "i4"},
        {{"a1", "E"}, {"Days", "1.2.3"}, nullptr},
        {{"e1", "E"}, {"e2", "1.2.3"}, nullptr},
        {{"e2", "E"}, {"e3", "1.2.3"}, nullptr},
        {{"v1", "E"}, {"v3", "1.2.3"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first.field) + " before " + c.second.field);
        PlainSheet sheet;
        sheet.staleResults();
        auto makeUnreadable = [&sheet](const Entry& e) { sheet.text(e.field) = e.text; };
        if (c.unreadableAfter) {
            sheet[c.unreadableAfter].OnChange = [&] {
                makeUnreadable(c.first);
                makeUnreadable(c.second);
            };
        } else {
            makeUnreadable(c.first);
            makeUnreadable(c.second);
        }
        try {
            recalculate(sheet.fields);
            ADD_FAILURE() << "nothing raised";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), messages::notAValidFloat(c.first.text));
        }
    }
}

// Intake and Days are read anew by every step that uses them, and the forage total once for
// the surplus and once more for its hidden copy: 10 + 10 + 2 of the run's 89 reads. A result
// written mid-run changes them behind the run's back, and each later step sees the change.
TEST(Recalculation, IntakeDaysAndTheForageTotalAreReadAnewByEachStep)
{
    PlainSheet sheet;
    const char* rows[] = {"a", "b", "c", "p", "q", "j", "k", "l", "r", "s"};
    for (const char* row : rows) {
        sheet.text(row + std::string("1")) = "20";
        sheet.text(row + std::string("2")) = "100";
    }
    sheet.text("Intake") = "1.00";
    sheet.text("Days") = "100";
    int intake = 1;
    int days = 100;
    for (const char* row : rows) {
        sheet[row + std::string("3")].OnChange = [&] { sheet.text("Intake") = std::to_string(++intake) + ".00"; };
        sheet[row + std::string("4")].OnChange = [&] { sheet.text("Days") = std::to_string(days += 100); };
    }
    sheet["i4"].OnChange = [&] { sheet.text("h4") = "5.0"; };
    sheet.staleResults();
    recalculate(sheet.fields);

    // Row n (from 1) eats n pounds a day over n x 100 days: 20 x n x n x 100 / 2000 = n x n tons.
    int n = 0;
    for (const char* row : rows) {
        ++n;
        EXPECT_EQ(sheet.text(row + std::string("3")), std::to_string(n)) << row;
        EXPECT_EQ(sheet.text(row + std::string("4")), std::to_string(n * n) + ".0") << row;
    }
    EXPECT_EQ(sheet.text("i4"), "-55.0") << "1 + 4 + 9 + 16 + 25 required, no forage";
    EXPECT_EQ(sheet.text("n4"), "5.0") << "the copy reads the forage total again";
    EXPECT_EQ(sheet.text("o4"), "-325.0") << "5.0 - (36 + 49 + 64 + 81 + 100)";
}

TEST(Recalculation, OverflowEndsTheRunAndTheStepThatOverflowsWritesNothing)
{
    const struct {
        const char* what;
        std::vector<Entry> texts;
        size_t stepsBefore;
    } cases[] = {
        {"a number beyond a double", {{"a2", "1E400"}}, 0},
        {"a product beyond a double", {{"a1", "1E300"}, {"a2", "1E300"}}, 1},
        {"a sum beyond a double", {{"e1", "1E308"}, {"e2", "2000"}, {"f1", "1E308"}, {"f2", "2000"}}, 17},
        {"a difference beyond a double",
         {{"a1", "-1E306"}, {"a2", "100"}, {"Intake", "1"}, {"Days", "2000"}, {"e1", "1.797E308"}, {"e2", "2000"}},
         18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlainSheet sheet;
        for (const Entry& e : c.texts)
            sheet.text(e.field) = e.text;
        sheet.staleResults();
        try {
            recalculate(sheet.fields);
            ADD_FAILURE() << "nothing raised";
        } catch (const OverflowError& e) {
            EXPECT_STREQ(e.what(), messages::kFloatOverflow);
        }
        EXPECT_EQ(sheet.written, firstSteps(c.stepsBefore));
        EXPECT_EQ(sheet.text(kWriteOrder[c.stepsBefore]), kStale) << "the step that overflows writes nothing";
    }
}

// A read that trims blanks changes the input: a whole run takes place inside the read before
// the outer run goes on, and both read the same texts and write the same results.
TEST(Recalculation, TrimmingBlanksRunsANestedRecalculation)
{
    PlainSheet sheet;
    sheet.text("a2") = " 1200 ";
    sheet.staleResults();
    sheet.enter("a1", "100");
    EXPECT_EQ(sheet.runs, 2) << "the change of a1 and, inside it, the trim of a2";
    EXPECT_EQ(sheet.text("a2"), "1200");
    EXPECT_EQ(sheet.text("a4"), "340.5");
    EXPECT_EQ(sheet.written, kWriteOrder) << "the nested run writes everything; the outer run finds it done";
}

// A run over other fields reads and writes them alone: a sheet whose every input is unreadable
// and whose every result is stale is neither read nor written, and the other fields show what
// the sheet itself would.
TEST(Recalculation, ARunOverOtherFieldsTouchesOnlyThem)
{
    for (const auto& c : test::kWorkedExamples) {
        SCOPED_TRACE(c.what);
        PlainSheet sheet, other;
        sheet.staleResults();
        for (const std::string& name : sheet.names())
            if (std::find(kWriteOrder.begin(), kWriteOrder.end(), name) == kWriteOrder.end())
                sheet.text(name) = "E";
        for (const Entry& in : c.inputs)
            other.text(in.field) = in.text;
        other.staleResults();
        recalculate(withOtherFields(sheet.fields, [&](const FieldValue* f) { return &other[sheet.nameOf(f)]; }));
        EXPECT_TRUE(sheet.written.empty());
        EXPECT_EQ(other.written.size(), kWriteOrder.size());
        for (const Entry& out : c.shown)
            EXPECT_EQ(other.text(out.field), out.text) << out.field;
    }
}

} // namespace
} // namespace brindale
