#include "toolkit/qt/line_edit.h"

#include "toolkit/input.h"
#include "toolkit/qt/accessible_edit.h"
#include "toolkit/qt/color_conversion.h"
#include "toolkit/qt/typing_limit.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace toolkit::qt {

namespace vk = brindale::vk;

namespace {

brindale::KeyCode keyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_F2: return vk::F2;
    default:
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
            return static_cast<brindale::KeyCode>(qtKey);
        return vk::Unknown;
    }
}

ShiftState shiftState(Qt::KeyboardModifiers held)
{
    return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::AltModifier), held.testFlag(Qt::ControlModifier)};
}

// The printable character the keyboard makes with a key; the funnel makes the rest.
char32_t printableOf(const QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return 0;
    const char32_t c = text.toUcs4().value(0);
    return c >= 32 && c != 127 ? c : 0;
}

Qt::Alignment qtAlignment(Alignment a)
{
    switch (a) {
    case Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

LineEdit::LineEdit(Edit& edit) : ControlWidget(edit), edit_(edit)
{
    useAccessibleShownTexts();
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    // Opaque: a changed field is repainted alone, not with the form and the column headings
    // that its top edge touches.
    setAutoFillBackground(true);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) { input::edited(edit_, now.toStdString()); });
}

void LineEdit::showText(const std::string& text)
{
    const QSignalBlocker quiet(this);
    setText(qtString(text));
}

std::string LineEdit::shownText() const { return text().toStdString(); }

void LineEdit::replaceSelection(const std::string& text)
{
    const QSignalBlocker quiet(this);
    insert(qtString(text));
}

void LineEdit::select(int start, int length)
{
    if (length > 0)
        setSelection(start, length);
    else
        setCursorPosition(start);
}

int LineEdit::selectionStart() const { return hasSelectedText() ? QLineEdit::selectionStart() : cursorPosition(); }

void LineEdit::setAlignment(Alignment alignment) { QLineEdit::setAlignment(qtAlignment(alignment)); }

void LineEdit::setColors(brindale::TColor background, brindale::TColor text)
{
    // One palette for both: each change of palette is a round of events through the widget.
    const QColor base = qtColor(background);
    const QColor ink = qtColor(text);
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, ink);
        p.setColor(group, QPalette::Base, base);
    }
    background_ = base;
    setPalette(p);
}

void LineEdit::setBackground(brindale::TColor background)
{
    const QColor base = qtColor(background);
    if (base == background_)
        return;
    background_ = base;
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, base);
    setPalette(p);
}

void LineEdit::setTypingLimit(int limit)
{
    // QLineEdit's own maximum length would cut the shown text behind the edit's back.
    if (!typingLimit_) {
        typingLimit_ = new TypingLimit(limit, [this] { return qtString(edit_.text()).size(); }, this);
        setValidator(typingLimit_);
    }
    typingLimit_->setLimit(limit);
}

bool LineEdit::heldDownByPointer() const
{
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) && underMouse();
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (input::key(edit_, keyCode(event->key()), printableOf(event), shiftState(event->modifiers())) ==
        input::KeyAnswer::Platform)
        QLineEdit::keyPressEvent(event);
}

void LineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    // A composition still being made is not shown: its characters arrive when it is committed.
    // What it replaces (a word the keyboard corrects) is selected first, and erased as
    // Backspace erases when nothing replaces it.
    if (event->replacementLength() > 0) {
        const int start = std::max(0, cursorPosition() + event->replacementStart());
        setSelection(start, event->replacementLength());
        if (event->commitString().isEmpty() &&
            input::key(edit_, vk::Back, 0, {}) == input::KeyAnswer::Platform) {
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QLineEdit::keyPressEvent(&erase);
        }
    }
    const QList<uint> committed = event->commitString().toUcs4();
    input::text(edit_, std::u32string(committed.begin(), committed.end()), input::Arrival::Typed);
}

QVariant LineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant answer = QLineEdit::inputMethodQuery(query);
    if (query != Qt::ImHints || !edit_.wantsNumberPad())
        return answer;
    return QVariant(answer.toInt() | Qt::ImhFormattedNumbersOnly);
}

void LineEdit::focusInEvent(QFocusEvent* event)
{
    // A context menu borrows the keyboard only while it is open; the edit never lost the
    // focus, so its selection stays as the user left it.
    if (event->reason() != Qt::PopupFocusReason)
        input::focusArriving(edit_);
    QLineEdit::focusInEvent(event);
}

void LineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    input::focusLeft(edit_);
}

void LineEdit::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    input::pointerEntered(edit_);
}

void LineEdit::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    input::pointerLeft(edit_);
}

void LineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    const bool touch = event->device() && event->device()->type() == QInputDevice::DeviceType::TouchScreen;
    input::pressed(edit_, touch ? Pointer::Touch : Pointer::Mouse);
}

void LineEdit::paintEvent(QPaintEvent* event)
{
    input::painting(edit_);
    QLineEdit::paintEvent(event);
}

} // namespace toolkit::qt
