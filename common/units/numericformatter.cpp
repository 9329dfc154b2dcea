#include "common/units/numericformatter.h"

#include <algorithm>
#include <cmath>

#include "common/units/textpieces_internal.h"
#include "platform/osutils.h"

using quorin::utils::quorin_ustring;

namespace {

constexpr int kMaxPrecision = quorin_ustring::kMaxFixedPrecision;
constexpr double kTwoTo53 = 9007199254740992.0;

int ClampPrecision(int precision) noexcept { return std::clamp(precision, 0, kMaxPrecision); }

}  // namespace

quorin_ustring CNumericFormatter::Format(double value) const { return Format(value, precision_); }

double CNumericFormatter::Round(double value) const noexcept { return Round(value, precision_); }

double CNumericFormatter::Round(double value, int precision) noexcept {
  precision = ClampPrecision(precision);
  const double a = std::fabs(value);
  double r;
  if (precision == 0) {
    r = std::trunc(a + 0.5);
  } else {
    const double scale = riravu::text::PowerOfTen(precision);
    const double scaled = (1.0 / scale * 0.5 + a) * scale;
    // At 2^53 and beyond the scaled value has no fraction left to drop.
    r = scaled < kTwoTo53 ? std::trunc(scaled) / scale : a;
  }
  return value < 0 ? -r : r;
}

quorin_ustring CNumericFormatter::Format(double value, int precision) {
  precision = ClampPrecision(precision);
  const double r = Round(value, precision);
  quorin_ustring text;
  riravu::text::TextWriter out(text);
  if (std::fabs(value - r) > 1e-7) out.Put("~ ");
  // Whole numbers print as "%d" does where it can hold them, so -0 shows as
  // "0"; beyond that "%.0f" writes the same digits, and there is no -0.
  out.PutFixed(precision == 0 && r == 0.0 ? 0.0 : r, precision, GetDecimalPointChar());
  out.Finish();
  return text;
}

bool CNumericFormatter::Parse(quorin_ustring const& text, double& value) noexcept {
  return quorin::osutils::TextToDouble(text.c_str() + riravu::text::MarkerWidth(text), value);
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
