/*
 * Times formatting and parsing of angles by CAngleFormatter, taking a small fixed set of inputs in
 * rotation. Each benchmark checks one known answer first and skips with an error on a mismatch,
 * then starts its allocation counter and runs the timed loop.
 */
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "common/units/angleformatter.h"

using quorin::utils::quorin_ustring;

namespace {

// Angles users see every day: exact, rounded, negative, a right angle.
constexpr double kRadians[] = {0.7853981633974483, 1.0, -0.5, 1.5707963267948966, 0.1};

void BM_AngleFormatterFormat(benchmark::State& state) {
  const CAngleFormatter formatter;
  // 1 radian is 57.2958 degrees; one decimal loses part of it, hence the marker.
  if (!(formatter.Format(1.0) == "~ 57.3")) {
    state.SkipWithError("wrong text");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    auto text = formatter.Format(kRadians[i++ % std::size(kRadians)]);
    benchmark::DoNotOptimize(text);
  }
  allocations.Report(state);
}
BENCHMARK(BM_AngleFormatterFormat);

// Degrees, the marker, and slopes.
void BM_AngleFormatterParse(benchmark::State& state) {
  const CAngleFormatter formatter;
  const quorin_ustring texts[] = {quorin_ustring("45"), quorin_ustring("~ 57.3"),
                                  quorin_ustring("1:12"), quorin_ustring("~ -28.6"),
                                  quorin_ustring("3 : 4")};
  // A slope of 1:12 is atan(1/12), about 4.76 degrees, returned in radians.
  double radians = 0.0;
  if (!formatter.Parse(texts[2], radians) || radians != 0.08314123188844123) {
    state.SkipWithError("wrong value");
    return;
  }
  // Created after the texts and the check, so their allocations are not counted.
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    const bool ok = formatter.Parse(texts[i++ % std::size(texts)], radians);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(radians);
  }
  allocations.Report(state);
}
BENCHMARK(BM_AngleFormatterParse);

}  // namespace

BENCHMARK_MAIN();
