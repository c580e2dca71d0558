#include "toolkit/qt/line_edit.h"

#include "toolkit/error_box.h"
#include "toolkit/qt/accessible_edit.h"
#include "toolkit/qt/colors.h"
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

// The character a keystroke produces, as a desktop edit control receives it: printable
// characters, Backspace, Enter, Escape and the control characters of Ctrl+letter. Delete and
// the navigation keys produce none.
char32_t typedCharacter(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return '\b';
    case Qt::Key_Return:
    case Qt::Key_Enter: return '\r';
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 0;
    default: break;
    }
    if ((e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier) &&
        e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return static_cast<char32_t>(e->key() - Qt::Key_A + 1);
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
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& now) { guarded([&] { edit_.userEdited(now.toStdString()); }); });
}

void LineEdit::showText(const std::string& text)
{
    const QSignalBlocker quiet(this);
    setText(qtString(text));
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
    brindale::KeyCode key = keyCode(event->key());
    bool usedUp = false;
    const bool keyDownOk = guarded([&] { usedUp = edit_.keyDown(key, shiftState(event->modifiers())); });

    // A key held with Alt is a menu or shortcut key: it makes no character, so neither the
    // key-press step nor the text sees it.
    const bool altHeld = event->modifiers().testFlag(Qt::AltModifier);
    const char32_t produced = altHeld ? 0 : typedCharacter(event);
    if (produced == 0) {
        // A key without a character: the edit moves its caret or deletes, unless the key was
        // dropped or the key-down step took it.
        const bool wouldType = altHeld && !event->text().isEmpty();
        if (keyDownOk && key != 0 && !usedUp && !wouldType)
            QLineEdit::keyPressEvent(event);
        return;
    }

    char32_t typed = 0; // a step that raised passes nothing on
    guarded([&] { typed = edit_.keyPress(produced); });
    if (typed >= 32) {
        // The character as the steps left it (upper-cased, say) is what the edit inserts.
        QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers() & ~Qt::ControlModifier,
                           QString::fromUcs4(&typed, 1));
        QLineEdit::keyPressEvent(&replaced);
    } else if (typed != 0 && keyDownOk && key != 0) {
        QLineEdit::keyPressEvent(event); // Backspace; Ctrl+C and the like in a free-text field
    }
}

void LineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    // What an input method delivers in one piece (a phone keyboard's word, a suggestion, a
    // voice input, a finished composition, a paste in a browser) is typed a character at a
    // time, each through the same steps as a key, so the edit refuses what it would refuse
    // from the keyboard. A composition still being made is not shown: its characters arrive
    // when it is committed. Line ends and other control characters are no typed characters: a
    // figure pasted with its line end is the figure alone.
    if (event->replacementLength() > 0) {
        const int start = std::max(0, cursorPosition() + event->replacementStart());
        setSelection(start, event->replacementLength());
        if (event->commitString().isEmpty()) {
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            keyPressEvent(&erase);
        }
    }
    for (const char32_t c : event->commitString().toUcs4()) {
        if (c < 32 || c == 127)
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        const QString upper = text.toUpper();
        const int key = upper.size() == 1 ? int(upper.at(0).unicode()) : int(Qt::Key_unknown);
        QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, text);
        keyPressEvent(&typed);
    }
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
        guarded([&] { edit_.focusReceived(); });
    QLineEdit::focusInEvent(event);
}

void LineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    guarded([&] { edit_.focusLost(); });
}

void LineEdit::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    // Qt tells a disabled widget too.
    if (isEnabled() && isVisible())
        guarded([&] { edit_.pointerEntered(); });
}

void LineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    const bool touch = event->device() && event->device()->type() == QInputDevice::DeviceType::TouchScreen;
    guarded([&] { edit_.pressed(touch ? Pointer::Touch : Pointer::Mouse); });
}

void LineEdit::paintEvent(QPaintEvent* event)
{
    guarded([&] { edit_.beforePaint(); });
    QLineEdit::paintEvent(event);
}

} // namespace toolkit::qt
