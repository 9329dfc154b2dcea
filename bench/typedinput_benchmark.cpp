#include <benchmark/benchmark.h>

#include <iterator>

#include "bench/allocation_counter.h"
#include "common/units/lengthformatter.h"
#include "common/units/scaleformatter.h"
#include "common/units/typedinput.h"

using quorin::utils::quorin_ustring;
namespace typed = quorin::units::typedinput;

namespace {

// The text of the cost target: the reader may cost at most 1.5 times Parse on it.
constexpr char kFeetInches[] = "5' 6 1/2\"";

void BM_LengthFormatterParseFeetInches(benchmark::State& state) {
  const CLengthFormatter formatter;
  const quorin_ustring text(kFeetInches);
  double inches = 0.0;
  if (!formatter.Parse(text, inches) || inches != 66.5) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) {
    bool ok = formatter.Parse(text, inches);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(inches);
  }
  allocations.Report(state);
}
BENCHMARK(BM_LengthFormatterParseFeetInches);

void BM_TypedLengthFeetInches(benchmark::State& state) {
  const CLengthFormatter formatter;
  const quorin_ustring text(kFeetInches);
  if (typed::ReadLength(text, formatter).value != 66.5) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) {
    typed::Reading reading = typed::ReadLength(text, formatter);
    benchmark::DoNotOptimize(reading);
  }
  allocations.Report(state);
}
BENCHMARK(BM_TypedLengthFeetInches);

// Texts Parse rejects, so the reader's own grammar reads them: words, marks
// and vulgar fractions, the dash, a sum, metric, and an unknown unit.
const char* const kTyped[] = {"5 ft 6 in",      "1′11⅜″",    "-6'4-1/2\"",
                              "1' 2\" + 1/4\"", "1 m 20 cm", "5 fx"};

void BM_TypedLengthGrammar(benchmark::State& state) {
  const CLengthFormatter formatter;
  quorin_ustring texts[std::size(kTyped)];
  for (std::size_t k = 0; k < std::size(kTyped); ++k) texts[k] = quorin_ustring(kTyped[k]);
  if (typed::ReadLength(texts[2], formatter).value != -76.5) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  std::size_t i = 0;
  for (auto _ : state) {
    typed::Reading reading = typed::ReadLength(texts[i++ % std::size(texts)], formatter);
    benchmark::DoNotOptimize(reading);
  }
  allocations.Report(state);
}
BENCHMARK(BM_TypedLengthGrammar);

void BM_TypedScaleArchitectural(benchmark::State& state) {
  const quorin_ustring text("1/4\" = 1'-0\"");
  if (typed::ReadScale(text).value != 0.25 / 12.0) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) {
    typed::Reading reading = typed::ReadScale(text);
    benchmark::DoNotOptimize(reading);
  }
  allocations.Report(state);
}
BENCHMARK(BM_TypedScaleArchitectural);

void BM_TypedAreaWords(benchmark::State& state) {
  const CLengthFormatter formatter;
  const quorin_ustring text("2 square feet");
  if (typed::ReadArea(text, formatter).value != 288.0) {
    state.SkipWithError("wrong value");
    return;
  }
  const AllocationCounter allocations;
  for (auto _ : state) {
    typed::Reading reading = typed::ReadArea(text, formatter);
    benchmark::DoNotOptimize(reading);
  }
  allocations.Report(state);
}
BENCHMARK(BM_TypedAreaWords);

}  // namespace

BENCHMARK_MAIN();
