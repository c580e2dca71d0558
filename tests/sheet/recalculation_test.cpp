#include "numeric_field/value/messages.h"
#include "tests/sheet/sheet_fixture.h"

#include <QMouseEvent>

namespace brindale {
namespace {

using test::SheetTest;

struct Entry {
    const char* field;
    const char* text;
};

struct SheetCase {
    const char* what;
    std::vector<Entry> inputs;
    std::vector<Entry> shown;
};

class Recalculation : public SheetTest {
protected:
    TCrossEdit* field(const char* name)
    {
        auto* f = dynamic_cast<TCrossEdit*>(sheet->findControl(QString::fromLatin1(name)));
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
    const SheetCase cases[] = {
        {"one cattle row",
         {{"a1", "100"}, {"a2", "1200"}},
         {{"a3", "30"}, {"a4", "340.5"}, {"d4", "340.5"}, {"h4", "0.0"}, {"i4", "-340.5"}}},
        {"with forage",
         {{"a1", "100"}, {"a2", "1200"}, {"e1", "200"}, {"e2", "1100"}, {"e3", "18"}},
         {{"e1", "200.0"}, {"e4", "90.2"}, {"h4", "90.2"}, {"i4", "-250.3"}, {"n4", "90.2"}, {"o4", "90.2"}}},
        {"alternate herd",
         {{"a1", "100"}, {"a2", "1200"}, {"e1", "200"}, {"e2", "1100"}, {"e3", "18"}, {"j1", "80"}, {"j2", "1200"}},
         {{"j3", "30"}, {"j4", "272.4"}, {"m4", "272.4"}, {"o4", "-182.2"}, {"i4", "-250.3"}}},
        {"column 3 is rounded before column 4 reads it",
         {{"b1", "10"}, {"b2", "1150"}},
         {{"b3", "29"}, {"b4", "32.9"}}},
        {"totals add the rounded figures",
         {{"a1", "1"}, {"b1", "1"}, {"c1", "1"}, {"a2", "120"}, {"b2", "120"}, {"c2", "120"}},
         {{"a3", "3"}, {"a4", "0.3"}, {"b4", "0.3"}, {"c4", "0.3"}, {"d4", "0.9"}}},
        {"all moisture",
         {{"e1", "10"}, {"e2", "1000"}, {"e3", "100"}},
         {{"e4", "0.0"}, {"h4", "0.0"}}},
        {"moisture above 100 takes forage away",
         {{"e1", "10"}, {"e2", "1000"}, {"e3", "120"}, {"f1", "10"}, {"f2", "1000"}},
         {{"e4", "-1.0"}, {"f4", "5.0"}, {"h4", "4.0"}}},
        // 4 x 25 x 227 / 2000 is 11.35, whose nearest double lies below: r4 shows 11.3.
        {"rows p, q, r, s, t, u, v count too",
         {{"p1", "2"}, {"p2", "1000"}, {"q1", "2"}, {"q2", "1000"}, {"r1", "4"}, {"r2", "1000"},
          {"s1", "1"}, {"s2", "800"}, {"t1", "1"}, {"t2", "2000"}, {"u1", "1"}, {"u2", "2000"},
          {"v1", "1"}, {"v2", "2000"}, {"v3", "50"}},
         {{"p3", "25"}, {"p4", "5.7"}, {"q4", "5.7"}, {"d4", "11.4"}, {"r4", "11.3"}, {"s3", "20"},
          {"s4", "2.3"}, {"m4", "13.6"}, {"h4", "2.5"}, {"o4", "-11.1"}}},
        {"an emptied input and a lone minus read as 0",
         {{"a1", "100"}, {"a2", "1200"}, {"a1", ""}, {"b2", "-"}},
         {{"a4", "0.0"}, {"d4", "0.0"}, {"b3", "0"}}},
        {"intake and days",
         {{"Intake", "2"}, {"Days", "200"}, {"a1", "10"}, {"a2", "1000"}},
         {{"Intake", "2.00"}, {"a3", "20"}, {"a4", "20.0"}}},
    };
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
    QTest::mouseClick(sheet->Label22, Qt::LeftButton);
    EXPECT_EQ(resultChanges, 0);
    EXPECT_EQ(text(sheet->a4), "340.5");
}

TEST_F(Recalculation, TheHeadingTonsDMAvailableRecalculatesOnAClick)
{
    // Texts shown without their recalculation, which only the heading's click then runs.
    sheet->a1->storeText("100");
    sheet->a2->storeText("1200");
    QTest::mouseClick(sheet->Label17, Qt::LeftButton);
    EXPECT_EQ(text(sheet->a4), "0.0") << "another heading does nothing";
    QTest::mouseClick(sheet->Label22, Qt::LeftButton);
    EXPECT_EQ(text(sheet->a4), "340.5");
    EXPECT_EQ(text(sheet->d4), "340.5");
}

TEST_F(Recalculation, DaysComputesWithWhatIsTypedThenWithItsRewrite)
{
    enter("a1", "100");
    enter("a2", "1200");
    QTest::mouseClick(sheet->Days, Qt::LeftButton);
    sheet->Days->selectAll();
    QTest::keyClicks(sheet->Days, "227.5");
    EXPECT_EQ(text(sheet->Days), "227.5");
    EXPECT_EQ(text(sheet->a4), "341.3") << "100 x 30 x 227.5 / 2000 = 341.25";
    QTest::keyClick(sheet->Days, Qt::Key_Tab);
    EXPECT_EQ(text(sheet->Days), "228");
    EXPECT_EQ(text(sheet->a4), "342.0");
}

} // namespace
} // namespace brindale
