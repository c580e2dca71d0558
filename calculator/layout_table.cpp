/*
 * Describes the whole sheet as constant data, which the form turns into controls. Small constexpr
 * builders make each table line: placed fills in what all kinds share, a builder for each kind
 * adds its pointer to a TForm1 member, and the chained settings return changed copies.
 * TForm1::createControls walks kSheetLayout from the first row to the last, so the order of the
 * rows is the order of creation. kFieldNaming ties every field to the labels that name it for
 * assistive technology, and kNoteTexts holds the words that go into the note boxes.
 */
#include "calculator/layout_table.h"

namespace brindale {

namespace {

using F = TForm1;
using enum FieldGroup;

// Lets a table line give its place as one braced group, so that four bare ints do not run into the
// decimals and tab order that follow.
struct Box {
    // Pixels within the window, as setGeometry takes them. Label1's {32, 136, 150, 13} spans 32 to
    // 182 across and 136 to 149 down. The order matters, because all four are ints and a swap
    // still compiles. Rows of one block stand 16 apart (232, 248, 264 and so on), so a height of
    // 13 leaves a gap of 3.
    int left, top, width, height;
};

// A row as the table writes it: the kind's builder sets what every row of that kind has, and
// each chained setting changes one more.
struct Row : LayoutRow {
    // Ahead of its callers: clang 14 does not evaluate a member template at compile time in a
    // member defined before it.
    template <typename T>
    constexpr Row with(T LayoutRow::*setting, T value) const
    {
        // Works on a copy, since the function is const: the row it is called on stays as it was,
        // and only the returned row has the new setting.
        Row r = *this;
        // T is deduced from both the member pointer and the value, so the two must have exactly
        // the same type: a bool setting takes true, not 1. A pointer to a LayoutRow member also
        // works on a Row, which derives from it.
        r.*setting = value;
        // Comes back as a Row and not a LayoutRow, so that another setting can follow, as in
        // right().wrapped().green(). The table's elements are LayoutRow, and storing a Row there
        // loses nothing, because Row adds functions but no data.
        return r;
    }

    // createControls reads this for labels only. It keeps the end of a row's name near its field:
    // Label3's box ends at 24 + 65 = 89, and a1 beside it starts at 104.
    constexpr Row right() const { return with(&LayoutRow::rightJustified, true); }
    // createControls applies it after the font, the caption and the first geometry, so the box in
    // the table is where sizing starts from and may not be what is shown. Label41's box, 23 + 66 =
    // 89, has the same right edge as Label3's.
    constexpr Row autoSized() const { return with(&LayoutRow::autoSize, true); }
    // For column headings that need more than one line. The box must be tall enough for them:
    // these rows have a height of 25 or 33, where a one-line label has 13. No row combines this
    // with autoSized.
    constexpr Row wrapped() const { return with(&LayoutRow::wordWrap, true); }
    // Writes the one style member that bold, tealBold and heading also write, so the last call in
    // a chain wins and styles do not add up.
    constexpr Row green() const { return with(&LayoutRow::style, LabelStyle::Green); }
    // Size 11 in bold, with the colour left alone; green().bold() would give a bold label that is
    // not green.
    constexpr Row bold() const { return with(&LayoutRow::style, LabelStyle::Bold); }
    // A style of its own, because bold followed by a colour setting would lose the bold. Two rows
    // use it, Label32 and Label35, which stand beside the surplus fields i4 and o4.
    constexpr Row tealBold() const { return with(&LayoutRow::style, LabelStyle::TealBold); }
    // The only style that takes headingFont, at size 21. Label40 at the top of the sheet is the
    // one row that has it.
    constexpr Row heading() const { return with(&LayoutRow::style, LabelStyle::Heading); }
    // Gives the label its tooltip and the Label3Click handler. Its row needs entries in
    // kFieldNaming with a rowNumber too, as all sixteen such labels have, or the fields'
    // accessible names would not follow a new caption. A caption of underscores alone counts as no
    // name: rowName in accessible_names.cpp returns an empty string for it.
    constexpr Row renamesRow() const { return with(&LayoutRow::click, Click::RenameRow); }
    // A click then calls a1Change, the same path as a change in an input field. Only Label22 has
    // it, and its click description for assistive technology depends on this setting as well.
    constexpr Row recalculates() const { return with(&LayoutRow::click, Click::Recalculate); }
    // Separate from the group: every result is disabled, but read-only is what Form1.h says
    // decides whether savedFields keeps a field. Adding or dropping it on a row therefore changes
    // the list of saved fields, not just how the field behaves.
    constexpr Row readOnly() const { return with(&LayoutRow::readOnly, true); }
    // The row still has its tab order number, so the numbering has no holes: d4 keeps 46 and the
    // Print button 60.
    constexpr Row noTabStop() const { return with(&LayoutRow::tabStop, false); }
};

// The common start of all five builders. A row added to the table also needs the size of
// kSheetLayout raised from 130. With more rows than that the array does not compile, while with
// fewer the last elements are default rows that no builder filled, and createControls would still
// walk into them.
constexpr Row placed(Kind kind, const char* name, Box box, const char* text = "")
{
    // The braces set every member first, so whatever a builder does not name has its LayoutRow
    // default. The compiler needs this too, as the table is built at compile time and may hold no
    // uninitialised value.
    Row r{};
    // Repeats the member's name as text, because a member pointer cannot be turned back into its
    // name. createControls reads it as Latin-1 and passes it to the control's constructor.
    r.name = name;
    // Picks the case in createControls, and with it the member pointer that is followed: a Label
    // row uses only label, a Field row only field. Kind and pointer must agree, which is why each
    // builder sets both.
    r.kind = kind;
    r.left = box.left;
    r.top = box.top;
    r.width = box.width;
    r.height = box.height;
    // Its meaning goes by kind: a label's caption, a field's starting number or a button's words.
    // Note boxes and pictures give none, and createControls does not read it for them.
    r.text = text;
    return r;
}

// &F::Label1 names a place in the form and not a label, so the table can exist before any form
// does. The pointer's type lets only TLabel members through; passing a field here is a compile
// error.
constexpr Row label(TLabel* F::*member, const char* name, Box box, const char* caption)
{
    Row r = placed(Kind::Label, name, box, caption);
    // createControls stores the new label through this, and describeForAssistiveTechnology finds
    // it again the same way to set its click description.
    r.label = member;
    return r;
}

// The Intake row reads: at 200, 136, sized 36 by 13, starting as 2.50, an input with two decimals,
// first in the tab order. Decimals and tab order are ints side by side, so swapping them compiles:
// Intake's 2, 0 would turn into no decimals and tab number 2.
constexpr Row field(TCrossEdit* F::*member, const char* name, Box box, const char* text, FieldGroup group,
                    int decimals, int tabOrder)
{
    Row r = placed(Kind::Field, name, box, text);
    // Each member belongs in one row only. A second row with the same member would overwrite the
    // pointer, and the recalculation would know just the later field.
    r.field = member;
    // Decides more than colour. Only Input rows are enabled and call a1Change, while HiddenCopy,
    // which n4 alone has, makes a field that is not visible but is still handed to the
    // recalculation.
    r.group = group;
    // createControls narrows this to uint8_t, so it must lie within 0 to 255; the table uses 0, 1
    // and 2. The starting text shows as many decimals, "227" with 0 and "0.0" with 1. Assistive
    // technology hears it as well, as "whole number" or "1 decimal".
    r.decimals = decimals;
    // Independent of the row's place in the table: a1, b1 and c1 are created one after another
    // with 2, 4 and 6, while a2 has 3, so the order runs from a1 across to a2 and then down to b1.
    // Inputs take 0 to 39 and the other numbered controls start at 40, so a new input means
    // renumbering.
    r.tabOrder = tabOrder;
    return r;
}

// No text is passed, as the words come from kNoteTexts, matched by the same member pointer. A new
// box needs an entry there for its lines and its accessible name.
constexpr Row noteBox(TMemo* F::*member, const char* name, Box box, int tabOrder)
{
    // The three boxes are stacked with their edges overlapping by one pixel: Memo1 ends at 72 + 33
    // = 105 and Memo2 starts at 104, Memo2 ends at 104 + 73 = 177 and Memo3 starts at 176. A
    // change of one height means moving the boxes below it.
    Row r = placed(Kind::NoteBox, name, box);
    // Every member named in kNoteTexts needs such a row, because createControls follows those
    // pointers after its loop, and one that no row had created would still be null.
    r.memo = member;
    // The boxes have 65 to 67 and are all marked noTabStop, so the numbers hold a place in the
    // sequence without making a stop.
    r.tabOrder = tabOrder;
    return r;
}

// The row says where the picture goes and not which one: createControls loads the same logo for
// every Picture row, so a different image needs a change there too.
constexpr Row picture(TImage* F::*member, const char* name, Box box)
{
    // No tab order is set for a picture, and its case in createControls reads none.
    Row r = placed(Kind::Picture, name, box);
    r.image = member;
    return r;
}

// Every Button row gets Button1Click as its handler, so a second button would do the same as the
// first until createControls tells them apart.
constexpr Row button(TButton* F::*member, const char* name, Box box, const char* caption, int tabOrder)
{
    // Button1's right edge, 696 + 49 = 745, lines up with that of the note boxes, 368 + 377.
    Row r = placed(Kind::Button, name, box, caption);
    // describeForAssistiveTechnology uses Button1 by name and not through the table, so without a
    // row that sets this member it would follow a null pointer.
    r.button = member;
    // Fields, note boxes and the button share one sequence, 0 to 75, with each number used once.
    // Button1 has 60, between o4 and p3, and the next free number is 76.
    r.tabOrder = tabOrder;
    return r;
}

} // namespace

// Labels: member, name, {left, top, width, height}, caption.
// Fields: member, name, {left, top, width, height}, default text, group, decimals, tab order.
// clang-format off
// constinit: the compiler builds the table, so nothing at start-up can read it half made.
constinit const std::array<LayoutRow, 130> kSheetLayout = {{
    label(&F::Label1,   "Label1",  { 32, 136, 150, 13}, "Daily DM Intake at:").right(),
    label(&F::Label2,   "Label2",  { 32, 152, 150, 13}, "Estimated Feeding Season:").right(),
    label(&F::Label3,   "Label3",  { 24, 232,  65, 13}, "___________").right().renamesRow(),
    label(&F::Label4,   "Label4",  { 24, 248,  65, 13}, "___________").right().renamesRow(),
    label(&F::Label6,   "Label6",  {112, 216,  26, 13}, "Head").autoSized().green(),
    label(&F::Label7,   "Label7",  {152, 200,  41, 33}, "Avg. Weight").right().wrapped().green(),
    label(&F::Label10,  "Label10", { 40, 320, 210, 13}, "Total Tons of Dry Matter Required ->").autoSized().bold(),
    label(&F::Label11,  "Label11", { 32, 184, 134, 13}, "Current Head On-Hand:").autoSized().bold(),
    label(&F::Label5,   "Label5",  { 24, 264,  65, 13}, "___________").right().renamesRow(),
    label(&F::Label8,   "Label8",  {208, 200,  49, 33}, "Lbs. DM/ Head/day").right().wrapped().green(),
    label(&F::Label9,   "Label9",  {280, 200,  57, 33}, "Tons Total DM Req'd").right().wrapped().green(),
    label(&F::Label12,  "Label12", {240, 136,  84, 13}, "% of Body Weight").autoSized(),
    label(&F::Label13,  "Label13", {240, 152,  22, 13}, "days").autoSized(),
    label(&F::Label14,  "Label14", {384, 280, 105, 13}, "_________________").right().renamesRow(),
    label(&F::Label15,  "Label15", {384, 296, 105, 13}, "_________________").right().renamesRow(),
    label(&F::Label16,  "Label16", {504, 264,  37, 13}, "Number").autoSized().green(),
    label(&F::Label17,  "Label17", {552, 248,  41, 25}, "Unit Weight").right().wrapped().green(),
    label(&F::Label18,  "Label18", {424, 384, 211, 13}, "Total Tons of Feed (DM) Available ->").autoSized().bold(),
    label(&F::Label19,  "Label19", {400, 240, 106, 13}, "Forages Available:").autoSized().bold(),
    label(&F::Label20,  "Label20", {384, 312, 105, 13}, "_________________").right().renamesRow(),
    label(&F::Label21,  "Label21", {608, 248,  49, 25}, "Percent Moisture").right().wrapped().green(),
    label(&F::Label22,  "Label22", {672, 248,  57, 25}, "Tons DM Available").right().wrapped().green().recalculates(),
    label(&F::Label23,  "Label23", { 24, 392,  65, 13}, "___________").right().renamesRow(),
    label(&F::Label24,  "Label24", { 24, 408,  65, 13}, "___________").right().renamesRow(),
    label(&F::Label25,  "Label25", {112, 376,  26, 13}, "Head").autoSized().green(),
    label(&F::Label26,  "Label26", {152, 360,  41, 33}, "Avg. Weight").right().wrapped().green(),
    label(&F::Label27,  "Label27", { 48, 488, 210, 13}, "Total Tons of Dry Matter Required ->").autoSized().bold(),
    label(&F::Label28,  "Label28", { 24, 352, 110, 13}, "Alternate Scenario:").autoSized().bold(),
    label(&F::Label29,  "Label29", { 24, 424,  65, 13}, "___________").right().renamesRow(),
    label(&F::Label30,  "Label30", {208, 360,  49, 33}, "Lbs. DM/ Head/day").right().wrapped().green(),
    label(&F::Label31,  "Label31", {280, 360,  57, 33}, "Tons Total DM Req'd").right().wrapped().green(),
    label(&F::Label32,  "Label32", {470, 472, 149, 13}, "Current Head On-Hand  ->").right().autoSized().tealBold(),
    label(&F::Label34,  "Label34", {432, 448, 193, 13}, "Projected Forage Surplus (Deficit)").autoSized().bold(),
    label(&F::Label35,  "Label35", {494, 488, 125, 13}, "Alternate Scenario  ->").right().autoSized().tealBold(),
    label(&F::Label36,  "Label36", {656, 440,  32, 13}, " DM  ").autoSized().bold(),
    label(&F::Label37,  "Label37", {648, 280,   8, 13}, "%").autoSized(),
    label(&F::Label38,  "Label38", {648, 296,   8, 13}, "%").autoSized(),
    label(&F::Label39,  "Label39", {648, 312,   8, 13}, "%").autoSized(),
    label(&F::Label40,  "Label40", {192,  16, 410, 24}, "Matching Your Forage Supplies to Needs").autoSized().heading(),
    label(&F::Label41,  "Label41", { 23, 280,  66, 13}, "___________").right().autoSized().renamesRow(),
    label(&F::Label42,  "Label42", { 23, 296,  66, 13}, "___________").right().autoSized().renamesRow(),
    label(&F::Label44,  "Label44", { 23, 456,  66, 13}, "___________").right().autoSized().renamesRow(),
    label(&F::Label45,  "Label45", { 23, 440,  66, 13}, "___________").right().autoSized().renamesRow(),
    label(&F::Label33,  "Label33", {656, 456,  29, 13}, "Tons").autoSized().bold(),
    label(&F::Label43,  "Label43", {384, 328, 105, 13}, "_________________").right().renamesRow(),
    label(&F::Label46,  "Label46", {384, 344, 105, 13}, "_________________").right().renamesRow(),
    label(&F::Label47,  "Label47", {384, 360, 105, 13}, "_________________").right().renamesRow(),
    label(&F::Label48,  "Label48", {648, 328,   8, 13}, "%").autoSized(),
    label(&F::Label49,  "Label49", {648, 344,   8, 13}, "%").autoSized(),
    label(&F::Label50,  "Label50", {648, 360,   8, 13}, "%").autoSized(),
    label(&F::Label51,  "Label51", { 32, 216,  54, 13}, "Cattle Type").autoSized().green(),
    label(&F::Label52,  "Label52", {424, 264,  60, 13}, "Forage Type").autoSized().green(),
    label(&F::Label53,  "Label53", { 32, 376,  54, 13}, "Cattle Type").autoSized().green(),
    picture(&F::Image1,   "Image1",  { 32,  56, 153, 49}),
    field(&F::Intake,   "Intake",  {200, 136,  36, 13}, "2.50", Input, 2, 0),
    field(&F::Days,     "Days",    {200, 152,  36, 13}, "227", Input, 0, 1),
    field(&F::a1,       "a1",      {104, 232,  36, 13}, "0", Input, 0, 2),
    field(&F::b1,       "b1",      {104, 248,  36, 13}, "0", Input, 0, 4),
    field(&F::c1,       "c1",      {104, 264,  36, 13}, "0", Input, 0, 6),
    field(&F::a2,       "a2",      {152, 232,  44, 13}, "0", Input, 0, 3),
    field(&F::b2,       "b2",      {152, 248,  44, 13}, "0", Input, 0, 5),
    field(&F::c2,       "c2",      {152, 264,  44, 13}, "0", Input, 0, 7),
    field(&F::a3,       "a3",      {208, 232,  52, 13}, "0", Result, 0, 40).readOnly(),
    field(&F::b3,       "b3",      {208, 248,  52, 13}, "0", Result, 0, 41).readOnly(),
    field(&F::c3,       "c3",      {208, 264,  52, 13}, "0", Result, 0, 42).readOnly(),
    field(&F::a4,       "a4",      {280, 232,  57, 13}, "0.0", Result, 1, 43),
    field(&F::b4,       "b4",      {280, 248,  57, 13}, "0.0", Result, 1, 44),
    field(&F::c4,       "c4",      {280, 264,  57, 13}, "0.0", Result, 1, 45),
    field(&F::d4,       "d4",      {280, 320,  57, 13}, "0.0", Result, 1, 46).readOnly().noTabStop(),
    field(&F::e1,       "e1",      {504, 280,  36, 13}, "0.0", Input, 1, 22),
    field(&F::f1,       "f1",      {504, 296,  36, 13}, "0.0", Input, 1, 25),
    field(&F::g1,       "g1",      {504, 312,  36, 13}, "0.0", Input, 1, 28),
    field(&F::e2,       "e2",      {552, 280,  44, 13}, "0.0", Input, 1, 23),
    field(&F::f2,       "f2",      {552, 296,  44, 13}, "0.0", Input, 1, 26),
    field(&F::g2,       "g2",      {552, 312,  44, 13}, "0.0", Input, 1, 29),
    field(&F::e3,       "e3",      {608, 280,  41, 13}, "0.0", Input, 1, 24),
    field(&F::f3,       "f3",      {608, 296,  41, 13}, "0.0", Input, 1, 27),
    field(&F::g3,       "g3",      {608, 312,  41, 13}, "0.0", Input, 1, 30),
    field(&F::e4,       "e4",      {672, 280,  57, 13}, "0.0", Result, 1, 47).readOnly(),
    field(&F::f4,       "f4",      {672, 296,  57, 13}, "0.0", Result, 1, 48).readOnly(),
    field(&F::g4,       "g4",      {672, 312,  57, 13}, "0.0", Result, 1, 49).readOnly(),
    field(&F::h4,       "h4",      {672, 384,  57, 13}, "0.0", Result, 1, 50).readOnly(),
    field(&F::j1,       "j1",      {104, 392,  36, 13}, "0", Input, 0, 12),
    field(&F::k1,       "k1",      {104, 408,  36, 13}, "0", Input, 0, 14),
    field(&F::l1,       "l1",      {104, 424,  36, 13}, "0", Input, 0, 16),
    field(&F::j2,       "j2",      {152, 392,  44, 13}, "0", Input, 0, 13),
    field(&F::k2,       "k2",      {152, 408,  44, 13}, "0", Input, 0, 15),
    field(&F::l2,       "l2",      {152, 424,  44, 13}, "0", Input, 0, 17),
    field(&F::j3,       "j3",      {208, 392,  52, 13}, "0", Result, 0, 51).readOnly(),
    field(&F::k3,       "k3",      {208, 408,  52, 13}, "0", Result, 0, 52).readOnly(),
    field(&F::l3,       "l3",      {208, 424,  52, 13}, "0", Result, 0, 53).readOnly(),
    field(&F::j4,       "j4",      {280, 392,  57, 13}, "0.0", Result, 1, 54).readOnly(),
    field(&F::k4,       "k4",      {280, 408,  57, 13}, "0.0", Result, 1, 55).readOnly(),
    field(&F::l4,       "l4",      {280, 424,  57, 13}, "0.0", Result, 1, 56).readOnly(),
    field(&F::m4,       "m4",      {280, 488,  57, 13}, "0.0", Result, 1, 57).readOnly(),
    field(&F::i4,       "i4",      {632, 472,  57, 13}, "0.0", Surplus, 1, 58).readOnly(),
    field(&F::o4,       "o4",      {632, 488,  57, 13}, "0.0", Surplus, 1, 59).readOnly(),
    button(&F::Button1,  "Button1", {696,  24,  49, 25}, "Print", 60).noTabStop(),
    field(&F::p1,       "p1",      {104, 280,  36, 13}, "0", Input, 0, 8),
    field(&F::p2,       "p2",      {152, 280,  44, 13}, "0", Input, 0, 9),
    field(&F::p3,       "p3",      {208, 280,  52, 13}, "0", Result, 0, 61).noTabStop(),
    field(&F::p4,       "p4",      {280, 280,  57, 13}, "0.0", Result, 1, 62).noTabStop(),
    field(&F::q1,       "q1",      {104, 296,  36, 13}, "0", Input, 0, 10),
    field(&F::q2,       "q2",      {152, 296,  44, 13}, "0", Input, 0, 11),
    field(&F::q3,       "q3",      {208, 296,  52, 13}, "0", Result, 0, 63).noTabStop(),
    field(&F::q4,       "q4",      {280, 296,  57, 13}, "0.0", Result, 1, 64).noTabStop(),
    noteBox(&F::Memo1,    "Memo1",   {368,  72, 377, 33}, 65).noTabStop(),
    noteBox(&F::Memo2,    "Memo2",   {368, 104, 377, 73}, 66).noTabStop(),
    noteBox(&F::Memo3,    "Memo3",   {368, 176, 377, 33}, 67).noTabStop(),
    field(&F::r1,       "r1",      {104, 440,  36, 13}, "0", Input, 0, 18),
    field(&F::r2,       "r2",      {152, 440,  44, 13}, "0", Input, 0, 19),
    field(&F::r3,       "r3",      {208, 440,  52, 13}, "0", Result, 0, 68).noTabStop(),
    field(&F::r4,       "r4",      {280, 440,  57, 13}, "0.0", Result, 1, 69).noTabStop(),
    field(&F::s1,       "s1",      {104, 456,  36, 13}, "0", Input, 0, 20),
    field(&F::s2,       "s2",      {152, 456,  44, 13}, "0", Input, 0, 21),
    field(&F::s3,       "s3",      {208, 456,  52, 13}, "0", Result, 0, 70).noTabStop(),
    field(&F::s4,       "s4",      {280, 456,  57, 13}, "0.0", Result, 1, 71).noTabStop(),
    field(&F::t1,       "t1",      {504, 328,  36, 13}, "0.0", Input, 1, 31),
    field(&F::u1,       "u1",      {504, 344,  36, 13}, "0.0", Input, 1, 34),
    field(&F::v1,       "v1",      {504, 360,  36, 13}, "0.0", Input, 1, 37),
    field(&F::t2,       "t2",      {552, 328,  44, 13}, "0.0", Input, 1, 32),
    field(&F::u2,       "u2",      {552, 344,  44, 13}, "0.0", Input, 1, 35),
    field(&F::v2,       "v2",      {552, 360,  44, 13}, "0.0", Input, 1, 38),
    field(&F::t3,       "t3",      {608, 328,  41, 13}, "0.0", Input, 1, 33),
    field(&F::u3,       "u3",      {608, 344,  41, 13}, "0.0", Input, 1, 36),
    field(&F::v3,       "v3",      {608, 360,  41, 13}, "0.0", Input, 1, 39),
    field(&F::t4,       "t4",      {672, 328,  57, 13}, "0.0", Result, 1, 72).readOnly(),
    field(&F::u4,       "u4",      {672, 344,  57, 13}, "0.0", Result, 1, 73).readOnly(),
    field(&F::v4,       "v4",      {672, 360,  57, 13}, "0.0", Result, 1, 74).readOnly(),
    field(&F::n4,       "n4",      {384, 472,  57, 13}, "0.0", HiddenCopy, 1, 75).readOnly(),
}};
// clang-format on

// clang-format off
const std::array<FieldNaming, 72> kFieldNaming = {{
    {.field = &F::Intake, .row = &F::Label1, .column = &F::Label12},
    {.field = &F::Days, .row = &F::Label2, .column = &F::Label13},
    {.field = &F::a1, .block = &F::Label11, .row = &F::Label3, .rowNumber = 1, .column = &F::Label6},
    {.field = &F::a2, .block = &F::Label11, .row = &F::Label3, .rowNumber = 1, .column = &F::Label7},
    {.field = &F::a3, .block = &F::Label11, .row = &F::Label3, .rowNumber = 1, .column = &F::Label8},
    {.field = &F::a4, .block = &F::Label11, .row = &F::Label3, .rowNumber = 1, .column = &F::Label9},
    {.field = &F::b1, .block = &F::Label11, .row = &F::Label4, .rowNumber = 2, .column = &F::Label6},
    {.field = &F::b2, .block = &F::Label11, .row = &F::Label4, .rowNumber = 2, .column = &F::Label7},
    {.field = &F::b3, .block = &F::Label11, .row = &F::Label4, .rowNumber = 2, .column = &F::Label8},
    {.field = &F::b4, .block = &F::Label11, .row = &F::Label4, .rowNumber = 2, .column = &F::Label9},
    {.field = &F::c1, .block = &F::Label11, .row = &F::Label5, .rowNumber = 3, .column = &F::Label6},
    {.field = &F::c2, .block = &F::Label11, .row = &F::Label5, .rowNumber = 3, .column = &F::Label7},
    {.field = &F::c3, .block = &F::Label11, .row = &F::Label5, .rowNumber = 3, .column = &F::Label8},
    {.field = &F::c4, .block = &F::Label11, .row = &F::Label5, .rowNumber = 3, .column = &F::Label9},
    {.field = &F::p1, .block = &F::Label11, .row = &F::Label41, .rowNumber = 4, .column = &F::Label6},
    {.field = &F::p2, .block = &F::Label11, .row = &F::Label41, .rowNumber = 4, .column = &F::Label7},
    {.field = &F::p3, .block = &F::Label11, .row = &F::Label41, .rowNumber = 4, .column = &F::Label8},
    {.field = &F::p4, .block = &F::Label11, .row = &F::Label41, .rowNumber = 4, .column = &F::Label9},
    {.field = &F::q1, .block = &F::Label11, .row = &F::Label42, .rowNumber = 5, .column = &F::Label6},
    {.field = &F::q2, .block = &F::Label11, .row = &F::Label42, .rowNumber = 5, .column = &F::Label7},
    {.field = &F::q3, .block = &F::Label11, .row = &F::Label42, .rowNumber = 5, .column = &F::Label8},
    {.field = &F::q4, .block = &F::Label11, .row = &F::Label42, .rowNumber = 5, .column = &F::Label9},
    {.field = &F::j1, .block = &F::Label28, .row = &F::Label23, .rowNumber = 1, .column = &F::Label25},
    {.field = &F::j2, .block = &F::Label28, .row = &F::Label23, .rowNumber = 1, .column = &F::Label26},
    {.field = &F::j3, .block = &F::Label28, .row = &F::Label23, .rowNumber = 1, .column = &F::Label30},
    {.field = &F::j4, .block = &F::Label28, .row = &F::Label23, .rowNumber = 1, .column = &F::Label31},
    {.field = &F::k1, .block = &F::Label28, .row = &F::Label24, .rowNumber = 2, .column = &F::Label25},
    {.field = &F::k2, .block = &F::Label28, .row = &F::Label24, .rowNumber = 2, .column = &F::Label26},
    {.field = &F::k3, .block = &F::Label28, .row = &F::Label24, .rowNumber = 2, .column = &F::Label30},
    {.field = &F::k4, .block = &F::Label28, .row = &F::Label24, .rowNumber = 2, .column = &F::Label31},
    {.field = &F::l1, .block = &F::Label28, .row = &F::Label29, .rowNumber = 3, .column = &F::Label25},
    {.field = &F::l2, .block = &F::Label28, .row = &F::Label29, .rowNumber = 3, .column = &F::Label26},
    {.field = &F::l3, .block = &F::Label28, .row = &F::Label29, .rowNumber = 3, .column = &F::Label30},
    {.field = &F::l4, .block = &F::Label28, .row = &F::Label29, .rowNumber = 3, .column = &F::Label31},
    {.field = &F::r1, .block = &F::Label28, .row = &F::Label45, .rowNumber = 4, .column = &F::Label25},
    {.field = &F::r2, .block = &F::Label28, .row = &F::Label45, .rowNumber = 4, .column = &F::Label26},
    {.field = &F::r3, .block = &F::Label28, .row = &F::Label45, .rowNumber = 4, .column = &F::Label30},
    {.field = &F::r4, .block = &F::Label28, .row = &F::Label45, .rowNumber = 4, .column = &F::Label31},
    {.field = &F::s1, .block = &F::Label28, .row = &F::Label44, .rowNumber = 5, .column = &F::Label25},
    {.field = &F::s2, .block = &F::Label28, .row = &F::Label44, .rowNumber = 5, .column = &F::Label26},
    {.field = &F::s3, .block = &F::Label28, .row = &F::Label44, .rowNumber = 5, .column = &F::Label30},
    {.field = &F::s4, .block = &F::Label28, .row = &F::Label44, .rowNumber = 5, .column = &F::Label31},
    {.field = &F::d4, .block = &F::Label11, .row = &F::Label10},
    {.field = &F::m4, .block = &F::Label28, .row = &F::Label27},
    {.field = &F::e1, .block = &F::Label19, .row = &F::Label14, .rowNumber = 1, .column = &F::Label16},
    {.field = &F::e2, .block = &F::Label19, .row = &F::Label14, .rowNumber = 1, .column = &F::Label17},
    {.field = &F::e3, .block = &F::Label19, .row = &F::Label14, .rowNumber = 1, .column = &F::Label21},
    {.field = &F::e4, .block = &F::Label19, .row = &F::Label14, .rowNumber = 1, .column = &F::Label22},
    {.field = &F::f1, .block = &F::Label19, .row = &F::Label15, .rowNumber = 2, .column = &F::Label16},
    {.field = &F::f2, .block = &F::Label19, .row = &F::Label15, .rowNumber = 2, .column = &F::Label17},
    {.field = &F::f3, .block = &F::Label19, .row = &F::Label15, .rowNumber = 2, .column = &F::Label21},
    {.field = &F::f4, .block = &F::Label19, .row = &F::Label15, .rowNumber = 2, .column = &F::Label22},
    {.field = &F::g1, .block = &F::Label19, .row = &F::Label20, .rowNumber = 3, .column = &F::Label16},
    {.field = &F::g2, .block = &F::Label19, .row = &F::Label20, .rowNumber = 3, .column = &F::Label17},
    {.field = &F::g3, .block = &F::Label19, .row = &F::Label20, .rowNumber = 3, .column = &F::Label21},
    {.field = &F::g4, .block = &F::Label19, .row = &F::Label20, .rowNumber = 3, .column = &F::Label22},
    {.field = &F::t1, .block = &F::Label19, .row = &F::Label43, .rowNumber = 4, .column = &F::Label16},
    {.field = &F::t2, .block = &F::Label19, .row = &F::Label43, .rowNumber = 4, .column = &F::Label17},
    {.field = &F::t3, .block = &F::Label19, .row = &F::Label43, .rowNumber = 4, .column = &F::Label21},
    {.field = &F::t4, .block = &F::Label19, .row = &F::Label43, .rowNumber = 4, .column = &F::Label22},
    {.field = &F::u1, .block = &F::Label19, .row = &F::Label46, .rowNumber = 5, .column = &F::Label16},
    {.field = &F::u2, .block = &F::Label19, .row = &F::Label46, .rowNumber = 5, .column = &F::Label17},
    {.field = &F::u3, .block = &F::Label19, .row = &F::Label46, .rowNumber = 5, .column = &F::Label21},
    {.field = &F::u4, .block = &F::Label19, .row = &F::Label46, .rowNumber = 5, .column = &F::Label22},
    {.field = &F::v1, .block = &F::Label19, .row = &F::Label47, .rowNumber = 6, .column = &F::Label16},
    {.field = &F::v2, .block = &F::Label19, .row = &F::Label47, .rowNumber = 6, .column = &F::Label17},
    {.field = &F::v3, .block = &F::Label19, .row = &F::Label47, .rowNumber = 6, .column = &F::Label21},
    {.field = &F::v4, .block = &F::Label19, .row = &F::Label47, .rowNumber = 6, .column = &F::Label22},
    {.field = &F::h4, .block = &F::Label19, .row = &F::Label18},
    {.field = &F::i4, .block = &F::Label34, .row = &F::Label32, .column = &F::Label36, .columnBelow = &F::Label33},
    {.field = &F::o4, .block = &F::Label34, .row = &F::Label35, .column = &F::Label36, .columnBelow = &F::Label33},
    {.field = &F::n4, .block = &F::Label34, .row = &F::Label35, .column = &F::Label18},
}};
// clang-format on

// The spaces at the ends of lines belong to the notes.
const std::array<NoteText, 3> kNoteTexts = {{
    {&F::Memo1, "About this calculator",
     {"This calculator is designed to estimate changes required in the number of head ",
      "fed over the winter to stay within available forage supplies."}},
    {&F::Memo2, "Dry matter intake",
     {"Amounts required are based upon feeding a predominantly forage-based diet.  ",
      "A daily Dry Matter (DM) intake of 2.5% of body weight, using good quality ",
      "forage, is a reasonable target.  If higher levels of concentrate are substituted ",
      "into the ration, forage DM necessary can be reduced to as much as 1.5% of ",
      "body weight... but higher levels of management will be necessary!"}},
    {&F::Memo3, "Before you start",
     {"Ensure the ration(s) you anticipate feeding are properly balanced before using ",
      "this calculator."}},
}};

} // namespace brindale
