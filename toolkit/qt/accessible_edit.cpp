#include "toolkit/qt/accessible_edit.h"

#include "toolkit/qt/line_edit.h"

#include <QFontMetrics>

#include <algorithm>

namespace toolkit::qt {

namespace {

// Qt keeps this much room between a frameless line edit's side and its text.
constexpr int kTextInset = 2;

QAccessibleInterface* shownTextFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(LineEdit::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    auto* edit = static_cast<LineEdit*>(object);
    return edit->edit().use() == EditUse::ShowingOnly ? new AccessibleShownText(edit) : nullptr;
}

} // namespace

AccessibleShownText::AccessibleShownText(LineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

LineEdit* AccessibleShownText::edit() const { return static_cast<LineEdit*>(widget()); }

QAccessible::State AccessibleShownText::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.focusable = false;
    return s;
}

QString AccessibleShownText::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

void* AccessibleShownText::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void AccessibleShownText::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleShownText::text(int startOffset, int endOffset) const
{
    const QString shown = edit()->text();
    const int size = static_cast<int>(shown.size());
    // An end of -1 asks for the rest of the text.
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = endOffset < 0 ? size : std::clamp(endOffset, startOffset, size);
    return shown.mid(startOffset, endOffset - startOffset);
}

int AccessibleShownText::characterCount() const { return static_cast<int>(edit()->text().size()); }

// Where a character stands on the screen, from the font and the alignment.
QRect AccessibleShownText::characterRect(int offset) const
{
    const QString shown = edit()->text();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(edit()->font());
    const QRect area = edit()->contentsRect().adjusted(kTextInset, 0, -kTextInset, 0);
    const int width = metrics.horizontalAdvance(shown);
    int left = area.left();
    if (edit()->alignment() & Qt::AlignRight)
        left = area.right() + 1 - width;
    else if (edit()->alignment() & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    const int x = left + metrics.horizontalAdvance(shown.left(offset));
    const int top = area.top() + (area.height() - metrics.height()) / 2;
    const QRect character(x, top, metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    return character.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleShownText::offsetAtPoint(const QPoint& point) const
{
    const QPoint inside = edit()->mapFromGlobal(point);
    if (!edit()->rect().contains(inside))
        return -1;
    return edit()->cursorPositionAt(inside);
}

QString AccessibleShownText::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void useAccessibleShownTexts()
{
    static const bool installed = [] {
        QAccessible::installFactory(shownTextFactory);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit::qt
