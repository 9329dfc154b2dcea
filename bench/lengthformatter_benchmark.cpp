#include <benchmark/benchmark.h>

#include <iterator>

#include "bench/allocation_counter.h"
#include "common/units/lengthformatter.h"

using quorin::utils::quorin_ustring;

namespace {

// Lengths users see every day: a fraction, a carry into feet, a sign, the marker.
constexpr double kInches[] = {66.5, 11.97, -0.75, 144.0625, 0.3};

// Formats kInches in turn, after checking one text.
void FormatLoop(benchmark::State& state, CLengthFormatter const& formatter, double value,
                const char* text) {
  if (!(formatter.Format(value) == text)) {
    state.SkipWithError("wrong text");  // a fast wrong answer is no result
    return;
  }
  const AllocationCounter allocations;
  std::size_t i = 0;
  for (auto _ : state) {
    auto written = formatter.Format(kInches[i++ % std::size(kInches)]);
    benchmark::DoNotOptimize(written);
  }
  allocations.Report(state);
}

void BM_LengthFormatterFormat(benchmark::State& state) {
  FormatLoop(state, CLengthFormatter(), 11.97, "~ 1'");  // feet and inches, sixteenths
}
BENCHMARK(BM_LengthFormatterFormat);

void BM_LengthFormatterFormatDecimal(benchmark::State& state) {
  CLengthFormatter formatter;
  formatter.set_length_format(kLengthFormatDecimal);
  formatter.set_length_unit(kLengthUnitMillimeters);
  formatter.set_length_precision(1);
  FormatLoop(state, formatter, 12.5, "317.5 mm");
}
BENCHMARK(BM_LengthFormatterFormatDecimal);

// Typed lengths: feet and inches with a fraction, the marker and sign, a
// decimal with a unit text, decimal feet.
const char* const kTexts[] = {"5' 6 1/2\"", "~ -5' 6 1/2\"", "317.5 mm", "2.50'", "3/4\""};

void BM_LengthFormatterParse(benchmark::State& state) {
  const CLengthFormatter formatter;
  quorin_ustring texts[std::size(kTexts)];
  for (std::size_t k = 0; k < std::size(kTexts); ++k) texts[k] = quorin_ustring(kTexts[k]);
  double inches = 0.0;
  if (!formatter.Parse(texts[1], inches) || inches != -66.5) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  std::size_t i = 0;
  for (auto _ : state) {
    bool ok = formatter.Parse(texts[i++ % std::size(texts)], inches);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(inches);
  }
  allocations.Report(state);
}
BENCHMARK(BM_LengthFormatterParse);

void BM_LengthFormatterParseList(benchmark::State& state) {
  const CLengthFormatter formatter;
  const quorin_ustring text = formatter.FormatCoordinates(14.0, -2.97, 0.5);
  double values[3] = {};
  if (formatter.Parse(text, 3, values) != 3 || values[1] != -3.0) {
    state.SkipWithError("wrong values");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) {
    int read = formatter.Parse(text, 3, values);
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(values);
  }
  allocations.Report(state);
}
BENCHMARK(BM_LengthFormatterParseList);

}  // namespace

BENCHMARK_MAIN();
