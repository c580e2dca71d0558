// The recalculation's steps over a number type: Extended in the program, on every processor.
// The steps are a template so that a benchmark can run them over the processor's own x87
// `long double` too, the arithmetic they were first written in, and set the two side by side.
//
// A Number is made from a double exactly, has + − × ÷, and is rounded back to a double by
// roundedToDouble, which raises OverflowError beyond a double's range.
#pragma once

#include "base/errors.h"
#include "calculator/extended.h"
#include "calculator/recalculation.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace brindale {

inline double roundedToDouble(Extended result) { return result.toDouble(); }

// x87 with its errors masked makes an infinity where Extended raises; the field then keeps
// what it showed, as it does for Extended's error.
inline double roundedToDouble(long double result)
{
    const double value = static_cast<double>(result);
    if (std::isinf(value))
        throw OverflowError();
    return value;
}

// Where long double is the x87's 80-bit format (GCC and mingw on x86), the processor computes
// exactly what Extended computes (tests/recalculation/extended_test.cpp holds the two bit for
// bit over millions of operands), and faster: a recalculation that changes nothing takes
// two thirds of the time (docs/performance.md).
// Everywhere else long double is IEEE's 128-bit format or a plain double, and Extended keeps
// the figures the same.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__x86_64__) || defined(__i386__))
using RecalculationArithmetic = long double;
#else
using RecalculationArithmetic = Extended;
#endif

template <class Number> class RecalculationSteps {
public:
    static void run(const SheetFields& sheet)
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

private:
    static inline const Number kPercent{100.0};
    static inline const Number kPoundsPerTon{2000.0};

    // The operands in the order given: a braced list is evaluated left to right, and the order
    // of reads shows when one of them trims a field or raises.
    template <class... Fields> static std::array<Number, sizeof...(Fields)> read(Fields*... fields)
    {
        return {Number{fields->GetFloatValue()}...};
    }

    // A result beyond a double is an error, and the field keeps what it showed.
    static void write(FieldValue* field, Number result) { field->SetFloatValue(roundedToDouble(result)); }

    static void cattle(const CattleRow& row, FieldValue* intake, FieldValue* days)
    {
        const auto [weight, percent] = read(row.weight, intake);
        write(row.dmPerDay, weight * percent / kPercent);

        // Reads back the whole pounds just shown, not the exact intake.
        const auto [head, perDay, season] = read(row.head, row.dmPerDay, days);
        write(row.tons, head * perDay * season / kPoundsPerTon);
    }

    static void forage(const ForageRow& row)
    {
        const auto [units, unitWeight, moisture] = read(row.units, row.unitWeight, row.moisture);
        write(row.tons, units * unitWeight * (kPercent - moisture) / kPercent / kPoundsPerTon);
    }

    // The rows' tons as shown, added from the first row down.
    template <class Row, std::size_t N> static Number tonsOf(const std::array<Row, N>& rows)
    {
        Number sum{0.0};
        for (const Row& row : rows)
            sum += read(row.tons)[0];
        return sum;
    }
};

} // namespace brindale
