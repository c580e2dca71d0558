// What assistive technology sees of a label: static text, named by its caption unless the
// form gives it a fuller name. A label that acts on a click offers that click as its "Press"
// action, with a description of what it does, so that a screen reader can do what otherwise
// only a pointer could.
#pragma once

#include <QAccessibleWidget>

namespace toolkit::qt {

class LabelWidget;

class AccessibleLabel : public QAccessibleWidget {
public:
    explicit AccessibleLabel(LabelWidget* label);

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;

private:
    LabelWidget* labelWidget() const;
};

// Has Qt's accessibility build an AccessibleLabel for every LabelWidget; the first call installs it.
void useAccessibleLabels();

} // namespace toolkit::qt
