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
#include <ctime>
#include <memory>
#include <set>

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

// Which fields have been sent a paint event since it was last cleared.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const std::vector<TCrossEdit*>& fields)
    {
        for (TCrossEdit* f : fields)
            f->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched);
            ++paints;
        }
        return false;
    }
    std::set<QObject*> painted;
    int paints = 0;
};

// Runs the event loop until every one of the fields has been painted; false after a second.
bool waitForPaints(const PaintWatch& watch, const std::vector<TCrossEdit*>& fields)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto allPainted = [&] {
        return std::all_of(fields.begin(), fields.end(), [&](TCrossEdit* f) { return watch.painted.count(f) > 0; });
    };
    while (!allPainted()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

double percentile(std::vector<double> v, int p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

// CPU time of this thread: what the key costs, without the time a loaded machine keeps the
// thread waiting.
double threadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct KeyTimes {
    std::chrono::steady_clock::time_point returned, painted;
    double paintedCpu = 0;
    std::vector<TCrossEdit*> changed; // empty when a paint never came
};

// One key, and the event loop run until its changes are painted; out of line for callgrind
// (--toggle-collect='*measuredKey*').
[[gnu::noinline]] KeyTimes measuredKey(TCrossEdit* typedInto, Qt::Key key, const std::vector<TCrossEdit*>& fields,
                                       const std::vector<std::string>& before, const PaintWatch& watch)
{
    KeyTimes t;
    QTest::keyClick(typedInto, key);
    t.returned = std::chrono::steady_clock::now();
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k]->Text() != before[k])
            t.changed.push_back(fields[k]);
    if (!waitForPaints(watch, t.changed))
        t.changed.clear();
    t.painted = std::chrono::steady_clock::now();
    t.paintedCpu = threadCpuMicros();
    return t;
}

// From the key event until every field whose text it changed has been painted, typing 5 and
// Backspace in turn into a filled sheet on screen (offscreen). Beside it, the time until the
// key event returns, before anything is painted.
//   0: the key changes one result: a weight typed into a row with no head changes only the
//      row's pounds per head.
//   1: the key changes every result: the other inputs are replaced unseen before each key
//      (with no recalculation), so the recalculation the key sets off rewrites all 32.
void KeyToPixels(benchmark::State& state)
{
    const bool everyResult = state.range(0) == 1;
    auto sheet = filledSheet();
    if (!everyResult)
        sheet->s1->SetText("0");
    sheet->show();
    if (!QTest::qWaitForWindowExposed(sheet.get()) || !QTest::qWaitForWindowActive(sheet.get())) {
        state.SkipWithError("the sheet never became active");
        return;
    }
    TCrossEdit* typedInto = everyResult ? sheet->a2 : sheet->s2;
    sheet->focusControl(typedInto);
    QTest::keyClick(typedInto, Qt::Key_End); // type after the figure, not over it
    std::vector<TCrossEdit*> fields = sheet->fields();
    fields.erase(std::remove_if(fields.begin(), fields.end(), [](TCrossEdit* f) { return !f->isVisible(); }),
                 fields.end()); // the hidden copy of the forage total is never painted
    PaintWatch watch(fields);
    std::vector<double> returned, painted, paintedCpu;
    double resultsChanged = 0;
    double fieldsPainted = 0;
    constexpr int kKeys = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            if (everyResult) {
                std::vector<TCrossEdit*> stored;
                for (const Filling& f : kFarm) {
                    auto* field = static_cast<TCrossEdit*>(sheet->findControl(f.field));
                    const char* text = i % 2 ? f.first : f.second;
                    if (field != typedInto && field->Text() != text) {
                        field->storeText(text);
                        stored.push_back(field);
                    }
                }
                watch.painted.clear();
                waitForPaints(watch, stored);
                // Whatever else the unseen change left to paint is painted before the key.
                for (int pass = 0; pass < 10 && !watch.painted.empty(); ++pass) {
                    watch.painted.clear();
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                }
            }
            std::vector<std::string> before;
            for (TCrossEdit* f : fields)
                before.push_back(f->Text());
            watch.painted.clear();
            const int paintsBefore = watch.paints;
            const double cpu0 = threadCpuMicros();
            const auto t0 = std::chrono::steady_clock::now();

            const auto [t1, t2, paintedCpuAt, changed] = measuredKey(typedInto, i % 2 ? Qt::Key_Backspace : Qt::Key_5, fields, before, watch);
            if (changed.empty()) {
                state.SkipWithError("a changed field was never painted");
                return;
            }

            returned.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            painted.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
            paintedCpu.push_back(paintedCpuAt - cpu0);
            resultsChanged += static_cast<double>(changed.size()) - 1; // the typed field is no result
            fieldsPainted += watch.paints - paintsBefore;
        }
    }
    state.counters["returned_median_us"] = percentile(returned, 50);
    state.counters["returned_p99_us"] = percentile(returned, 99);
    state.counters["painted_median_us"] = percentile(painted, 50);
    state.counters["painted_p99_us"] = percentile(painted, 99);
    state.counters["painted_cpu_median_us"] = percentile(paintedCpu, 50);
    state.counters["painted_cpu_p99_us"] = percentile(paintedCpu, 99);
    state.counters["results_changed"] = resultsChanged / kKeys;
    state.counters["fields_painted"] = fieldsPainted / kKeys;
}
BENCHMARK(KeyToPixels)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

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
