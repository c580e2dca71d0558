// What the page reports of the user, handed to the element it happened in. Each call returns
// once the program's steps for it have run; the steps guard themselves, so nothing raised
// here reaches the page.
#include "toolkit/button.h"
#include "toolkit/error_box.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/web/elements.h"
#include "toolkit/web/keeping.h"
#include "toolkit/web/page_calls.h"
#include "base/utf8.h"
#include "toolkit/web/web_implementation.h"

namespace {

using namespace toolkit::web;

EditElement* editElement(int element) { return dynamic_cast<EditElement*>(Elements::find(element)); }

toolkit::ShiftState shiftState(int modifiers) { return {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0}; }

} // namespace

extern "C" {

int brindale_key_down(int element, int key, int character, int modifiers)
{
    userActed();
    EditElement* edit = editElement(element);
    if (!edit)
        return 0;
    return edit->keyDown(static_cast<brindale::KeyCode>(key), static_cast<char32_t>(character), shiftState(modifiers));
}

void brindale_characters(int element, const char* text)
{
    userActed();
    if (EditElement* edit = editElement(element))
        edit->characters(brindale::utf8Characters(text));
}

void brindale_edited(int element)
{
    userActed();
    if (EditElement* edit = editElement(element))
        edit->edited();
}

void brindale_tabbed(int element, int forward)
{
    userActed();
    if (Element* e = Elements::find(element))
        e->control().form().tabbed(forward != 0);
}

void brindale_focus_in(int element)
{
    Element* e = Elements::find(element);
    if (!e)
        return;
    if (EditElement* edit = editElement(element))
        edit->focusIn();
    else
        e->control().form().focusArrived(e->control());
}

void brindale_focus_out(int element)
{
    if (EditElement* edit = editElement(element))
        edit->focusOut();
}

void brindale_pointer_entered(int element)
{
    if (EditElement* edit = editElement(element))
        toolkit::guarded([&] { edit->edit().pointerEntered(); });
}

void brindale_pressed(int element, int pointer)
{
    userActed();
    if (EditElement* edit = editElement(element))
        toolkit::guarded([&] { edit->edit().pressed(pointer ? toolkit::Pointer::Touch : toolkit::Pointer::Mouse); });
}

void brindale_clicked(int element)
{
    userActed();
    Element* e = Elements::find(element);
    if (!e)
        return;
    if (auto* label = dynamic_cast<toolkit::Label*>(&e->control()))
        label->click();
    else if (auto* button = dynamic_cast<toolkit::Button*>(&e->control()))
        button->click();
}

void brindale_paint(int element)
{
    if (EditElement* edit = editElement(element))
        toolkit::guarded([&] { edit->edit().beforePaint(); });
}

void brindale_input_box_answered(int request, const char* text) { webImplementation().inputBoxAnswered(request, text); }

} // extern "C"
