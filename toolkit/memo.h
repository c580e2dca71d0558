// A read-only note box: wrapped lines, sunken border, the window's background, no scroll bars.
#pragma once

#include "control.h"

#include <QPlainTextEdit>

namespace toolkit {

class Form;

class Memo : public QPlainTextEdit, public Control {
    Q_OBJECT
public:
    Memo(Form* form, const QString& name);
    void setLines(const QStringList& lines);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    Form* form_;
};

} // namespace toolkit
