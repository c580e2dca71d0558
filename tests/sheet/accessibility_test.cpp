// What a screen reader hears, read through Qt's accessibility interface on the real sheet.
#include "base/messages.h"
#include "tests/sheet/sheet_fixture.h"
#include "toolkit/qt/assistive_technology.h"

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

namespace brindale {
namespace {

class Accessibility : public test::SheetTest {
protected:
    // A screen reader comes to the sheet on the screen, restored as at every start.
    void SetUp() override
    {
        test::SheetTest::SetUp();
        toolkit::qt::assistiveTechnologyArrives();
    }
    static QString name(QObject* o) { return interfaceOf(o)->text(QAccessible::Name); }
    static QString description(QObject* o) { return interfaceOf(o)->text(QAccessible::Description); }
    static QAccessibleInterface* interfaceOf(QObject* o)
    {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
        EXPECT_NE(i, nullptr);
        return i;
    }
    static QAccessibleActionInterface* actionsOf(QObject* o) { return interfaceOf(o)->actionInterface(); }
    static QString name(const toolkit::Control* c) { return name(widget(c)); }
    static QString description(const toolkit::Control* c) { return description(widget(c)); }
    static QAccessibleInterface* interfaceOf(const toolkit::Control* c) { return interfaceOf(widget(c)); }
    static QAccessibleActionInterface* actionsOf(const toolkit::Control* c) { return actionsOf(widget(c)); }
    // What a screen reader does to act on an object that offers "Press". The press is
    // answered at once and acted on at the next turn of the event loop.
    static void press(const toolkit::Control* c, const std::function<void()>& thenInTheLoop = [] {})
    {
        press(widget(c), thenInTheLoop);
    }
    static void press(QObject* o, const std::function<void()>& thenInTheLoop = [] {})
    {
        QAccessibleActionInterface* actions = actionsOf(o);
        ASSERT_NE(actions, nullptr);
        // A box opened before the request is answered would leave the screen reader waiting.
        bool openedBeforeTheAnswer = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                openedBeforeTheAnswer = true;
                box->close();
            }
        });
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(openedBeforeTheAnswer);
        // Queued after the press, so it runs inside any box the press opens.
        QTimer::singleShot(0, thenInTheLoop);
        QCoreApplication::processEvents();
    }

    struct Asked {
        QString title, initial;
    };
    // Presses a label and answers the input box that opens with `name`, or cancels it.
    static Asked pressAndAnswer(TLabel* label, const std::optional<QString>& name)
    {
        Asked asked;
        press(label, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no input box";
            auto* edit = box->findChild<QLineEdit*>();
            asked = {box->windowTitle(), edit->text()};
            if (name) {
                edit->setText(*name);
                box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            } else {
                box->reject();
            }
        });
        return asked;
    }
};

struct Named {
    TCrossEdit* TForm1::*field;
    const char* name;
};

// One field of each kind of place on the sheet, and the first and last of each block.
const Named kNames[] = {
    {&TForm1::Intake, "Daily DM Intake at, % of Body Weight"},
    {&TForm1::Days, "Estimated Feeding Season, days"},
    {&TForm1::a1, "Current Head On-Hand, row 1, Head"},
    {&TForm1::a2, "Current Head On-Hand, row 1, Avg. Weight"},
    {&TForm1::a3, "Current Head On-Hand, row 1, Lbs. DM/ Head/day"},
    {&TForm1::q4, "Current Head On-Hand, row 5, Tons Total DM Req'd"},
    {&TForm1::p1, "Current Head On-Hand, row 4, Head"},
    {&TForm1::d4, "Current Head On-Hand, Total Tons of Dry Matter Required"},
    {&TForm1::j1, "Alternate Scenario, row 1, Head"},
    {&TForm1::r2, "Alternate Scenario, row 4, Avg. Weight"},
    {&TForm1::s4, "Alternate Scenario, row 5, Tons Total DM Req'd"},
    {&TForm1::m4, "Alternate Scenario, Total Tons of Dry Matter Required"},
    {&TForm1::e1, "Forages Available, row 1, Number"},
    {&TForm1::f2, "Forages Available, row 2, Unit Weight"},
    {&TForm1::t3, "Forages Available, row 4, Percent Moisture"},
    {&TForm1::v4, "Forages Available, row 6, Tons DM Available"},
    {&TForm1::h4, "Forages Available, Total Tons of Feed (DM) Available"},
    {&TForm1::i4, "Projected Forage Surplus (Deficit), Current Head On-Hand, DM Tons"},
    {&TForm1::o4, "Projected Forage Surplus (Deficit), Alternate Scenario, DM Tons"},
    {&TForm1::n4, "Projected Forage Surplus (Deficit), Alternate Scenario, Total Tons of Feed (DM) Available"},
};

TEST_F(Accessibility, EveryFieldIsNamedByItsBlockRowAndColumn)
{
    for (const Named& n : kNames)
        EXPECT_EQ(name(sheet.get()->*n.field), n.name);

    // No two fields share a name, and results say they are read-only.
    QSet<QString> seen;
    for (TCrossEdit* f : sheet->fields()) {
        const QString fieldName = name(f);
        EXPECT_FALSE(fieldName.isEmpty()) << f->name();
        EXPECT_FALSE(seen.contains(fieldName)) << fieldName.toStdString();
        seen.insert(fieldName);
        EXPECT_EQ(description(f).startsWith("Read-only result"), !f->OnChange) << f->name();
    }
    EXPECT_EQ(description(sheet->Intake), "Input, 2 decimals");
    EXPECT_EQ(description(sheet->e3), "Input, 1 decimal; F2 names the row") << "the key that names a row is told";
    EXPECT_EQ(description(sheet->a4), "Read-only result, 1 decimal");
    EXPECT_EQ(description(sheet->a3), "Read-only result, whole number");
}

// A result is read as read-only text that takes no focus, its figure its text; an input as an
// edit box. The widgets themselves are as they were: a result is disabled, an input is not.
TEST_F(Accessibility, ResultsReadAsReadOnlyTextAndInputsAsEditBoxes)
{
    sheet->a1->SetText("40");
    sheet->a2->SetText("1000");
    for (TCrossEdit* f : sheet->fields()) {
        const bool input = isInput(f);
        const QAccessible::State state = interfaceOf(f)->state();
        const std::string what = f->name();
        EXPECT_EQ(state.editable, input) << what;
        EXPECT_EQ(state.readOnly, !input) << what;
        EXPECT_EQ(state.focusable, input) << what;
        EXPECT_EQ(state.disabled, !input) << what;
        EXPECT_EQ(widget(f)->isEnabled(), input) << what;
        QAccessibleTextInterface* shown = interfaceOf(f)->textInterface();
        ASSERT_NE(shown, nullptr) << what;
        EXPECT_EQ(shown->text(0, shown->characterCount()).toStdString(), text(f)) << what;
    }
    EXPECT_EQ(text(sheet->a4), "113.5") << "40 head x 1000 lbs x 2.5 % x 227 days / 2000";
    EXPECT_EQ(interfaceOf(sheet->a4)->text(QAccessible::Value), "113.5");
    EXPECT_EQ(interfaceOf(sheet->a4)->textInterface()->text(0, -1), "113.5");
}

TEST_F(Accessibility, RenamingARowRenamesItsFieldsAndItsLabel)
{
    EXPECT_EQ(name(sheet->Label3), "Current Head On-Hand, row 1 name: none");
    EXPECT_EQ(description(sheet->Label3), messages::kDescriptionHint);

    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no input box";
        auto* edit = box->findChild<QLineEdit*>();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), messages::kRenameRowPrompt);
        edit->setText(" &Heifers  ");
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(widget(sheet->Label3), Qt::LeftButton);

    EXPECT_EQ(name(sheet->a1), "Current Head On-Hand, row 1 (Heifers), Head");
    EXPECT_EQ(name(sheet->a4), "Current Head On-Hand, row 1 (Heifers), Tons Total DM Req'd");
    EXPECT_EQ(name(sheet->Label3), "Current Head On-Hand, row 1 name: Heifers");
    EXPECT_EQ(name(sheet->b1), "Current Head On-Hand, row 2, Head") << "other rows keep their names";

    // A restored sheet names its rows as well; a row named back to underscores is unnamed.
    sheet->Label47->setCaption("Haylage");
    EXPECT_EQ(name(sheet->v4), "Forages Available, row 6 (Haylage), Tons DM Available");
    sheet->Label3->setCaption(std::string(11, '_'));
    EXPECT_EQ(name(sheet->a1), "Current Head On-Hand, row 1, Head");
}

TEST_F(Accessibility, EveryBlankInARowsNameReadsAsOneSpace)
{
    struct Case {
        const char* caption;
        const char* heard;
    } cases[] = {
        // No-break, ideographic, thin and next-line blanks, at the ends and inside.
        {"\xC2\xA0" "Bred\xE3\x80\x80\xE2\x80\x89 cows\xC2\x85", "Bred cows"},
        // Ogham, narrow no-break, mathematical, line and paragraph separators, hair space.
        {"Bred\xE1\x9A\x80\xE2\x80\xAF\xE2\x81\x9F\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\x8A" "cows", "Bred cows"},
        // Characters that share a blank's first bytes are no blanks: zero-width space, the
        // copyright sign, a character cut short by the next letter.
        {"Bred\xE2\x80\x8B" "cows", "Bred\xE2\x80\x8B" "cows"},
        {"Bred\xC2\xA9 cows", "Bred\xC2\xA9 cows"},
        {"Bred\xE2\x80" "A cows", "Bred\xE2\x80" "A cows"},
        {"Bred\xE2", "Bred\xE2"},
    };
    for (const Case& c : cases) {
        sheet->Label3->setCaption(c.caption);
        const std::string heard =
            std::string("Current Head On-Hand, row 1 (").append(c.heard).append("), Head");
        EXPECT_EQ(name(sheet->a1), QString::fromStdString(heard)) << c.caption;
    }
}

TEST_F(Accessibility, AReaderThatComesAfterARestoreHearsTheRestoredRows)
{
    sheet->Label3->setCaption("Heifers");
    sheet->FormClose();
    sheet = std::make_unique<TForm1>();
    sheet->show();
    ASSERT_EQ(caption(sheet->Label3), "Heifers");
    EXPECT_TRUE(widget(sheet->a1)->accessibleName().isEmpty()) << "named with no reader there";

    toolkit::qt::assistiveTechnologyArrives();
    EXPECT_EQ(name(sheet->a1), "Current Head On-Hand, row 1 (Heifers), Head");
    EXPECT_EQ(name(sheet->Label3), "Current Head On-Hand, row 1 name: Heifers");
    EXPECT_EQ(description(sheet->Label3), messages::kDescriptionHint);
}

TEST_F(Accessibility, LabelsNotesAndTheButtonAreNamed)
{
    struct Case {
        const toolkit::Control* object;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {sheet->Label40, QAccessible::StaticText, "Matching Your Forage Supplies to Needs"},
        {sheet->Label6, QAccessible::StaticText, "Head"},
        {sheet->Button1, QAccessible::Button, "Print"},
        {sheet->Memo1, QAccessible::EditableText, "About this calculator"},
        {sheet->Memo2, QAccessible::EditableText, "Dry matter intake"},
        {sheet->Memo3, QAccessible::EditableText, "Before you start"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name(c.object), c.name);
        EXPECT_EQ(interfaceOf(c.object)->role(), c.role) << c.name;
    }
    EXPECT_FALSE(description(sheet->Button1).isEmpty());
}

TEST_F(Accessibility, EveryLabelThatActsOnAClickOffersTheClickAsPress)
{
    const QString pressAction = QAccessibleActionInterface::pressAction();
    int offering = 0;
    for (const LayoutRow& row : kSheetLayout) {
        if (row.kind != Kind::Label)
            continue;
        TLabel* label = sheet.get()->*row.label;
        QAccessibleActionInterface* actions = actionsOf(label);
        const bool offers = actions && actions->actionNames().contains(pressAction);
        EXPECT_EQ(offers, row.click != Click::None) << row.name;
        if (offers) {
            ++offering;
            EXPECT_FALSE(actions->localizedActionDescription(pressAction).isEmpty()) << row.name;
        }
        EXPECT_EQ(widget(label)->focusPolicy(), Qt::NoFocus) << row.name << " stays out of the keyboard order";
    }
    EXPECT_EQ(offering, 17) << "the 16 description labels and the heading Tons DM Available";
}

TEST_F(Accessibility, PressOnADescriptionLabelAsksForTheRowsNameAsAClickDoes)
{
    // A fixed label, an auto-sized one and a forage row.
    struct Case {
        TLabel* label;
        TCrossEdit* field;
        const char* fieldName;
    } cases[] = {
        {sheet->Label3, sheet->a2, "Current Head On-Hand, row 1 (Heifers), Avg. Weight"},
        {sheet->Label45, sheet->r4, "Alternate Scenario, row 4 (Heifers), Tons Total DM Req'd"},
        {sheet->Label47, sheet->v1, "Forages Available, row 6 (Heifers), Number"},
    };
    for (const Case& c : cases) {
        const QString before = caption(c.label);
        const Asked cancelled = pressAndAnswer(c.label, std::nullopt);
        EXPECT_EQ(cancelled.title, messages::kRenameRowTitle);
        EXPECT_EQ(cancelled.initial, before);
        EXPECT_EQ(caption(c.label), before) << "cancelled";

        pressAndAnswer(c.label, "Heifers");
        EXPECT_EQ(caption(c.label), "Heifers");
        EXPECT_EQ(name(c.field), c.fieldName);
    }
}

TEST_F(Accessibility, PressOnTheHeadingTonsDMAvailableRecalculates)
{
    // Texts shown without their recalculation, which only the heading's click then runs.
    sheet->a1->storeText("100");
    sheet->a2->storeText("1200");
    press(sheet->Label22);
    EXPECT_EQ(sheet->a4->Text(), "340.5");
    EXPECT_TRUE(errors.isEmpty());

    // An error on the way is shown as a click would show it, not thrown into Qt.
    sheet->a1->storeText("E");
    press(sheet->Label22);
    EXPECT_EQ(errors, QStringList{"'E' is not a valid floating point value."});
}

} // namespace
} // namespace brindale
