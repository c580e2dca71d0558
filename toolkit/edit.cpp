#include "toolkit/edit.h"

#include "toolkit/implementation.h"

namespace toolkit {

Edit::Edit(Form& form, std::string name, EditUse use) : Control(form, std::move(name), true), use_(use)
{
    attach(implementation().makePeer(*this));
}

EditPeer& Edit::edit() const { return static_cast<EditPeer&>(peer()); }

void Edit::setText(const std::string& text)
{
    if (text == text_)
        return;
    storeText(text);
    textChange();
}

void Edit::storeText(const std::string& text)
{
    text_ = text;
    edit().showText(text_);
}

void Edit::userEdited(std::string now)
{
    if (now == text_)
        return;
    text_ = std::move(now);
    textChange();
}

void Edit::selectAll() { edit().selectAll(); }

int Edit::selectionStart() const { return edit().selectionStart(); }

int Edit::selectionLength() const { return edit().selectionLength(); }

void Edit::setAlignment(Alignment alignment) { edit().setAlignment(alignment); }

void Edit::setColors(brindale::TColor background, brindale::TColor text) { edit().setColors(background, text); }

void Edit::setBackground(brindale::TColor background) { edit().setBackground(background); }

void Edit::setTypingLimit(int limit) { edit().setTypingLimit(limit); }

void Edit::setReadOnly(bool on) { edit().setReadOnly(on); }

bool Edit::readOnly() const { return edit().readOnly(); }

bool Edit::heldDownByPointer() const { return edit().heldDownByPointer(); }

void Edit::repaint() { edit().repaint(); }

bool Edit::keyDown(brindale::KeyCode&, ShiftState) { return false; }

} // namespace toolkit
