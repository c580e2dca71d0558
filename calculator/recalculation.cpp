// The recalculation: every result of the sheet from its inputs, in a fixed order.
//
// Each step reads its operands through the fields and writes its result through a field, so a
// result is rounded to its field's decimals before a later step reads it: totals add the
// figures shown, not the exact ones. A step computes in extended precision and rounds to a
// double at the end.
#include "Form1.h"

#include "errors.h"

#include <cmath>
#include <initializer_list>

namespace brindale {

namespace {

using Extended = long double;

constexpr Extended kPercent = 100;
constexpr Extended kPoundsPerTon = 2000;

Extended read(TCrossEdit* field) { return field->GetFloatValue(); }

void write(TCrossEdit* field, Extended result)
{
    const double value = static_cast<double>(result);
    if (std::isinf(value))
        throw OverflowError();
    field->SetFloatValue(value);
}

// Pounds of dry matter per head per day, then tons for the season. Each operand is read
// in the order the formula names it.
void cattleRow(TCrossEdit* head, TCrossEdit* weight, TCrossEdit* dmPerDay, TCrossEdit* tons,
               TCrossEdit* intake, TCrossEdit* days)
{
    Extended w = read(weight);
    Extended pct = read(intake);
    write(dmPerDay, w * pct / kPercent);

    Extended n = read(head);
    Extended perDay = read(dmPerDay);
    Extended d = read(days);
    write(tons, n * perDay * d / kPoundsPerTon);
}

// Tons of dry matter in a kind of forage.
void forageRow(TCrossEdit* units, TCrossEdit* unitWeight, TCrossEdit* moisture, TCrossEdit* tons)
{
    Extended n = read(units);
    Extended w = read(unitWeight);
    Extended m = read(moisture);
    write(tons, n * w * (kPercent - m) / kPercent / kPoundsPerTon);
}

void total(TCrossEdit* sum, std::initializer_list<TCrossEdit*> terms)
{
    Extended s = 0;
    for (TCrossEdit* t : terms)
        s += read(t);
    write(sum, s);
}

void difference(TCrossEdit* result, TCrossEdit* minuend, TCrossEdit* subtrahend)
{
    Extended a = read(minuend);
    Extended b = read(subtrahend);
    write(result, a - b);
}

} // namespace

void TForm1::a1Change()
{
    // The current herd.
    cattleRow(a1, a2, a3, a4, Intake, Days);
    cattleRow(b1, b2, b3, b4, Intake, Days);
    cattleRow(c1, c2, c3, c4, Intake, Days);
    cattleRow(p1, p2, p3, p4, Intake, Days);
    cattleRow(q1, q2, q3, q4, Intake, Days);
    total(d4, {a4, b4, c4, p4, q4});

    // The forage in store.
    forageRow(e1, e2, e3, e4);
    forageRow(f1, f2, f3, f4);
    forageRow(g1, g2, g3, g4);
    forageRow(t1, t2, t3, t4);
    forageRow(u1, u2, u3, u4);
    forageRow(v1, v2, v3, v4);
    total(h4, {e4, f4, g4, t4, u4, v4});
    difference(i4, h4, d4);

    // The alternate herd, set against the same forage.
    cattleRow(j1, j2, j3, j4, Intake, Days);
    cattleRow(k1, k2, k3, k4, Intake, Days);
    cattleRow(l1, l2, l3, l4, Intake, Days);
    cattleRow(r1, r2, r3, r4, Intake, Days);
    cattleRow(s1, s2, s3, s4, Intake, Days);
    total(m4, {j4, k4, l4, r4, s4});
    total(n4, {h4});
    difference(o4, n4, m4);
}

} // namespace brindale
