// The sheet: one window that matches the forage in store against what the herd will eat.
//
// Every control is created from the layout table (layout_table.cpp) and held here by name.
// The handlers are named after a control and an event; one handler serves many controls and
// ignores which one called it.
#pragma once

#include "calculator/recalculation.h"
#include "numeric_field/CrossEdit.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/note_box.h"
#include "toolkit/picture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindale {

struct DecodedState;

using TLabel = toolkit::Label;
using TMemo = toolkit::NoteBox;
using TImage = toolkit::Picture;
using TButton = toolkit::Button;

class TForm1 : public toolkit::Form {
public:
    TForm1();

    // Recalculates every result of the sheet from its inputs.
    void a1Change();
    // The fields the recalculation reads and writes, in their places.
    const SheetFields& recalculatedFields() const { return recalculated_; }
    // Restores the sheet saved by the last run; sets StateFileName.
    void FormShow();
    // Saves the sheet; throws when it cannot.
    void FormClose();
    // Saves the sheet where it is kept along the way and no close can be refused (a browser's
    // page): as FormClose, except that a field whose text cannot be read is kept with the last
    // value read from it, and named in a note kept beside the sheet. Returns those fields'
    // names, as a screen reader says them; throws only what saving the sheet throws.
    std::vector<std::string> keepReadable();
    // The sheet as the state file holds it: what FormClose writes.
    std::vector<uint8_t> stateImage();
    // Throws what FormShow would raise for `bytes` as the state file, and changes nothing.
    void checkCopy(std::string_view bytes);
    // Puts the copy of a sheet in `bytes` in place of this one, recalculates and saves it, when
    // the whole copy can be taken; otherwise throws as checkCopy does, and nothing has changed.
    void openCopy(std::string_view bytes);
    // Asks for a new name of the row whose description label was clicked.
    void Label3Click(TLabel* sender);
    // Prints the window without the Print button.
    void Button1Click();

    // The fields, in the order they were created.
    std::vector<TCrossEdit*> fields() const;
    // The labels, in the order they were created.
    std::vector<TLabel*> labels() const;
    // The fields the state file keeps: those that are not read-only, in creation order.
    std::vector<TCrossEdit*> savedFields() const;
    // A field's name for assistive technology: its block, row and column.
    std::string accessibleNameOf(const TCrossEdit* field) const;

    std::string StateFileName;

    TCrossEdit *Intake{}, *Days{}, *a1{}, *b1{}, *c1{}, *a2{}, *b2{}, *c2{}, *a3{}, *b3{}, *c3{},
        *a4{}, *b4{}, *c4{}, *d4{}, *e1{}, *f1{}, *g1{}, *e2{}, *f2{}, *g2{}, *e3{}, *f3{}, *g3{},
        *e4{}, *f4{}, *g4{}, *h4{}, *j1{}, *k1{}, *l1{}, *j2{}, *k2{}, *l2{}, *j3{}, *k3{}, *l3{},
        *j4{}, *k4{}, *l4{}, *m4{}, *i4{}, *o4{}, *p1{}, *p2{}, *p3{}, *p4{}, *q1{}, *q2{}, *q3{},
        *q4{}, *r1{}, *r2{}, *r3{}, *r4{}, *s1{}, *s2{}, *s3{}, *s4{}, *t1{}, *u1{}, *v1{}, *t2{},
        *u2{}, *v2{}, *t3{}, *u3{}, *v3{}, *t4{}, *u4{}, *v4{}, *n4{};
    TLabel *Label1{}, *Label2{}, *Label3{}, *Label4{}, *Label5{}, *Label6{}, *Label7{}, *Label8{},
        *Label9{}, *Label10{}, *Label11{}, *Label12{}, *Label13{}, *Label14{}, *Label15{},
        *Label16{}, *Label17{}, *Label18{}, *Label19{}, *Label20{}, *Label21{}, *Label22{},
        *Label23{}, *Label24{}, *Label25{}, *Label26{}, *Label27{}, *Label28{}, *Label29{},
        *Label30{}, *Label31{}, *Label32{}, *Label33{}, *Label34{}, *Label35{}, *Label36{},
        *Label37{}, *Label38{}, *Label39{}, *Label40{}, *Label41{}, *Label42{}, *Label43{},
        *Label44{}, *Label45{}, *Label46{}, *Label47{}, *Label48{}, *Label49{}, *Label50{},
        *Label51{}, *Label52{}, *Label53{};
    TMemo *Memo1{}, *Memo2{}, *Memo3{};
    TImage* Image1{};
    TButton* Button1{};

private:
    void createControls();
    // Names and descriptions for assistive technology, built from the sheet's labels; from then
    // on, after a label's caption changes, the names that read it are built again.
    void describeForAssistiveTechnology();
    void nameForAssistiveTechnology(const TLabel* changed);
    // F2 in a row's input field asks for the row's name, as a click on its label does.
    void nameRowsFromTheKeyboard();
    void updateDecimalSeparator();
    // Hands the recalculation its fields, once all of them exist; every change then reuses it.
    void bindRecalculation();
    // Sets the saved fields' values one by one, then the captions: throws at the first
    // caption missing, with what came before it in place.
    void applyState(const DecodedState& state);
    std::vector<std::string> captions() const;
    // Writes the image as the state file, with the note of the fields it could not read.
    void saveState(const std::vector<uint8_t>& image, const std::vector<std::string>& unread);

    SheetFields recalculated_{};
    std::string ownStateFolder_;
    bool loadFailed_ = false;
    // For each saved field, the last value read from it: the fresh sheet's, the loaded
    // sheet's, then each keep's.
    std::vector<double> lastRead_;
};

} // namespace brindale
