#include <benchmark/benchmark.h>

#include <iterator>

#include "bench/allocation_counter.h"
#include "common/units/lengthformatter.h"

using quorin::utils::quorin_ustring;

namespace {

// Square or cubic inches on either side of the foot threshold, a value whose
// zeros are stripped, zero and a negative value.
constexpr double kAreas[] = {288.0, 143.99, 1000.0, 216.0, 0.0, -500.0};
constexpr double kVolumes[] = {3456.0, 1000.0, 5000.0, 1728.0, 0.0, -0.5};

// Typed texts: each exponent form, a bare number, letter case, a mis-typed label.
const quorin_ustring kAreaTexts[] = {"2 ft²", "2 ft2", "1.5 m2", "100", "3 YD", "10 sq"};
const quorin_ustring kVolumeTexts[] = {"2 L", "1 ft³", "1 m3", "100", "2 gal", "3 cc"};

void ReportAllocations(benchmark::State& state, AllocationCounter const& allocations) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.Count()),
                                                benchmark::Counter::kAvgIterations);
}

void BM_FormatArea(benchmark::State& state) {
  const CLengthFormatter formatter;  // feet and inches, two decimals
  if (!(formatter.FormatArea(1000.0, true) == "6.94 ft²")) {
    state.SkipWithError("wrong text");  // a fast wrong answer is no result
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    auto text = formatter.FormatArea(kAreas[i++ % std::size(kAreas)], true);
    benchmark::DoNotOptimize(text);
  }
  ReportAllocations(state, allocations);
}
BENCHMARK(BM_FormatArea);

void BM_FormatVolume(benchmark::State& state) {
  CLengthFormatter formatter;
  if (!(formatter.FormatVolume(5000.0, true) == "2.89 ft³")) {
    state.SkipWithError("wrong text");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    auto text = formatter.FormatVolume(kVolumes[i++ % std::size(kVolumes)], true);
    benchmark::DoNotOptimize(text);
  }
  ReportAllocations(state, allocations);
}
BENCHMARK(BM_FormatVolume);

void BM_ParseArea(benchmark::State& state) {
  const CLengthFormatter formatter;
  double value = 0.0;
  if (!formatter.ParseArea(kAreaTexts[2], value) || value != 2325.0046500093003) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    bool ok = formatter.ParseArea(kAreaTexts[i++ % std::size(kAreaTexts)], value);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, allocations);
}
BENCHMARK(BM_ParseArea);

void BM_ParseVolume(benchmark::State& state) {
  const CLengthFormatter formatter;
  double value = 0.0;
  if (!formatter.ParseVolume(kVolumeTexts[0], value) || value != 122.04748818946457) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    bool ok = formatter.ParseVolume(kVolumeTexts[i++ % std::size(kVolumeTexts)], value);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(value);
  }
  ReportAllocations(state, allocations);
}
BENCHMARK(BM_ParseVolume);

}  // namespace

BENCHMARK_MAIN();
