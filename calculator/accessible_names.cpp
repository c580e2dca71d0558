// What assistive technology hears: every field named by the block, row and column it stands
// in, read from the sheet's own labels; the description labels, the notes and the Print
// button named too. A row renamed by the user renames its fields and its label.
#include "calculator/Form1.h"

#include "calculator/layout_table.h"
#include "base/messages.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace brindale {

namespace {

// What a byte that starts a character says of a blank there: 1 for the ASCII blanks, kMaybe for
// the lead bytes of Unicode's other spaces (U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000), 0 for the rest.
constexpr unsigned char kMaybe = 0xFF;
constexpr auto kBlankByte = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[c] = 1;
    for (unsigned char lead : {0xC2, 0xE1, 0xE2, 0xE3})
        table[lead] = kMaybe;
    return table;
}();

// The length of the blank (a space, a tab, a line break or one of Unicode's spaces) that
// starts at `at` in a UTF-8 text, or 0 when none does.
size_t blankAt(std::string_view text, size_t at)
{
    const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u; };
    const unsigned char kind = kBlankByte[byte(0)];
    if (kind != kMaybe)
        return kind;
    const unsigned second = byte(1);
    switch (byte(0)) {
    case 0xC2: return second == 0x85 || second == 0xA0 ? 2 : 0;
    case 0xE1: return second == 0x9A && byte(2) == 0x80 ? 3 : 0;
    case 0xE3: return second == 0x80 && byte(2) == 0x80 ? 3 : 0;
    default: break;
    }
    const unsigned third = byte(2);
    const bool blank = (second == 0x80 && ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF)) ||
                       (second == 0x81 && third == 0x9F);
    return blank ? 3 : 0;
}

// Without blanks at either end, and each run of blanks inside as one space.
std::string simplified(std::string_view text)
{
    std::string out;
    bool blankPending = false;
    for (size_t i = 0; i < text.size();) {
        if (const size_t blank = blankAt(text, i)) {
            blankPending = !out.empty();
            i += blank;
            continue;
        }
        if (blankPending)
            out += ' ';
        blankPending = false;
        out += text[i++];
    }
    return out;
}

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A caption as a part of a name: no accelerator marks, no run of blanks, no trailing colon
// or arrow ("Current Head On-Hand  ->" reads "Current Head On-Hand").
std::string namePart(const TLabel* label)
{
    if (!label)
        return {};
    std::string text = simplified(toolkit::withoutAccelerators(label->caption()));
    for (std::string_view tail : {"->", ":"})
        if (endsWith(text, tail))
            text = simplified(std::string_view(text).substr(0, text.size() - tail.size()));
    return text;
}

// The name the user has given a row, empty while it still shows the underscores.
std::string rowName(const TLabel* label)
{
    const std::string name = namePart(label);
    const bool unnamed = std::all_of(name.begin(), name.end(), [](char c) { return c == '_'; });
    return unnamed ? std::string() : name;
}

std::string numberedRow(const FieldNaming& n, const TLabel* row)
{
    std::string text = "row " + std::to_string(n.rowNumber);
    if (const std::string name = rowName(row); !name.empty())
        text += " (" + name + ")";
    return text;
}

std::string decimalsText(int decimals)
{
    if (decimals == 0)
        return "whole number";
    return decimals == 1 ? "1 decimal" : std::to_string(decimals) + " decimals";
}

std::string joined(const std::vector<std::string>& parts, std::string_view between)
{
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!out.empty())
            out += between;
        out += part;
    }
    return out;
}

TLabel* labelOf(const TForm1& form, TLabel* TForm1::*member) { return member ? form.*member : nullptr; }

// "Current Head On-Hand, row 2 (Heifers), Avg. Weight".
std::string fieldName(const TForm1& form, const FieldNaming& n)
{
    const auto part = [&form](TLabel* TForm1::*member) { return namePart(labelOf(form, member)); };
    const std::string rowPart = n.rowNumber > 0 ? numberedRow(n, labelOf(form, n.row)) : part(n.row);
    return joined({part(n.block), rowPart, joined({part(n.column), part(n.columnBelow)}, " ")}, ", ");
}

} // namespace

std::string TForm1::accessibleNameOf(const TCrossEdit* field) const
{
    for (const FieldNaming& n : kFieldNaming)
        if (this->*n.field == field)
            return fieldName(*this, n);
    return field->name();
}

void TForm1::nameForAssistiveTechnology(const TLabel* changed)
{
    const auto label = [this](TLabel* TForm1::*member) { return labelOf(*this, member); };
    for (const FieldNaming& n : kFieldNaming) {
        TLabel* block = label(n.block);
        TLabel* row = label(n.row);
        TLabel* column = label(n.column);
        TLabel* below = label(n.columnBelow);
        if (changed && changed != block && changed != row && changed != column && changed != below)
            continue;

        const std::string blockPart = namePart(block);
        (this->*n.field)->setAccessibleName(fieldName(*this, n));
        // A description label reads as the name of its row: "Current Head On-Hand, row 1 name:
        // Heifers" (or "none"); its own caption alone would be a line of underscores.
        if (n.rowNumber > 0 && (!changed || changed == row || changed == block)) {
            const std::string name = rowName(row);
            row->setAccessibleName(blockPart + ", row " + std::to_string(n.rowNumber) +
                                   " name: " + (name.empty() ? std::string("none") : name));
        }
    }
}

void TForm1::describeForAssistiveTechnology()
{
    for (const FieldNaming& n : kFieldNaming) {
        TCrossEdit* field = this->*n.field;
        std::string description =
            (field->OnChange ? "Input, " : "Read-only result, ") + decimalsText(field->Decimals);
        if (field->OnChange && n.rowNumber > 0)
            description += "; F2 names the row";
        field->setAccessibleDescription(description);
        if (n.rowNumber > 0)
            (this->*n.row)->setAccessibleDescription(messages::kDescriptionHint);
    }
    // A label that acts on a click offers the click as an action; this says what it does.
    for (const LayoutRow& row : kSheetLayout) {
        if (row.click == Click::RenameRow)
            (this->*row.label)->clickDescription =
                "Asks for a new name of the row; F2 in the row's fields does the same";
        else if (row.click == Click::Recalculate)
            (this->*row.label)->clickDescription = "Recalculates the sheet";
    }
    for (const NoteText& note : kNoteTexts)
        (this->*note.memo)->setAccessibleName(note.title);
    Button1->setAccessibleDescription("Prints the window on the default printer");

    nameForAssistiveTechnology(nullptr);
    for (TLabel* l : labels())
        l->OnCaptionChange = [this](TLabel* changed) { nameForAssistiveTechnology(changed); };
}

} // namespace brindale
