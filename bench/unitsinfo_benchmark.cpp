// The settings model's answers that callers ask on every format or parse:
// the clamped precision (a table look-up), the step, rounding, the nearest
// precision, a copy, and a notifying setter.

#include <benchmark/benchmark.h>

#include <iterator>

#include "bench/allocation_counter.h"
#include "common/units/angleinfo.h"
#include "common/units/lengthinfo.h"

using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;

namespace {

// Inches or radians.
constexpr double kAmounts[] = {1.04, -1.04, 66.5, 0.03125, 11.97};

LengthInfo FeetInches() {
  LengthInfo info;  // sixteenths
  info.SetFormat(UnitsInfo::kFormatFeetInches, false);
  info.SetPrecision(4, false);
  return info;
}

LengthInfo DecimalPoints() {
  LengthInfo info;  // the maximum precision comes from the table
  info.SetUnits(UnitsInfo::kUnitsPoints, false);
  info.SetPrecision(3, false);
  return info;
}

void BM_LengthInfoGetPrecision(benchmark::State& state) {
  const LengthInfo info = DecimalPoints();
  if (info.GetPrecision() != 1) {
    state.SkipWithError("wrong precision");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) benchmark::DoNotOptimize(info.GetPrecision());
  allocations.Report(state);
}
BENCHMARK(BM_LengthInfoGetPrecision);

// Rounds the amounts in turn through the virtual call, once the answer is right.
void TimeRounding(benchmark::State& state, UnitsInfo const& info, bool right) {
  if (!right) {
    state.SkipWithError("wrong rounding");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(info.Round(kAmounts[i++ % std::size(kAmounts)]));
  allocations.Report(state);
}

void BM_LengthInfoRound(benchmark::State& state) {
  const LengthInfo info = FeetInches();
  TimeRounding(state, info, info.Round(1.04) == 1.0625 && info.Round(-1.04) == -1.0625);
}
BENCHMARK(BM_LengthInfoRound);

void BM_LengthInfoPrecisionForAmount(benchmark::State& state) {
  const LengthInfo info = DecimalPoints();
  if (info.ClosestPrecision(0.0005) != 2 || info.GetPrecision(0.0005) != 1) {  // 0.036 point
    state.SkipWithError("wrong precision");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(info.GetPrecision(kAmounts[i++ % std::size(kAmounts)]));
  }
  allocations.Report(state);
}
BENCHMARK(BM_LengthInfoPrecisionForAmount);

void BM_AngleInfoRound(benchmark::State& state) {
  AngleInfo info;
  info.SetUnits(UnitsInfo::kUnitsDegrees, false);
  TimeRounding(state, info, info.Round(0.5) == 0.5000368306963754);
}
BENCHMARK(BM_AngleInfoRound);

void BM_LengthInfoCopy(benchmark::State& state) {
  LengthInfo source = DecimalPoints();
  source.SetFormat(UnitsInfo::kFormatDecimalFeet, false);
  LengthInfo copy;
  copy = source;
  if (copy.UnitsInfo::GetUnits() != UnitsInfo::kUnitsFeet) {
    state.SkipWithError("copy not normalised");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) {
    copy = source;
    benchmark::DoNotOptimize(copy);
  }
  allocations.Report(state);
}
BENCHMARK(BM_LengthInfoCopy);

void BM_LengthInfoSetPrecisionNotifying(benchmark::State& state) {
  LengthInfo info;  // no observer: the cost of asking the centre
  const AllocationCounter allocations;
  int precision = 0;
  for (auto _ : state) info.SetPrecision(precision++ & 7);
  allocations.Report(state);
}
BENCHMARK(BM_LengthInfoSetPrecisionNotifying);

}  // namespace

BENCHMARK_MAIN();
