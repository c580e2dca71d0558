#include "toolkit/note_box.h"

#include "toolkit/implementation.h"

namespace toolkit {

NoteBox::NoteBox(Form& form, std::string name) : Control(form, std::move(name), true)
{
    attach(implementation().makePeer(*this));
    // The notes were laid out for a narrow face; one pixel less keeps each line on one line.
    setFont(sheetFont(10));
}

void NoteBox::setLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    static_cast<NoteBoxPeer&>(peer()).showText(text);
}

} // namespace toolkit
