// Naming a row by clicking its description label or by F2 in its fields, and printing the sheet.
#include "calculator/Form1.h"

#include "calculator/layout_table.h"
#include "base/messages.h"
#include "toolkit/form_printer.h"
#include "toolkit/input_box.h"

namespace brindale {

void TForm1::Label3Click(TLabel* sender)
{
    toolkit::inputBox(messages::kRenameRowTitle, messages::kRenameRowPrompt, sender->caption(),
                      [sender](const std::string& name) { sender->setCaption(name); });
}

void TForm1::nameRowsFromTheKeyboard()
{
    // F2 is the key that renames or edits in place elsewhere on the desktop, and the field has
    // no use for it: it types no character, moves no focus and steps no value. Taking it
    // changes nothing the field does with any other key, and the field goes on as before
    // once the box is closed: no exit, no rewrite, no recalculation.
    for (const FieldNaming& n : kFieldNaming) {
        TCrossEdit* field = this->*n.field;
        if (n.rowNumber == 0 || !field->OnChange)
            continue;
        TLabel* row = this->*n.row;
        field->OnKeyDown = [this, row](uint16_t& key) {
            if (key != vk::F2)
                return;
            key = 0; // used up: the edit sees nothing of it
            Label3Click(row);
        };
    }
}

void TForm1::Button1Click()
{
    // The printout is an image of the window as drawn, so the button hides first; it comes
    // back whether printing worked or not.
    Button1->setVisible(false);
    struct ShowAgain {
        TButton* button;
        ~ShowAgain() { button->setVisible(true); }
    } showAgain{Button1};
    toolkit::printFormImage(*this);
}

} // namespace brindale
