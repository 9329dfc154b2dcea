// Random angles, precisions and texts through CAngleFormatter. Beyond
// surviving: Parse reads back every finite angle Format writes, to the degrees
// shown, and ParseSlope changes its arguments only when it succeeds.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/units/angleformatter.h"
#include "common/units/numericformatter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const auto radians = in.Take<double>();
  CAngleFormatter formatter;
  formatter.set_precision(in.Take<int32_t>());
  const quorin::utils::quorin_ustring text = in.RestAsUtf16();

  const quorin::utils::quorin_ustring written = formatter.Format(radians);
  const double degrees =
      CNumericFormatter::Round(radians * 57.29577951308232, formatter.precision());
  double back = 0.0;
  const bool ok = formatter.Parse(written, back);
  if (std::isfinite(degrees)) {
    FUZZ_CHECK(ok);
    const double expected = degrees * 0.0174532925199433;
    FUZZ_CHECK(back == expected || std::fabs(back - expected) <= std::fabs(expected) * 1e-15);
  } else {
    FUZZ_CHECK(!ok && back == 0.0);
  }

  constexpr double kSentinel = 1234.5;
  double parsed = kSentinel;
  if (!formatter.Parse(text, parsed)) FUZZ_CHECK(parsed == kSentinel);
  quorin::utils::quorin_ustring slope = text;
  double slope_radians = kSentinel;
  if (formatter.ParseSlope(slope, slope_radians)) {
    FUZZ_CHECK(slope_radians >= -std::numbers::pi && slope_radians <= std::numbers::pi);
    FUZZ_CHECK(slope.length() < text.length());
  } else {
    FUZZ_CHECK(slope_radians == kSentinel && slope == text);
  }
  return 0;
}
