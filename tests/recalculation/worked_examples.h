// Worked examples of the recalculation: what is entered, field by field in order, and what the
// sheet shows after. The recalculation over plain text holders and the real sheet both answer
// to every one of them.
#pragma once

#include <vector>

namespace brindale::test {

struct Entry {
    const char* field;
    const char* text;
};

struct WorkedExample {
    const char* what;
    std::vector<Entry> inputs;
    std::vector<Entry> shown;
};

inline const std::vector<WorkedExample> kWorkedExamples = {
    {"one cattle row",
     {{"a1", "100"}, {"a2", "1200"}},
     {{"a3", "30"}, {"a4", "340.5"}, {"d4", "340.5"}, {"h4", "0.0"}, {"i4", "-340.5"}}},
    {"with forage",
     {{"a1", "100"}, {"a2", "1200"}, {"e1", "200"}, {"e2", "1100"}, {"e3", "18"}},
     {{"e4", "90.2"}, {"h4", "90.2"}, {"i4", "-250.3"}, {"n4", "90.2"}, {"o4", "90.2"}}},
    {"alternate herd",
     {{"a1", "100"}, {"a2", "1200"}, {"e1", "200"}, {"e2", "1100"}, {"e3", "18"}, {"j1", "80"}, {"j2", "1200"}},
     {{"j3", "30"}, {"j4", "272.4"}, {"m4", "272.4"}, {"o4", "-182.2"}, {"i4", "-250.3"}}},
    {"column 3 is rounded before column 4 reads it",
     {{"b1", "10"}, {"b2", "1150"}},
     {{"b3", "29"}, {"b4", "32.9"}}},
    {"totals add the rounded figures",
     {{"a1", "1"}, {"b1", "1"}, {"c1", "1"}, {"a2", "120"}, {"b2", "120"}, {"c2", "120"}},
     {{"a3", "3"}, {"a4", "0.3"}, {"b4", "0.3"}, {"c4", "0.3"}, {"d4", "0.9"}}},
    {"moisture of 100 and above",
     {{"e1", "10"}, {"e2", "1000"}, {"e3", "120"}, {"f1", "10"}, {"f2", "1000"}, {"g1", "5"}, {"g2", "5"},
      {"g3", "100"}},
     {{"e4", "-1.0"}, {"f4", "5.0"}, {"g4", "0.0"}, {"h4", "4.0"}}},
    // 4 x 25 x 227 / 2000 is 11.35, whose nearest double lies below: r4 shows 11.3.
    {"rows p, q, r, s, t, u, v count too",
     {{"p1", "2"}, {"p2", "1000"}, {"q1", "2"}, {"q2", "1000"}, {"r1", "4"}, {"r2", "1000"}, {"s1", "1"},
      {"s2", "800"}, {"t1", "1"}, {"t2", "2000"}, {"u1", "1"}, {"u2", "2000"}, {"v1", "1"}, {"v2", "2000"},
      {"v3", "50"}},
     {{"p3", "25"}, {"p4", "5.7"}, {"q4", "5.7"}, {"d4", "11.4"}, {"r4", "11.3"}, {"s3", "20"}, {"s4", "2.3"},
      {"m4", "13.6"}, {"h4", "2.5"}, {"o4", "-11.1"}}},
    {"an emptied input and a lone minus read as 0",
     {{"a1", "100"}, {"a2", "1200"}, {"a1", ""}, {"b1", "5"}, {"b2", "-"}},
     {{"a4", "0.0"}, {"b3", "0"}, {"d4", "0.0"}}},
    {"intake and days",
     {{"Intake", "2"}, {"Days", "200"}, {"a1", "10"}, {"a2", "1000"}},
     {{"a3", "20"}, {"a4", "20.0"}}},
    {"negative head and a surplus",
     {{"a1", "-10"}, {"a2", "1000"}, {"e1", "1"}, {"e2", "2000"}},
     {{"a3", "25"}, {"a4", "-28.4"}, {"h4", "1.0"}, {"i4", "29.4"}}},
    // Results whose decimal value is a half: the inputs as doubles put the exact product a hair
    // from it, and only the 64-bit significand of the arithmetic, rounding once to it and once
    // to a double, lands on the double nearest the half, on every processor; 113 bits land on
    // the next double over, which shows the other figure. The three forage rows are the
    // smallest with a unit weight up to 50.
    {"a forage row at the double nearest 7.95, shown 8.0",
     {{"e1", "3125"}, {"e2", "5.3"}, {"e3", "4"}},
     {{"e4", "8.0"}, {"h4", "8.0"}, {"i4", "8.0"}, {"n4", "8.0"}, {"o4", "8.0"}}},
    {"a forage row at the double nearest 63.15, shown 63.1",
     {{"e1", "3125"}, {"e2", "42.1"}, {"e3", "4"}},
     {{"e4", "63.1"}, {"h4", "63.1"}, {"i4", "63.1"}, {"o4", "63.1"}}},
    {"a forage row at the double nearest 31.95, shown 31.9",
     {{"f1", "3125"}, {"f2", "21.3"}, {"f3", "4"}},
     {{"f4", "31.9"}, {"h4", "31.9"}}},
    // The smallest weight with an intake of 0.01 to 10.00 whose pounds a day differ so.
    {"pounds a day at 7171.5 exactly, shown 7172",
     {{"Intake", "2.80"}, {"a1", "1"}, {"a2", "256125"}},
     {{"a3", "7172"}, {"a4", "814.0"}, {"d4", "814.0"}, {"i4", "-814.0"}}},
};

} // namespace brindale::test
