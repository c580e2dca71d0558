/*
 * Implements the toolkit's interface with Qt widgets. Each makePeer overload builds the widget for
 * one kind of control, and widgetOf goes back from a form or control to its widget, as printing
 * and assistive technology need. The remaining methods convert strings between std::string and
 * QString and forward to the functions that do the work.
 */
#include "toolkit/qt/widgets.h"

#include "toolkit/qt/assistive_technology.h"
#include "toolkit/qt/control_widget.h"
#include "toolkit/qt/form_widget.h"
#include "toolkit/qt/input_dialog.h"
#include "toolkit/qt/label_widget.h"
#include "toolkit/qt/line_edit.h"
#include "toolkit/qt/message_boxes.h"
#include "toolkit/qt/note_box_widget.h"
#include "toolkit/qt/picture_widget.h"
#include "toolkit/qt/push_button.h"
#include "toolkit/qt/widget_printer.h"

#include <QLocale>

namespace toolkit::qt {

// The cast is unchecked: it relies on the form's peer being the FormWidget that makePeer builds.
QWidget* widgetOf(const Form& form) { return static_cast<FormWidget*>(&form.peer()); }

// Checked at run time, so a peer that is no QWidget gives null.
QWidget* widgetOf(const Control& control) { return dynamic_cast<QWidget*>(&control.peer()); }

std::unique_ptr<FormPeer> Widgets::makePeer(Form& form) { return std::make_unique<FormWidget>(form); }

std::unique_ptr<EditPeer> Widgets::makePeer(Edit& edit) { return std::make_unique<LineEdit>(edit); }

std::unique_ptr<LabelPeer> Widgets::makePeer(Label& label) { return std::make_unique<LabelWidget>(label); }

std::unique_ptr<NoteBoxPeer> Widgets::makePeer(NoteBox& noteBox) { return std::make_unique<NoteBoxWidget>(noteBox); }

std::unique_ptr<PicturePeer> Widgets::makePeer(Picture& picture) { return std::make_unique<PictureWidget>(picture); }

std::unique_ptr<ButtonPeer> Widgets::makePeer(Button& button) { return std::make_unique<PushButton>(button); }

// The qt:: prefix matters: unqualified, the name would find this member instead of the free
// function.
void Widgets::showErrorBox(const std::string& text) { qt::showErrorBox(qtString(text)); }

bool Widgets::askYesNo(const std::string& question) { return qt::askYesNo(qtString(question)); }

void Widgets::inputBox(const std::string& caption, const std::string& prompt, const std::string& text,
                       std::function<void(const std::string& edited)> accepted)
{
    qt::inputBox(qtString(caption), qtString(prompt), qtString(text),
                 [accepted = std::move(accepted)](const QString& edited) {
                     // An empty callback is allowed; the edited text is then dropped.
                     if (accepted)
                         accepted(edited.toStdString());
                 });
}

// Lets the std::runtime_error of a failed print reach the caller.
void Widgets::printFormImage(Form& form) { qt::printFormImage(widgetOf(form)); }

char32_t Widgets::localeDecimalSeparator() const
{
    // Counted in whole code points: "," gives U+002C, while an empty or longer separator gives 0.
    const QList<uint> point = QLocale().decimalPoint().toUcs4();
    return point.size() == 1 ? point[0] : 0;
}

std::string Widgets::applicationTitle() const { return qt::applicationTitle().toStdString(); }

void Widgets::beforeAssistiveTechnologyReads(Form& form, std::function<void()> nameControls)
{
    qt::beforeAssistiveTechnologyReads(widgetOf(form), std::move(nameControls));
}

} // namespace toolkit::qt
