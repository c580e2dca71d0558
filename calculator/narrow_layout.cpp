#include "calculator/narrow_layout.h"

namespace brindale {

namespace {

using Role = toolkit::NarrowPlace::Role;

constexpr NarrowRow at(const char* name, int line, int column, int span = 1, Role role = Role::Plain)
{
    return {name, {line, column, span, role}};
}

// The block's first line, across the column.
constexpr NarrowRow opening(const char* name, int line) { return at(name, line, 1, 5, Role::OpensBlock); }

// A line of its own across the column: a row's name, a note.
constexpr NarrowRow across(const char* name, int line) { return at(name, line, 1, 5); }

// The four columns of figures, the fourth spanning the "%" column before it.
constexpr NarrowRow figure(const char* name, int line, int column)
{
    return column < 4 ? at(name, line, column) : at(name, line, 4, 2);
}

constexpr NarrowRow heading(const char* name, int line, int column)
{
    NarrowRow r = figure(name, line, column);
    r.place.role = Role::ColumnHeading;
    return r;
}

// A total: its caption over the first three columns, its figure in the fourth.
constexpr NarrowRow caption(const char* name, int line) { return at(name, line, 1, 3); }

} // namespace

// Lines in the sheet's reading order; the controls in the layout table's order within a block.
// clang-format off
constinit const std::array<NarrowRow, 130> kNarrowLayout = {{
    // The title.
    opening("Image1", 1),
    across("Label40", 2),

    // Intake and the feeding season: caption, figure, unit.
    at("Label1", 3, 1, 2, Role::OpensBlock), figure("Intake", 3, 3), at("Label12", 3, 4, 2),
    at("Label2", 4, 1, 2), figure("Days", 4, 3), at("Label13", 4, 4, 2),

    // Current Head On-Hand.
    opening("Label11", 5),
    across("Label51", 6),
    heading("Label6", 7, 1), heading("Label7", 7, 2), heading("Label8", 7, 3), heading("Label9", 7, 4),
    across("Label3", 8),   figure("a1", 9, 1),  figure("a2", 9, 2),  figure("a3", 9, 3),  figure("a4", 9, 4),
    across("Label4", 10),  figure("b1", 11, 1), figure("b2", 11, 2), figure("b3", 11, 3), figure("b4", 11, 4),
    across("Label5", 12),  figure("c1", 13, 1), figure("c2", 13, 2), figure("c3", 13, 3), figure("c4", 13, 4),
    across("Label41", 14), figure("p1", 15, 1), figure("p2", 15, 2), figure("p3", 15, 3), figure("p4", 15, 4),
    across("Label42", 16), figure("q1", 17, 1), figure("q2", 17, 2), figure("q3", 17, 3), figure("q4", 17, 4),
    caption("Label10", 18), figure("d4", 18, 4),

    // Forages Available: the moisture's "%" in the narrow column after it.
    opening("Label19", 19),
    across("Label52", 20),
    heading("Label16", 21, 1), heading("Label17", 21, 2), at("Label21", 21, 3, 2, Role::ColumnHeading),
    at("Label22", 21, 5, 1, Role::ColumnHeading),
    across("Label14", 22), figure("e1", 23, 1), figure("e2", 23, 2), figure("e3", 23, 3), at("Label37", 23, 4),
    at("e4", 23, 5),
    across("Label15", 24), figure("f1", 25, 1), figure("f2", 25, 2), figure("f3", 25, 3), at("Label38", 25, 4),
    at("f4", 25, 5),
    across("Label20", 26), figure("g1", 27, 1), figure("g2", 27, 2), figure("g3", 27, 3), at("Label39", 27, 4),
    at("g4", 27, 5),
    across("Label43", 28), figure("t1", 29, 1), figure("t2", 29, 2), figure("t3", 29, 3), at("Label48", 29, 4),
    at("t4", 29, 5),
    across("Label46", 30), figure("u1", 31, 1), figure("u2", 31, 2), figure("u3", 31, 3), at("Label49", 31, 4),
    at("u4", 31, 5),
    across("Label47", 32), figure("v1", 33, 1), figure("v2", 33, 2), figure("v3", 33, 3), at("Label50", 33, 4),
    at("v4", 33, 5),
    at("Label18", 34, 1, 4), at("h4", 34, 5),

    // Alternate Scenario.
    opening("Label28", 35),
    across("Label53", 36),
    heading("Label25", 37, 1), heading("Label26", 37, 2), heading("Label30", 37, 3), heading("Label31", 37, 4),
    across("Label23", 38), figure("j1", 39, 1), figure("j2", 39, 2), figure("j3", 39, 3), figure("j4", 39, 4),
    across("Label24", 40), figure("k1", 41, 1), figure("k2", 41, 2), figure("k3", 41, 3), figure("k4", 41, 4),
    across("Label29", 42), figure("l1", 43, 1), figure("l2", 43, 2), figure("l3", 43, 3), figure("l4", 43, 4),
    across("Label45", 44), figure("r1", 45, 1), figure("r2", 45, 2), figure("r3", 45, 3), figure("r4", 45, 4),
    across("Label44", 46), figure("s1", 47, 1), figure("s2", 47, 2), figure("s3", 47, 3), figure("s4", 47, 4),
    caption("Label27", 48), figure("m4", 48, 4),

    // The projected surplus (deficit): "DM" over "Tons" heads its column. n4 is never shown.
    opening("Label34", 49),
    heading("Label36", 50, 4),
    heading("Label33", 51, 4),
    caption("Label32", 52), figure("i4", 52, 4),
    caption("Label35", 53), figure("o4", 53, 4),
    figure("n4", 54, 4),

    // The notes, then Print.
    opening("Memo1", 55),
    across("Memo2", 56),
    across("Memo3", 57),
    at("Button1", 58, 1, 2, Role::OpensBlock),
}};
// clang-format on

} // namespace brindale
