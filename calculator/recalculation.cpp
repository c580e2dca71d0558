#include "calculator/recalculation.h"

#include "base/errors.h"

#include <cmath>
#include <cstddef>

namespace brindale {

namespace {

// Products and sums carry a 64-bit significand; only the result is rounded to a double.
using Extended = long double;

constexpr Extended kPercent = 100;
constexpr Extended kPoundsPerTon = 2000;

// The operands in the order given: a braced list is evaluated left to right, and the order of
// reads shows when one of them trims a field or raises.
template <class... Fields> std::array<Extended, sizeof...(Fields)> read(Fields*... fields)
{
    return {Extended{fields->GetFloatValue()}...};
}

// A result beyond a double is an error, and the field keeps what it showed.
void write(FieldValue* field, Extended result)
{
    const double value = static_cast<double>(result);
    if (std::isinf(value))
        throw OverflowError();
    field->SetFloatValue(value);
}

void cattle(const CattleRow& row, FieldValue* intake, FieldValue* days)
{
    const auto [weight, percent] = read(row.weight, intake);
    write(row.dmPerDay, weight * percent / kPercent);

    // Reads back the whole pounds just shown, not the exact intake.
    const auto [head, perDay, season] = read(row.head, row.dmPerDay, days);
    write(row.tons, head * perDay * season / kPoundsPerTon);
}

void forage(const ForageRow& row)
{
    const auto [units, unitWeight, moisture] = read(row.units, row.unitWeight, row.moisture);
    write(row.tons, units * unitWeight * (kPercent - moisture) / kPercent / kPoundsPerTon);
}

// The rows' tons as shown, added from the first row down.
template <class Row, std::size_t N> Extended tonsOf(const std::array<Row, N>& rows)
{
    Extended sum = 0;
    for (const Row& row : rows)
        sum += read(row.tons)[0];
    return sum;
}

} // namespace

void recalculate(const SheetFields& sheet)
{
    for (const CattleRow& row : sheet.herd)
        cattle(row, sheet.intake, sheet.days);
    write(sheet.herdTons, tonsOf(sheet.herd));

    for (const ForageRow& row : sheet.forage)
        forage(row);
    write(sheet.forageTons, tonsOf(sheet.forage));
    const auto [available, required] = read(sheet.forageTons, sheet.herdTons);
    write(sheet.surplus, available - required);

    // The alternate herd, set against the same forage.
    for (const CattleRow& row : sheet.alternateHerd)
        cattle(row, sheet.intake, sheet.days);
    write(sheet.alternateHerdTons, tonsOf(sheet.alternateHerd));
    const auto [forageTons] = read(sheet.forageTons);
    write(sheet.forageTonsCopy, forageTons);
    const auto [carried, alternateRequired] = read(sheet.forageTonsCopy, sheet.alternateHerdTons);
    write(sheet.alternateSurplus, carried - alternateRequired);
}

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
