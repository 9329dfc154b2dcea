// Random scales and texts through ScaleFormatter. Beyond surviving: Parse
// gives 0 or a finite positive scale for any text, and reads back what Format
// writes to the two decimals shown, or 0 where Format writes "0".

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/units/scaleformatter.h"
#include "fuzz/fuzz_input.h"

namespace {

// The scale a text of Format shows, from printf and strtod.
double ShownScale(double scale) {
  const double n = scale > 1 ? scale : 1 / scale;
  char number[400];
  std::snprintf(number, sizeof number, "%.2f", n);
  const double shown = std::strtod(number, nullptr);
  return scale > 1 ? shown : 1 / shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const auto scale = in.Take<double>();
  const bool utf8 = in.TakeBool();
  const quorin::utils::quorin_ustring text = utf8 ? in.RestAsUtf8() : in.RestAsUtf16();

  const quorin::utils::quorin_ustring written = ScaleFormatter::Format(scale);
  const double back = ScaleFormatter::Parse(written);
  if (written == "0") {
    FUZZ_CHECK(back == 0.0);
  } else {
    FUZZ_CHECK(scale > 0 && std::isfinite(scale));
    const double shown = ShownScale(scale);
    FUZZ_CHECK(back == shown);
  }

  const double parsed = ScaleFormatter::Parse(text);
  FUZZ_CHECK(parsed == 0.0 || (parsed > 0.0 && std::isfinite(parsed)));
  return 0;
}
