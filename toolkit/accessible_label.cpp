#include "toolkit/accessible_label.h"

#include "toolkit/label.h"

#include <QTimer>

namespace toolkit {

namespace {

QAccessibleInterface* labelFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Label::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleLabel(static_cast<Label*>(object));
    return nullptr;
}

} // namespace

AccessibleLabel::AccessibleLabel(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

Label* AccessibleLabel::label() const { return static_cast<Label*>(widget()); }

QStringList AccessibleLabel::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (label()->clickable())
        names.prepend(pressAction());
    return names;
}

QString AccessibleLabel::localizedActionDescription(const QString& actionName) const
{
    if (actionName == pressAction() && !label()->clickDescription.isEmpty())
        return label()->clickDescription;
    return QAccessibleWidget::localizedActionDescription(actionName);
}

void AccessibleLabel::doAction(const QString& actionName)
{
    if (actionName == pressAction()) {
        // Whatever a click would do, and nothing where a click would do nothing. The click
        // waits for the next turn of the event loop, as a button's does: the screen reader
        // asking is answered first, and is not left waiting while a box the click opens is up.
        if (label()->clickable())
            QTimer::singleShot(0, label(), [label = label()] { label->click(); });
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

void useAccessibleLabels()
{
    static const bool installed = [] {
        QAccessible::installFactory(labelFactory);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit
