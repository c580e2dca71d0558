// What an implementation of the interface provides: for each control the platform's side of it
// (its peer), which shows it and turns the platform's events into the control's steps, and the
// few things a program asks of the platform as a whole (the boxes, printing, the locale).
//
// One implementation serves a process at a time: the one made last, while it lives; the one in
// use before it serves again once it is gone. Its peers
// call back into the program only through the input funnel (input.h), which decides what each
// of the platform's events does and runs the steps inside toolkit::guarded() (error_box.h), so
// that no error unwinds through the platform's frames.
#pragma once

#include "base/colors.h"
#include "toolkit/edit.h"
#include "toolkit/fonts.h"
#include "toolkit/geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace toolkit {

class Button;
class Form;
class Label;
class NoteBox;
class Picture;

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual Rect bounds() const = 0;
    virtual void setBounds(Rect bounds) = 0;
    // Only a platform with windows narrower than the form places controls by it.
    virtual void setNarrowPlace(NarrowPlace) {}
    virtual bool visible() const = 0;
    virtual void setVisible(bool on) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool hasFocus() const = 0;
    // Gives the control the platform's focus; the form's bookkeeping follows as for any focus.
    virtual void takeFocus() = 0;
    virtual void setFont(Font font) = 0;
    virtual void setHint(const std::string& hint) = 0;
    virtual void setAccessibleName(const std::string& name) = 0;
    virtual void setAccessibleDescription(const std::string& description) = 0;
};

class EditPeer : public ControlPeer {
public:
    // Shows the text without telling the edit: the edit already holds it.
    virtual void showText(const std::string& text) = 0;
    // What the edit shows now, as the user left it.
    virtual std::string shownText() const = 0;
    // Puts the text in place of the selection, the caret after it, without telling the edit.
    virtual void replaceSelection(const std::string& text) = 0;
    virtual void selectAll() = 0;
    // In characters; a length of 0 places the caret.
    virtual void select(int start, int length) = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    virtual void setAlignment(Alignment alignment) = 0;
    virtual void setColors(brindale::TColor background, brindale::TColor text) = 0;
    virtual void setBackground(brindale::TColor background) = 0;
    virtual void setTypingLimit(int limit) = 0;
    virtual void setReadOnly(bool on) = 0;
    virtual bool readOnly() const = 0;
    virtual bool heldDownByPointer() const = 0;
    virtual void repaint() = 0;
};

class LabelPeer : public ControlPeer {
public:
    virtual void showCaption(const std::string& caption) = 0;
    // The room a caption takes in the label's font, at least one line high.
    virtual Size captionSize(const std::string& caption) const = 0;
    virtual void setRightJustified(bool on) = 0;
    virtual void setWordWrap(bool on) = 0;
    virtual void setTextColor(brindale::TColor color) = 0;
};

class NoteBoxPeer : public ControlPeer {
public:
    virtual void showText(const std::string& text) = 0;
};

class PicturePeer : public ControlPeer {
public:
    virtual void setPicture(const std::string& name, const std::string& doubleSizeName) = 0;
};

class ButtonPeer : public ControlPeer {
public:
    virtual void showCaption(const std::string& caption) = 0;
    virtual void setTextColor(brindale::TColor color) = 0;
};

class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setPosition(int left, int top) = 0;
    virtual void setClientSize(Size size) = 0;
    virtual Size clientSize() const = 0;
    virtual void setFont(Font font) = 0;
    virtual void show() = 0;
    virtual bool showing() const = 0;
    virtual void close() = 0;
};

class Implementation {
public:
    Implementation();
    Implementation(const Implementation&) = delete;
    Implementation& operator=(const Implementation&) = delete;
    virtual ~Implementation();

    virtual std::unique_ptr<FormPeer> makePeer(Form& form) = 0;
    virtual std::unique_ptr<EditPeer> makePeer(Edit& edit) = 0;
    virtual std::unique_ptr<LabelPeer> makePeer(Label& label) = 0;
    virtual std::unique_ptr<NoteBoxPeer> makePeer(NoteBox& noteBox) = 0;
    virtual std::unique_ptr<PicturePeer> makePeer(Picture& picture) = 0;
    virtual std::unique_ptr<ButtonPeer> makePeer(Button& button) = 0;

    // The boxes of error_box.h and input_box.h, as the platform shows them; once one is
    // answered and closed, the implementation tells input::boxClosed() (input.h).
    virtual void showErrorBox(const std::string& text) = 0;
    virtual bool askYesNo(const std::string& question) = 0;
    virtual void inputBox(const std::string& caption, const std::string& prompt, const std::string& text,
                          std::function<void(const std::string& edited)> accepted) = 0;
    // form_printer.h.
    virtual void printFormImage(Form& form) = 0;
    // The locale's decimal separator as the platform gives it: its one character, or 0 where it
    // is none or more than one.
    virtual char32_t localeDecimalSeparator() const = 0;
    // The title of the program's boxes: the executable's name without its extension.
    virtual std::string applicationTitle() const = 0;
    // Runs `nameControls` once, before assistive technology first reads the form's controls,
    // unless the form is gone by then: at once where the platform cannot tell when that is.
    virtual void beforeAssistiveTechnologyReads(Form&, std::function<void()> nameControls) { nameControls(); }

private:
    Implementation* before_;
};

// The implementation in use; there must be one.
Implementation& implementation();

} // namespace toolkit
