#include "tests/toolkit/fake_toolkit.h"

#include "toolkit/button.h"
#include "toolkit/error_box.h"
#include "toolkit/label.h"
#include "toolkit/note_box.h"
#include "toolkit/picture.h"

#include <algorithm>
#include <utility>

namespace toolkit::test {

namespace vk = brindale::vk;

namespace {

// What every fake control keeps of itself, as a platform would.
template <class Peer> class FakeControl : public Peer {
public:
    FakeControl(FakeToolkit& toolkit, Control& owner) : toolkit_(toolkit), owner_(owner) {}
    ~FakeControl() override { toolkit_.forget(this); }

    Rect bounds() const override { return bounds_; }
    void setBounds(Rect bounds) override { bounds_ = bounds; }
    bool visible() const override { return visible_; }
    void setVisible(bool on) override { visible_ = on; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool on) override { enabled_ = on; }
    bool hasFocus() const override { return toolkit_.focused() == this; }
    void takeFocus() override { toolkit_.moveFocus(owner_); }
    void setFont(Font font) override { font_ = font; }
    void setHint(const std::string&) override {}
    void setAccessibleName(const std::string& name) override { accessibleName_ = name; }
    void setAccessibleDescription(const std::string&) override {}
    const std::string& accessibleName() const { return accessibleName_; }

protected:
    FakeToolkit& toolkit_;
    Control& owner_;
    Font font_;

private:
    std::string accessibleName_;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
};

// An edit's text with its caret and selection, edited as a single-line edit edits it.
class FakeEdit final : public FakeControl<EditPeer> {
public:
    FakeEdit(FakeToolkit& toolkit, Edit& edit) : FakeControl(toolkit, edit) {}

    Edit& edit() const { return static_cast<Edit&>(owner_); }
    const std::string& shown() const { return shown_; }
    std::string selected() const { return shown_.substr(selectionStart(), selectionLength()); }
    Alignment alignment() const { return alignment_; }
    brindale::TColor background() const { return background_; }
    bool heldDown = false;

    void showText(const std::string& text) override
    {
        shown_ = text;
        caret_ = anchor_ = text.size();
    }
    void selectAll() override
    {
        anchor_ = 0;
        caret_ = shown_.size();
    }
    int selectionStart() const override { return static_cast<int>(std::min(caret_, anchor_)); }
    int selectionLength() const override
    {
        return static_cast<int>(std::max(caret_, anchor_) - std::min(caret_, anchor_));
    }
    void setAlignment(Alignment alignment) override { alignment_ = alignment; }
    void setColors(brindale::TColor background, brindale::TColor) override { background_ = background; }
    void setBackground(brindale::TColor background) override { background_ = background; }
    void setTypingLimit(int limit) override { limit_ = limit; }
    void setReadOnly(bool on) override { readOnly_ = on; }
    bool readOnly() const override { return readOnly_; }
    bool heldDownByPointer() const override { return heldDown; }
    void repaint() override { toolkit_.needsPaint(this); }

    // Replaces the selection with the character, as far as the typing limit leaves room.
    void insert(char32_t c)
    {
        if (readOnly_)
            return;
        const std::string typed(1, static_cast<char>(c));
        const size_t room = std::max<size_t>(static_cast<size_t>(limit_), shown_.size());
        if (limit_ > 0 && shown_.size() - static_cast<size_t>(selectionLength()) + typed.size() > room)
            return;
        const size_t at = static_cast<size_t>(selectionStart());
        edited(shown_.substr(0, at) + typed + shown_.substr(at + static_cast<size_t>(selectionLength())),
               at + typed.size());
    }

    // What the edit does with a key that is not a character it types.
    void act(brindale::KeyCode key)
    {
        const size_t at = static_cast<size_t>(selectionStart());
        const size_t length = static_cast<size_t>(selectionLength());
        switch (key) {
        case vk::Left: caret_ = anchor_ = length ? at : (caret_ ? caret_ - 1 : 0); return;
        case vk::Right: caret_ = anchor_ = length ? at + length : std::min(caret_ + 1, shown_.size()); return;
        case vk::Home: caret_ = anchor_ = 0; return;
        case vk::End: caret_ = anchor_ = shown_.size(); return;
        case vk::Back:
            if (length)
                edited(shown_.substr(0, at) + shown_.substr(at + length), at);
            else if (at > 0)
                edited(shown_.substr(0, at - 1) + shown_.substr(at), at - 1);
            return;
        case vk::Delete:
            if (length)
                edited(shown_.substr(0, at) + shown_.substr(at + length), at);
            else if (at < shown_.size())
                edited(shown_.substr(0, at) + shown_.substr(at + 1), at);
            return;
        default: return;
        }
    }

    // A press places the caret, here at the end.
    void pressed() { caret_ = anchor_ = shown_.size(); }

private:
    void edited(std::string now, size_t caret)
    {
        if (readOnly_)
            return;
        shown_ = std::move(now);
        caret_ = anchor_ = caret;
        guarded([&] { edit().userEdited(shown_); });
    }

    std::string shown_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    Alignment alignment_ = Alignment::Left;
    brindale::TColor background_ = brindale::clWhite;
    int limit_ = 0;
    bool readOnly_ = false;
};

class FakeLabel final : public FakeControl<LabelPeer> {
public:
    using FakeControl::FakeControl;
    void showCaption(const std::string&) override {}
    // Every character as wide as half the font's height, one line as high as the font.
    Size captionSize(const std::string& caption) const override
    {
        return {static_cast<int>(caption.size()) * font_.pixelHeight / 2, font_.pixelHeight + 2};
    }
    void setRightJustified(bool) override {}
    void setWordWrap(bool) override {}
    void setTextColor(brindale::TColor) override {}
};

class FakeNoteBox final : public FakeControl<NoteBoxPeer> {
public:
    using FakeControl::FakeControl;
    void showText(const std::string&) override {}
};

class FakePicture final : public FakeControl<PicturePeer> {
public:
    using FakeControl::FakeControl;
    void setPicture(const std::string&, const std::string&) override {}
};

class FakeButton final : public FakeControl<ButtonPeer> {
public:
    using FakeControl::FakeControl;
    void showCaption(const std::string&) override {}
    void setTextColor(brindale::TColor) override {}
};

class FakeForm final : public FormPeer {
public:
    explicit FakeForm(Form& form) : form_(form) {}
    void setCaption(const std::string&) override {}
    void setPosition(int, int) override {}
    void setClientSize(Size size) override { size_ = size; }
    Size clientSize() const override { return size_; }
    void setFont(Font) override {}
    void show() override
    {
        if (std::exchange(showing_, true))
            return;
        form_.shown();
    }
    bool showing() const override { return showing_; }
    void close() override
    {
        if (showing_ && form_.closeRequested())
            showing_ = false;
    }

private:
    Form& form_;
    Size size_;
    bool showing_ = false;
};

FakeEdit& fake(const Edit& edit) { return static_cast<FakeEdit&>(edit.peer()); }

// The key's code and the character it makes, as a keyboard gives them.
brindale::KeyCode codeOf(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
        return static_cast<brindale::KeyCode>(c);
    if (c >= 'a' && c <= 'z')
        return static_cast<brindale::KeyCode>(c - 'a' + 'A');
    return vk::Unknown;
}

char32_t characterOf(brindale::KeyCode key)
{
    switch (key) {
    case vk::Back: return '\b';
    case vk::Return: return '\r';
    case vk::Escape: return 27;
    default: return 0;
    }
}

} // namespace

std::unique_ptr<FormPeer> FakeToolkit::makePeer(Form& form) { return std::make_unique<FakeForm>(form); }

std::unique_ptr<EditPeer> FakeToolkit::makePeer(Edit& edit) { return std::make_unique<FakeEdit>(*this, edit); }

std::unique_ptr<LabelPeer> FakeToolkit::makePeer(Label& label) { return std::make_unique<FakeLabel>(*this, label); }

std::unique_ptr<NoteBoxPeer> FakeToolkit::makePeer(NoteBox& noteBox)
{
    return std::make_unique<FakeNoteBox>(*this, noteBox);
}

std::unique_ptr<PicturePeer> FakeToolkit::makePeer(Picture& picture)
{
    return std::make_unique<FakePicture>(*this, picture);
}

std::unique_ptr<ButtonPeer> FakeToolkit::makePeer(Button& button) { return std::make_unique<FakeButton>(*this, button); }

bool FakeToolkit::askYesNo(const std::string& question)
{
    questions.push_back(question);
    return answerYes;
}

void FakeToolkit::inputBox(const std::string&, const std::string&, const std::string& text,
                           std::function<void(const std::string& edited)> accepted)
{
    if (!answerInput)
        return;
    if (const std::optional<std::string> answer = answerInput(text))
        accepted(*answer);
}

void FakeToolkit::forget(const ControlPeer* peer)
{
    if (focused_ == peer)
        focused_ = nullptr;
    if (pointer_ == peer)
        pointer_ = nullptr;
    unpainted_.erase(peer);
}

// The platform's focus goes, then comes; the form hears of it once both have run.
void FakeToolkit::moveFocus(Control& to)
{
    if (focused_ == &to.peer())
        return;
    const ControlPeer* before = std::exchange(focused_, &to.peer());
    // A window that is not active only remembers where its focus is.
    if (!active_)
        return;
    if (before)
        if (Control* left = to.form().controlOf(before))
            if (auto* edit = dynamic_cast<Edit*>(left))
                guarded([&] { edit->focusLost(); });
    if (auto* edit = dynamic_cast<Edit*>(&to))
        guarded([&] { edit->focusReceived(); });
    to.form().focusArrived(to);
}

void FakeToolkit::showAndActivate(Form& form)
{
    form.show();
    active_ = true;
    if (focused_)
        return;
    // A window made active gives the focus to its first edit that can take it.
    for (Control* c : form.controls())
        if (dynamic_cast<Edit*>(c) && c->enabled() && c->visible()) {
            moveFocus(*c);
            return;
        }
}

void FakeToolkit::key(Control& target, brindale::KeyCode code, char32_t character, ShiftState shift)
{
    auto* edit = dynamic_cast<Edit*>(&target);
    if (!edit)
        return;
    bool usedUp = false;
    const bool keyDownOk = guarded([&] { usedUp = edit->keyDown(code, shift); });
    // A key held with Alt is a menu or shortcut key: it makes no character.
    const char32_t produced = shift.alt ? 0 : character;
    if (produced == 0) {
        if (keyDownOk && code != 0 && !usedUp)
            fake(*edit).act(code);
        return;
    }
    char32_t typed = 0;
    guarded([&] { typed = edit->keyPress(produced); });
    if (typed >= 32)
        fake(*edit).insert(typed);
    else if (typed != 0 && keyDownOk && code != 0)
        fake(*edit).act(code);
}

void FakeToolkit::type(Control& focused, const std::string& characters)
{
    for (const char c : characters)
        key(focused, codeOf(c), static_cast<unsigned char>(c), {});
}

void FakeToolkit::press(Control& focused, brindale::KeyCode key, ShiftState shift)
{
    this->key(focused, key, characterOf(key), shift);
}

void FakeToolkit::tab(Control& focused, bool forward) { focused.form().tabbed(forward); }

void FakeToolkit::pointAt(Control& control)
{
    if (std::exchange(pointer_, &control.peer()) == &control.peer())
        return;
    if (auto* edit = dynamic_cast<Edit*>(&control); edit && edit->enabled() && edit->visible())
        guarded([&] { edit->pointerEntered(); });
}

void FakeToolkit::click(Control& control)
{
    pointAt(control);
    if (!control.enabled() || !control.visible())
        return;
    if (auto* edit = dynamic_cast<Edit*>(&control)) {
        fake(*edit).heldDown = true;
        moveFocus(control);
        fake(*edit).pressed();
        guarded([&] { edit->pressed(Pointer::Mouse); });
        fake(*edit).heldDown = false;
    } else if (auto* label = dynamic_cast<Label*>(&control)) {
        label->click();
    } else if (auto* button = dynamic_cast<Button*>(&control)) {
        moveFocus(control);
        button->click();
    }
}

void FakeToolkit::switchAwayAndBack(Form& form)
{
    Control* holder = focused_ ? form.controlOf(focused_) : nullptr;
    auto* edit = dynamic_cast<Edit*>(holder);
    active_ = false;
    if (edit)
        guarded([&] { edit->focusLost(); });
    active_ = true;
    if (edit)
        guarded([&] { edit->focusReceived(); });
    if (holder)
        form.focusArrived(*holder);
}

void FakeToolkit::settle()
{
    while (!unpainted_.empty()) {
        Edit& edit = static_cast<const FakeEdit*>(*unpainted_.begin())->edit();
        unpainted_.erase(unpainted_.begin());
        guarded([&] { edit.beforePaint(); });
    }
}

std::string FakeToolkit::shownText(const Edit& edit) { return fake(edit).shown(); }

std::string FakeToolkit::accessibleName(const Control& control)
{
    if (auto* edit = dynamic_cast<const Edit*>(&control))
        return fake(*edit).accessibleName();
    if (dynamic_cast<const Label*>(&control))
        return static_cast<const FakeLabel&>(control.peer()).accessibleName();
    return {};
}

std::string FakeToolkit::selectedText(const Edit& edit) { return fake(edit).selected(); }

Alignment FakeToolkit::shownAlignment(const Edit& edit) { return fake(edit).alignment(); }

brindale::TColor FakeToolkit::shownBackground(const Edit& edit) { return fake(edit).background(); }

} // namespace toolkit::test
