#include "common/units/numericformatter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/units/textpieces_internal.h"
#include "platform/osutils.h"

using quorin::utils::quorin_ustring;

namespace {

constexpr int kMaxPrecision = quorin_ustring::kMaxFixedPrecision;
constexpr double kTwoTo52 = 4503599627370496.0;
constexpr double kTwoTo53 = 9007199254740992.0;
constexpr double kTwoTo31 = 2147483648.0;
// The largest precision whose 10^p a double holds exactly.
constexpr int kMaxExactScale = 22;

int ClampPrecision(int precision) noexcept { return std::clamp(precision, 0, kMaxPrecision); }

// 10^p and its inverse for every precision, computed by the compiler with
// the same IEEE arithmetic as at run time: a division fewer per call.
struct Scales {
  double scale[kMaxPrecision + 1];
  double inverse[kMaxPrecision + 1];
};
constexpr Scales kScales = [] {
  Scales scales{};
  for (int p = 0; p <= kMaxPrecision; ++p) {
    scales.scale[p] = riravudezaz::text::PowerOfTen(p);
    scales.inverse[p] = 1.0 / scales.scale[p];
  }
  return scales;
}();

// The whole count of steps of 1/scale that `a` (from 2^31 steps on) rounds
// to, half away from zero, from its exact value: a * scale is exactly
// high + low (scale a power of ten that a double holds exactly, so the
// product's rounding error is a double too). -1 from 2^53 steps on, where
// the value is returned unchanged.
double ExactSteps(double a, double scale) noexcept {
  const double high = a * scale;
  if (!(high < kTwoTo53)) return -1.0;
  const double low = std::fma(a, scale, -high);
  const double whole = std::trunc(high);
  // The fraction of `high` and the half less it are multiples of high's ulp
  // (2^-22 or more from just under 2^31 on) below 1: exact. |low| is at most half that
  // ulp, so the exact fraction, fraction + low, stays in (-1/2, 1) and
  // reaches the half exactly when low >= 0.5 - fraction.
  const double fraction = high - whole;
  return low >= 0.5 - fraction ? whole + 1.0 : whole;
}

// Round() for a clamped precision. `steps` receives the whole count of steps
// the magnitude rounded to, or -1 where the value is returned unchanged.
double RoundedSteps(double value, int precision, double& steps) noexcept {
  const double a = std::fabs(value);
  double r;
  if (precision == 0) {
    // From 2^52 on every double is whole, and a + 0.5 would be a tie that
    // rounds an odd one to its even neighbour.
    r = a < kTwoTo52 ? std::trunc(a + 0.5) : a;
    steps = r;
  } else {
    const double scale = kScales.scale[precision];
    const double scaled = (kScales.inverse[precision] * 0.5 + a) * scale;
    if (scaled < kTwoTo31 || precision > kMaxExactScale) {
      // The classic computation. At 2^53 and beyond the scaled value has no
      // fraction left to drop.
      steps = scaled < kTwoTo53 ? std::trunc(scaled) : -1.0;
    } else {
      steps = ExactSteps(a, scale);
    }
    r = steps >= 0.0 ? steps / scale : a;
  }
  return value < 0 ? -r : r;
}

}  // namespace

quorin_ustring CNumericFormatter::Format(double value) const { return Format(value, precision_); }

double CNumericFormatter::Round(double value) const noexcept { return Round(value, precision_); }

double CNumericFormatter::Round(double value, int precision) noexcept {
  double steps = 0.0;
  return RoundedSteps(value, ClampPrecision(precision), steps);
}

quorin_ustring CNumericFormatter::Format(double value, int precision) {
  precision = ClampPrecision(precision);
  double steps = 0.0;
  const double r = RoundedSteps(value, precision, steps);
  quorin_ustring text;
  riravudezaz::text::TextWriter out(text);
  if (std::fabs(value - r) > 1e-7) out.Put("~ ");
  // r is the correctly rounded steps / 10^precision. Where steps is below
  // 2^50 and 10^precision exact, r lies within r * 2^-53 of that quotient,
  // far less than half a step, so "%.*f" of r writes the digits of steps.
  // Whole numbers print as "%d" does where it can hold them, so -0 shows as
  // "0"; beyond that "%.0f" writes the same digits, and there is no -0.
  constexpr double kTwoTo50 = 1125899906842624.0;
  const unsigned short point = GetDecimalPointChar();
  if (steps >= 0.0 && steps < kTwoTo50 && precision <= 22) {
    const bool negative = value < 0 && !(precision == 0 && steps == 0.0);
    out.PutSteps(negative, static_cast<std::uint64_t>(steps), precision, point);
  } else {
    out.PutFixed(precision == 0 && r == 0.0 ? 0.0 : r, precision, point);
  }
  out.Finish();
  return text;
}

bool CNumericFormatter::Parse(quorin_ustring const& text, double& value) noexcept {
  return quorin::osutils::TextToDouble(text.c_str() + riravudezaz::text::MarkerWidth(text), value);
}

// The platform latches its separator on the first read, so asking it every
// time gives the value fetched first, as TextToDouble sees it.
unsigned short CNumericFormatter::GetDecimalPointChar() noexcept {
  return quorin::osutils::GetDecimalSeparator();
}

unsigned short CNumericFormatter::GetSeparatorChar() noexcept {
  return GetDecimalPointChar() == ',' ? ';' : ',';
}

double CNumericFormatter::TTOF(quorin_ustring const& text) noexcept {
  double value = 0.0;
  quorin::osutils::TextToDouble(text.c_str(), value);
  return value;
}

// One-unit helpers of the platform string, defined and exported by this library.

int quorin_ustring::Find(unsigned short unit) const noexcept {
  unsigned short const* s = c_str();
  for (int i = 0; i < length(); ++i) {
    if (s[i] == unit) return i;
  }
  return -1;
}

int quorin_ustring::ReverseFind(unsigned short unit) const noexcept {
  unsigned short const* s = c_str();
  for (int i = length(); i-- > 0;) {
    if (s[i] == unit) return i;
  }
  return -1;
}

quorin_ustring& quorin_ustring::replace_all(unsigned short from, unsigned short to) noexcept {
  unsigned short* s = data();
  for (int i = 0; i < size_; ++i) {
    if (s[i] == from) s[i] = to;
  }
  return *this;
}
