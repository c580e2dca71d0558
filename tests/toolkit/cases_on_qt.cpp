// The form and field cases on Qt Widgets, under the offscreen platform, driven with QTest.
#include "tests/toolkit/sheet_cases.h"
#include "tests/toolkit/toolkit_cases.h"
#include "toolkit/qt/assistive_technology.h"
#include "toolkit/qt/color_conversion.h"
#include "toolkit/qt/control_widget.h"
#include "toolkit/qt/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace toolkit::test {
namespace {

namespace vk = brindale::vk;

Qt::Key qtKey(brindale::KeyCode key)
{
    switch (key) {
    case vk::Back: return Qt::Key_Backspace;
    case vk::Return: return Qt::Key_Return;
    case vk::Escape: return Qt::Key_Escape;
    case vk::Prior: return Qt::Key_PageUp;
    case vk::Next: return Qt::Key_PageDown;
    case vk::End: return Qt::Key_End;
    case vk::Home: return Qt::Key_Home;
    case vk::Left: return Qt::Key_Left;
    case vk::Up: return Qt::Key_Up;
    case vk::Right: return Qt::Key_Right;
    case vk::Down: return Qt::Key_Down;
    case vk::Delete: return Qt::Key_Delete;
    case vk::F2: return Qt::Key_F2;
    default:
        if (key >= 'A' && key <= 'Z')
            return static_cast<Qt::Key>(Qt::Key_A + (key - 'A'));
        return Qt::Key_unknown;
    }
}

QLineEdit* lineEdit(const Edit& edit) { return static_cast<QLineEdit*>(qt::widgetOf(edit)); }

class QtUser final : public UserActions {
public:
    // The modal boxes are answered as they show, from the event loop they run.
    QtUser()
    {
        QObject::connect(&boxes_, &QTimer::timeout, [this] { answerTheBox(); });
        boxes_.start(5);
    }
    void paste(Control& focused, const std::string& text) override
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        static_cast<QLineEdit*>(qt::widgetOf(focused))->paste();
    }
    void typeInOnePiece(Control& focused, const std::string& text) override
    {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromStdString(text));
        QCoreApplication::sendEvent(qt::widgetOf(focused), &commit);
    }
    void switchAway(Form&) override
    {
        away_ = true;
        other_.show();
        other_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
    }
    void switchBack(Form& form) override
    {
        away_ = false;
        QWidget* window = qt::widgetOf(form);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    std::vector<std::string> errorBoxesShown() override { return errorBoxes_; }
    void answerNameBoxes(std::function<std::optional<std::string>(const std::string&)> answer) override
    {
        answerName_ = std::move(answer);
    }

    void showAndActivate(Form& form) override
    {
        form.show();
        QWidget* window = window_ = qt::widgetOf(form);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::mouseMove(window, QPoint(2, 2));
    }
    void type(Control& focused, const std::string& characters) override
    {
        QTest::keyClicks(qt::widgetOf(focused), QString::fromStdString(characters));
    }
    void press(Control& focused, brindale::KeyCode key, ShiftState shift) override
    {
        Qt::KeyboardModifiers held;
        held.setFlag(Qt::ShiftModifier, shift.shift);
        held.setFlag(Qt::AltModifier, shift.alt);
        held.setFlag(Qt::ControlModifier, shift.control);
        QTest::keyClick(qt::widgetOf(focused), qtKey(key), held);
    }
    void tab(Control& focused, bool forward) override
    {
        QTest::keyClick(qt::widgetOf(focused), forward ? Qt::Key_Tab : Qt::Key_Backtab);
    }
    void pointAt(Control& control) override
    {
        QWidget* w = qt::widgetOf(control);
        QTest::mouseMove(w, w->rect().center());
    }
    void click(Control& control) override { QTest::mouseClick(qt::widgetOf(control), Qt::LeftButton); }
    // The window manager makes the sheet's window active again once a box over it is gone.
    void settle() override
    {
        QCoreApplication::processEvents();
        if (window_ && !away_ && !QApplication::activeModalWidget() && !window_->isActiveWindow()) {
            window_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
            QCoreApplication::processEvents();
        }
    }

    std::string shownText(const Edit& edit) override { return lineEdit(edit)->text().toStdString(); }
    std::string accessibleName(const Control& control) override
    {
        qt::assistiveTechnologyArrives(); // the reading is a screen reader's
        return qt::widgetOf(control)->accessibleName().toStdString();
    }
    std::string selectedText(const Edit& edit) override { return lineEdit(edit)->selectedText().toStdString(); }
    Alignment shownAlignment(const Edit& edit) override
    {
        const Qt::Alignment a = lineEdit(edit)->alignment();
        return a & Qt::AlignRight ? Alignment::Right : a & Qt::AlignHCenter ? Alignment::Center : Alignment::Left;
    }
    brindale::TColor shownBackground(const Edit& edit) override
    {
        const QColor c = lineEdit(edit)->palette().color(QPalette::Base);
        return c.red() | c.green() << 8 | c.blue() << 16;
    }

private:
    void answerTheBox()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            errorBoxes_.push_back(box->text().toStdString());
            box->accept();
        } else if (auto* name = qobject_cast<QDialog*>(modal); name && name->objectName() == "InputBox") {
            auto* edit = name->findChild<QLineEdit*>();
            const std::optional<std::string> answer =
                answerName_ ? answerName_(edit->text().toStdString()) : std::nullopt;
            if (answer) {
                edit->setText(QString::fromStdString(*answer));
                name->accept();
            } else {
                QTest::keyClick(edit, Qt::Key_Escape);
            }
        }
    }

    QTimer boxes_;
    QWidget other_;
    QWidget* window_ = nullptr;
    bool away_ = false;
    std::vector<std::string> errorBoxes_;
    std::function<std::optional<std::string>(const std::string&)> answerName_;
};

} // namespace

const UserOfAnImplementation qtUser([] { return std::unique_ptr<UserActions>(std::make_unique<QtUser>()); });
INSTANTIATE_TEST_SUITE_P(Qt, ToolkitCases, ::testing::Values(qtUser));
INSTANTIATE_TEST_SUITE_P(Qt, SheetCases, ::testing::Values(qtUser));

} // namespace toolkit::test

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const toolkit::qt::Widgets widgets;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
