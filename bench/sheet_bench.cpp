// The recalculation and a keystroke on the live sheet (offscreen), beside the floor: the same
// reads and fixed-point texts done on plain strings.
#include "calculator/Form1.h"
#include "calculator/extended.h"
#include "calculator/recalculation_steps.h"
#include "numeric_field/value/fixed_point.h"
#include "numeric_field/value/float_reading.h"
#include "toolkit/error_box.h"
#include "toolkit/qt/control_widget.h"
#include "toolkit/qt/widgets.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <set>
#include <string>

namespace {

using brindale::Extended;
using brindale::TCrossEdit;
using brindale::TForm1;

QWidget* widget(const toolkit::Control* c) { return toolkit::qt::widgetOf(*c); }

// The floor computes in the program's own arithmetic.
using Number = brindale::RecalculationArithmetic;
const Number kPercent{100.0};
const Number kPoundsPerTon{2000.0};

struct Filling {
    const char* field;
    const char* first;
    const char* second;
};

// A farm's sheet, and a second one that differs in every input that reaches every result.
const Filling kFarm[] = {
    {"Intake", "2.50", "2.60"}, {"Days", "227", "200"},  {"a1", "100", "90"},   {"a2", "1200", "1100"},
    {"b1", "40", "45"},         {"b2", "900", "950"},    {"c1", "3", "4"},      {"c2", "1800", "1750"},
    {"p1", "20", "25"},         {"p2", "600", "650"},    {"q1", "10", "12"},    {"q2", "1400", "1300"},
    {"j1", "80", "85"},         {"j2", "1200", "1100"},  {"k1", "30", "35"},    {"k2", "950", "900"},
    {"l1", "2", "3"},           {"l2", "1900", "1800"},  {"r1", "15", "18"},    {"r2", "700", "720"},
    {"s1", "5", "6"},           {"s2", "1300", "1200"},  {"e1", "200", "210"},  {"e2", "1100", "1050"},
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

double percentile(std::vector<double> v, int p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

// The sheet's texts as plain strings, with the decimals of each field.
struct PlainSheet {
    std::vector<std::string> text;
    std::vector<int> decimals;

    Number read(int i) const
    {
        const std::string& t = text[static_cast<size_t>(i)];
        size_t first = t.find_first_not_of(" \t");
        return Number(brindale::readPlainFloat(std::string_view(t).substr(first == std::string::npos ? 0 : first), '.')
            .value_or(0));
    }
    void write(int i, Number value)
    {
        std::string shown = brindale::fixedPointText(brindale::roundedToDouble(value), 15, decimals[static_cast<size_t>(i)], '.');
        if (shown != text[static_cast<size_t>(i)])
            text[static_cast<size_t>(i)] = std::move(shown);
    }
};

// Where each field of the recalculation stands in the plain sheet.
struct PlainLayout {
    int intake, days;
    int cattle[10][4]; // rows a b c p q j k l r s, columns 1 to 4
    int forage[6][4];  // rows e f g t u v
    int d4, h4, i4, m4, n4, o4;
};

// The floor: the whole recalculation (89 trims and readings, the same extended arithmetic,
// 32 fixed-point texts compared with what is shown) on plain strings, without the fields.
[[gnu::noinline]] int measuredFloor(PlainSheet& s, const PlainLayout& f)
{
    const auto cattle = [&](const int* row) {
        const Number w = s.read(row[1]);
        s.write(row[2], w * s.read(f.intake) / kPercent);
        const Number n = s.read(row[0]);
        const Number perDay = s.read(row[2]);
        s.write(row[3], n * perDay * s.read(f.days) / kPoundsPerTon);
    };
    const auto total = [&](int sum, auto rows, int count) {
        Number t{0.0};
        for (int r = 0; r < count; ++r)
            t += s.read(rows[r][3]);
        s.write(sum, t);
    };
    for (int r = 0; r < 5; ++r)
        cattle(f.cattle[r]);
    total(f.d4, f.cattle, 5);
    for (const auto& row : f.forage) {
        const Number n = s.read(row[0]);
        const Number w = s.read(row[1]);
        s.write(row[3], n * w * (kPercent - s.read(row[2])) / kPercent / kPoundsPerTon);
    }
    total(f.h4, f.forage, 6);
    const Number h = s.read(f.h4);
    s.write(f.i4, h - s.read(f.d4));
    for (int r = 5; r < 10; ++r)
        cattle(f.cattle[r]);
    total(f.m4, f.cattle + 5, 5);
    s.write(f.n4, s.read(f.h4));
    const Number n4 = s.read(f.n4);
    s.write(f.o4, n4 - s.read(f.m4));
    return static_cast<int>(s.text[0].size());
}

struct FloorData {
    PlainSheet sheet;
    PlainLayout layout;
};

FloorData floorData(const TForm1& sheet)
{
    FloorData d;
    const std::vector<TCrossEdit*> fields = sheet.fields();
    for (TCrossEdit* f : fields) {
        d.sheet.text.push_back(f->Text());
        d.sheet.decimals.push_back(f->Decimals);
    }
    const auto at = [&](TCrossEdit* f) {
        return static_cast<int>(std::find(fields.begin(), fields.end(), f) - fields.begin());
    };
    PlainLayout& l = d.layout;
    l.intake = at(sheet.Intake);
    l.days = at(sheet.Days);
    TCrossEdit* const cattle[10][4] = {
        {sheet.a1, sheet.a2, sheet.a3, sheet.a4}, {sheet.b1, sheet.b2, sheet.b3, sheet.b4},
        {sheet.c1, sheet.c2, sheet.c3, sheet.c4}, {sheet.p1, sheet.p2, sheet.p3, sheet.p4},
        {sheet.q1, sheet.q2, sheet.q3, sheet.q4}, {sheet.j1, sheet.j2, sheet.j3, sheet.j4},
        {sheet.k1, sheet.k2, sheet.k3, sheet.k4}, {sheet.l1, sheet.l2, sheet.l3, sheet.l4},
        {sheet.r1, sheet.r2, sheet.r3, sheet.r4}, {sheet.s1, sheet.s2, sheet.s3, sheet.s4}};
    TCrossEdit* const forage[6][4] = {
        {sheet.e1, sheet.e2, sheet.e3, sheet.e4}, {sheet.f1, sheet.f2, sheet.f3, sheet.f4},
        {sheet.g1, sheet.g2, sheet.g3, sheet.g4}, {sheet.t1, sheet.t2, sheet.t3, sheet.t4},
        {sheet.u1, sheet.u2, sheet.u3, sheet.u4}, {sheet.v1, sheet.v2, sheet.v3, sheet.v4}};
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c)
            l.cattle[r][c] = at(cattle[r][c]);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            l.forage[r][c] = at(forage[r][c]);
    l.d4 = at(sheet.d4);
    l.h4 = at(sheet.h4);
    l.i4 = at(sheet.i4);
    l.m4 = at(sheet.m4);
    l.n4 = at(sheet.n4);
    l.o4 = at(sheet.o4);
    return d;
}

void FloorOnPlainStrings(benchmark::State& state)
{
    auto sheet = filledSheet();
    FloorData d = floorData(*sheet);
    const std::vector<std::string> before = d.sheet.text;
    measuredFloor(d.sheet, d.layout);
    if (d.sheet.text != before) {
        state.SkipWithError("the floor computes other results than the sheet shows");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(measuredFloor(d.sheet, d.layout));
}
BENCHMARK(FloorOnPlainStrings)->Unit(benchmark::kMicrosecond);

// The unchanged recalculation and its floor taken in turns, so that both meet the same load
// on a busy machine: the ratio of their medians.
void RecalculationUnchangedOverFloor(benchmark::State& state)
{
    auto sheet = filledSheet();
    FloorData d = floorData(*sheet);
    constexpr int kRuns = 20;
    std::vector<double> live, floor;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kRuns; ++k)
            measuredRecalculation(*sheet);
        const auto t1 = std::chrono::steady_clock::now();
        for (int k = 0; k < kRuns; ++k)
            benchmark::DoNotOptimize(measuredFloor(d.sheet, d.layout));
        const auto t2 = std::chrono::steady_clock::now();
        live.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kRuns);
        floor.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / kRuns);
    }
    const double liveMedian = percentile(live, 50);
    const double floorMedian = percentile(floor, 50);
    state.counters["recalculation_us"] = liveMedian;
    state.counters["floor_us"] = floorMedian;
    state.counters["ratio"] = liveMedian / floorMedian;
}
BENCHMARK(RecalculationUnchangedOverFloor)->Unit(benchmark::kMicrosecond);

// The recalculation over Extended, as the program computes, and over the processor's own x87
// long double, as it computed before, taken in turns on the same sheet so that both meet the
// same load: Arg(0) with nothing changing, Arg(1) with every result changing (the inputs
// swapped between the two fillings before each run, untimed).
template <class Number> [[gnu::noinline]] void recalculationIn(const TForm1& sheet)
{
    brindale::RecalculationSteps<Number>::run(sheet.recalculatedFields());
}

void RecalculationExtendedAgainstX87(benchmark::State& state)
{
    const bool everyResultChanges = state.range(0) != 0;
    auto sheet = filledSheet();
    bool second = false;
    const auto timed = [&](auto recalculation) {
        const int runs = everyResultChanges ? 1 : 20;
        if (everyResultChanges) {
            second = !second;
            for (const Filling& f : kFarm)
                static_cast<TCrossEdit*>(sheet->findControl(f.field))->storeText(second ? f.second : f.first);
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < runs; ++k)
            recalculation(*sheet);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / runs;
    };
    std::vector<double> extended, x87;
    for (auto _ : state) {
        extended.push_back(timed(recalculationIn<Extended>));
        x87.push_back(timed(recalculationIn<long double>));
    }
    state.counters["extended_us"] = percentile(extended, 50);
    state.counters["x87_us"] = percentile(x87, 50);
    state.counters["ratio"] = percentile(extended, 50) / percentile(x87, 50);
}
BENCHMARK(RecalculationExtendedAgainstX87)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Which fields have been sent a paint event since it was last cleared. Each field's widget is
// looked up once, here, so that what is measured looks up none.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const std::vector<TCrossEdit*>& fields)
    {
        for (TCrossEdit* f : fields) {
            widgets.push_back(widget(f));
            widgets.back()->installEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched);
            ++paints;
        }
        return false;
    }
    std::vector<QObject*> widgets; // in the order of the fields watched
    std::set<QObject*> painted;
    int paints = 0;
};

// Runs the event loop until every one of the fields' widgets has been painted; false after a
// second.
bool waitForPaints(const PaintWatch& watch, const std::vector<QObject*>& widgets)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto allPainted = [&] {
        return std::all_of(widgets.begin(), widgets.end(), [&](QObject* w) { return watch.painted.count(w) > 0; });
    };
    while (!allPainted()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}


// CPU time of this thread: what the key costs, without the time a loaded machine keeps the
// thread waiting. This clock counts nanoseconds; the thread's times in getrusage advance by
// the kernel's tick (4 ms here), which no key comes near.
template <class Reading> Reading readingFilledBy(int (*)(clockid_t, Reading*));
using ClockReading = decltype(readingFilledBy(&clock_gettime)); // seconds and nanoseconds

double threadCpuMicros()
{
    ClockReading now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct KeyTimes {
    std::chrono::steady_clock::time_point returned, painted;
    double paintedCpu = 0;
    std::vector<QObject*> changed; // the changed fields' widgets; empty when a paint never came
};

// One key, and the event loop run until its changes are painted; out of line for callgrind
// (--toggle-collect='*measuredKey*').
[[gnu::noinline]] KeyTimes measuredKey(QWidget* typedInto, Qt::Key key, const std::vector<TCrossEdit*>& fields,
                                       const std::vector<std::string>& before, const PaintWatch& watch)
{
    KeyTimes t;
    QTest::keyClick(typedInto, key);
    t.returned = std::chrono::steady_clock::now();
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k]->Text() != before[k])
            t.changed.push_back(watch.widgets[k]);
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
//      (with no recalculation), so the recalculation the key sets off rewrites all 32, the 31
//      shown and the hidden copy of the forage total.
// A key that changes other than that many shown results is reported as an error, not timed.
void KeyToPixels(benchmark::State& state)
{
    const bool everyResult = state.range(0) == 1;
    const size_t promised = everyResult ? 31 : 1;
    auto sheet = filledSheet();
    if (!everyResult)
        sheet->s1->SetText("0");
    sheet->show();
    QWidget* window = toolkit::qt::widgetOf(*sheet);
    if (!QTest::qWaitForWindowExposed(window) || !QTest::qWaitForWindowActive(window)) {
        state.SkipWithError("the sheet never became active");
        return;
    }
    TCrossEdit* typedInto = everyResult ? sheet->a2 : sheet->s2;
    sheet->focusControl(typedInto);
    QWidget* typedIntoWidget = widget(typedInto);
    QTest::keyClick(typedIntoWidget, Qt::Key_End); // type after the figure, not over it
    std::vector<TCrossEdit*> fields = sheet->fields();
    fields.erase(std::remove_if(fields.begin(), fields.end(), [](TCrossEdit* f) { return !widget(f)->isVisible(); }),
                 fields.end()); // the hidden copy of the forage total is never painted
    PaintWatch watch(fields);
    std::vector<double> returned, painted, paintedCpu;
    double resultsChanged = 0;
    double fieldsPainted = 0;
    constexpr int kKeys = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            if (everyResult) {
                std::vector<QObject*> stored;
                for (const Filling& f : kFarm) {
                    auto* field = static_cast<TCrossEdit*>(sheet->findControl(f.field));
                    const char* text = i % 2 ? f.first : f.second;
                    if (field != typedInto && field->Text() != text) {
                        field->storeText(text);
                        stored.push_back(widget(field));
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

            const auto [t1, t2, paintedCpuAt, changed] = measuredKey(typedIntoWidget, i % 2 ? Qt::Key_Backspace : Qt::Key_5, fields, before, watch);
            if (changed.empty()) {
                state.SkipWithError("a changed field was never painted");
                return;
            }
            if (changed.size() != promised + 1) { // the typed field is no result
                state.SkipWithError(("the key changed " + std::to_string(changed.size() - 1) + " results, not " +
                                     std::to_string(promised)).c_str());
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
    // A sheet shown restores the state file: the user's own would put its figures in place of
    // the farm's, and the keys would change what that sheet happens to hold.
    const QTemporaryDir noSavedSheet;
    qputenv("TEMP", noSavedSheet.path().toUtf8());
    QApplication app(argc, argv);
    const toolkit::qt::Widgets widgets;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
