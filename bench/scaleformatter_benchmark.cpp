/*
 * Times ScaleFormatter's static Format and Parse over rotating inputs, where a scale is the ratio
 * of left side to right: 1:100 is 0.01. A known answer is checked before each loop, and a mismatch
 * skips the benchmark instead of timing it.
 */
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "common/units/scaleformatter.h"

using quorin::utils::quorin_ustring;

namespace {

// Scales users pick: a plain ratio, an enlargement, an inexact one, 1/96.
constexpr double kScales[] = {0.01, 2.5, 0.3, 0.010416666666666666, 0.02};

void BM_ScaleFormatterFormat(benchmark::State& state) {
  // 1 / 0.3 is 3.333..., so two decimals are inexact and the text carries the marker.
  if (!(ScaleFormatter::Format(0.3) == "~ 1:3.33")) {
    state.SkipWithError("wrong text");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    auto text = ScaleFormatter::Format(kScales[i++ % std::size(kScales)]);
    benchmark::DoNotOptimize(text);
  }
  allocations.Report(state);
}
BENCHMARK(BM_ScaleFormatterFormat);

// Every kind of scale text: ratios, the marker, lengths, a percentage, a
// bare number.
void BM_ScaleFormatterParse(benchmark::State& state) {
  const quorin_ustring texts[] = {quorin_ustring("1:100"),      quorin_ustring("~ 1:3.33"),
                                  quorin_ustring("1 cm = 1 m"), quorin_ustring("1\" = 8'"),
                                  quorin_ustring("50%"),        quorin_ustring("0.01")};
  // 1 inch to 8 feet is 1/96, since 8 feet are 96 inches.
  if (ScaleFormatter::Parse(texts[3]) != 0.010416666666666666) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    const double scale = ScaleFormatter::Parse(texts[i++ % std::size(texts)]);
    benchmark::DoNotOptimize(scale);
  }
  allocations.Report(state);
}
BENCHMARK(BM_ScaleFormatterParse);

}  // namespace

BENCHMARK_MAIN();
