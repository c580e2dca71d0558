// The interface's controls as elements of the page (page_calls.js makes and sets them): each
// peer holds the number of its element, and the registry finds a peer again by that number
// when the page reports what the user did with the element.
#pragma once

#include "toolkit/implementation.h"

#include <string>
#include <vector>

namespace toolkit::web {

class Element;

// Every element the program asked for, by its number.
class Elements {
public:
    static int add(Element* element);
    static void remove(int number);
    static Element* find(int number);

private:
    static std::vector<Element*>& all();
};

// What every element does alike. `Peer` is the interface's peer it stands for.
class Element {
public:
    Element(int kind, const std::string& name);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    int number() const { return number_; }
    virtual Control& control() const = 0;

protected:
    Rect bounds_{};
    bool visible_ = true;
    bool enabled_ = true;

    void setBounds(Rect bounds);
    void setNarrowPlace(NarrowPlace place);
    void setVisible(bool on);
    void setEnabled(bool on);
    bool hasFocus() const;
    void takeFocus();
    void setFont(Font font);
    void setHint(const std::string& hint);
    void setAccessibleName(const std::string& name);
    void setAccessibleDescription(const std::string& description);

private:
    int number_;
};

// The ControlPeer half of a peer, over an element.
template <class Peer> class ElementPeer : public Peer, public Element {
public:
    ElementPeer(int kind, const std::string& name) : Element(kind, name) {}

    Rect bounds() const override { return bounds_; }
    void setBounds(Rect bounds) override { Element::setBounds(bounds); }
    void setNarrowPlace(NarrowPlace place) override { Element::setNarrowPlace(place); }
    bool visible() const override { return visible_; }
    void setVisible(bool on) override { Element::setVisible(on); }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool on) override { Element::setEnabled(on); }
    bool hasFocus() const override { return Element::hasFocus(); }
    void takeFocus() override { Element::takeFocus(); }
    void setFont(Font font) override { Element::setFont(font); }
    void setHint(const std::string& hint) override { Element::setHint(hint); }
    void setAccessibleName(const std::string& name) override { Element::setAccessibleName(name); }
    void setAccessibleDescription(const std::string& d) override { Element::setAccessibleDescription(d); }
};

// A field: an <input> where the user types, a read-only text box where the program writes.
class EditElement : public ElementPeer<EditPeer> {
public:
    explicit EditElement(Edit& edit);
    Control& control() const override { return edit_; }
    Edit& edit() const { return edit_; }

    void showText(const std::string& text) override;
    std::string shownText() const override;
    void replaceSelection(const std::string& text) override;
    void selectAll() override;
    void select(int start, int length) override;
    int selectionStart() const override;
    int selectionLength() const override;
    void setAlignment(Alignment alignment) override;
    void setColors(brindale::TColor background, brindale::TColor text) override;
    void setBackground(brindale::TColor background) override;
    void setTypingLimit(int) override {}
    void setReadOnly(bool on) override;
    bool readOnly() const override { return readOnly_; }
    bool heldDownByPointer() const override;
    void repaint() override;

private:
    Edit& edit_;
    bool readOnly_ = false;
    brindale::TColor background_ = -2;
};

class LabelElement : public ElementPeer<LabelPeer> {
public:
    explicit LabelElement(Label& label);
    Control& control() const override;

    void showCaption(const std::string& caption) override;
    Size captionSize(const std::string& caption) const override;
    void setRightJustified(bool on) override;
    void setWordWrap(bool on) override;
    void setTextColor(brindale::TColor color) override;
    void setFont(Font font) override;
    void setBounds(Rect bounds) override;

    // Once the form is shown: a label that acts on a click becomes a button.
    void offerClick();

private:
    // Tells the page whether the desktop shows the caption whole, whenever that changes.
    void judgeWhole();

    Label& label_;
    Font font_{};
    std::u32string shown_;
    bool wrapped_ = false;
    int whole_ = -1; // as last told to the page; -1 before
};

class NoteBoxElement : public ElementPeer<NoteBoxPeer> {
public:
    explicit NoteBoxElement(NoteBox& noteBox);
    Control& control() const override;
    void showText(const std::string& text) override;

private:
    NoteBox& noteBox_;
};

class PictureElement : public ElementPeer<PicturePeer> {
public:
    explicit PictureElement(Picture& picture);
    Control& control() const override;
    void setPicture(const std::string& name, const std::string& doubleSizeName) override;

private:
    Picture& picture_;
};

class ButtonElement : public ElementPeer<ButtonPeer> {
public:
    explicit ButtonElement(Button& button);
    Control& control() const override;
    void showCaption(const std::string& caption) override;
    void setTextColor(brindale::TColor color) override;

private:
    Button& button_;
};

// The form: the page's sheet container, the page's title.
class FormElement : public FormPeer {
public:
    explicit FormElement(Form& form) : form_(form) {}
    void setCaption(const std::string& caption) override;
    void setPosition(int, int) override {}
    void setClientSize(Size size) override;
    Size clientSize() const override { return size_; }
    void setFont(Font) override {}
    void show() override;
    bool showing() const override { return showing_; }
    void close() override {}

    Form& form() const { return form_; }

private:
    Form& form_;
    Size size_{};
    bool showing_ = false;
};

// The page's colour for a stored or system colour: 0xRRGGBB, or -1 for the system's text.
int pageColor(brindale::TColor color);

} // namespace toolkit::web
