// Areas and volumes of CLengthFormatter: decimal text in a display unit with
// a localized label and an exponent, and reading such text back.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "common/units/lengthformatter.h"
#include "common/units/textpieces_internal.h"
#include "platform/osutils.h"

using quorin::utils::quorin_ustring;
using riravudezaz::text::TextWriter;
using riravudezaz::text::Units;

namespace {

// Units are handled as the int value of EAreaUnit or EVolumeUnit: the two
// enumerations agree on inches (0) and feet (1), and on the order of the
// labels. -1 stands for a unit without label, whose factor is 1.
constexpr int kAreaVolumeInch = 0;
constexpr int kAreaVolumeFoot = 1;
constexpr int kAreaVolumeNoUnit = -1;

// What tells areas from volumes.
struct AreaVolumeKind {
  unsigned short superscript;  // the exponent as written: U+00B2 or U+00B3
  unsigned short digit;        // the exponent as it may be typed: '2' or '3'
  int label_count;             // the units of the enumeration, each with a label
  int first_plain_unit;        // from here to label_count a label names the unit alone
  double foot;                 // factor(kAreaVolumeFoot), the one every format but decimal uses
  double (*factor)(int unit);  // a value in `unit` times this is in internal units
};

constexpr AreaVolumeKind kAreaKind = {
    0x00B2, '2', 6, 6, 144.0, [](int unit) {
      return quorin::units::conversion::toSquareInchesFrom(static_cast<EAreaUnit>(unit));
    }};
// Litres and gallons are volumes by themselves: "2 L", not "2 L³".
constexpr AreaVolumeKind kVolumeKind = {
    0x00B3, '3', 8, kVolumeUnitLiters, 1728.0, [](int unit) {
      return quorin::units::conversion::toCubicInchesFrom(static_cast<EVolumeUnit>(unit));
    }};

static_assert(kAreaKind.label_count <= std::ssize(riravudezaz::text::kUnitLabels) &&
              kVolumeKind.label_count <= std::ssize(riravudezaz::text::kUnitLabels));

// kind.factor(unit), without the call for the inch and the foot.
double FactorOf(AreaVolumeKind const& kind, int unit) {
  if (unit == kAreaVolumeInch) return 1.0;
  return unit == kAreaVolumeFoot ? kind.foot : kind.factor(unit);
}

// The unit a value is shown in. In feet and inches a value of at least one
// square (cubic) foot, which is the foot's factor, is shown in feet; NaN too.
int AreaVolumeDisplayUnit(AreaVolumeKind const& kind, ELengthFormat format, int chosen,
                          double value) {
  switch (format) {
    case kLengthFormatDecimal:
      return chosen;
    case kLengthFormatFeetInches:
      return value < kind.foot ? kAreaVolumeInch : kAreaVolumeFoot;
    case kLengthFormatDecimalFeet:
      return kAreaVolumeFoot;
    case kLengthFormatFractional:
      return kAreaVolumeInch;
  }
  return kAreaVolumeNoUnit;
}

// Label and exponent; a unit outside the enumeration has an empty label.
void PutUnits(TextWriter& out, AreaVolumeKind const& kind, int unit) {
  const bool labelled = unit >= 0 && unit < kind.label_count;
  if (labelled) out.Put(riravudezaz::text::LookUpLabel(unit));
  if (!(labelled && unit >= kind.first_plain_unit)) out.Put(kind.superscript);
}

quorin_ustring AreaVolumeUnitsString(AreaVolumeKind const& kind, int unit) {
  quorin_ustring text;
  TextWriter out(text);
  PutUnits(out, kind, unit);
  out.Finish();
  return text;
}

// The "%.*f" text of `value` without the zeros ending its fraction, for
// the values FixedSteps does not take; out of line, so that the common path
// stays small.
[[gnu::noinline]] void PutFixedWithoutZeros(TextWriter& out, double value, int precision,
                                            unsigned short point) {
  char number[riravudezaz::text::kFixedChars];
  char const* const number_end = riravudezaz::text::WriteFixed(number, value, precision);
  const std::size_t shown =
      riravudezaz::text::LengthWithoutFractionZeros(std::span<const char>(number, number_end), '.');
  out.PutNumber(number, number + shown, point);
}

quorin_ustring AreaVolumeFormat(AreaVolumeKind const& kind, ELengthFormat format, int chosen,
                                int precision, double value, bool with_units) {
  const int unit = AreaVolumeDisplayUnit(kind, format, chosen, value);
  const double shown = value / FactorOf(kind, unit);
  precision = std::clamp(precision, 0, quorin_ustring::kMaxFixedPrecision);
  const unsigned short point = quorin::osutils::GetDecimalSeparator();
  quorin_ustring text;
  TextWriter out(text);
  std::uint64_t steps = 0;
  if (riravudezaz::text::FixedSteps(shown, precision, steps)) {
    // The text of `steps` ends in as many zeros as the count does, up to the
    // decimals: dropping them from the text ("2.50" -> "2.5", "2.00" -> "2",
    // a bare point with them) is dividing the count by ten once per zero.
    for (; precision > 0; --precision) {
      const std::uint64_t tenth = steps / 10;
      if (tenth * 10 != steps) break;
      steps = tenth;
    }
    out.PutSteps(std::signbit(shown), steps, precision, point);
  } else {
    PutFixedWithoutZeros(out, shown, precision, point);
  }
  if (with_units) {
    out.Put(' ');
    PutUnits(out, kind, unit);
  }
  out.Finish();
  return text;
}

quorin_ustring AreaVolumePrecisionString(quorin_ustring const& precision,
                                         AreaVolumeKind const& kind, int unit) {
  quorin_ustring text;
  TextWriter out(text);
  out.Put(precision);
  out.Put(' ');
  PutUnits(out, kind, unit);
  out.Finish();
  return text;
}

// The first unit whose label equals `typed` ignoring ASCII case, or -1.
int LabelMatch(AreaVolumeKind const& kind, Units typed) {
  for (int unit = 0; unit < kind.label_count; ++unit) {
    const quorin_ustring label = riravudezaz::text::LookUpLabel(unit);
    if (riravudezaz::text::EqualsNoCase(typed, riravudezaz::text::UnitsOf(label))) return unit;
  }
  return kAreaVolumeNoUnit;
}

bool AreaVolumeParse(AreaVolumeKind const& kind, ELengthFormat format, int chosen,
                     quorin_ustring const& text, double& value) {
  value = 0.0;
  const Units units = riravudezaz::text::UnitsOf(text);
  const int length = text.length();
  // The written exponent always goes; it is never a blank, so the last blank
  // is the same with or without it.
  const int end = length > 0 && text[length - 1] == kind.superscript ? length - 1 : length;
  const int blank = text.ReverseFind(' ');
  // Without a label the number is read in the unit the length readers give
  // a bare number.
  int unit = riravudezaz::text::ImpliedUnit(format, chosen);
  if (blank >= 0) {
    // The label runs from after the blank for `count` units.
    const auto label = [&](int count) {
      return units.subspan(static_cast<std::size_t>(blank) + 1,
                           static_cast<std::size_t>(std::max(count, 0)));
    };
    unit = kAreaVolumeNoUnit;
    // A typed exponent digit counts only when a label stands before it.
    if (end == length && text[end - 1] == kind.digit) {
      unit = LabelMatch(kind, label(end - blank - 2));
    }
    if (unit < 0) unit = LabelMatch(kind, label(end - blank - 1));
    if (unit < 0) return false;
  }
  double read = 0.0;
  if (!riravudezaz::text::ReadNumber(units, 0, blank >= 0 ? blank : end, read)) return false;
  value = read * FactorOf(kind, unit);
  return true;
}

}  // namespace

quorin_ustring CLengthFormatter::FormatArea(double square_inches, bool with_units) const {
  return AreaVolumeFormat(kAreaKind, length_format_, area_unit_, area_precision_, square_inches,
                          with_units);
}

quorin_ustring CLengthFormatter::FormatVolume(double cubic_inches, bool with_units) const {
  return AreaVolumeFormat(kVolumeKind, length_format_, volume_unit_, volume_precision_,
                          cubic_inches, with_units);
}

quorin_ustring CLengthFormatter::GetAreaUnitsString(double square_inches) const {
  return AreaVolumeUnitsString(
      kAreaKind, AreaVolumeDisplayUnit(kAreaKind, length_format_, area_unit_, square_inches));
}

quorin_ustring CLengthFormatter::GetVolumeUnitsString(double cubic_inches) const {
  return AreaVolumeUnitsString(
      kVolumeKind, AreaVolumeDisplayUnit(kVolumeKind, length_format_, volume_unit_, cubic_inches));
}

quorin_ustring CLengthFormatter::FormatAreaPrecisionString(int precision) const {
  return AreaVolumePrecisionString(
      FormatPrecisionString(precision), kAreaKind,
      AreaVolumeDisplayUnit(kAreaKind, length_format_, area_unit_, 0.0));
}

quorin_ustring CLengthFormatter::FormatVolumePrecisionString(int precision) const {
  return AreaVolumePrecisionString(
      FormatPrecisionString(precision), kVolumeKind,
      AreaVolumeDisplayUnit(kVolumeKind, length_format_, volume_unit_, 0.0));
}

bool CLengthFormatter::ParseArea(quorin_ustring const& text, double& square_inches) const {
  return AreaVolumeParse(kAreaKind, length_format_, area_unit_, text, square_inches);
}

bool CLengthFormatter::ParseVolume(quorin_ustring const& text, double& cubic_inches) const {
  return AreaVolumeParse(kVolumeKind, length_format_, volume_unit_, text, cubic_inches);
}
