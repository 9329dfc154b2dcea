// Random scales and texts through ScaleFormatter. Beyond surviving: Parse
// gives 0 or a finite positive scale for any text, and reads back what Format
// writes as exactly the ratio of the number shown (0 where Format writes "0").

#include <cmath>
#include <cstdint>

#include "common/units/scaleformatter.h"
#include "fuzz/fuzz_input.h"

namespace {

// The number n of "1:n" or "n:1", as TextToDouble reads it.
double Shown(quorin::utils::quorin_ustring const& text, bool above_one) {
  const quorin::utils::quorin_ustring ratio = text[0] == '~' ? text.Mid(2) : text;
  const int colon = ratio.Find(':');
  return (above_one ? ratio.Left(colon) : ratio.Mid(colon + 1)).to_double();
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
    // Exactly the ratio of the number shown: n itself, or 1/n.
    const double n = Shown(written, scale > 1.0);
    FUZZ_CHECK(back == (scale > 1.0 ? n : 1.0 / n));
  }

  const double parsed = ScaleFormatter::Parse(text);
  FUZZ_CHECK(parsed == 0.0 || (parsed > 0.0 && std::isfinite(parsed)));
  return 0;
}
