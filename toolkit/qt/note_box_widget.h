// A note box as a read-only QPlainTextEdit without scroll bars, which takes the focus only
// when clicked.
#pragma once

#include "toolkit/qt/control_widget.h"

#include <QPlainTextEdit>

namespace toolkit::qt {

class NoteBoxWidget : public ControlWidget<QPlainTextEdit, NoteBoxPeer> {
    Q_OBJECT
public:
    explicit NoteBoxWidget(NoteBox& noteBox);

    void showText(const std::string& text) override { setPlainText(qtString(text)); }
};

} // namespace toolkit::qt
