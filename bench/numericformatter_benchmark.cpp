// The number paths every formatter and parser stands on: rounding and
// printing a decimal, reading a typed number.

#include <iterator>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "common/units/numericformatter.h"
#include "platform/osutils.h"

using quorin::utils::quorin_ustring;

namespace {

constexpr double kValues[] = {3.14159, 1234.5, -0.004, 99.995, 2.675};

void BM_NumericFormatterFormat(benchmark::State& state) {
  // The double nearest 2.675 lies just below it, so plain rounding of the binary value would print
  // 2.67; the check expects the decimal half to round up, with the marker because 2.68 differs
  // from the input.
  if (!(CNumericFormatter::Format(2.675, 2) == "~ 2.68")) {
    state.SkipWithError("wrong text");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    auto text = CNumericFormatter::Format(kValues[i++ % std::size(kValues)], 2);
    benchmark::DoNotOptimize(text);
  }
  allocations.Report(state);
}
BENCHMARK(BM_NumericFormatterFormat);

void BM_NumericFormatterParse(benchmark::State& state) {
  const quorin_ustring texts[] = {quorin_ustring("~ 3.14"), quorin_ustring("1234.5"),
                                  quorin_ustring("-0.004"), quorin_ustring("12.5 mm")};
  double check = 0.0;
  // Exact comparison: the number after the marker must come back as the very double the literal
  // 3.14 gives.
  if (!CNumericFormatter::Parse(texts[0], check) || check != 3.14) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  size_t i = 0;
  for (auto _ : state) {
    // Reset every pass, so no result carries over from the previous text.
    double value = 0.0;
    benchmark::DoNotOptimize(CNumericFormatter::Parse(texts[i++ % std::size(texts)], value));
    benchmark::DoNotOptimize(value);
  }
  allocations.Report(state);
}
BENCHMARK(BM_NumericFormatterParse);

// Builds 5' 6 1/2" in a new string each pass, so whatever allocation the string needs shows up in
// the count.
void BM_StringFormatFraction(benchmark::State& state) {
  const AllocationCounter allocations;
  for (auto _ : state) {
    quorin_ustring text;
    text.Format("%d' %d %d/%d\"", 5, 6, 1, 2);
    benchmark::DoNotOptimize(text);
  }
  allocations.Report(state);
}
BENCHMARK(BM_StringFormatFraction);

}  // namespace

BENCHMARK_MAIN();
