#include "common/units/lengthformatter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "common/units/numericformatter.h"
#include "common/units/textpieces_internal.h"
#include "platform/geometry.h"
#include "platform/osutils.h"

using quorin::geometry::EqualTol;
using quorin::units::conversion::fromInchesTo;
using quorin::units::conversion::toInchesFrom;
using quorin::utils::quorin_ustring;
using riravudezaz::text::TextWriter;
using riravudezaz::text::Units;
using riravudezaz::text::UnitsOf;

namespace {

// The double nearest 1/12, applied as a multiplication: the digits of decimal
// feet and the feet of a feet-and-inches text depend on it.
constexpr double kFeetPerInch = 0.08333333333333333;
// Added before taking a whole part, so that a value a hair below a whole
// number counts as that number.
constexpr double kNudge = 1e-6;
constexpr int kMaxFractionPrecision = 6;  // sixty-fourths
constexpr int kMaxDecimalPrecision = quorin_ustring::kMaxFixedPrecision;

bool IsFractionFormat(ELengthFormat format) noexcept {
  return format == kLengthFormatFeetInches || format == kLengthFormatFractional;
}

// Formatting reads a format outside the enumeration as feet and inches, the
// default format.
ELengthFormat KnownFormat(ELengthFormat format) noexcept {
  return format >= kLengthFormatDecimal && format <= kLengthFormatFractional
             ? format
             : kLengthFormatFeetInches;
}

// Precisions pass through shifts, powers of ten and the step tables only
// after this clamp.
int ClampPrecision(ELengthFormat format, int precision) noexcept {
  return std::clamp(precision, 0,
                    IsFractionFormat(format) ? kMaxFractionPrecision : kMaxDecimalPrecision);
}

// The steps of each precision as tables: a division on every call costs
// more than the rest of the rounding. Fraction steps are the powers of two
// 2^-p, so dividing by one is multiplying by 2^p, exactly. The decimal ones
// are divided out by the compiler with the same IEEE arithmetic a run-time
// division does.
constexpr double kFractionSteps[] = {1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625};
constexpr double kFractionScales[] = {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0};
static_assert(std::size(kFractionSteps) == kMaxFractionPrecision + 1);

constexpr std::array<double, kMaxDecimalPrecision + 1> DecimalSteps(double unit) {
  std::array<double, kMaxDecimalPrecision + 1> steps{};
  for (int p = 0; p <= kMaxDecimalPrecision; ++p) {
    steps[static_cast<std::size_t>(p)] = unit / riravudezaz::text::PowerOfTen(p);
  }
  return steps;
}
constexpr auto kDecimalSteps = DecimalSteps(1.0);
constexpr auto kDecimalFeetSteps = DecimalSteps(12.0);

// GetLengthPrecisionAsLength, inline for the formatters.
double StepOf(ELengthFormat format, int precision) noexcept {
  const auto p = static_cast<std::size_t>(ClampPrecision(format, precision));
  if (KnownFormat(format) != format) return p == 0 ? 1.0 : 0.0;
  if (IsFractionFormat(format)) return kFractionSteps[p];
  return format == kLengthFormatDecimalFeet ? kDecimalFeetSteps[p] : kDecimalSteps[p];
}

// Round, inline for the formatters.
double RoundToStep(double value, ELengthFormat format, int precision) noexcept {
  const double step = StepOf(format, precision);
  // A format without a step (outside the enumeration) has nothing to round to.
  if (step == 0.0) return value;
  const double steps =
      IsFractionFormat(format)
          ? value * kFractionScales[static_cast<std::size_t>(ClampPrecision(format, precision))]
          : value / step;
  const double rounded = step * std::floor(steps + 0.5);
  // Only a value too large for its step overflows; it has nothing to round.
  return std::isfinite(rounded) ? rounded : value;
}

// The whole part, toward zero, as a double (no 32-bit limit); a negative zero
// becomes +0 so that it prints as "0". Below 2^52 an integer conversion
// gives the same value without a library call.
double WholePart(double value) noexcept {
  constexpr double kTwoTo52 = 4503599627370496.0;
  if (std::fabs(value) < kTwoTo52) return static_cast<double>(static_cast<std::int64_t>(value));
  return std::trunc(value) + 0.0;
}

char const* NonFiniteText(double value) noexcept {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

// The mark of a unit, as GetUnitsString gives it.
char const* UnitMark(ELengthUnit unit) noexcept {
  switch (unit) {
    case kLengthUnitFeet:
      return "'";
    case kLengthUnitMillimeters:
      return "mm";
    case kLengthUnitCentimeters:
      return "cm";
    case kLengthUnitMeters:
      return "m";
    case kLengthUnitYards:
      return "yd";
    default:
      return "\"";
  }
}

bool IsBlank(unsigned short unit) noexcept { return unit == ' '; }

int SkipBlanks(Units text, int i) noexcept {
  while (i < static_cast<int>(text.size()) && IsBlank(text[i])) ++i;
  return i;
}

int SkipDigits(Units text, int i) noexcept {
  while (i < static_cast<int>(text.size()) && isudigit(text[i])) ++i;
  return i;
}

// TTOF of the units [begin, end).
double NumberOf(Units text, int begin, int end) noexcept {
  double value = 0.0;
  (void)riravudezaz::text::ReadNumber(text, begin, end, value);
  return value;
}

bool UnitsFrom(Units text, int& position, ELengthUnit& unit) noexcept {
  const int length = static_cast<int>(text.size());
  position = std::clamp(position, 0, length);
  while (position < length && (isudigit(text[position]) || IsBlank(text[position]))) ++position;
  if (position == length) return true;
  const Units rest = text.subspan(static_cast<std::size_t>(position));
  for (const riravudezaz::text::TypedUnitText& candidate : riravudezaz::text::kTypedUnitTexts) {
    if (riravudezaz::text::EqualsNoCase(rest, candidate.text)) {
      unit = candidate.unit;
      return true;
    }
  }
  return false;
}

// A run of ASCII digits from `begin`: where it ends, and its TTOF, read on
// the way (an exact integer for up to 15 digits, TextToDouble beyond).
struct DigitRun {
  int end;
  double value;
};

DigitRun ScanDigits(Units text, int begin) noexcept {
  const int length = static_cast<int>(text.size());
  std::int64_t digits = 0;
  int i = begin;
  for (; i < length && isudigit(text[i]) && i - begin < 15; ++i)
    digits = digits * 10 + (text[i] - '0');
  if (i == length || !isudigit(text[i])) return {i, static_cast<double>(digits)};
  i = SkipDigits(text, i);
  return {i, NumberOf(text, begin, i)};
}

// The number part of a typed length.
bool ReadInches(Units text, double& value, ELengthFormat format, ELengthUnit unit) {
  value = 0.0;
  const int length = static_cast<int>(text.size());
  if (length == 0) return false;

  int i = SkipBlanks(text, 0);
  const bool negative = i < length && text[i] == '-';
  if (negative) ++i;
  const DigitRun whole = ScanDigits(text, i);
  // "" and "-" hold no number; "-0" is -0.
  value = whole.end == i ? 0.0 : negative ? -whole.value : whole.value;
  i = whole.end;

  auto found = static_cast<ELengthUnit>(riravudezaz::text::ImpliedUnit(format, unit));
  if (i < length) {
    const unsigned short c = text[i];
    int j = i;
    if (c == quorin::osutils::GetDecimalSeparator()) {
      value = NumberOf(text, 0, length);
      j = SkipDigits(text, i + 1);
    } else if (c == '/') {
      const double numerator = value;
      value = 0.0;
      const DigitRun denominator = ScanDigits(text, i + 1);
      j = denominator.end;
      if (j > i + 1) {
        if (!(denominator.value > 1e-6)) return false;
        value = numerator / denominator.value;
      }
    } else if (IsBlank(c)) {
      const int k = SkipBlanks(text, i);
      if (k < length && isudigit(text[k])) {
        const DigitRun numerator = ScanDigits(text, k);
        j = numerator.end;
        if (j >= length || text[j] != '/') return false;
        const DigitRun denominator = ScanDigits(text, j + 1);
        if (denominator.end > j + 1) {
          if (!(denominator.value > 1e-6)) return false;
          const double fraction = numerator.value / denominator.value;
          value = negative ? value - fraction : value + fraction;
        }
        j = denominator.end;
      }
    }
    if (!UnitsFrom(text, j, found)) return false;
  }
  value = value * toInchesFrom(found);
  return true;
}

// One typed length: the marker, a sign for the whole length, whole feet before
// the first foot mark, then the inches.
bool ReadLength(Units text, double& value, ELengthFormat format, ELengthUnit unit) {
  value = 0.0;
  Units s = riravudezaz::text::WithoutMarker(text);

  const int sign_at = SkipBlanks(s, 0);
  const bool negative = sign_at < static_cast<int>(s.size()) && s[sign_at] == '-';
  if (negative) s = s.subspan(static_cast<std::size_t>(sign_at) + 1);

  double feet = 0.0;
  const auto mark = std::find(s.begin(), s.end(), static_cast<unsigned short>('\''));
  if (mark != s.end() && mark != s.begin()) {
    if (!riravudezaz::text::ReadNumber(s, 0, static_cast<int>(mark - s.begin()), feet))
      return false;
    s = s.subspan(static_cast<std::size_t>(mark - s.begin()) + 1);
    // "5'-6\"": a dash right after the mark joins feet and inches.
    const int dash = SkipBlanks(s, 0);
    if (dash < static_cast<int>(s.size()) && s[dash] == '-') {
      const int digit = SkipBlanks(s, dash + 1);
      if (digit < static_cast<int>(s.size()) && isudigit(s[digit])) {
        s = s.subspan(static_cast<std::size_t>(digit));
      }
    }
  }

  double inches = 0.0;
  const bool ok = s.empty() || ReadInches(s, inches, format, unit);
  const double length = feet * 12.0 + inches;
  value = negative ? -length : length;
  return ok;
}

}  // namespace

// ---- Settings and labels ----------------------------------------------------

CLengthFormatter::CLengthFormatter() noexcept
    : length_precision_(4),
      length_format_(kLengthFormatFeetInches),
      length_unit_(kLengthUnitInches),
      area_precision_(2),
      area_unit_(kAreaUnitSquareInches),
      volume_precision_(2),
      volume_unit_(kVolumeUnitCubicInches),
      suppress_units_display_(false),
      force_inch_display_(false),
      show_fraction_(false) {}

void CLengthFormatter::SetFormatterData(LengthFormatterData const& data) noexcept {
  length_precision_ = data.length_precision;
  length_format_ = data.length_format;
  length_unit_ = data.length_unit;
  area_precision_ = data.area_precision;
  area_unit_ = data.area_unit;
  volume_precision_ = data.volume_precision;
  volume_unit_ = data.volume_unit;
  suppress_units_display_ = data.suppress_units_display;
  force_inch_display_ = data.force_inch_display;
  show_fraction_ = data.show_fraction;
}

ELengthUnit CLengthFormatter::GetCorrectedLengthUnit() const noexcept {
  if (length_format_ == kLengthFormatFeetInches) return kLengthUnitInches;
  if (length_format_ == kLengthFormatDecimalFeet) return kLengthUnitFeet;
  return length_unit_;
}

quorin_ustring CLengthFormatter::GetUnitsString(ELengthUnit unit) {
  return quorin_ustring(UnitMark(unit));
}

// The labels are numbered as EVolumeUnit numbers their units.
quorin_ustring CLengthFormatter::GetInchesString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitCubicInches);
}
quorin_ustring CLengthFormatter::GetFeetString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitCubicFeet);
}
quorin_ustring CLengthFormatter::GetMillimetersString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitCubicMillimeters);
}
quorin_ustring CLengthFormatter::GetCentimetersString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitCubicCentimeters);
}
quorin_ustring CLengthFormatter::GetMetersString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitCubicMeters);
}
quorin_ustring CLengthFormatter::GetYardsString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitCubicYards);
}
quorin_ustring CLengthFormatter::GetLitersString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitLiters);
}
quorin_ustring CLengthFormatter::GetGallonsString() {
  return riravudezaz::text::LookUpLabel(kVolumeUnitGallons);
}

// ---- Length text --------------------------------------------------------------

namespace {

// The settings the inch text depends on besides its arguments.
struct InchOptions {
  bool show_fraction;
  bool suppress_units_display;
  unsigned short point;  // the system decimal separator
};

// FormatInches, written to `out`.
void WriteInches(TextWriter& out, double value, ELengthFormat format, int precision,
                 ELengthUnit unit, InchOptions const& options) {
  if (!std::isfinite(value)) return out.Put(NonFiniteText(value));
  if (value < 0) {
    out.Put('-');
    value = -value;
  }
  const bool fraction_format = IsFractionFormat(format);
  precision = ClampPrecision(format, precision);
  const auto p = static_cast<std::size_t>(precision);
  const double step = fraction_format ? kFractionSteps[p] : kDecimalSteps[p];
  // The nudge stays below half a step: at a millionth of a foot and finer it
  // would otherwise turn 0.999999999' into 1'.
  const double whole = WholePart(value + std::min(kNudge, step / 2));
  const double remainder = precision != 0 ? value - whole : 0.0;

  if (fraction_format) {
    const bool feet_inches = format == kLengthFormatFeetInches;
    if (remainder - step > -EqualTol || (feet_inches && options.show_fraction)) {
      // The first power-of-two denominator that holds the remainder gives the
      // fraction in lowest terms. |x| < 65, so the int conversion is safe.
      for (int denominator = 2; denominator <= 64; denominator *= 2) {
        const double x = denominator * remainder;
        const int numerator = static_cast<int>(x);
        if (x - numerator < 1e-6) {
          if (whole > 0) {
            out.PutWhole(whole);
            out.Put(' ');
          }
          out.PutInt(numerator);
          out.Put('/');
          out.PutInt(denominator);
          if (feet_inches) out.Put('"');
          break;
        }
      }
    } else {
      out.PutWhole(whole);
      if (feet_inches) out.Put('"');
    }
    if (!feet_inches && !options.suppress_units_display) out.Put('"');
  } else if (format == kLengthFormatDecimalFeet) {
    if (remainder - step > -step || options.show_fraction) {
      out.PutFixed(value, precision, options.point);
    } else {
      out.PutWhole(whole);
    }
    out.Put('\'');
  } else {
    out.PutFixed(value, precision, options.point);
    if (!options.suppress_units_display) {
      if (unit >= kLengthUnitMillimeters && unit <= kLengthUnitYards) out.Put(' ');
      out.Put(UnitMark(unit));
    }
  }
}

// Feet and inches, or fractional inches, of a magnitude below 2^31 inches,
// written from `count`, the whole number of steps of 2^-p inch it rounds to.
// The integers give the very texts of RoundToStep, the split into feet and
// WriteInches, because every step of those is exact or provably lands on the
// same whole number here:
//  - m * 2^p + 0.5 is the double RoundToStep floors; it is not negative and
//    below 2^38, so its floor is its conversion to an integer, and
//    rounded = count * 2^-p is the same exact product.
//  - rounded = 12 q + r with 0 <= r <= 12 - 1/64. (rounded + 1e-6) times the
//    double nearest 1/12 lies in (q, q + 1): the nudge, less at most half an
//    ulp of the sum (2.4e-7 up to 2^31), outweighs the shortfall of that
//    double below 1/12 and the rounding of the product (together below 3e-8
//    for q < 2^28), and r keeps it 1/800 below q + 1. So the feet are
//    q = count / (12 * 2^p), and feet * -12 + rounded is r, exactly.
//  - The inches value = w + f 2^-p (f < 2^p) plus the nudge of 1e-6 still
//    truncates to w, value - w = f 2^-p is exact, and d * (value - w) is
//    first whole at d = 2^(p - ctz f) (at d = 2 for f = 0): the search's
//    fraction in lowest terms. Any other product is 1/32 or more from whole.
// For magnitudes below kCountedLengthLimit, finite ones; writes at most
// kCountedLengthChars units ("~ -178956970' 11 63/64\"").
constexpr double kCountedLengthLimit = 2147483648.0;  // 2^31
constexpr int kCountedLengthChars = 23;
void WriteCountedLength(TextWriter& writer, double inches, ELengthFormat format, int precision,
                        bool show_fraction, bool suppress_units_display, bool force_inch_display) {
  const double magnitude = std::fabs(inches);
  const auto p = static_cast<std::size_t>(ClampPrecision(format, precision));
  const double step = kFractionSteps[p];
  const auto count = static_cast<std::uint64_t>(magnitude * kFractionScales[p] + 0.5);
  const double rounded = static_cast<double>(count) * step;

  unsigned short* out = writer.Room(kCountedLengthChars);
  const auto put = [&out](char const* ascii) {
    for (; *ascii != 0; ++ascii) *out++ = static_cast<unsigned char>(*ascii);
  };
  if (std::fabs(magnitude - rounded) >= EqualTol) put("~ ");
  if (inches < 0 && count != 0) *out++ = '-';

  const bool feet_inches = format == kLengthFormatFeetInches;
  std::uint64_t inch_steps = count;
  if (feet_inches) {
    const std::uint64_t steps_per_foot = std::uint64_t{12} << p;
    const std::uint64_t feet = count / steps_per_foot;
    inch_steps = count - feet * steps_per_foot;
    const bool some_inches = static_cast<double>(inch_steps) * step >= EqualTol;
    if (feet != 0) {
      out = riravudezaz::text::WriteWhole(out, feet);
      *out++ = '\'';
      if (some_inches) {
        *out++ = ' ';
      } else if (force_inch_display) {
        put(" 0\"");
      }
    } else if (!some_inches) {
      put("0\"");
    }
    if (!some_inches) {
      writer.Wrote(out);
      return;
    }
  }

  const std::uint64_t whole = inch_steps >> p;
  const auto fraction = static_cast<unsigned>(inch_steps & ((1u << p) - 1));
  const double remainder = static_cast<double>(fraction) * step;
  if (remainder - step > -EqualTol || (feet_inches && show_fraction)) {
    if (whole > 0) {
      out = riravudezaz::text::WriteWhole(out, whole);
      *out++ = ' ';
    }
    unsigned numerator = 0;
    unsigned denominator = 2;
    if (fraction != 0) {
      const int common = std::countr_zero(fraction);
      numerator = fraction >> common;
      denominator = 1u << (p - static_cast<std::size_t>(common));
    }
    out = riravudezaz::text::WriteWhole(out, numerator);
    *out++ = '/';
    out = riravudezaz::text::WriteWhole(out, denominator);
  } else {
    out = riravudezaz::text::WriteWhole(out, whole);
  }
  if (feet_inches || !suppress_units_display) *out++ = '"';
  writer.Wrote(out);
}

}  // namespace

quorin_ustring CLengthFormatter::FormatInches(double value, ELengthFormat format, int precision,
                                              ELengthUnit unit) const {
  quorin_ustring text;
  TextWriter out(text);
  WriteInches(out, value, format, precision, unit,
              {show_fraction_, suppress_units_display_, quorin::osutils::GetDecimalSeparator()});
  out.Finish();
  return text;
}

quorin_ustring CLengthFormatter::Format(double inches) const {
  return Format(inches, length_format_, length_precision_, length_unit_);
}

quorin_ustring CLengthFormatter::Format(double inches, ELengthFormat format, int precision,
                                        ELengthUnit unit) const {
  format = KnownFormat(format);
  const double converted = format == kLengthFormatDecimal ? inches * fromInchesTo(unit) : inches;
  const double magnitude = std::fabs(converted);
  quorin_ustring text;
  TextWriter out(text);
  if (IsFractionFormat(format) && magnitude < kCountedLengthLimit) {
    // Read though no separator is written: the first text fixes it.
    (void)quorin::osutils::GetDecimalSeparator();
    WriteCountedLength(out, inches, format, precision, show_fraction_, suppress_units_display_,
                       force_inch_display_);
    out.Finish();
    return text;
  }
  if (!std::isfinite(magnitude)) {
    out.Put(NonFiniteText(converted));
    out.Finish();
    return text;
  }
  const double rounded = RoundToStep(magnitude, format, precision);
  const InchOptions options{show_fraction_, suppress_units_display_,
                            quorin::osutils::GetDecimalSeparator()};

  if (std::fabs(magnitude - rounded) >= EqualTol) out.Put("~ ");
  const double shown = format == kLengthFormatDecimalFeet ? rounded * kFeetPerInch : rounded;
  if (inches < 0 && shown != 0) out.Put('-');
  // Every format but feet and inches is the inch text alone; feet and
  // inches writes whole feet first, and the inches only where some remain.
  double inches_shown = shown;
  if (format == kLengthFormatFeetInches) {
    const double feet = WholePart((rounded + kNudge) * kFeetPerInch);
    inches_shown = feet * -12.0 + rounded;
    const bool some_inches = inches_shown >= EqualTol;
    if (feet != 0) {
      out.PutWhole(feet);
      out.Put('\'');
      if (some_inches) {
        out.Put(' ');
      } else if (force_inch_display_) {
        out.Put(" 0\"");
      }
    } else if (!some_inches) {
      out.Put("0\"");
    }
    if (some_inches) WriteInches(out, inches_shown, format, precision, unit, options);
  } else {
    WriteInches(out, inches_shown, format, precision, unit, options);
  }
  out.Finish();
  return text;
}

quorin_ustring CLengthFormatter::FormatAndStrip(double inches, ELengthFormat format, int precision,
                                                ELengthUnit unit, bool keep_units) const {
  const quorin_ustring s = Format(inches, format, precision, unit);
  const int length = s.length();
  const int begin = riravudezaz::text::MarkerWidth(s);
  const unsigned short point = quorin::osutils::GetDecimalSeparator();
  // The unit text starts after the last digit or decimal separator.
  int end = length;
  while (end > begin && !isudigit(s[end - 1]) && s[end - 1] != point) --end;
  const Units number =
      UnitsOf(s).subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
  quorin_ustring text(number.data(), static_cast<int>(riravudezaz::text::LengthWithoutFractionZeros(
                                         number, point)));
  if (keep_units) text += s.Mid(end);
  return text;
}

quorin_ustring CLengthFormatter::FormatCoordinates(double x, double y, double z) const {
  quorin_ustring separator(1, CNumericFormatter::GetSeparatorChar());
  separator += ' ';
  quorin_ustring text = Format(x);
  text += separator;
  text += Format(y);
  text += separator;
  text += Format(z);
  return text;
}

double CLengthFormatter::Round(double value, ELengthFormat format, int precision) const noexcept {
  return RoundToStep(value, format, precision);
}

double CLengthFormatter::GetLengthPrecisionAsLength(ELengthFormat format,
                                                    int precision) const noexcept {
  return StepOf(format, precision);
}

double CLengthFormatter::GetLengthPrecisionAsLength() const noexcept {
  return GetLengthPrecisionAsLength(length_format_, length_precision_);
}

quorin_ustring CLengthFormatter::FormatPrecisionString(int precision) const {
  quorin_ustring text("0");
  if (precision <= 0 || KnownFormat(length_format_) != length_format_) return text;
  precision = ClampPrecision(length_format_, precision);
  if (IsFractionFormat(length_format_)) {
    text.Format("1/%d", 1 << precision);
  } else {
    text += quorin::osutils::GetDecimalSeparator();
    for (int i = 0; i < precision; ++i) text += '0';
  }
  return text;
}

// ---- Length parsing -----------------------------------------------------------

bool CLengthFormatter::Parse(quorin_ustring const& text, double& inches, ELengthFormat format,
                             ELengthUnit unit) const {
  return ReadLength(UnitsOf(text), inches, format, unit);
}

bool CLengthFormatter::Parse(quorin_ustring const& text, double& inches) const {
  return Parse(text, inches, length_format_,
               riravudezaz::text::SettingsUnit(length_format_, length_unit_));
}

int CLengthFormatter::Parse(quorin_ustring const& text, int count, double* values) const {
  Units s = riravudezaz::text::WithoutMarker(UnitsOf(text));
  const unsigned short separator = CNumericFormatter::GetSeparatorChar();
  const bool trailing = !s.empty() && s.back() == separator;
  const ELengthUnit unit = riravudezaz::text::SettingsUnit(length_format_, length_unit_);
  int i = 0;
  while (i < count && !s.empty()) {
    const auto end = std::find(s.begin(), s.end(), separator);
    Units field = s.first(static_cast<std::size_t>(end - s.begin()));
    s = end == s.end() ? Units() : s.subspan(field.size() + 1);
    if (!field.empty()) {
      // Blanks before a field's "~" go with it: "1' 2\", ~ 3\"" has two markers.
      const int first = SkipBlanks(field, 0);
      if (first < static_cast<int>(field.size()) && field[first] == riravudezaz::text::kMarker) {
        field = field.subspan(static_cast<std::size_t>(first));
      }
      double value = 0.0;
      if (!ReadLength(field, value, length_format_, unit)) break;
      values[i] = value;
    }
    ++i;
  }
  return trailing ? i + 1 : i;
}

bool CLengthFormatter::ParseInches(quorin_ustring text, double& inches, ELengthFormat format,
                                   ELengthUnit unit) const {
  return ReadInches(UnitsOf(text), inches, format, unit);
}

bool CLengthFormatter::ParseInches(quorin_ustring text, double& inches) const {
  return ParseInches(std::move(text), inches, length_format_,
                     riravudezaz::text::SettingsUnit(length_format_, length_unit_));
}

bool CLengthFormatter::GetUnitsFromTextIfAny(quorin_ustring const& text, int& position,
                                             ELengthUnit& unit) const {
  return UnitsFrom(UnitsOf(text), position, unit);
}
