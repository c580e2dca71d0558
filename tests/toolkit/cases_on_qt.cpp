// The form and field cases on Qt Widgets, under the offscreen platform, driven with QTest.
#include "tests/toolkit/toolkit_cases.h"
#include "toolkit/qt/colors.h"
#include "toolkit/qt/control_widget.h"
#include "toolkit/qt/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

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
    default: return Qt::Key_unknown;
    }
}

QLineEdit* lineEdit(const Edit& edit) { return static_cast<QLineEdit*>(qt::widgetOf(edit)); }

class QtUser final : public UserActions {
public:
    void showAndActivate(Form& form) override
    {
        form.show();
        QWidget* window = qt::widgetOf(form);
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
    void switchAwayAndBack(Form& form) override
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        QWidget* window = qt::widgetOf(form);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void settle() override { QCoreApplication::processEvents(); }

    std::string shownText(const Edit& edit) override { return lineEdit(edit)->text().toStdString(); }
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
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Qt, ToolkitCases, ::testing::Values(UserOfAnImplementation([] {
                             return std::unique_ptr<UserActions>(std::make_unique<QtUser>());
                         })));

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
