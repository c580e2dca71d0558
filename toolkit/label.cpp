#include "toolkit/label.h"

#include "toolkit/error_box.h"
#include "toolkit/implementation.h"

#include <algorithm>

namespace toolkit {

std::string withoutAccelerators(const std::string& caption)
{
    std::string shown;
    shown.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

Label::Label(Form& form, std::string name) : Control(form, std::move(name), false)
{
    attach(implementation().makePeer(*this));
}

LabelPeer& Label::label() const { return static_cast<LabelPeer&>(peer()); }

void Label::setCaption(const std::string& caption)
{
    // A restored sheet sets every caption, and most are as they were.
    if (caption == caption_)
        return;
    caption_ = caption;
    if (autoSize_)
        fitToCaption();
    label().showCaption(caption_);
    setAccessibleName(withoutAccelerators(caption_));
    if (OnCaptionChange)
        OnCaptionChange(this);
}

void Label::setRightJustified(bool on)
{
    rightJustified_ = on;
    label().setRightJustified(on);
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        fitToCaption();
}

void Label::setWordWrap(bool on) { label().setWordWrap(on); }

void Label::setTextColor(brindale::TColor color) { label().setTextColor(color); }

void Label::fitToCaption()
{
    // An empty caption keeps the width of one blank, so the label can still be clicked.
    const Size size = label().captionSize(caption_.empty() ? std::string(" ") : caption_);
    const Rect now = bounds();
    const int left = rightJustified_ ? now.right() - size.width : now.left;
    setBounds({left, now.top, size.width, size.height});
}

void Label::fontChanged()
{
    if (autoSize_)
        fitToCaption();
}

void Label::click()
{
    if (OnClick)
        guarded([&] { OnClick(this); });
}

} // namespace toolkit
