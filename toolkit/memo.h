// A read-only note box: wrapped lines, sunken border, no scroll bars, and the background of a
// text entry (the system's window colour, not the form's button face).
#pragma once

#include "toolkit/control.h"

#include <QPlainTextEdit>

namespace toolkit {

class Form;

class Memo : public QPlainTextEdit, public Control {
    Q_OBJECT
public:
    Memo(Form* form, const QString& name);
    void setLines(const QStringList& lines);
};

} // namespace toolkit
