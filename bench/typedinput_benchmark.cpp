#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/allocation_counter.h"
#include "common/units/lengthformatter.h"
#include "common/units/typedinput.h"

using quorin::utils::quorin_ustring;
namespace typed = quorin::units::typedinput;

// The reader on the library's own feet-and-inch text, beside Parse, is the
// typed_length case of riravu_compare_benchmark; these are the texts only the
// reader's own grammar reads.

namespace {

// Reads `texts` in turn with `read`, after checking that texts[checked] reads
// as `want`.
template <std::size_t N, typename Read>
void ReadLoop(benchmark::State& state, char const* const (&texts)[N], std::size_t checked,
              double want, Read read) {
  quorin_ustring held[N];
  for (std::size_t k = 0; k < N; ++k) held[k] = quorin_ustring(texts[k]);
  if (read(held[checked]).value != want) {
    state.SkipWithError("wrong value");  // a fast wrong answer is no result
    return;
  }
  const AllocationCounter allocations;
  std::size_t i = 0;
  for (auto _ : state) {
    typed::Reading reading = read(held[i++ % N]);
    benchmark::DoNotOptimize(reading);
  }
  allocations.Report(state);
}

// Texts Parse rejects, so the reader's own grammar reads them: words, marks
// and vulgar fractions, the dash, a sum, metric, and an unknown unit.
const char* const kTyped[] = {"5 ft 6 in",      "1′11⅜″",    "-6'4-1/2\"",
                              "1' 2\" + 1/4\"", "1 m 20 cm", "5 fx"};

void BM_TypedLengthGrammar(benchmark::State& state) {
  const CLengthFormatter formatter;
  ReadLoop(state, kTyped, 2, -76.5, [&formatter](quorin_ustring const& text) {
    return typed::ReadLength(text, formatter, typed::ReadMode::kCompatible);
  });
}
BENCHMARK(BM_TypedLengthGrammar);

// The field mode: Parse's text, which it checks with the grammar as well,
// and the notations of the grammar alone.
const char* const kField[] = {"5' 6 1/2\"", "12''", "5' 6\" - 2\"", "5 feet, 6 inches",
                              "5’ 6”",      "1 km", "5' -"};

void BM_TypedLengthField(benchmark::State& state) {
  const CLengthFormatter formatter;
  ReadLoop(state, kField, 0, 66.5, [&formatter](quorin_ustring const& text) {
    return typed::ReadLength(text, formatter, typed::ReadMode::kField);
  });
}
BENCHMARK(BM_TypedLengthField);

// The forms of construction documents, spreadsheets and survey data, in the field
// mode: thousands groups, compound adjectives, number words, exponents, a
// new unit, and terms out of order (refused).
const char* const kSpelled[] = {"12 500 mm",  "10-foot 6-inch", "two and a half feet",
                                "2.5E+02 mm", "12,500.5 mm",    "2 chains",
                                "3\" 2'"};

void BM_TypedLengthSpelled(benchmark::State& state) {
  const CLengthFormatter formatter;
  ReadLoop(state, kSpelled, 1, 126.0, [&formatter](quorin_ustring const& text) {
    return typed::ReadLength(text, formatter, typed::ReadMode::kField);
  });
}
BENCHMARK(BM_TypedLengthSpelled);

const char* const kArchitectural[] = {"1/4\" = 1'-0\""};

void BM_TypedScaleArchitectural(benchmark::State& state) {
  ReadLoop(state, kArchitectural, 0, 0.25 / 12.0, [](quorin_ustring const& text) {
    return typed::ReadScale(text, typed::ReadMode::kCompatible);
  });
}
BENCHMARK(BM_TypedScaleArchitectural);

const char* const kAreaWords[] = {"2 square feet"};

void BM_TypedAreaWords(benchmark::State& state) {
  const CLengthFormatter formatter;
  ReadLoop(state, kAreaWords, 0, 288.0, [&formatter](quorin_ustring const& text) {
    return typed::ReadArea(text, formatter, typed::ReadMode::kCompatible);
  });
}
BENCHMARK(BM_TypedAreaWords);

}  // namespace

BENCHMARK_MAIN();
