#include "base/messages.h"
#include "tests/sheet/sheet_fixture.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "calculator/state/state_codec.h"

namespace brindale {
namespace {

class RowNames : public test::SheetTest {
protected:
    struct Seen {
        QString title, initial, selected;
    };

    // Clicks a description label and lets `answer` work the input box that opens.
    Seen rename(TLabel* label, const std::function<void(QDialog*, QLineEdit*)>& answer)
    {
        return answerBox([label] { QTest::mouseClick(widget(label), Qt::LeftButton); }, answer);
    }

    // Does what should open the input box and lets `answer` work it.
    Seen answerBox(const std::function<void()>& open, const std::function<void(QDialog*, QLineEdit*)>& answer)
    {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no input box";
            auto* edit = box->findChild<QLineEdit*>();
            seen = {box->windowTitle(), edit->text(), edit->selectedText()};
            answer(box, edit);
        });
        open();
        return seen;
    }

    static void typeAndOk(QDialog* box, QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
};

TEST_F(RowNames, OkSetsTheNameExactlyAsTyped)
{
    const Seen seen = rename(sheet->Label3, [](QDialog* box, QLineEdit* edit) { typeAndOk(box, edit, " Bred cows "); });
    EXPECT_EQ(seen.title, messages::kRenameRowTitle);
    EXPECT_EQ(seen.initial, QString(11, '_'));
    EXPECT_EQ(seen.selected, seen.initial) << "the current name starts selected";
    EXPECT_EQ(caption(sheet->Label3), " Bred cows ");
}

TEST_F(RowNames, AtMost255CanBeTypedAndALongerNameComesBackWhole)
{
    // A state file can hold a longer name than the box lets anyone type.
    const QString loaded(295, 'x');
    sheet->Label3->setCaption(loaded.toStdString());
    rename(sheet->Label3, [](QDialog* box, QLineEdit*) {
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(caption(sheet->Label3), loaded);

    rename(sheet->Label3, [](QDialog*, QLineEdit* edit) {
        edit->end(false);
        QTest::keyClicks(edit, "yz");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(caption(sheet->Label3), loaded) << "nothing can be added to it";

    rename(sheet->Label3, [](QDialog*, QLineEdit* edit) {
        QTest::keyClicks(edit, QString(300, 'y'));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(caption(sheet->Label3), QString(255, 'y'));
}

TEST_F(RowNames, TheBoxIsWideEnoughForItsTitleAndPrompt)
{
    QSize size;
    int promptWidth = 0;
    rename(sheet->Label3, [&](QDialog* box, QLineEdit*) {
        size = box->size();
        promptWidth = box->findChild<QLabel*>()->sizeHint().width();
        box->reject();
    });
    // A title bar holds an icon and three buttons besides the title, in a bold face.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    EXPECT_GE(size.width(), title.horizontalAdvance(messages::kRenameRowTitle) + 6 * title.height());
    EXPECT_GE(size.width(), promptWidth);
}

TEST_F(RowNames, CancelEscapeAndCloseChangeNothing)
{
    const std::function<void(QDialog*, QLineEdit*)> refusals[] = {
        [](QDialog* box, QLineEdit* edit) {
            edit->setText("edited");
            box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        },
        [](QDialog*, QLineEdit* edit) {
            edit->setText("edited");
            QTest::keyClick(edit, Qt::Key_Escape);
        },
        [](QDialog* box, QLineEdit*) { box->close(); },
    };
    for (const auto& refuse : refusals) {
        rename(sheet->Label14, refuse);
        EXPECT_EQ(caption(sheet->Label14), QString(17, '_'));
    }
}

TEST_F(RowNames, EnterAcceptsAndAnEmptyNameIsAName)
{
    rename(sheet->Label41, [](QDialog*, QLineEdit* edit) {
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(caption(sheet->Label41), "");
    EXPECT_EQ(widget(sheet->Label41)->geometry().right() + 1, 89) << "the auto-sized label keeps its right edge";
    EXPECT_GT(sheet->Label41->width(), 0) << "and can still be clicked";
}

TEST_F(RowNames, FixedLabelsKeepTheirBoxAutoSizedOnesGrowToTheLeft)
{
    const QString longName = "Replacement heifers, spring calving";
    rename(sheet->Label3, [&](QDialog* box, QLineEdit* edit) { typeAndOk(box, edit, longName); });
    EXPECT_EQ(widget(sheet->Label3)->geometry(), QRect(24, 232, 65, 13));

    rename(sheet->Label41, [&](QDialog* box, QLineEdit* edit) { typeAndOk(box, edit, longName); });
    EXPECT_EQ(widget(sheet->Label41)->geometry().right() + 1, 89);
    EXPECT_LT(widget(sheet->Label41)->x(), 0) << "wide enough to pass the window's left edge";
}

// Copying a spreadsheet cell gives its text with a line break after it.
TEST_F(RowNames, APastedTextKeepsOnlyItsFirstLine)
{
    struct Case {
        QString before;
        int cursor; // -1: the whole text selected, as the box opens
        QString clipboard;
        QString name;
    } cases[] = {
        {QString(11, '_'), -1, "Bred cows\n", "Bred cows"},
        {QString(11, '_'), -1, "Bred cows\r\nHeifers\r\n", "Bred cows"},
        {"abc", 2, "x\ny", "abxc"},
        {"abc", 3, "\rz", "abc"},
    };
    for (const Case& c : cases) {
        sheet->Label3->setCaption(c.before.toStdString());
        QGuiApplication::clipboard()->setText(c.clipboard);
        rename(sheet->Label3, [&](QDialog* box, QLineEdit* edit) {
            if (c.cursor >= 0)
                edit->setCursorPosition(c.cursor);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(caption(sheet->Label3), c.name) << c.clipboard.toStdString();
    }

    // Whatever reaches the file, the next run finds every caption in its own label.
    sheet->Label3->setCaption("Bred cows\r\n");
    sheet->close();
    QFile f(QDir(scratch.path()).filePath("tempfeed.tmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(decodeState(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), 51).captions.size(), 53u);
    sheet = std::make_unique<TForm1>();
    sheet->show();
    EXPECT_EQ(caption(sheet->Label3), "Bred cows");
    EXPECT_EQ(caption(sheet->Label51), "Cattle Type");
}

TEST_F(RowNames, AnAmpersandIsKeptInTheNameAndSurvivesARestart)
{
    rename(sheet->Label47, [](QDialog* box, QLineEdit* edit) { typeAndOk(box, edit, "Hay && straw &bales"); });
    EXPECT_EQ(caption(sheet->Label47), "Hay && straw &bales");
    sheet->close();
    sheet = std::make_unique<TForm1>();
    sheet->show();
    EXPECT_EQ(caption(sheet->Label47), "Hay && straw &bales");
    EXPECT_EQ(widget(sheet->Label47)->toolTip(), messages::kDescriptionHint);
}

// F2 in a row's input names that row, for whoever uses no pointer: the field has no use for
// the key, so everything it does with other keys stays as it was.
TEST_F(RowNames, F2InARowsInputNamesThatRowAndLeavesTheFieldAsItWas)
{
    struct Case {
        TCrossEdit* field;
        TLabel* row;
        TCrossEdit* next; // where Tab goes from the field
        const char* left; // the 7 typed, as the field shows it once left
    } cases[] = {
        {sheet->a1, sheet->Label3, sheet->a2, "7"},
        {sheet->q2, sheet->Label42, sheet->j1, "7"},
        {sheet->s1, sheet->Label44, sheet->s2, "7"},
        {sheet->v3, sheet->Label47, sheet->Intake, "7.0"},
    };
    for (const Case& c : cases) {
        sheet->focusControl(c.field);
        QTest::keyClick(widget(c.field), Qt::Key_7);
        const std::string typed = c.field->Text();
        countRecalculations();
        recalculations = 0;

        const QString before = caption(c.row);
        Seen seen = answerBox([&] { QTest::keyClick(widget(c.field), Qt::Key_F2); },
                              [](QDialog*, QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Escape); });
        EXPECT_EQ(seen.title, messages::kRenameRowTitle);
        EXPECT_EQ(seen.initial, before);
        EXPECT_EQ(seen.selected, before);
        EXPECT_EQ(caption(c.row), before) << "cancelled";

        answerBox([&] { QTest::keyClick(widget(c.field), Qt::Key_F2); },
                  [](QDialog* box, QLineEdit* edit) { typeAndOk(box, edit, "Steers"); });
        EXPECT_EQ(caption(c.row), "Steers");

        // The field goes on as if the key had not been pressed: still focused, still being
        // typed in (not rewritten), nothing recalculated; Tab leaves it as before.
        // The window manager hands the window back once the box is gone; here the test does.
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        EXPECT_EQ(sheet->focusedControl(), c.field);
        EXPECT_TRUE(widget(c.field)->hasFocus());
        EXPECT_EQ(c.field->Text(), typed);
        EXPECT_EQ(recalculations, 0);
        QTest::keyClick(widget(c.field), Qt::Key_Tab);
        EXPECT_EQ(sheet->focusedControl(), c.next);
        EXPECT_EQ(c.field->Text(), c.left);
        EXPECT_EQ(recalculations, c.field->Text() == typed ? 0 : 1) << "once for the rewrite, if any";
    }
}

TEST_F(RowNames, F2WhereNoRowIsNamedOpensNothing)
{
    for (TCrossEdit* f : {sheet->Intake, sheet->Days}) {
        sheet->focusControl(f);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                opened = true;
                box->close();
            }
        });
        QTest::keyClick(widget(f), Qt::Key_F2);
        QCoreApplication::processEvents();
        EXPECT_FALSE(opened) << f->name();
    }
}

TEST_F(RowNames, PrintingHandsTheFocusToNoField)
{
    // Without a printer the click still hides and shows the button, and reports the error.
    qputenv("CUPS_SERVER", "/nonexistent/brindale-no-cups.sock");
    QTest::mouseClick(widget(sheet->a1), Qt::LeftButton);
    ASSERT_EQ(sheet->focusedControl(), sheet->a1);
    QTest::mouseClick(widget(sheet->Button1), Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QString(messages::kNoDefaultPrinter) + "."});
    EXPECT_TRUE(widget(sheet->Button1)->isVisible());
    for (TCrossEdit* f : sheet->fields())
        EXPECT_FALSE(widget(f)->hasFocus() || sheet->focusedControl() == f) << f->name();
    EXPECT_FALSE(sheet->Intake->Typing);
}

} // namespace
} // namespace brindale
