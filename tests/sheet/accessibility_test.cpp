// What a screen reader hears, read through Qt's accessibility interface on the real sheet.
#include "base/messages.h"
#include "tests/sheet/sheet_fixture.h"

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace brindale {
namespace {

class Accessibility : public test::SheetTest {
protected:
    static QString name(QObject* o) { return interfaceOf(o)->text(QAccessible::Name); }
    static QString description(QObject* o) { return interfaceOf(o)->text(QAccessible::Description); }
    static QAccessibleInterface* interfaceOf(QObject* o)
    {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
        EXPECT_NE(i, nullptr);
        return i;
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
        EXPECT_FALSE(fieldName.isEmpty()) << f->name().toStdString();
        EXPECT_FALSE(seen.contains(fieldName)) << fieldName.toStdString();
        seen.insert(fieldName);
        EXPECT_EQ(description(f).startsWith("Read-only result"), !f->OnChange) << f->name().toStdString();
    }
    EXPECT_EQ(description(sheet->Intake), "Input, 2 decimals");
    EXPECT_EQ(description(sheet->a4), "Read-only result, 1 decimal");
    EXPECT_EQ(description(sheet->a3), "Read-only result, whole number");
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
    QTest::mouseClick(sheet->Label3, Qt::LeftButton);

    EXPECT_EQ(name(sheet->a1), "Current Head On-Hand, row 1 (Heifers), Head");
    EXPECT_EQ(name(sheet->a4), "Current Head On-Hand, row 1 (Heifers), Tons Total DM Req'd");
    EXPECT_EQ(name(sheet->Label3), "Current Head On-Hand, row 1 name: Heifers");
    EXPECT_EQ(name(sheet->b1), "Current Head On-Hand, row 2, Head") << "other rows keep their names";

    // A restored sheet names its rows as well; a row named back to underscores is unnamed.
    sheet->Label47->setCaption("Haylage");
    EXPECT_EQ(name(sheet->v4), "Forages Available, row 6 (Haylage), Tons DM Available");
    sheet->Label3->setCaption(QString(11, '_'));
    EXPECT_EQ(name(sheet->a1), "Current Head On-Hand, row 1, Head");
}

TEST_F(Accessibility, LabelsNotesAndTheButtonAreNamed)
{
    struct Case {
        QObject* object;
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

} // namespace
} // namespace brindale
