// A frameless single-line edit whose text changes reach its owner in a fixed order.
//
// A program assignment of a different text runs textChangeStep() before it returns; an equal
// text runs nothing. Every edit the user makes (typing, deleting, pasting) runs it once.
#pragma once

#include "toolkit/control.h"

#include <QLineEdit>

#include <string>

namespace toolkit {

class Form;
class TypingLimit;

// What an edit is for: the user types into it, or it only shows what the program writes there.
// One that only shows is read by assistive technology as read-only text that takes no focus
// (accessible_edit.h); keeping it from focus and typing on screen is the owner's part.
enum class EditUse { Typing, ShowingOnly };

class Edit : public QLineEdit, public Control {
    Q_OBJECT
public:
    Edit(Form* form, const QString& name, EditUse use);

    EditUse use() const { return use_; }

    const std::string& currentText() const { return text_; }
    // Shows a text without running the text-change step; the caller runs it.
    void storeText(const std::string& text);

    // The most the user can type; 0 for no limit. A longer text already shown stays whole.
    void setTypingLimit(int limit);

    // Background colour (all states, disabled included) and the colour of the text.
    void setColors(const QColor& background, const QColor& textColor);
    void setBackground(const QColor& background);

    Form* form() const { return form_; }

protected:
    virtual void textChangeStep() = 0;

private:
    void userEdited(const QString& text);

    Form* form_;
    EditUse use_;
    std::string text_;
    QColor background_;
    TypingLimit* typingLimit_ = nullptr;
};

} // namespace toolkit
