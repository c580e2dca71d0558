// What assistive technology reads of an edit that only shows what the program writes there: a
// read-only text that takes no focus, with its figure as its text. Qt reads every line edit,
// even a disabled one, as an edit box that can be focused and typed into, and a screen reader
// announces it so. An edit the user types into keeps Qt's own reading. Either is named and
// described as the program names and describes the edit.
#pragma once

#include <QAccessibleWidget>

namespace toolkit::qt {

class LineEdit;

class AccessibleShownText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleShownText(LineEdit* edit);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // --- QAccessibleTextInterface: the shown text, with no selection and no caret to move ---
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    LineEdit* edit() const;
};

// Has Qt's accessibility build an AccessibleShownText for every LineEdit that only shows; the
// first call installs it.
void useAccessibleShownTexts();

} // namespace toolkit::qt
