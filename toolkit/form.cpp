#include "toolkit/form.h"

#include "toolkit/error_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLocale>

#include <algorithm>

namespace toolkit {

Form::Form(QWidget* parent) : QWidget(parent)
{
    // Qt reports a change after the control has handled its focus-in event.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const auto mine = std::find_if(created_.begin(), created_.end(),
                                       [now](const Control* c) { return c->widget() == now; });
        if (mine != created_.end())
            guarded([&] { controlFocused(*mine); });
    });
}

// The controls are deleted after this, and the focus moves as they go.
Form::~Form() { disconnect(focusWatch_); }

void Form::addControl(Control* control) { created_.push_back(control); }

std::vector<Control*> Form::controls() const
{
    std::vector<Control*> ordered;
    ordered.reserve(created_.size());
    for (Control* c : created_)
        if (!c->windowed())
            ordered.push_back(c);
    for (Control* c : created_)
        if (c->windowed())
            ordered.push_back(c);
    return ordered;
}

Control* Form::findControl(const QString& name) const
{
    for (Control* c : created_)
        if (c->name() == name)
            return c;
    return nullptr;
}

bool Form::canFocus(const Control* c) const
{
    const QWidget* w = c->widget();
    return c->windowed() && c->tabStop && w->isEnabled() && !w->isHidden() && w->focusPolicy() != Qt::NoFocus;
}

void Form::selectNext(bool forward)
{
    std::vector<Control*> order;
    for (Control* c : created_)
        if (c->windowed())
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    if (order.empty())
        return;
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    auto here = std::find(order.begin(), order.end(), focused_);
    std::ptrdiff_t start = here == order.end() ? (forward ? n - 1 : 0) : here - order.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        std::ptrdiff_t i = ((start + (forward ? step : -step)) % n + n) % n;
        if (canFocus(order[static_cast<size_t>(i)]) && order[static_cast<size_t>(i)] != focused_) {
            focusControl(order[static_cast<size_t>(i)]);
            return;
        }
    }
}

void Form::focusControl(Control* control)
{
    control->widget()->setFocus(Qt::OtherFocusReason);
    // While the window is inactive Qt only remembers the focus widget; the bookkeeping still
    // has to run now.
    if (focused_ != control)
        controlFocused(control);
}

void Form::controlFocused(Control* control)
{
    if (control == focused_)
        return;
    Control* previous = focused_;
    focused_ = control;
    if (previous)
        previous->focusExitNotification();
    control->focusEnterNotification();
}

bool Form::focusNextPrevChild(bool next)
{
    // Qt asks for the next control also when it hides the one that holds the focus. A hidden
    // control hands the focus to nobody: the next field would run its entry and show focused.
    if (QWidget* holder = QApplication::focusWidget(); holder && holder->isHidden() && isAncestorOf(holder)) {
        holder->clearFocus();
        return true;
    }
    guarded([&] { selectNext(next); });
    return true;
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && OnShow)
        guarded(OnShow);
}

void Form::closeUnattended()
{
    unattended_ = true;
    close();
    unattended_ = false;
}

void Form::closeEvent(QCloseEvent* event)
{
    bool close = true;
    if (unattended_) {
        if (OnClose)
            guardedUnattended(OnClose);
    } else if (OnClose && !guarded(OnClose)) {
        close = OnCloseFailed && OnCloseFailed();
    }
    if (close)
        event->accept();
    else
        event->ignore();
}

void Form::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange && OnLocaleChange)
        guarded(OnLocaleChange);
    QWidget::changeEvent(event);
}

char localeDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() > 32 && point[0].unicode() < 127)
        return static_cast<char>(point[0].unicode());
    return '.';
}

} // namespace toolkit
