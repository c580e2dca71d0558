// The recalculation: every result of the sheet from its inputs, in a fixed order, over the
// fields' value logic alone. The sheet hands in its fields; nothing here knows of windows.
//
// Each step reads its operands through the fields and writes its result through a field, so a
// result is rounded to its field's decimals before a later step reads it: totals add the
// figures shown, not the exact ones. Intake and days are read anew by every step that uses
// them. A read can trim the blanks off an input, which is a change of that input and may run
// a whole recalculation inside this one before this one goes on.
//
// The first error ends the run where it arises: results written by earlier steps stay, the
// step that failed and every later one write nothing.
#pragma once

#include "numeric_field/value/field_value.h"

#include <array>
#include <functional>

namespace brindale {

// One class of cattle: head and average weight in, pounds of dry matter per head per day and
// tons required for the season out.
struct CattleRow {
    FieldValue* head;
    FieldValue* weight;
    FieldValue* dmPerDay;
    FieldValue* tons;
};

// One kind of forage: units, pounds per unit and percent moisture in, tons of dry matter out.
struct ForageRow {
    FieldValue* units;
    FieldValue* unitWeight;
    FieldValue* moisture;
    FieldValue* tons;
};

struct SheetFields {
    FieldValue* intake; // percent of body weight eaten per day
    FieldValue* days;   // length of the feeding season
    std::array<CattleRow, 5> herd;
    FieldValue* herdTons;
    std::array<ForageRow, 6> forage;
    FieldValue* forageTons;
    FieldValue* surplus;
    std::array<CattleRow, 5> alternateHerd;
    FieldValue* alternateHerdTons;
    FieldValue* forageTonsCopy; // hidden; the alternate surplus reads the forage total from it
    FieldValue* alternateSurplus;
};

// Throws the field's reading errors, and OverflowError for a step beyond the range of a double.
void recalculate(const SheetFields& sheet);

// The same sheet over other fields: each field in the place of the one `other` gives it for.
// A run over stand-ins (FieldValue's stand-in constructor) rehearses a run over the sheet.
SheetFields withOtherFields(const SheetFields& sheet, const std::function<FieldValue*(const FieldValue*)>& other);

} // namespace brindale
