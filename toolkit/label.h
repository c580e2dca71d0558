// A line of plain text drawn on the form. "&" marks the next character as an accelerator (it
// is underlined and the "&" hidden; "&&" shows one "&"); a caption is never read as markup.
//
// A fixed-size label keeps its box and cuts off what does not fit; an auto-sized one takes
// the size of its caption, keeping its right edge when right-justified and its left edge
// otherwise.
//
// A screen reader reads a label as static text named by its caption as shown (without the
// accelerator marks), unless the form gives it a fuller name; a label that acts on a click
// offers the click as an action of its own, described by clickDescription.
#pragma once

#include "base/colors.h"
#include "toolkit/control.h"

#include <functional>
#include <string>

namespace toolkit {

class LabelPeer;

class Label : public Control {
public:
    Label(Form& form, std::string name);

    const std::string& caption() const { return caption_; }
    // The same caption again changes nothing and runs nothing.
    void setCaption(const std::string& caption);

    void setRightJustified(bool on);
    void setAutoSize(bool on);
    void setWordWrap(bool on);
    void setTextColor(brindale::TColor color);

    std::function<void(Label*)> OnClick;
    // What a click does, in words.
    std::string clickDescription;
    // Whether a click does anything: a handler is set and the label can be clicked.
    bool clickable() const { return OnClick && enabled() && visible(); }
    // Does what a click does; an error on the way is shown in the error box.
    void click();
    // Runs after every new caption, so that whatever is named after the label follows it.
    std::function<void(Label*)> OnCaptionChange;

    // Run by the implementation when the label's font has changed.
    void fontChanged();

private:
    LabelPeer& label() const;
    void fitToCaption();

    std::string caption_;
    bool rightJustified_ = false;
    bool autoSize_ = false;
};

// A caption as it is shown: each "&" that marks an accelerator dropped, "&&" read as "&".
std::string withoutAccelerators(const std::string& caption);

} // namespace toolkit
