// What assistive technology sees of a label: static text, named by its caption unless the
// form gives it a fuller name. A label that acts on a click offers that click as its "Press"
// action, with a description of what it does, so that a screen reader can do what otherwise
// only a pointer could.
#pragma once

#include <QAccessibleWidget>

namespace toolkit {

class Label;

class AccessibleLabel : public QAccessibleWidget {
public:
    explicit AccessibleLabel(Label* label);

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;

private:
    Label* label() const;
};

// Has Qt's accessibility build an AccessibleLabel for every Label; the first call installs it.
void useAccessibleLabels();

} // namespace toolkit
