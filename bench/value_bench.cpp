// The two conversions every keystroke pays for, beside the standard library's own.
#include "numeric_field/value/fixed_point.h"
#include "numeric_field/value/float_reading.h"

#include <benchmark/benchmark.h>

#include <charconv>

#ifdef BRINDALE_HAVE_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif

namespace {

constexpr const char* kText = "1234.5678";

// A result as the sheet shows it (340.5 tons, one decimal), and a value with more digits
// than its field shows (1234.5678 at two decimals), which needs the full 18-digit expansion.
struct Shown {
    double value;
    int decimals;
};
constexpr Shown kShown[] = {{340.5, 1}, {1234.5678, 2}};

void FixedPointText(benchmark::State& state)
{
    const Shown c = kShown[state.range(0)];
    double v = c.value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        auto s = brindale::fixedPointText(v, 15, c.decimals, '.');
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(FixedPointText)->Arg(0)->Arg(1);

void StdToCharsFixed(benchmark::State& state)
{
    const Shown c = kShown[state.range(0)];
    double v = c.value;
    char buf[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, c.decimals);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(StdToCharsFixed)->Arg(0)->Arg(1);

void FloatReading(benchmark::State& state)
{
    std::string_view text = kText;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        double v = brindale::readFloat(text, '.');
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(FloatReading);

// A library's from_chars over the same text, its answer kept from the optimiser.
template <typename FromChars>
void readEachWith(benchmark::State& state, FromChars fromChars)
{
    std::string_view text = kText;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        double v = 0;
        auto r = fromChars(text.data(), text.data() + text.size(), v);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(v);
    }
}

void StdFromChars(benchmark::State& state)
{
    readEachWith(state, [](const char* first, const char* last, double& v) { return std::from_chars(first, last, v); });
}
BENCHMARK(StdFromChars);

#ifdef BRINDALE_HAVE_FAST_FLOAT
// The same reading by a library written for speed, called directly.
void FastFloatFromChars(benchmark::State& state)
{
    readEachWith(state,
                 [](const char* first, const char* last, double& v) { return fast_float::from_chars(first, last, v); });
}
BENCHMARK(FastFloatFromChars);
#endif

} // namespace
