// The interface over Qt Widgets: the desktop's implementation (Linux, Windows). Made once the
// QApplication exists, it is the implementation in use for as long as it lives.
#pragma once

#include "toolkit/implementation.h"

namespace toolkit::qt {

class Widgets final : public Implementation {
public:
    std::unique_ptr<FormPeer> makePeer(Form& form) override;
    std::unique_ptr<EditPeer> makePeer(Edit& edit) override;
    std::unique_ptr<LabelPeer> makePeer(Label& label) override;
    std::unique_ptr<NoteBoxPeer> makePeer(NoteBox& noteBox) override;
    std::unique_ptr<PicturePeer> makePeer(Picture& picture) override;
    std::unique_ptr<ButtonPeer> makePeer(Button& button) override;

    void showErrorBox(const std::string& text) override;
    bool askYesNo(const std::string& question) override;
    void inputBox(const std::string& caption, const std::string& prompt, const std::string& text,
                  std::function<void(const std::string& edited)> accepted) override;
    void printFormImage(Form& form) override;
    char32_t localeDecimalSeparator() const override;
    std::string applicationTitle() const override;
    void beforeAssistiveTechnologyReads(Form& form, std::function<void()> nameControls) override;
};

} // namespace toolkit::qt
