// A seeded stream of random user actions on the live sheet. After every action: nothing has
// crashed, and, unless an input is unreadable, a fresh recalculation changes no result: the
// sheet always shows what its inputs give. Every few hundred actions the sheet is closed and
// opened again over its state file (in the test's scratch directory): every input and every
// row name comes back as it was shown.
#include "tests/sheet/sheet_fixture.h"

#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <random>

namespace brindale {
namespace {

class Monkey : public test::SheetTest {
protected:
    std::mt19937 rng;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    QWidget* target() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : window();
    }

    std::string randomText()
    {
        static const char kChars[] = "0123456789.- ,\t";
        std::string s;
        for (int n = pick(7); n > 0; --n)
            s += kChars[pick(sizeof kChars - 1)];
        return s;
    }

    // One user action; returns what it was, for the failure message.
    std::string act()
    {
        static const Qt::Key kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Tab,
                                        Qt::Key_Backtab,   Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left,
                                        Qt::Key_Right,     Qt::Key_PageUp, Qt::Key_PageDown};
        // Mostly what a user types into a number; now and then a letter that makes it no number.
        static const char kTyped[] = "0123456789.-0123456789.,x 5";
        const std::vector<TCrossEdit*> fields = sheet->fields();
        switch (pick(10)) {
        case 0: case 1: case 2: case 3: {
            const char c = pick(50) == 0 ? 'E' : kTyped[pick(sizeof kTyped - 1)];
            QTest::keyClicks(target(), QString(QChar(c)));
            return std::string("type ") + c;
        }
        case 4: case 5: case 6: {
            const Qt::Key k = kKeys[pick(std::size(kKeys))];
            QTest::keyClick(target(), k);
            return "key " + std::to_string(k);
        }
        case 7: {
            TCrossEdit* f = fields[static_cast<size_t>(pick(static_cast<int>(fields.size())))];
            QTest::mouseMove(widget(f), QPoint(3, 3));
            return "point at " + f->name();
        }
        case 8: {
            auto* edit = dynamic_cast<TCrossEdit*>(sheet->focusedControl());
            const std::string text = randomText();
            if (edit) {
                QGuiApplication::clipboard()->setText(QString::fromStdString(text));
                lineEdit(edit)->paste();
            }
            return "paste '" + text + "'";
        }
        default: {
            static const char* kRows[] = {"Label3", "Label41", "Label14", "Label45"};
            auto* label = dynamic_cast<TLabel*>(sheet->findControl(kRows[pick(4)]));
            // Half the time a name is pasted in, as a user copies it from elsewhere, and accepted.
            const bool accept = pick(2) == 0;
            const QString name = randomName();
            QTimer::singleShot(0, [accept, name] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                if (!accept) {
                    box->reject();
                    return;
                }
                auto* edit = box->findChild<QLineEdit*>();
                QGuiApplication::clipboard()->setText(name);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                box->accept();
            });
            QTest::mouseClick(widget(label), Qt::LeftButton);
            return "rename " + label->name() +
                   (accept ? " to '" + name.toStdString() + "'" : std::string(", cancelled"));
        }
        }
    }

    // What a user might paste as a row name: line breaks, ampersands, long and non-ASCII names.
    QString randomName()
    {
        static const char* kPieces[] = {"Bred cows", "\n", "\r\n", "\r", "&", "&&", " ", "G\u00e9nisses",
                                        "\u725b", "\t", "Hay & straw", "_", "\u2028", "caf\u00e9 ", "x"};
        QString s;
        for (int n = pick(6); n > 0; --n)
            s += QString::fromUtf8(kPieces[pick(static_cast<int>(std::size(kPieces)))]);
        if (pick(8) == 0)
            s += QString(200 + pick(120), QChar(u'\u00e9'));
        return s;
    }

    // The sheet as a user sees it: every input and every caption.
    struct Shown {
        std::vector<std::string> inputs;
        std::vector<QString> captions;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        Shown s;
        for (TCrossEdit* f : sheet->fields())
            if (f->OnChange)
                s.inputs.push_back(f->name() + "=" + f->Text());
        for (TLabel* l : sheet->labels())
            s.captions.push_back(caption(l));
        return s;
    }

    // Closes the sheet and opens it again over the file it wrote; false when the save failed.
    bool closeAndReopen()
    {
        bool failed = false;
        toolkit::setQuestionSink([&](const std::string&) {
            failed = true;
            return true;
        });
        sheet->close();
        toolkit::setQuestionSink({});
        sheet = std::make_unique<TForm1>();
        sheet->show();
        window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::mouseMove(window(), QPoint(2, 2));
        return !failed;
    }

    std::vector<std::string> results() const
    {
        std::vector<std::string> out;
        for (TCrossEdit* f : sheet->fields())
            if (!isInput(f))
                out.push_back(f->name() + "=" + f->Text());
        return out;
    }
};

TEST_F(Monkey, RandomActionsNeverLeaveTheSheetInconsistent)
{
    const int events = qEnvironmentVariableIsSet("BRINDALE_MONKEY_EVENTS")
                           ? qEnvironmentVariableIntValue("BRINDALE_MONKEY_EVENTS") : 3000;
    const unsigned seed = qEnvironmentVariableIsSet("BRINDALE_MONKEY_SEED")
                              ? static_cast<unsigned>(qEnvironmentVariableIntValue("BRINDALE_MONKEY_SEED")) : 20261216u;
    rng.seed(seed);
    int checked = 0, reopened = 0;
    qsizetype boxes = 0;
    for (int i = 0; i < events; ++i) {
        if (i % 300 == 299) {
            // The focused input is left first, so that what it shows is what it holds. An input
            // that is no number is saved as 0 by design, so such a round proves nothing.
            const auto errorsBefore = errors.size();
            toolkit::guarded([&] { sheet->focusControl(sheet->Button1); });
            bool allNumbers = true;
            for (TCrossEdit* f : sheet->fields())
                allNumbers = allNumbers && !(f->OnChange && f->TextInvalid());
            const Shown before = shown();
            if (closeAndReopen() && allNumbers && errors.size() == errorsBefore) {
                ++reopened;
                const Shown after = shown();
                ASSERT_EQ(after.inputs, before.inputs) << "seed " << seed << ", event " << i;
                ASSERT_EQ(after.captions, before.captions) << "seed " << seed << ", event " << i;
            }
            boxes += errors.size() - errorsBefore;
            errors.resize(errorsBefore);
            continue;
        }
        const auto errorsBefore = errors.size();
        const std::string action = act();
        boxes += errors.size() - errorsBefore;
        const std::vector<std::string> shown = results();
        const auto errorsBeforeCheck = errors.size();
        toolkit::guarded([&] { sheet->a1Change(); });
        if (errors.size() != errorsBeforeCheck) {
            errors.resize(errorsBeforeCheck);
            continue; // an input is unreadable: no figure can be expected of it
        }
        ++checked;
        ASSERT_EQ(results(), shown) << "seed " << seed << ", event " << i << ": " << action;
    }
    EXPECT_GT(checked, 0);
    std::printf("monkey: %d events, %d checked, %d close-and-reopen rounds, %lld error boxes answered, seed %u\n",
                events, checked, reopened, static_cast<long long>(boxes), seed);
}

} // namespace
} // namespace brindale
