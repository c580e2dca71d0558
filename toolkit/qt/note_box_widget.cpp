#include "toolkit/qt/note_box_widget.h"

#include "toolkit/note_box.h"

namespace toolkit::qt {

NoteBoxWidget::NoteBoxWidget(NoteBox& noteBox) : ControlWidget(noteBox)
{
    setReadOnly(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(1);
}

} // namespace toolkit::qt
