#include "toolkit/memo.h"

#include "toolkit/fonts.h"
#include "toolkit/form.h"

namespace toolkit {

Memo::Memo(Form* form, const QString& name) : QPlainTextEdit(form), Control(this, name, true)
{
    setReadOnly(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(1);
    // The notes were laid out for a narrow face; one pixel less keeps each line on one line.
    setFont(sheetFont(10));
    form->addControl(this);
}

void Memo::setLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + '\n';
    setPlainText(text);
}

} // namespace toolkit
