// An implementation of the toolkit with no window at all, for tests: each peer keeps what a
// platform would show, and the toolkit plays the platform's part in the order Qt Widgets plays
// it (the focus leaves one edit and comes to the next, then the form's bookkeeping runs; a key
// runs the edit's steps, then the edit does what is left of it). Its user is the UserActions of
// the cases that run on every implementation.
#pragma once

#include "tests/toolkit/user_actions.h"
#include "toolkit/implementation.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace toolkit::test {

class FakeToolkit final : public Implementation, public UserActions {
public:
    std::unique_ptr<FormPeer> makePeer(Form& form) override;
    std::unique_ptr<EditPeer> makePeer(Edit& edit) override;
    std::unique_ptr<LabelPeer> makePeer(Label& label) override;
    std::unique_ptr<NoteBoxPeer> makePeer(NoteBox& noteBox) override;
    std::unique_ptr<PicturePeer> makePeer(Picture& picture) override;
    std::unique_ptr<ButtonPeer> makePeer(Button& button) override;

    void showErrorBox(const std::string& text) override { errorBoxes.push_back(text); }
    bool askYesNo(const std::string& question) override;
    void inputBox(const std::string& caption, const std::string& prompt, const std::string& text,
                  std::function<void(const std::string& edited)> accepted) override;
    void printFormImage(Form&) override { ++printed; }
    char localeDecimalSeparator() const override { return '.'; }
    std::string applicationTitle() const override { return "fake"; }

    void showAndActivate(Form& form) override;
    void type(Control& focused, const std::string& characters) override;
    void press(Control& focused, brindale::KeyCode key, ShiftState shift = {}) override;
    void tab(Control& focused, bool forward) override;
    void pointAt(Control& control) override;
    void click(Control& control) override;
    void switchAwayAndBack(Form& form) override;
    void settle() override;

    std::string shownText(const Edit& edit) override;
    std::string selectedText(const Edit& edit) override;
    Alignment shownAlignment(const Edit& edit) override;
    brindale::TColor shownBackground(const Edit& edit) override;
    // What a screen reader would be told the control is called (edits and labels).
    std::string accessibleName(const Control& control);

    std::vector<std::string> errorBoxes;
    std::vector<std::string> questions;
    bool answerYes = false;
    // What the input box is answered with; none cancels it.
    std::function<std::optional<std::string>(const std::string& text)> answerInput;
    int printed = 0;

    // --- the platform's side, for the peers ---
    const ControlPeer* focused() const { return active_ ? focused_ : nullptr; }
    void moveFocus(Control& to);
    void forget(const ControlPeer* peer);
    // An edit to paint when the platform next gets round to it.
    void needsPaint(const EditPeer* edit) { unpainted_.insert(edit); }

private:
    void key(Control& focused, brindale::KeyCode code, char32_t character, ShiftState shift);

    const ControlPeer* focused_ = nullptr;
    const ControlPeer* pointer_ = nullptr;
    bool active_ = false;
    std::set<const ControlPeer*> unpainted_;
};

} // namespace toolkit::test
