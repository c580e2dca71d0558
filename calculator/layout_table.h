// The sheet's layout as data: every control in creation order with its place and settings.
// Creation order matters beyond looks: the state file lists fields and labels in it.
#pragma once

#include "calculator/Form1.h"

#include <array>
#include <cstdint>

namespace brindale {

enum class Kind : uint8_t { Field, Label, NoteBox, Picture, Button };

// Fields differ by group in colour and font; see fieldStyle() in Form1.cpp.
enum class FieldGroup : uint8_t {
    None,
    Input,      // typed into; recalculates on every change
    Result,     // written by the recalculation only
    Surplus,    // the two surplus results
    HiddenCopy, // n4: the forage total copied for the alternate surplus, never shown
};

enum class LabelStyle : uint8_t { Plain, Green, Bold, TealBold, Heading };

// What clicking a label does; the one button always prints.
enum class Click : uint8_t { None, Recalculate, RenameRow };

struct LayoutRow {
    const char* name;
    TCrossEdit* TForm1::*field = nullptr;
    TLabel* TForm1::*label = nullptr;
    TMemo* TForm1::*memo = nullptr;
    TImage* TForm1::*image = nullptr;
    TButton* TForm1::*button = nullptr;
    Kind kind;
    int left, top, width, height;
    const char* text = ""; // a field's default text, a label's or button's caption
    FieldGroup group = FieldGroup::None;
    int decimals = 0;
    bool readOnly = false; // fields only: the note boxes are read-only by nature
    int tabOrder = 0;
    bool tabStop = true;
    bool rightJustified = false;
    bool autoSize = false;
    bool wordWrap = false;
    LabelStyle style = LabelStyle::Plain;
    Click click = Click::None;
};

extern const std::array<LayoutRow, 130> kSheetLayout;

// How assistive technology names a field: by the labels of the sheet around it, read when the
// name is built, so that a renamed row reads by its new name. The name joins the block's
// title, the row and the column heading: "Current Head On-Hand, row 1 (Heifers), Head".
// A numbered row is a description label ("row 1", with its caption once the user has named
// it); a row without a number is read by its label's caption ("Total Tons of Feed (DM)
// Available"). Empty members are left out.
struct FieldNaming {
    TCrossEdit* TForm1::*field;
    TLabel* TForm1::*block = nullptr;
    TLabel* TForm1::*row = nullptr;
    int rowNumber = 0;
    TLabel* TForm1::*column = nullptr;
    TLabel* TForm1::*columnBelow = nullptr; // a heading in two labels, one above the other
};

extern const std::array<FieldNaming, 72> kFieldNaming;

struct NoteText {
    TMemo* TForm1::*memo;
    const char* title; // what assistive technology calls the box
    std::array<const char*, 5> lines; // unused lines are null
};

extern const std::array<NoteText, 3> kNoteTexts;

} // namespace brindale
