// A read-only note box: wrapped lines, sunken border, no scroll bars, and the background of a
// text entry (the system's window colour, not the form's button face).
#pragma once

#include "toolkit/control.h"

#include <string>
#include <vector>

namespace toolkit {

class NoteBox : public Control {
public:
    NoteBox(Form& form, std::string name);
    // Each line ended by a line break.
    void setLines(const std::vector<std::string>& lines);
};

} // namespace toolkit
