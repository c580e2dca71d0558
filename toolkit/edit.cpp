#include "toolkit/edit.h"

#include "toolkit/accessible_edit.h"
#include "toolkit/error_box.h"
#include "toolkit/form.h"
#include "toolkit/typing_limit.h"

#include <QSignalBlocker>

namespace toolkit {

Edit::Edit(Form* form, const QString& name, EditUse use)
    : QLineEdit(form), Control(this, name, true), form_(form), use_(use)
{
    useAccessibleShownTexts();
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    // Opaque: a changed field is repainted alone, not with the form and the column headings
    // that its top edge touches.
    setAutoFillBackground(true);
    connect(this, &QLineEdit::textEdited, this, &Edit::userEdited);
    form->addControl(this);
}

void Edit::storeText(const std::string& text)
{
    text_ = text;
    const QSignalBlocker quiet(this);
    setText(QString::fromStdString(text));
}

void Edit::userEdited(const QString& text)
{
    std::string now = text.toStdString();
    if (now == text_)
        return;
    text_ = std::move(now);
    guarded([&] { textChangeStep(); });
}

void Edit::setTypingLimit(int limit)
{
    // QLineEdit's own maximum length would cut the shown text behind text_'s back.
    if (!typingLimit_) {
        typingLimit_ = new TypingLimit(limit, [this] { return QString::fromStdString(text_).size(); }, this);
        setValidator(typingLimit_);
    }
    typingLimit_->setLimit(limit);
}

void Edit::setColors(const QColor& background, const QColor& textColor)
{
    // One palette for both: each change of palette is a round of events through the widget.
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, textColor);
        p.setColor(group, QPalette::Base, background);
    }
    background_ = background;
    setPalette(p);
}

void Edit::setBackground(const QColor& background)
{
    if (background == background_)
        return;
    background_ = background;
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, background);
    setPalette(p);
}

} // namespace toolkit
