// Random scales and texts through ScaleFormatter. Beyond surviving: Parse
// gives 0 or a finite positive scale for any text, and reads back what Format
// writes to the digits shown (0 where Format writes "0").

#include <cmath>
#include <cstdint>

#include "common/units/scaleformatter.h"
#include "fuzz/fuzz_input.h"

namespace {

quorin::utils::quorin_ustring WithoutMarker(quorin::utils::quorin_ustring const& text) {
  return text[0] == '~' ? text.Mid(2) : text;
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
    FUZZ_CHECK(scale > 0 && std::isfinite(scale) && back > 0);
    FUZZ_CHECK(WithoutMarker(ScaleFormatter::Format(back)) == WithoutMarker(written));
  }

  const double parsed = ScaleFormatter::Parse(text);
  FUZZ_CHECK(parsed == 0.0 || (parsed > 0.0 && std::isfinite(parsed)));
  return 0;
}
