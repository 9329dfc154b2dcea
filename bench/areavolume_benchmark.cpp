#include <benchmark/benchmark.h>

#include <iterator>
#include <limits>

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

// Times `call(i)` for i = 0, 1, ... and reports the allocations per call.
template <typename Call>
void Measure(benchmark::State& state, Call call) {
  const AllocationCounter allocations;  // counts operator new on this thread
  size_t i = 0;
  for (auto _ : state) {
    auto result = call(i++);
    benchmark::DoNotOptimize(result);
  }
  allocations.Report(state);
}

const CLengthFormatter kFormatter;  // feet and inches, two decimals

// The value a parse stores, or NaN when it fails.
double AreaOf(quorin_ustring const& text) {
  double value = 0.0;
  return kFormatter.ParseArea(text, value) ? value : std::numeric_limits<double>::quiet_NaN();
}
double VolumeOf(quorin_ustring const& text) {
  double value = 0.0;
  return kFormatter.ParseVolume(text, value) ? value : std::numeric_limits<double>::quiet_NaN();
}

void BM_FormatArea(benchmark::State& state) {
  if (!(kFormatter.FormatArea(1000.0, true) == "6.94 ft²")) {
    state.SkipWithError("wrong text");  // a fast wrong answer is no result
    return;
  }
  Measure(state,
          [](size_t i) { return kFormatter.FormatArea(kAreas[i % std::size(kAreas)], true); });
}
BENCHMARK(BM_FormatArea);

void BM_FormatVolume(benchmark::State& state) {
  if (!(kFormatter.FormatVolume(5000.0, true) == "2.89 ft³")) {
    state.SkipWithError("wrong text");
    return;
  }
  Measure(state, [](size_t i) {
    return kFormatter.FormatVolume(kVolumes[i % std::size(kVolumes)], true);
  });
}
BENCHMARK(BM_FormatVolume);

void BM_ParseArea(benchmark::State& state) {
  if (AreaOf(kAreaTexts[2]) != 2325.0046500093003) {
    state.SkipWithError("wrong value");
    return;
  }
  Measure(state, [](size_t i) { return AreaOf(kAreaTexts[i % std::size(kAreaTexts)]); });
}
BENCHMARK(BM_ParseArea);

void BM_ParseVolume(benchmark::State& state) {
  if (VolumeOf(kVolumeTexts[0]) != 122.04748818946457) {
    state.SkipWithError("wrong value");
    return;
  }
  Measure(state, [](size_t i) { return VolumeOf(kVolumeTexts[i % std::size(kVolumeTexts)]); });
}
BENCHMARK(BM_ParseVolume);

}  // namespace

BENCHMARK_MAIN();
