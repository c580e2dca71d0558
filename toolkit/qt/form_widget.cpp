#include "toolkit/qt/form_widget.h"

#include "toolkit/form.h"
#include "toolkit/input.h"
#include "toolkit/qt/control_widget.h"

#include <QApplication>
#include <QCloseEvent>

namespace toolkit::qt {

FormWidget::FormWidget(Form& form) : form_(form)
{
    // Qt reports a change after the control has handled its focus-in event.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        Control* mine = form_.controlOf(dynamic_cast<const ControlPeer*>(now));
        if (!mine)
            return;
        // An edit took its own action in its focus-in event.
        if (dynamic_cast<Edit*>(mine) || input::focusArriving(*mine))
            input::focusArrived(*mine);
    });
}

FormWidget::~FormWidget() { disconnect(focusWatch_); }

void FormWidget::setCaption(const std::string& caption) { setWindowTitle(qtString(caption)); }

void FormWidget::setFont(Font font)
{
    font_ = font;
    QWidget::setFont(qtFont(font));
}

std::optional<Font> formFont(const QWidget* formWidget)
{
    const auto* form = qobject_cast<const FormWidget*>(formWidget);
    return form ? form->sheetFont() : std::nullopt;
}

bool FormWidget::focusNextPrevChild(bool next)
{
    // Qt asks for the next control also when it hides the one that holds the focus. A hidden
    // control hands the focus to nobody: the next field would run its entry and show focused.
    if (QWidget* holder = QApplication::focusWidget(); holder && holder->isHidden() && isAncestorOf(holder)) {
        holder->clearFocus();
        return true;
    }
    input::tabbed(form_, next);
    return true;
}

void FormWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        form_.shown();
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    if (form_.closeRequested())
        event->accept();
    else
        event->ignore();
}

void FormWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        form_.localeChanged();
    QWidget::changeEvent(event);
}

} // namespace toolkit::qt
