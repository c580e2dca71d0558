#include "calculator/recalculation.h"

#include "calculator/recalculation_steps.h"

namespace brindale {

void recalculate(const SheetFields& sheet) { RecalculationSteps<RecalculationArithmetic>::run(sheet); }

SheetFields withOtherFields(const SheetFields& sheet, const std::function<FieldValue*(const FieldValue*)>& other)
{
    SheetFields moved = sheet;
    const auto move = [&](FieldValue*& field) { field = other(field); };
    const auto moveRow = [&](CattleRow& row) {
        for (FieldValue** field : {&row.head, &row.weight, &row.dmPerDay, &row.tons})
            move(*field);
    };
    move(moved.intake);
    move(moved.days);
    for (CattleRow& row : moved.herd)
        moveRow(row);
    move(moved.herdTons);
    for (ForageRow& row : moved.forage) {
        move(row.units);
        move(row.unitWeight);
        move(row.moisture);
        move(row.tons);
    }
    move(moved.forageTons);
    move(moved.surplus);
    for (CattleRow& row : moved.alternateHerd)
        moveRow(row);
    move(moved.alternateHerdTons);
    move(moved.forageTonsCopy);
    move(moved.alternateSurplus);
    return moved;
}

} // namespace brindale
