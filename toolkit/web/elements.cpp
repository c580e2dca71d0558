#include "toolkit/web/elements.h"

#include "toolkit/web/face_metrics.h"

#include "toolkit/button.h"
#include "toolkit/colors.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/note_box.h"
#include "toolkit/picture.h"
#include "toolkit/web/page_calls.h"
#include "toolkit/web/page_text.h"
#include "base/utf8.h"

namespace toolkit::web {

std::vector<Element*>& Elements::all()
{
    static std::vector<Element*> elements;
    return elements;
}

int Elements::add(Element* element)
{
    all().push_back(element);
    return static_cast<int>(all().size()) - 1;
}

void Elements::remove(int number) { all()[static_cast<size_t>(number)] = nullptr; }

Element* Elements::find(int number)
{
    if (number < 0 || static_cast<size_t>(number) >= all().size())
        return nullptr;
    return all()[static_cast<size_t>(number)];
}

int pageColor(brindale::TColor color)
{
    if (isSystemColor(color))
        return -1;
    const auto c = static_cast<std::uint32_t>(color);
    return static_cast<int>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

Element::Element(int kind, const std::string& name) : number_(Elements::add(this))
{
    page_make_element(number_, kind, name.c_str());
}

Element::~Element() { Elements::remove(number_); }

void Element::setBounds(Rect bounds)
{
    bounds_ = bounds;
    page_set_bounds(number_, bounds.left, bounds.top, bounds.width, bounds.height);
}

void Element::setNarrowPlace(NarrowPlace place)
{
    page_set_narrow_place(number_, place.line, place.column, place.span, static_cast<int>(place.role));
}

void Element::setVisible(bool on)
{
    visible_ = on;
    page_set_visible(number_, on);
}

void Element::setEnabled(bool on)
{
    enabled_ = on;
    page_set_enabled(number_, on);
}

bool Element::hasFocus() const { return page_has_focus(number_) != 0; }

void Element::takeFocus() { page_take_focus(number_); }

void Element::setFont(Font font)
{
    page_set_font(number_, font.face == Font::Face::Heading ? 1 : 0, font.pixelHeight, font.bold, lineHeight(font));
}

void Element::setHint(const std::string& hint) { page_set_hint(number_, hint.c_str()); }

void Element::setAccessibleName(const std::string& name) { page_set_accessible_name(number_, name.c_str()); }

void Element::setAccessibleDescription(const std::string& description)
{
    page_set_accessible_description(number_, description.c_str());
}

// --- fields ---------------------------------------------------------------------------------

EditElement::EditElement(Edit& edit)
    : ElementPeer(edit.use() == EditUse::Typing ? kPageInput : kPageResult, edit.name()), edit_(edit)
{
}

void EditElement::showText(const std::string& text) { page_show_text(number(), text.c_str()); }

std::string EditElement::shownText() const
{
    return textFromPage([this](char* buffer, int size) { return page_user_text(number(), buffer, size); });
}

void EditElement::replaceSelection(const std::string& text) { page_replace_selection(number(), text.c_str()); }

void EditElement::selectAll() { page_select_all(number()); }

void EditElement::select(int start, int length) { page_select(number(), start, length); }

int EditElement::selectionStart() const { return page_selection_start(number()); }

int EditElement::selectionLength() const { return page_selection_length(number()); }

void EditElement::setAlignment(Alignment alignment)
{
    page_set_alignment(number(), alignment == Alignment::Right ? 1 : alignment == Alignment::Center ? 2 : 0);
}

void EditElement::setColors(brindale::TColor background, brindale::TColor text)
{
    background_ = background;
    page_set_colors(number(), pageColor(background), pageColor(text));
}

void EditElement::setBackground(brindale::TColor background)
{
    if (background == background_)
        return;
    background_ = background;
    page_set_colors(number(), pageColor(background), -2);
}

void EditElement::setReadOnly(bool on)
{
    readOnly_ = on;
    page_set_read_only(number(), on);
}

bool EditElement::heldDownByPointer() const { return page_held_down(number()) != 0; }

void EditElement::repaint() { page_request_paint(number()); }

// --- labels, note boxes, pictures, buttons -----------------------------------------------------

namespace {

// The caption as shown, and the place (in characters) of the one character its "&" marks.
void showWithAccelerator(int element, const std::string& caption)
{
    const std::string shown = withoutAccelerators(caption);
    int accelerator = -1;
    int characters = 0;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            if (caption[i + 1] != '&' && accelerator < 0)
                accelerator = characters;
            ++i; // "&&" shows one "&"
        }
        if ((static_cast<unsigned char>(caption[i]) & 0xC0) != 0x80)
            ++characters;
    }
    page_show_caption(element, shown.c_str(), accelerator);
}

} // namespace

LabelElement::LabelElement(Label& label) : ElementPeer(kPageLabel, label.name()), label_(label) {}

Control& LabelElement::control() const { return label_; }

void LabelElement::showCaption(const std::string& caption)
{
    showWithAccelerator(number(), caption);
    shown_ = brindale::utf8Characters(withoutAccelerators(caption));
    judgeWhole();
}

void LabelElement::setBounds(Rect bounds)
{
    Element::setBounds(bounds);
    judgeWhole();
}

// A caption the desktop shows whole is shown whole in every engine: one that lays the faces out
// wider than the desktop does widens the label's box on the page rather than cut the caption.
// One the desktop cuts (a row's long name in its fixed box) is cut the same.
void LabelElement::judgeWhole()
{
    const int whole = web::captionShowsWhole(font_, shown_, {bounds_.width, bounds_.height}, wrapped_) ? 1 : 0;
    if (whole != whole_)
        page_set_caption_whole(number(), whole_ = whole);
}

Size LabelElement::captionSize(const std::string& caption) const
{
    return web::captionSize(font_, brindale::utf8Characters(withoutAccelerators(caption)));
}

void LabelElement::setRightJustified(bool on) { page_set_right_justified(number(), on); }

void LabelElement::setWordWrap(bool on)
{
    page_set_word_wrap(number(), on);
    wrapped_ = on;
    judgeWhole();
}

void LabelElement::setTextColor(brindale::TColor color) { page_set_colors(number(), -2, pageColor(color)); }

void LabelElement::setFont(Font font)
{
    font_ = font;
    Element::setFont(font);
    label_.fontChanged();
    judgeWhole();
}

void LabelElement::offerClick()
{
    if (label_.OnClick)
        page_set_clickable(number());
}

NoteBoxElement::NoteBoxElement(NoteBox& noteBox) : ElementPeer(kPageNoteBox, noteBox.name()), noteBox_(noteBox) {}

Control& NoteBoxElement::control() const { return noteBox_; }

void NoteBoxElement::showText(const std::string& text) { page_show_text(number(), text.c_str()); }

PictureElement::PictureElement(Picture& picture) : ElementPeer(kPagePicture, picture.name()), picture_(picture) {}

Control& PictureElement::control() const { return picture_; }

// The program's pictures are files of the page, by the name they have among the program's own
// ("brindale/logo@2x.png" is logo@2x.png beside the page); a bitmap is there as a PNG of the
// same pixels, its colour key made transparent ("brindale/logo.bmp" is logo.png).
void PictureElement::setPicture(const std::string& name, const std::string& doubleSizeName)
{
    const auto file = [](const std::string& n) { return n.substr(n.find_last_of('/') + 1); };
    std::string shown = file(name);
    if (const auto dot = shown.find_last_of('.'); dot != std::string::npos && shown.substr(dot) == ".bmp")
        shown.replace(dot, std::string::npos, ".png");
    // The browser picks the one for the screen's density: the bitmap's own pixels at one pixel to
    // one, the double-size picture, sharp, when zoomed in or on a dense screen.
    page_set_picture(number(), shown.c_str(), doubleSizeName.empty() ? "" : file(doubleSizeName).c_str());
}

ButtonElement::ButtonElement(Button& button) : ElementPeer(kPageButton, button.name()), button_(button) {}

Control& ButtonElement::control() const { return button_; }

void ButtonElement::showCaption(const std::string& caption) { showWithAccelerator(number(), caption); }

void ButtonElement::setTextColor(brindale::TColor color) { page_set_colors(number(), -2, pageColor(color)); }

// --- the form ---------------------------------------------------------------------------------

void FormElement::setCaption(const std::string& caption) { page_set_title(caption.c_str()); }

void FormElement::setClientSize(Size size)
{
    size_ = size;
    page_set_form_size(size.width, size.height);
}

void FormElement::show()
{
    if (showing_)
        return;
    showing_ = true;
    for (Control* c : form_.controls())
        if (auto* label = dynamic_cast<LabelElement*>(&c->peer()))
            label->offerClick();
    // The kept sheet is read in before the window shows and before any control has the focus,
    // as on the desktop, whose window manager activates a window once it is shown: a field
    // given the focus first would lose its selection to the figure read in after.
    form_.shown();
    page_show_form();
    if (!form_.focusedControl())
        form_.selectNext(true);
}

} // namespace toolkit::web
