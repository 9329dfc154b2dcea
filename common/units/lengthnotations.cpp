#include "common/units/lengthnotations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/units/lengthformatter.h"
#include "common/units/textpieces_internal.h"
#include "platform/geometry.h"
#include "platform/numberchars_internal.h"
#include "platform/osutils.h"

namespace quorin::units::lengthnotations {

namespace {

using quorin::geometry::EqualTol;
using quorin::utils::quorin_ustring;
using riravudezaz::text::TextWriter;

constexpr int kMaxDecimals = 9;           // engineering, decimal, stations
constexpr int kMaxMantissaDecimals = 16;  // scientific: 17 significant digits
constexpr double kTwoTo53 = 9007199254740992.0;
constexpr double kTwoTo52 = 4503599627370496.0;

// 10^p for p = 0 to 22, each exact.
constexpr std::array<double, 23> kPowers = [] {
  std::array<double, 23> powers{};
  for (int p = 0; p < 23; ++p) {
    powers[static_cast<std::size_t>(p)] = riravudezaz::text::PowerOfTen(p);
  }
  return powers;
}();
constexpr std::uint64_t kIntPowers[] = {1,
                                        10,
                                        100,
                                        1000,
                                        10000,
                                        100000,
                                        1000000,
                                        10000000,
                                        100000000,
                                        1000000000,
                                        10000000000,
                                        100000000000,
                                        1000000000000,
                                        10000000000000,
                                        100000000000000,
                                        1000000000000000,
                                        10000000000000000,
                                        100000000000000000};

// The steps 1/10^p, divided out by the compiler as CLengthFormatter's
// decimal steps are, so that a value rounds here as Round rounds it.
constexpr std::array<double, kMaxDecimals + 1> kSteps = [] {
  std::array<double, kMaxDecimals + 1> steps{};
  for (int p = 0; p <= kMaxDecimals; ++p) {
    steps[static_cast<std::size_t>(p)] = 1.0 / riravudezaz::text::PowerOfTen(p);
  }
  return steps;
}();

int Clamp(int decimals, int most) noexcept { return std::clamp(decimals, 0, most); }

char const* NonFiniteText(double value) noexcept {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

// Units per inch of a notation unit, as the writers convert.
double UnitsPerInch(NotationUnit unit) noexcept {
  if (unit == NotationUnit::kSurveyFeet) return kSurveyFeetPerInch;
  return quorin::units::conversion::fromInchesTo(static_cast<ELengthUnit>(unit));
}

NotationUnit KnownUnit(NotationUnit unit) noexcept {
  return static_cast<int>(unit) >= 0 && static_cast<int>(unit) <= 6 ? unit : NotationUnit::kInches;
}

// Whether the unit text follows the number after a blank.
bool BlankBeforeUnit(NotationUnit unit) noexcept {
  return unit != NotationUnit::kInches && unit != NotationUnit::kFeet;
}

// A magnitude split into major parts (feet, stations) of `size` minor units
// and a rest in steps of 10^-p minor units, after rounding it once to that
// step.
struct Split {
  double major;         // whole, >= 0
  std::uint64_t minor;  // steps below one major part, < size * 10^p
  double moved;         // how far the rounding moved the magnitude, in minor units
};

// `magnitude` finite and >= 0; `size` 12, 20, 100 or 1000; p 0-9.
Split SplitRounded(double magnitude, int size, int p) noexcept {
  const auto pi = static_cast<std::size_t>(p);
  const double step = kSteps[pi];
  const std::uint64_t per_major = static_cast<std::uint64_t>(size) * kIntPowers[pi];
  const double steps = magnitude / step;
  if (steps < kTwoTo53) {
    // Exact in integers from here: the floor of a non-negative double below
    // 2^53 is its conversion, and the split is a division.
    const auto count = static_cast<std::uint64_t>(steps + 0.5);
    const std::uint64_t major = count / per_major;
    const std::uint64_t minor = count - major * per_major;
    // major * size is an integer below 2^53 and magnitude has no finer
    // grid than it there, so their difference is exact.
    const double rest = magnitude - static_cast<double>(major) * size;
    return {static_cast<double>(major), minor, rest - static_cast<double>(minor) * step};
  }
  // Beyond 2^53 steps: the rest below one major part exactly by fmod, the
  // major parts from what remains (exact while the magnitude is below 2^53,
  // the double's own digits beyond), then the rest rounded on its own and
  // carried.
  const double sized = static_cast<double>(size);
  const double rest = std::fmod(magnitude, sized);  // in [0, size)
  double major = (magnitude - rest) / sized;
  auto minor = static_cast<std::uint64_t>(rest / step + 0.5);  // at most size * 10^9
  double moved = rest - static_cast<double>(minor) * step;
  if (minor >= per_major) {
    major += 1.0;
    minor = 0;
    moved = rest - sized;
  }
  return {major, minor, moved};
}

unsigned short Point() noexcept { return quorin::osutils::GetDecimalSeparator(); }

// Writes `minor` steps as a number of `p` decimals with at least `width`
// whole digits, zeros in front, `point` between whole part and fraction.
void PutPadded(TextWriter& out, std::uint64_t minor, int p, int width, unsigned short point) {
  const std::uint64_t whole = minor / kIntPowers[static_cast<std::size_t>(p)];
  for (int digits = 1; digits < width; ++digits) {
    if (whole < kIntPowers[static_cast<std::size_t>(digits)]) out.Put('0');
  }
  out.PutSteps(false, minor, p, point);
}

// ---- Scientific ----------------------------------------------------------------

// A mantissa of decimals + 1 digits as an integer, and the decimal exponent.
struct Mantissa {
  std::uint64_t digits;
  int exponent;
  double moved;  // shown - value, in the unit; only its size matters
};

// The rare cases, through printf's "%.*e": the digits are read back from
// its text whatever point it writes.
Mantissa PrintedMantissa(double magnitude, int decimals) noexcept {
  char text[48];
  const int n = std::snprintf(text, sizeof text, "%.*e", decimals, magnitude);
  Mantissa m{0, 0, 0.0};
  int i = 0;
  for (; i < n && text[i] != 'e'; ++i) {
    if (text[i] >= '0' && text[i] <= '9') m.digits = m.digits * 10 + (text[i] - '0');
  }
  bool negative = false;
  for (++i; i < n; ++i) {
    if (text[i] == '-') negative = true;
    if (text[i] >= '0' && text[i] <= '9') m.exponent = m.exponent * 10 + (text[i] - '0');
  }
  if (negative) m.exponent = -m.exponent;
  const double shown =
      static_cast<double>(m.digits) * std::pow(10.0, static_cast<double>(m.exponent - decimals));
  m.moved = shown - magnitude;
  return m;
}

// The mantissa of a finite magnitude > 0. With y = magnitude * 10^k exact
// to half an ulp (10^|k| exact for |k| <= 22, one rounding), y is rounded
// as printf rounds the exact product whenever it lies more than an ulp from
// a half-integer, as in FixedSteps; anything else goes to printf.
Mantissa ScaledMantissa(double magnitude, int decimals) noexcept {
  const auto bits = quorin::utils::numberchars::BitCast<std::uint64_t>(magnitude);
  const int binary = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (binary < -1000 || binary > 1000) return PrintedMantissa(magnitude, decimals);
  // floor(binary * log10 2) is the decimal exponent or one below it.
  int exponent = static_cast<int>(std::floor(binary * 0.30102999566398120));
  const double low = kPowers[static_cast<std::size_t>(decimals)];
  const double high = kPowers[static_cast<std::size_t>(decimals) + 1];
  double y = 0.0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = decimals - exponent;
    if (k > 22 || k < -22) return PrintedMantissa(magnitude, decimals);
    y = k >= 0 ? magnitude * kPowers[static_cast<std::size_t>(k)]
               : magnitude / kPowers[static_cast<std::size_t>(-k)];
    // Beyond 2^52 an ulp of y is 1 or more: its rounding may carry it over
    // a power of ten the exact product stays below.
    if (!(y < kTwoTo52)) return PrintedMantissa(magnitude, decimals);
    if (y < high) break;
    ++exponent;
  }
  if (!(y >= low * 0.5 && y < high)) return PrintedMantissa(magnitude, decimals);
  const auto whole = static_cast<std::uint64_t>(y);
  const double half = static_cast<double>(whole) + 0.5;
  if (!(std::fabs(y - half) > y * 0x1p-52)) return PrintedMantissa(magnitude, decimals);
  std::uint64_t digits = whole + (y > half ? 1u : 0u);
  const double moved_steps = static_cast<double>(digits) - y;
  const int shift = exponent - decimals;
  const double scale = shift >= 0 ? kPowers[static_cast<std::size_t>(shift)]
                                  : 1.0 / kPowers[static_cast<std::size_t>(-shift)];
  const auto low_digits = kIntPowers[static_cast<std::size_t>(decimals)];
  if (digits < low_digits) {
    // The estimate was one too high and y below 10^decimals: printf's view.
    return PrintedMantissa(magnitude, decimals);
  }
  if (digits == low_digits * 10) {  // 9.99..5 rounds up to 10.0: one more
    digits = low_digits;
    ++exponent;
  }
  return {digits, exponent, moved_steps * scale};
}

}  // namespace

NotationUnit NotationUnitOf(ELengthUnit unit) noexcept {
  return unit >= kLengthUnitInches && unit <= kLengthUnitYards
             ? static_cast<NotationUnit>(static_cast<int>(unit))
             : NotationUnit::kInches;
}

double InchesPer(NotationUnit unit) noexcept {
  if (unit == NotationUnit::kSurveyFeet) return kInchesPerSurveyFoot;
  return quorin::units::conversion::toInchesFrom(static_cast<ELengthUnit>(unit));
}

char const* UnitText(NotationUnit unit) noexcept {
  switch (unit) {
    case NotationUnit::kFeet:
      return "'";
    case NotationUnit::kMillimeters:
      return "mm";
    case NotationUnit::kCentimeters:
      return "cm";
    case NotationUnit::kMeters:
      return "m";
    case NotationUnit::kYards:
      return "yd";
    case NotationUnit::kSurveyFeet:
      return "ft (US)";
    default:
      return "\"";
  }
}

quorin_ustring FormatEngineering(double inches, EngineeringSettings const& settings) {
  quorin_ustring text;
  TextWriter out(text);
  const int p = Clamp(settings.decimals, kMaxDecimals);
  const double magnitude = std::fabs(inches);
  const unsigned short point = Point();  // read first, so the first text fixes it
  if (!std::isfinite(magnitude)) {
    out.Put(NonFiniteText(inches));
    out.Finish();
    return text;
  }
  const Split split = SplitRounded(magnitude, 12, p);
  if (std::fabs(split.moved) >= EqualTol) out.Put("~ ");
  if (inches < 0 && (split.major != 0 || split.minor != 0)) out.Put('-');
  out.PutWhole(split.major);
  out.Put('\'');
  if (split.minor != 0 || settings.zero_inches) {
    out.Put(settings.dash ? '-' : ' ');
    out.PutSteps(false, split.minor, p, point);
    out.Put('"');
  }
  out.Finish();
  return text;
}

quorin_ustring FormatScientific(double inches, ScientificSettings const& settings) {
  quorin_ustring text;
  TextWriter out(text);
  const NotationUnit unit = KnownUnit(settings.unit);
  const int decimals = Clamp(settings.decimals, kMaxMantissaDecimals);
  const double value = inches * UnitsPerInch(unit);
  const double magnitude = std::fabs(value);
  const unsigned short point = Point();
  if (!std::isfinite(magnitude)) {
    out.Put(NonFiniteText(value));
  } else {
    const Mantissa m = magnitude == 0.0 ? Mantissa{0, 0, 0.0} : ScaledMantissa(magnitude, decimals);
    if (std::fabs(m.moved) >= EqualTol) out.Put("~ ");
    out.PutSteps(value < 0, m.digits, decimals, point);
    out.Put('E');
    out.Put(m.exponent < 0 ? '-' : '+');
    const int exponent = m.exponent < 0 ? -m.exponent : m.exponent;
    if (exponent < 10) out.Put('0');
    out.PutInt(exponent);
  }
  if (BlankBeforeUnit(unit)) out.Put(' ');
  out.Put(UnitText(unit));
  out.Finish();
  return text;
}

quorin_ustring FormatDecimal(double inches, int decimals, NotationUnit unit) {
  const int p = Clamp(decimals, kMaxDecimals);
  unit = KnownUnit(unit);
  if (unit != NotationUnit::kSurveyFeet) {
    return CLengthFormatter().Format(inches, kLengthFormatDecimal, p,
                                     static_cast<ELengthUnit>(static_cast<int>(unit)));
  }
  quorin_ustring text;
  TextWriter out(text);
  const unsigned short point = Point();
  const double value = inches * kSurveyFeetPerInch;
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) {
    out.Put(NonFiniteText(value));
  } else {
    const double rounded = CLengthFormatter().Round(magnitude, kLengthFormatDecimal, p);
    if (std::fabs(magnitude - rounded) >= EqualTol) out.Put("~ ");
    if (value < 0 && rounded != 0) out.Put('-');
    out.PutFixed(rounded, p, point);
  }
  out.Put(' ');
  out.Put(UnitText(NotationUnit::kSurveyFeet));
  out.Finish();
  return text;
}

quorin_ustring FormatSurveyFeet(double inches, int decimals) {
  return FormatDecimal(inches, decimals, NotationUnit::kSurveyFeet);
}

NotationUnit StationUnit(StationLength length) noexcept {
  switch (length) {
    case StationLength::kSurveyFeet100:
      return NotationUnit::kSurveyFeet;
    case StationLength::kMeters1000:
    case StationLength::kMeters100:
    case StationLength::kMeters20:
      return NotationUnit::kMeters;
    default:
      return NotationUnit::kFeet;
  }
}

int StationSize(StationLength length) noexcept {
  switch (length) {
    case StationLength::kMeters1000:
      return 1000;
    case StationLength::kMeters20:
      return 20;
    default:
      return 100;
  }
}

quorin_ustring FormatStation(double inches, StationSettings const& settings) {
  quorin_ustring text;
  TextWriter out(text);
  const int p = Clamp(settings.decimals, kMaxDecimals);
  const int size = StationSize(settings.length);
  const double distance = inches * UnitsPerInch(StationUnit(settings.length));
  const double magnitude = std::fabs(distance);
  const unsigned short point = Point();  // read first, so the first text fixes it
  if (!std::isfinite(magnitude)) {
    out.Put(NonFiniteText(distance));
    out.Finish();
    return text;
  }
  const Split split = SplitRounded(magnitude, size, p);
  if (std::fabs(split.moved) >= EqualTol) out.Put("~ ");
  if (distance < 0 && (split.major != 0 || split.minor != 0)) out.Put('-');
  out.PutWhole(split.major);
  out.Put('+');
  PutPadded(out, split.minor, p, size == 1000 ? 3 : 2, point);
  out.Finish();
  return text;
}

}  // namespace quorin::units::lengthnotations
