// The recalculation and a keystroke on the live sheet (offscreen), beside the floor: the same
// reads and fixed-point texts done on plain strings.
#include "Form1.h"
#include "error_box.h"
#include "fixed_point.h"
#include "float_reading.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using brindale::TCrossEdit;
using brindale::TForm1;

struct Filling {
    const char* field;
    const char* first;
    const char* second;
};

// A farm's sheet, and a second one that differs in every input that reaches every result.
const Filling kFarm[] = {
    {"Intake", "2.50", "2.60"}, {"Days", "227", "200"},  {"a1", "100", "90"},   {"a2", "1200", "1100"},
    {"b1", "40", "45"},         {"b2", "900", "950"},    {"c1", "3", "4"},      {"c2", "1800", "1750"},
    {"p1", "20", "25"},         {"p2", "600", "650"},    {"q1", "10", "12"},    {"q2", "1400", "1350"},
    {"j1", "80", "85"},         {"j2", "1200", "1150"},  {"k1", "30", "35"},    {"k2", "950", "900"},
    {"l1", "2", "3"},           {"l2", "1900", "1850"},  {"r1", "15", "18"},    {"r2", "700", "720"},
    {"s1", "5", "6"},           {"s2", "1300", "1250"},  {"e1", "200", "210"},  {"e2", "1100", "1050"},
    {"e3", "18", "20"},         {"f1", "150", "140"},    {"f2", "1300", "1250"}, {"f3", "45", "50"},
    {"g1", "60", "65"},         {"g2", "900", "950"},    {"g3", "15", "16"},    {"t1", "40", "45"},
    {"t2", "1000", "1050"},     {"t3", "12", "14"},      {"u1", "25", "30"},    {"u2", "1500", "1400"},
    {"u3", "35", "30"},         {"v1", "10", "12"},      {"v2", "800", "850"},  {"v3", "10", "11"},
};

std::unique_ptr<TForm1> filledSheet()
{
    auto sheet = std::make_unique<TForm1>();
    for (const Filling& f : kFarm)
        static_cast<TCrossEdit*>(sheet->findControl(f.field))->SetText(f.first);
    return sheet;
}

// Kept out of line so that an instruction profiler can count one recalculation apart from the
// setting up: valgrind --tool=callgrind --toggle-collect='*measuredRecalculation*'.
[[gnu::noinline]] void measuredRecalculation(TForm1& sheet) { sheet.a1Change(); }

void RecalculationUnchanged(benchmark::State& state)
{
    auto sheet = filledSheet();
    for (auto _ : state)
        measuredRecalculation(*sheet);
}
BENCHMARK(RecalculationUnchanged)->Unit(benchmark::kMicrosecond);

void RecalculationEveryOutputChanges(benchmark::State& state)
{
    auto sheet = filledSheet();
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        second = !second;
        for (const Filling& f : kFarm)
            static_cast<TCrossEdit*>(sheet->findControl(f.field))->storeText(second ? f.second : f.first);
        state.ResumeTiming();
        sheet->a1Change();
    }
}
BENCHMARK(RecalculationEveryOutputChanges)->Unit(benchmark::kMicrosecond);

struct Shown {
    double value;
    int decimals;
    std::string text;
};

[[gnu::noinline]] int measuredFloor(const std::vector<std::string>& texts, const std::vector<Shown>& results)
{
    double sum = 0;
    for (int read = 0; read < 89; ++read) {
        const std::string& t = texts[static_cast<size_t>(read) % texts.size()];
        size_t first = t.find_first_not_of(" \t");
        const std::string_view text = std::string_view(t).substr(first == std::string::npos ? 0 : first);
        sum += brindale::readPlainFloat(text, '.').value_or(0);
    }
    int same = sum > 0;
    for (const Shown& r : results)
        same += brindale::fixedPointText(r.value, 15, r.decimals, '.') == r.text;
    return same;
}

// The floor: 89 trims and readings of the sheet's texts and the 32 results' fixed-point texts
// compared with what they show, on plain strings.
void FloorOnPlainStrings(benchmark::State& state)
{
    auto sheet = filledSheet();
    std::vector<std::string> texts;
    std::vector<Shown> results;
    for (TCrossEdit* f : sheet->fields()) {
        texts.push_back(f->Text());
        if (!f->OnChange)
            results.push_back({brindale::readFloat(f->Text(), '.'), f->Decimals, f->Text()});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(measuredFloor(texts, results));
}
BENCHMARK(FloorOnPlainStrings)->Unit(benchmark::kMicrosecond);

// From the key event to every output updated, typing into a filled sheet.
void Keystroke(benchmark::State& state)
{
    auto sheet = filledSheet();
    sheet->show();
    if (!QTest::qWaitForWindowActive(sheet.get())) {
        state.SkipWithError("the sheet never became active");
        return;
    }
    TCrossEdit* field = sheet->a2;
    sheet->focusControl(field);
    std::vector<double> micros;
    micros.reserve(4000);
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const auto key = i % 2 ? Qt::Key_Backspace : Qt::Key_5;
            const auto t0 = std::chrono::steady_clock::now();
            QTest::keyClick(field, key);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(Keystroke)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
