// Random values, precisions and texts through the numeric formatter. Beyond
// surviving: Parse reads back the number Format writes, to the rounded value.

#include <cmath>
#include <cstdint>

#include "common/units/numericformatter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const auto value = in.Take<double>();
  const int precision = in.Take<int32_t>();
  const quorin::utils::quorin_ustring text = in.RestAsUtf16();

  const quorin::utils::quorin_ustring written = CNumericFormatter::Format(value, precision);
  const double rounded = CNumericFormatter::Round(value, precision);
  double back = 0.0;
  const bool ok = CNumericFormatter::Parse(written, back);
  if (std::isfinite(rounded)) {
    FUZZ_CHECK(ok);
    FUZZ_CHECK(back == rounded || std::fabs(back - rounded) <= std::fabs(rounded) * 1e-15);
  }
  double parsed = 0.0;
  (void)CNumericFormatter::Parse(text, parsed);
  (void)CNumericFormatter::TTOF(text);
  return 0;
}
