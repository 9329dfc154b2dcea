#include "common/units/anglenotations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "common/units/numericformatter.h"
#include "common/units/textpieces_internal.h"

namespace quorin::units::angles {

namespace {

using quorin::utils::quorin_ustring;
using riravudezaz::text::kRadiansPerDegree;
using riravudezaz::text::TextWriter;

using riravudezaz::text::kDegreesPerRadian;
constexpr double kGradsPerRadian = 63.66197723675814;  // 200 / pi
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kTolerance = 1e-7;  // CAngleFormatter's: more moves the value visibly
constexpr double kTwoTo50 = 1125899906842624.0;
// tan(angle) beyond this is a vertical (and its inverse a flat slope).
constexpr double kSteepest = 1e12;
constexpr int kMaxDecimals = 9;
constexpr std::int64_t kPowers[kMaxDecimals + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

int ClampDecimals(int decimals) noexcept { return std::clamp(decimals, 0, kMaxDecimals); }

// The step of sexagesimal settings: `per_unit` steps to one unit of the
// last part, `per_degree` to the degree (at most 3600 * 10^9).
struct Step {
  SexagesimalUnit last;
  int decimals;
  std::int64_t per_unit;
  std::int64_t per_degree;
};

Step StepOf(SexagesimalSettings const& settings) noexcept {
  SexagesimalUnit last = settings.last;
  if (last != SexagesimalUnit::kDegrees && last != SexagesimalUnit::kMinutes) {
    last = SexagesimalUnit::kSeconds;
  }
  const int decimals = ClampDecimals(settings.decimals);
  const std::int64_t per_unit = kPowers[decimals];
  const std::int64_t units = last == SexagesimalUnit::kDegrees   ? 1
                             : last == SexagesimalUnit::kMinutes ? 60
                                                                 : 3600;
  return Step{last, decimals, per_unit, per_unit * units};
}

// `value`, below 10^digits, in exactly `digits` digits.
void PutPadded(TextWriter& out, std::int64_t value, int digits) {
  unsigned short* const room = out.Room(kMaxDecimals);
  for (int i = digits; i-- > 0; value /= 10)
    room[i] = static_cast<unsigned short>('0' + value % 10);
  out.Wrote(room + digits);
}

void PutFraction(TextWriter& out, std::int64_t steps, int decimals, unsigned short point) {
  if (decimals == 0) return;
  out.Put(point);
  PutPadded(out, steps, decimals);
}

// Whole degrees and `steps` (below step.per_degree) of the degree after
// them: "45°30'00\"".
void PutSexagesimal(TextWriter& out, double whole, std::int64_t steps, Step const& step,
                    unsigned short point) {
  out.PutWhole(whole);
  if (step.last == SexagesimalUnit::kDegrees) {
    PutFraction(out, steps, step.decimals, point);
    out.Put(static_cast<unsigned short>(0x00B0));
    return;
  }
  out.Put(static_cast<unsigned short>(0x00B0));
  if (step.last == SexagesimalUnit::kMinutes) {
    PutPadded(out, steps / step.per_unit, 2);
    PutFraction(out, steps % step.per_unit, step.decimals, point);
    out.Put('\'');
    return;
  }
  const std::int64_t per_minute = 60 * step.per_unit;
  const std::int64_t rest = steps % per_minute;
  PutPadded(out, steps / per_minute, 2);
  out.Put('\'');
  PutPadded(out, rest / step.per_unit, 2);
  PutFraction(out, rest % step.per_unit, step.decimals, point);
  out.Put('"');
}

// `x` (0 <= x, below 2^53) rounded half away from zero to a whole count.
std::int64_t RoundedCount(double x) noexcept {
  return static_cast<std::int64_t>(std::trunc(x + 0.5));
}

// The azimuth rounded to the step, in steps from 0 to below 360 degrees'
// worth; false for NaN and the infinities. `moved` tells whether the
// rounding moved it by more than the tolerance.
bool AzimuthSteps(double radians, Step const& step, std::int64_t& steps, bool& moved) noexcept {
  const double azimuth = AzimuthDegrees(radians);
  if (!std::isfinite(azimuth)) return false;
  const auto per_degree = static_cast<double>(step.per_degree);
  steps = RoundedCount(azimuth * per_degree);  // below 360 * 3600e9, exact in a double
  moved = std::fabs(azimuth - static_cast<double>(steps) / per_degree) > kTolerance;
  if (steps >= 360 * step.per_degree) steps -= 360 * step.per_degree;
  return true;
}

// `degrees` reduced to [0, 360).
double Normalized(double degrees) noexcept {
  double d = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  // A tiny negative one rounds to 360 when a turn is added.
  return d >= 360.0 ? 0.0 : d;
}

// The rounding of CNumericFormatter::Round and the digits of
// CNumericFormatter::Format, written into `out` after the marker when
// `marker` and the rounding moved the value.
struct Rounded {
  double value;  // rounded, sign kept
  double steps;  // its whole count of steps, -1 where the value is beyond them
};

Rounded RoundDecimal(double value, int precision) noexcept {
  const double a = std::fabs(value);
  double r;
  double steps;
  if (precision == 0) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    r = a < kTwoTo52 ? std::trunc(a + 0.5) : a;
    steps = r;
  } else {
    // CNumericFormatter::Round itself, which rounds exactly where the
    // scaled value passes 2^31; the count of steps is that of its result.
    const auto scale = static_cast<double>(kPowers[precision]);
    r = CNumericFormatter::Round(a, precision);
    const double scaled = r * scale;
    steps = scaled < kTwoTo50 ? std::nearbyint(scaled) : -1.0;
  }
  return Rounded{value < 0 ? -r : r, steps};
}

void PutDecimal(TextWriter& out, double value, int precision, Rounded const& rounded,
                unsigned short point) {
  if (rounded.steps >= 0.0 && rounded.steps < kTwoTo50) {
    const bool negative = value < 0 && !(precision == 0 && rounded.steps == 0.0);
    out.PutSteps(negative, static_cast<std::uint64_t>(rounded.steps), precision, point);
  } else {
    out.PutFixed(precision == 0 && rounded.value == 0.0 ? 0.0 : rounded.value, precision, point);
  }
}

// A number with its suffix: grads, radians, a grade.
quorin_ustring NumberWithSuffix(double value, int precision, char const* suffix,
                                bool marked = false) {
  quorin_ustring text;
  if (!std::isfinite(value)) return text;
  precision = ClampDecimals(precision);
  const Rounded rounded = RoundDecimal(value, precision);
  TextWriter out(text);
  if (marked || std::fabs(value - rounded.value) > kTolerance) out.Put("~ ");
  PutDecimal(out, value, precision, rounded, CNumericFormatter::GetDecimalPointChar());
  out.Put(suffix);
  out.Finish();
  return text;
}

}  // namespace

// ---- Conversions -------------------------------------------------------------

double AzimuthDegrees(double radians) noexcept {
  if (!std::isfinite(radians)) return std::numeric_limits<double>::quiet_NaN();
  double degrees = radians * kDegreesPerRadian;
  if (!std::isfinite(degrees)) degrees = std::fmod(radians, kTwoPi) * kDegreesPerRadian;
  // 90 minus a value in (-360, 360) is exact to half a unit of 450's last place.
  const double r = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
  return Normalized(90.0 - r);
}

double DirectionFromAzimuth(double degrees) noexcept {
  if (!std::isfinite(degrees)) return degrees;
  const double r = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
  return Normalized(90.0 - r) * kRadiansPerDegree;
}

Bearing BearingOf(double radians) noexcept {
  const double a = AzimuthDegrees(radians);
  if (!(a == a)) return Bearing{'N', a, 'E'};
  if (a <= 90.0) return Bearing{'N', a, 'E'};
  if (a <= 180.0) return Bearing{'S', 180.0 - a, 'E'};
  if (a < 270.0) return Bearing{'S', a - 180.0, 'W'};
  return Bearing{'N', 360.0 - a, 'W'};
}

double DirectionFromBearing(Bearing const& bearing) noexcept {
  const double b = bearing.degrees;
  if (!std::isfinite(b)) return std::numeric_limits<double>::quiet_NaN();
  const bool south = bearing.from == 'S' || bearing.from == 's';
  const bool west = bearing.toward == 'W' || bearing.toward == 'w';
  const double direction = south ? (west ? 270.0 - b : 270.0 + b) : (west ? 90.0 + b : 90.0 - b);
  return Normalized(direction) * kRadiansPerDegree;
}

// ---- Writers -------------------------------------------------------------------

quorin_ustring FormatDms(double radians, SexagesimalSettings const& settings) {
  quorin_ustring text;
  const double degrees = radians * kDegreesPerRadian;
  if (!std::isfinite(degrees)) return text;
  const Step step = StepOf(settings);
  const double a = std::fabs(degrees);
  double whole = std::floor(a);
  const double fraction = a - whole;  // exact
  const auto per_degree = static_cast<double>(step.per_degree);
  std::int64_t steps = RoundedCount(fraction * per_degree);  // up to per_degree
  const bool moved = std::fabs(fraction - static_cast<double>(steps) / per_degree) > kTolerance;
  if (steps >= step.per_degree) {
    steps -= step.per_degree;
    whole += 1.0;  // exact: a fraction is left only below 2^52
  }
  TextWriter out(text);
  if (moved) out.Put("~ ");
  if (degrees < 0 && (whole > 0.0 || steps > 0)) out.Put('-');
  PutSexagesimal(out, whole, steps, step, CNumericFormatter::GetDecimalPointChar());
  out.Finish();
  return text;
}

quorin_ustring FormatGrads(double radians, int precision) {
  return NumberWithSuffix(radians * kGradsPerRadian, precision, "g");
}

quorin_ustring FormatRadians(double radians, int precision) {
  return NumberWithSuffix(radians, precision, " rad");
}

quorin_ustring FormatAzimuth(double radians, AzimuthSettings const& settings) {
  quorin_ustring text;
  const Step step = StepOf(settings.sexagesimal);
  std::int64_t steps = 0;
  bool moved = false;
  if (!AzimuthSteps(radians, step, steps, moved)) return text;
  TextWriter out(text);
  if (moved) out.Put("~ ");
  if (settings.marker) out.Put("Az ");
  PutSexagesimal(out, static_cast<double>(steps / step.per_degree), steps % step.per_degree, step,
                 CNumericFormatter::GetDecimalPointChar());
  out.Finish();
  return text;
}

quorin_ustring FormatBearing(double radians, SexagesimalSettings const& settings) {
  quorin_ustring text;
  const Step step = StepOf(settings);
  std::int64_t steps = 0;
  bool moved = false;
  if (!AzimuthSteps(radians, step, steps, moved)) return text;
  // The quadrants of the rounded azimuth, in whole steps: the axes as the
  // header's table has them.
  const std::int64_t quarter = 90 * step.per_degree;
  char from = 'N';
  char toward = 'E';
  std::int64_t bearing = steps;
  if (steps > 3 * quarter || steps == 3 * quarter) {
    toward = 'W';
    bearing = 4 * quarter - steps;
  } else if (steps > 2 * quarter) {
    from = 'S';
    toward = 'W';
    bearing = steps - 2 * quarter;
  } else if (steps > quarter) {
    from = 'S';
    bearing = 2 * quarter - steps;
  }
  TextWriter out(text);
  if (moved) out.Put("~ ");
  out.Put(static_cast<unsigned short>(from));
  out.Put(' ');
  PutSexagesimal(out, static_cast<double>(bearing / step.per_degree), bearing % step.per_degree,
                 step, CNumericFormatter::GetDecimalPointChar());
  out.Put(' ');
  out.Put(static_cast<unsigned short>(toward));
  out.Finish();
  return text;
}

quorin_ustring FormatGrade(double radians, int precision) {
  if (!std::isfinite(radians)) return quorin_ustring();
  // tan has the period of a line: 135° has the slope of -45°.
  const double slope = std::tan(radians);
  if (!(std::fabs(slope) <= kSteepest)) {
    // No grade is vertical: the steepest one, marked.
    return NumberWithSuffix(100.0 * kSteepest, precision, "%", true);
  }
  return NumberWithSuffix(100.0 * slope, precision, "%");
}

quorin_ustring FormatPitch(double radians, PitchSettings const& settings) {
  quorin_ustring text;
  if (!std::isfinite(radians)) return text;
  const int precision = ClampDecimals(settings.precision);
  const unsigned short separator = settings.separator == PitchSeparator::kColon ? ':' : '/';
  const unsigned short point = CNumericFormatter::GetDecimalPointChar();
  const double slope = std::tan(radians);
  TextWriter out(text);
  if (settings.form == PitchForm::kRunPerRise) {
    if (std::fabs(slope) * kSteepest < 1.0) {
      out.Put('0');  // flat: no run per unit rise
      out.Put(separator);
      out.Put('1');
    } else {
      const double run = 1.0 / std::fabs(slope);
      const Rounded rounded = RoundDecimal(run, precision);
      if (std::fabs(run - rounded.value) > kTolerance) out.Put("~ ");
      // A run that rounds to none is a vertical, which has no sign.
      if (slope < 0.0 && rounded.value != 0.0) out.Put('-');
      out.Put('1');
      out.Put(separator);
      PutDecimal(out, run, precision, rounded, point);
    }
    out.Finish();
    return text;
  }
  const int run = settings.run >= 1 && settings.run <= 1000000 ? settings.run : 12;
  if (!(std::fabs(slope) <= kSteepest)) {
    out.PutInt(run);  // vertical: the run as rise, over none
    out.Put(separator);
    out.Put('0');
  } else {
    const double rise = static_cast<double>(run) * slope;
    const Rounded rounded = RoundDecimal(rise, precision);
    if (std::fabs(rise - rounded.value) > kTolerance) out.Put("~ ");
    PutDecimal(out, rise, precision, rounded, point);
    out.Put(separator);
    out.PutInt(run);
  }
  out.Finish();
  return text;
}

}  // namespace quorin::units::angles
