#include "numeric_field/CrossEdit.h"

#include "toolkit/colors.h"
#include "toolkit/error_box.h"
#include "toolkit/form.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace brindale {

namespace {

uint16_t virtualKey(int qtKey)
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
            return static_cast<uint16_t>(qtKey);
        return vk::Unknown;
    }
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

Qt::Alignment qtAlignment(TAlignment a)
{
    switch (a) {
    case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TAlignment::taLeftJustify: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

TCrossEdit::TCrossEdit(toolkit::Form* form, const QString& name, char decimalSeparator, toolkit::EditUse use)
    : toolkit::Edit(form, name, use), FieldValue(static_cast<TextHost&>(*this), decimalSeparator)
{
    tabStop = true;
    setFocusPolicy(Qt::StrongFocus);
    resize(36, 13);
    setAlignment(qtAlignment(CurrentAlignment()));
    // No palette of its own yet: the form gives each field its colours right after making it,
    // and a field painted before that takes its idle colour (silver) in paintEvent.
}

void TCrossEdit::SetMaxLength(int maxLength)
{
    maxLength_ = maxLength;
    setTypingLimit(maxLength);
}

void TCrossEdit::applyColorRule()
{
    setBackground(toolkit::colorFromBgr(ColorForState(hasFocus())));
}

void TCrossEdit::paintNow()
{
    applyColorRule();
    update();
}

void TCrossEdit::paintEvent(QPaintEvent* event)
{
    applyColorRule();
    QLineEdit::paintEvent(event);
}

void TCrossEdit::showAlignment(TAlignment alignment) { setAlignment(qtAlignment(alignment)); }

int TCrossEdit::selectionLength() const { return static_cast<int>(selectedText().size()); }

int TCrossEdit::selectionStart() const { return hasSelectedText() ? QLineEdit::selectionStart() : cursorPosition(); }

void TCrossEdit::requestFocusMove(bool forward) { form()->selectNext(forward); }

void TCrossEdit::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    uint16_t key = virtualKey(event->key());
    bool consumed = false;
    const bool keyDownOk = toolkit::guarded([&] { consumed = keyDownStep(*this, *this, key, OnKeyDown); });

    // A key held with Alt is a menu or shortcut key: it makes no character, so neither the
    // key-press step nor the text sees it.
    const bool altHeld = event->modifiers().testFlag(Qt::AltModifier);
    const char32_t produced = altHeld ? 0 : typedCharacter(event);
    if (produced == 0) {
        // A key without a character: the edit moves its caret or deletes, unless the key was
        // dropped or the key-down step took it.
        const bool wouldType = altHeld && !event->text().isEmpty();
        if (keyDownOk && key != 0 && !consumed && !wouldType)
            QLineEdit::keyPressEvent(event);
        return;
    }

    char32_t typed = 0; // a step that raised passes nothing on
    toolkit::guarded([&] { typed = keyPressStep(*this, *this, produced, OnKeyPress); });
    if (typed >= 32) {
        // The character as the steps left it (upper-cased, say) is what the edit inserts.
        QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers() & ~Qt::ControlModifier,
                           QString::fromUcs4(&typed, 1));
        QLineEdit::keyPressEvent(&replaced);
    } else if (typed != 0 && keyDownOk && key != 0) {
        QLineEdit::keyPressEvent(event); // Backspace; Ctrl+C and the like in a free-text field
    }
}

void TCrossEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
    // What an input method delivers in one piece (a phone keyboard's word, a suggestion, a
    // voice input, a finished composition, a paste in a browser) is typed a character at a
    // time, each through the same steps as a key, so the field refuses what it would refuse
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

QVariant TCrossEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant answer = Edit::inputMethodQuery(query);
    if (query != Qt::ImHints || (EditType() != TEditType::etFloat && EditType() != TEditType::etInteger))
        return answer;
    return QVariant(answer.toInt() | Qt::ImhFormattedNumbersOnly);
}

void TCrossEdit::focusInEvent(QFocusEvent* event)
{
    // A context menu borrows the keyboard only while it is open; the field never lost the
    // focus, so its selection stays as the user left it.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    toolkit::guarded([&] {
        ApplyAlignment(FocusAlignment);
        QLineEdit::focusInEvent(event);
        if (AutoSelect)
            selectAll();
    });
}

void TCrossEdit::focusOutEvent(QFocusEvent* event)
{
    // The exit handling runs through the form's bookkeeping when another control takes the
    // focus; a switch to another window runs none.
    QLineEdit::focusOutEvent(event);
    applyColorRule();
    update();
}

void TCrossEdit::focusExitNotification()
{
    ApplyAlignment(NoFocusAlignment());
    Typing = false;
    if (OnExit)
        OnExit();
    if (FocusWidthInc != 0)
        resize(width() - FocusWidthInc, height());
    Reformat();
}

void TCrossEdit::focusEnterNotification()
{
    const bool mouseHeld = (QGuiApplication::mouseButtons() & Qt::LeftButton) && underMouse();
    if (AutoSelect && !mouseHeld)
        selectAll();
    if (OnEnter)
        OnEnter();
    InError = false;
    if (FocusWidthInc != 0)
        resize(width() + FocusWidthInc, height());
    paintNow();
}

void TCrossEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A finger cannot place a caret in a field this small, nor hover before it presses: a tap
    // takes the whole figure, as entering from the keyboard does, and what is typed replaces it.
    if (AutoSelect && event->device() && event->device()->type() == QInputDevice::DeviceType::TouchScreen)
        selectAll();
}

void TCrossEdit::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    if (AutoFocus && isEnabled() && isVisible() && form()->focusedControl() != this)
        toolkit::guarded([&] { form()->focusControl(this); });
}

} // namespace brindale
