// Naming a row by clicking its description label, and printing the sheet.
#include "calculator/Form1.h"

#include "base/messages.h"
#include "toolkit/form_printer.h"
#include "toolkit/input_box.h"

namespace brindale {

void TForm1::Label3Click(TLabel* sender)
{
    if (auto name = toolkit::inputBox(QString::fromUtf8(messages::kRenameRowTitle), QString::fromUtf8(messages::kRenameRowPrompt),
                                      sender->caption()))
        sender->setCaption(*name);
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
    toolkit::printFormImage(this);
}

} // namespace brindale
