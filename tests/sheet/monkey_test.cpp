// A seeded stream of random user actions on the live sheet. After every action: nothing has
// crashed, and, unless an input is unreadable, a fresh recalculation changes no result: the
// sheet always shows what its inputs give.
#include "sheet_fixture.h"

#include <QClipboard>
#include <QDialog>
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
        return w ? w : sheet.get();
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
            QTest::mouseMove(f, QPoint(3, 3));
            return "point at " + f->name().toStdString();
        }
        case 8: {
            auto* edit = dynamic_cast<TCrossEdit*>(sheet->focusedControl());
            const std::string text = randomText();
            if (edit) {
                QGuiApplication::clipboard()->setText(QString::fromStdString(text));
                edit->paste();
            }
            return "paste '" + text + "'";
        }
        default: {
            static const char* kRows[] = {"Label3", "Label41", "Label14", "Label45"};
            auto* label = dynamic_cast<TLabel*>(sheet->findControl(kRows[pick(4)]));
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    box->reject();
            });
            QTest::mouseClick(label, Qt::LeftButton);
            return "rename " + label->name().toStdString() + ", cancelled";
        }
        }
    }

    std::vector<std::string> results() const
    {
        std::vector<std::string> out;
        for (TCrossEdit* f : sheet->fields())
            if (!isInput(f))
                out.push_back(f->name().toStdString() + "=" + f->Text());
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
    int checked = 0;
    qsizetype boxes = 0;
    for (int i = 0; i < events; ++i) {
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
    std::printf("monkey: %d events, %d checked, %lld error boxes answered, seed %u\n", events, checked,
                static_cast<long long>(boxes), seed);
}

} // namespace
} // namespace brindale
