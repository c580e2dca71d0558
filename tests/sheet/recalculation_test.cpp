#include "base/messages.h"
#include "tests/recalculation/worked_examples.h"
#include "tests/sheet/sheet_fixture.h"

#include <QMouseEvent>

namespace brindale {
namespace {

using test::SheetTest;

using test::Entry;
using test::WorkedExample;

class Recalculation : public SheetTest {
protected:
    TCrossEdit* field(const char* name)
    {
        auto* f = dynamic_cast<TCrossEdit*>(sheet->findControl(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // A program write: the field's change runs the recalculation, as a paste would.
    void enter(const char* name, const char* text)
    {
        toolkit::guarded([&] { field(name)->SetText(text); });
    }
};

// The figures every later formula reads are the figures shown.
TEST_F(Recalculation, FiguresAsShown)
{
    std::vector<WorkedExample> cases = test::kWorkedExamples;
    cases.push_back({"inputs are shown rewritten",
                     {{"Intake", "2"}, {"a1", "100"}, {"e1", "200"}},
                     {{"Intake", "2.00"}, {"a1", "100"}, {"e1", "200.0"}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sheet = std::make_unique<TForm1>();
        for (const auto& in : c.inputs)
            enter(in.field, in.text);
        for (const auto& out : c.shown)
            EXPECT_EQ(text(field(out.field)), out.text) << out.field;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(Recalculation, ANumberThatIsNoNumberStopsTheRunWhereItIsRead)
{
    enter("a1", "100");
    enter("a2", "1200");
    ASSERT_EQ(text(sheet->a4), "340.5");

    // A lone E passes the character test but is no number: the run stops in step 2.
    sheet->a1->storeText("E");
    enter("a2", "1000");
    EXPECT_EQ(errors, QStringList{QString::fromStdString(messages::notAValidFloat("E")) + "."});
    EXPECT_EQ(text(sheet->a3), "25") << "step 1 ran";
    EXPECT_EQ(text(sheet->a4), "340.5") << "step 2 and after keep their texts";
    EXPECT_EQ(text(sheet->d4), "340.5");

    // 1.2.3 in Intake stops step 1 after a2 is read, before anything is written.
    errors.clear();
    sheet->a1->storeText("100");
    sheet->Intake->storeText("1.2.3");
    sheet->a2->storeText("1200");
    toolkit::guarded([&] { sheet->a1Change(); });
    EXPECT_EQ(errors, QStringList{QString::fromStdString(messages::notAValidFloat("1.2.3")) + "."});
    EXPECT_EQ(text(sheet->a3), "25");
}

TEST_F(Recalculation, OverflowWritesNothingForTheStepThatOverflows)
{
    enter("a1", "1E400");
    EXPECT_EQ(errors, QStringList{QString(messages::kFloatOverflow) + "."});
    errors.clear();

    enter("a2", "1E300");
    enter("a1", "1E300");
    EXPECT_EQ(text(sheet->a3), "2.5E298");
    EXPECT_EQ(text(sheet->a4), "0.0") << "the overflowing step writes nothing";
    EXPECT_EQ(errors.value(0), QString(messages::kFloatOverflow) + ".");
}

TEST_F(Recalculation, TrimmingBlanksIsAChangeWithARunOfItsOwn)
{
    countRecalculations();
    sheet->a2->storeText(" 1200 ");
    enter("a1", "100");
    // The run for a1 trims a2, whose change runs a complete nested recalculation.
    EXPECT_EQ(recalculations, 2);
    EXPECT_EQ(text(sheet->a2), "1200");
    EXPECT_EQ(text(sheet->a4), "340.5");
}

TEST_F(Recalculation, ResultsNeverStartARunAndAnUnchangedSheetWritesNothing)
{
    countRecalculations();
    enter("a1", "100");
    enter("a2", "1200");
    EXPECT_EQ(recalculations, 2) << "one per input change, none for the outputs written";

    recalculations = 0;
    int resultChanges = 0;
    for (TCrossEdit* f : sheet->fields())
        if (!isInput(f))
            f->OnChange = [&] { ++resultChanges; };
    // The heading "Tons DM Available" recalculates on a click; nothing changes.
    QTest::mouseClick(widget(sheet->Label22), Qt::LeftButton);
    EXPECT_EQ(resultChanges, 0);
    EXPECT_EQ(text(sheet->a4), "340.5");
}

TEST_F(Recalculation, TheHeadingTonsDMAvailableRecalculatesOnAClick)
{
    // Texts shown without their recalculation, which only the heading's click then runs.
    sheet->a1->storeText("100");
    sheet->a2->storeText("1200");
    QTest::mouseClick(widget(sheet->Label17), Qt::LeftButton);
    EXPECT_EQ(text(sheet->a4), "0.0") << "another heading does nothing";
    QTest::mouseClick(widget(sheet->Label22), Qt::LeftButton);
    EXPECT_EQ(text(sheet->a4), "340.5");
    EXPECT_EQ(text(sheet->d4), "340.5");
}

TEST_F(Recalculation, DaysComputesWithWhatIsTypedThenWithItsRewrite)
{
    enter("a1", "100");
    enter("a2", "1200");
    QTest::mouseClick(widget(sheet->Days), Qt::LeftButton);
    sheet->Days->selectAll();
    QTest::keyClicks(widget(sheet->Days), "227.5");
    EXPECT_EQ(text(sheet->Days), "227.5");
    EXPECT_EQ(text(sheet->a4), "341.3") << "100 x 30 x 227.5 / 2000 = 341.25";
    QTest::keyClick(widget(sheet->Days), Qt::Key_Tab);
    EXPECT_EQ(text(sheet->Days), "228");
    EXPECT_EQ(text(sheet->a4), "342.0");
}

} // namespace
} // namespace brindale
