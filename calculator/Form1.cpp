#include "calculator/Form1.h"

#include "calculator/layout_table.h"
#include "calculator/narrow_layout.h"
#include "base/messages.h"
#include "toolkit/colors.h"
#include "toolkit/error_box.h"
#include "toolkit/fonts.h"
#include "toolkit/implementation.h"

namespace brindale {

namespace {

// The window's client area, for an outer frame of 774 x 558 under a usual title bar.
constexpr int kClientWidth = 766;
// The frame's 558 less 27 for title bar and borders. The lowest table row ends at 488 + 13 = 501,
// which leaves 30 below it.
constexpr int kClientHeight = 531;

// Significant digits a figure on the sheet keeps before it turns to the exponent form.
constexpr uint8_t kSheetPrecision = 15;

struct FieldStyle {
    TColor background;
    TColor text;
    bool bold;
};

// The surplus fields and n4 name no colour of their own, so they follow the system's text
// colour where the other results are black whatever the system says.
FieldStyle fieldStyle(FieldGroup group)
{
    switch (group) {
    case FieldGroup::Input: return {clSilver, clBlue, false};
    case FieldGroup::Result: return {clWhite, clBlack, true};
    case FieldGroup::Surplus: return {clWhite, toolkit::clWindowText, true};
    case FieldGroup::HiddenCopy: return {clYellow, toolkit::clWindowText, false};
    case FieldGroup::None: break;
    }
    return {clSilver, toolkit::clWindowText, false};
}

void styleLabel(TLabel* label, LabelStyle style)
{
    switch (style) {
    case LabelStyle::Plain:
        return;
    case LabelStyle::Green:
        label->setTextColor(clGreen);
        return;
    case LabelStyle::Bold:
        label->setFont(toolkit::sheetFont(11, true));
        return;
    case LabelStyle::TealBold:
        label->setFont(toolkit::sheetFont(11, true));
        label->setTextColor(clTeal);
        return;
    case LabelStyle::Heading:
        label->setFont(toolkit::headingFont(21, true));
        label->setTextColor(clTeal);
        return;
    }
}

} // namespace

TForm1::TForm1()
{
    setCaption("Brindale");
    setFont(toolkit::sheetFont());
    setPosition(31, 145);
    setClientSize({kClientWidth, kClientHeight});
    createControls();
    // Until a sheet is loaded, a field that cannot be read is kept with the fresh sheet's value.
    for (TCrossEdit* f : savedFields())
        lastRead_.push_back(f->GetFloatValue());

    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
    // A save that fails must never trap the user in the program.
    OnCloseFailed = [] { return toolkit::askYesNo(messages::kCloseWithoutSaving); };
    OnLocaleChange = [this] { updateDecimalSeparator(); };
}

void TForm1::createControls()
{
    const char separator = toolkit::localeDecimalSeparator();
    std::vector<TCrossEdit*> created;

    for (const LayoutRow& row : kSheetLayout) {
        const std::string name = row.name;
        toolkit::Control* control = nullptr;
        switch (row.kind) {
        case Kind::Field: {
            const bool input = row.group == FieldGroup::Input;
            auto* f = new TCrossEdit(*this, name, separator,
                                     input ? toolkit::EditUse::Typing : toolkit::EditUse::ShowingOnly);
            this->*row.field = f;
            control = f;
            const FieldStyle style = fieldStyle(row.group);
            f->setFont(toolkit::sheetFont(11, style.bold));
            f->storeText(row.text);
            f->setColors(style.background, style.text);
            f->setReadOnly(row.readOnly);
            f->setEnabled(input);
            f->setVisible(row.group != FieldGroup::HiddenCopy);
            f->tabOrder = row.tabOrder;
            f->tabStop = row.tabStop;
            f->Precision = kSheetPrecision;
            f->Decimals = static_cast<uint8_t>(row.decimals);
            // The colours before the type: each step repaints in the colour of the moment, and
            // a result field would otherwise change its palette to the default silver and back.
            f->SetColor(FieldValue::NoFocusColorIndex, style.background);
            f->SetColor(FieldValue::FocusColorIndex, clWhite);
            f->SetColor(FieldValue::ErrorColorIndex, clRed);
            f->SetEditType(TEditType::etFloat);
            if (input)
                f->OnChange = [this] { a1Change(); };
            created.push_back(f);
            break;
        }
        case Kind::Label: {
            auto* l = new TLabel(*this, name);
            this->*row.label = l;
            l->setBounds({row.left, row.top, row.width, row.height});
            styleLabel(l, row.style);
            l->setRightJustified(row.rightJustified);
            l->setWordWrap(row.wordWrap);
            l->setCaption(row.text);
            l->setAutoSize(row.autoSize);
            if (row.click == Click::RenameRow) {
                l->setHint(messages::kDescriptionHint);
                l->OnClick = [this](TLabel* sender) { Label3Click(sender); };
            } else if (row.click == Click::Recalculate) {
                l->OnClick = [this](TLabel*) { a1Change(); };
            }
            continue; // auto-sizing has placed it
        }
        case Kind::NoteBox: {
            auto* m = new TMemo(*this, name);
            this->*row.memo = m;
            control = m;
            m->tabOrder = row.tabOrder;
            m->tabStop = row.tabStop;
            break;
        }
        case Kind::Picture: {
            auto* i = new TImage(*this, name);
            this->*row.image = i;
            control = i;
            i->setPicture("brindale/logo.bmp", "brindale/logo@2x.png");
            break;
        }
        case Kind::Button: {
            auto* b = new TButton(*this, name);
            this->*row.button = b;
            control = b;
            b->setCaption(row.text);
            b->setFont(toolkit::sheetFont(11, true));
            b->setTextColor(clAqua);
            b->tabOrder = row.tabOrder;
            b->tabStop = row.tabStop;
            b->OnClick = [this] { Button1Click(); };
            break;
        }
        }
        control->setBounds({row.left, row.top, row.width, row.height});
    }
    for (const NarrowRow& row : kNarrowLayout)
        findControl(row.name)->setNarrowPlace(row.place);

    for (const NoteText& note : kNoteTexts) {
        std::vector<std::string> lines;
        for (const char* line : note.lines)
            if (line)
                lines.emplace_back(line);
        (this->*note.memo)->setLines(lines);
    }

    bindRecalculation();
    // The end of loading: every field checks its text and settles right-aligned.
    for (TCrossEdit* f : created)
        f->Loaded();

    // Worked out from the captions once, when a screen reader is there to hear them: most starts
    // have none, and the state file's captions are in place by then.
    toolkit::implementation().beforeAssistiveTechnologyReads(*this, [this] { describeForAssistiveTechnology(); });
    nameRowsFromTheKeyboard();
}

namespace {

// The controls of one class, in the form's enumeration order.
template <class T> std::vector<T*> controlsOfClass(const toolkit::Form& form)
{
    // dynamic_cast gives null for a control of another class, which drops it. The vector holds
    // plain pointers and owns nothing.
    std::vector<T*> out;
    for (toolkit::Control* c : form.controls())
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
    return out;
}

} // namespace

std::vector<TCrossEdit*> TForm1::fields() const { return controlsOfClass<TCrossEdit>(*this); }

std::vector<TLabel*> TForm1::labels() const { return controlsOfClass<TLabel>(*this); }

// Serves each input field and the click on Label22, and looks at no sender: the whole sheet is
// worked out again.
void TForm1::a1Change() { recalculate(recalculated_); }

// Rows stand in the order seen on the sheet, not by letter: p and q follow c because their tops
// are 280 and 296, after c's 264. Designated initializers must also keep the declaration order of
// SheetFields.
void TForm1::bindRecalculation()
{
    // Head, weight, pounds a day, tons; units, unit weight, moisture, tons.
    recalculated_ = {
        .intake = Intake,
        .days = Days,
        .herd = {{
            {a1, a2, a3, a4},
            {b1, b2, b3, b4},
            {c1, c2, c3, c4},
            {p1, p2, p3, p4},
            {q1, q2, q3, q4},
        }},
        .herdTons = d4,
        .forage = {{
            {e1, e2, e3, e4},
            {f1, f2, f3, f4},
            {g1, g2, g3, g4},
            {t1, t2, t3, t4},
            {u1, u2, u3, u4},
            {v1, v2, v3, v4},
        }},
        .forageTons = h4,
        .surplus = i4,
        .alternateHerd = {{
            {j1, j2, j3, j4},
            {k1, k2, k3, k4},
            {l1, l2, l3, l4},
            {r1, r2, r3, r4},
            {s1, s2, s3, s4},
        }},
        .alternateHerdTons = m4,
        .forageTonsCopy = n4,
        .alternateSurplus = o4,
    };
}

// Goes through the results and the hidden field too, so that no field is left with the old
// separator.
void TForm1::updateDecimalSeparator()
{
    const char separator = toolkit::localeDecimalSeparator();
    for (TCrossEdit* f : fields())
        f->SetDecimalSeparator(separator);
}

} // namespace brindale
