// The sheet's layout as data: every control in creation order with its place and settings.
// Creation order matters beyond looks: the state file lists fields and labels in it.
#pragma once

#include "Form1.h"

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

enum class Click : uint8_t { None, Recalculate, RenameRow, Print };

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
    bool readOnly = false;
    int tabOrder = 0;
    bool tabStop = true;
    bool rightJustified = false;
    bool autoSize = false;
    bool wordWrap = false;
    LabelStyle style = LabelStyle::Plain;
    Click click = Click::None;
};

extern const std::array<LayoutRow, 130> kSheetLayout;

struct NoteText {
    TMemo* TForm1::*memo;
    std::array<const char*, 5> lines; // unused lines are null
};

extern const std::array<NoteText, 3> kNoteTexts;

inline constexpr const char* kDescriptionHint = "click to change description";

} // namespace brindale
