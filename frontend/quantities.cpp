#include "frontend/quantities.h"

#include <cmath>

#include "common/units/scaleformatter.h"
#include "common/units/settingsformatters.h"
#include "common/units/unitconversion.h"

namespace riravu {

namespace {

using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;
using quorin::units::conversion::fromInchesTo;
using quorin::units::conversion::toCubicInchesFrom;
using quorin::units::conversion::toSquareInchesFrom;

constexpr std::string_view kCodeNames[kCodeCount] = {
    "ok",
    "number_expected",
    "unknown_unit",
    "fraction_without_numerator",
    "denominator_expected",
    "zero_denominator",
    "number_without_unit",
    "not_decimal_separator",
    "only_plus_joins",
    "unexpected_character",
    "out_of_range",
    "not_area_unit",
    "not_volume_unit",
    "out_of_order",
    "negative_scale",
    "more_than_two_sides",
    "unit_on_one_side_only",
    "zero_scale",
    "incomplete",
    "not_accepted",
    "not_finite",
    "not_a_number",
    "ambiguous_separator",
};
constexpr std::string_view kCautionNames[kCautionCount] = {
    "none",     "inches_over_foot",  "minutes_over_degree", "doubled_foot_mark",
    "no_digit", "terms_out_of_order"};

constexpr std::string_view kNouns[kKindCount] = {"a length", "an area", "a volume", "an angle",
                                                 "a scale"};

// Degrees per radian, as the angle formatter writes degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

Reading Typed(typedinput::Reading const& typed) {
  Reading reading;
  reading.code = static_cast<Code>(typed.code);
  reading.position = typed.position;
  reading.length = typed.length;
  reading.column = typed.column;
  if (!typed.ok) return reading;
  reading.ok = true;
  reading.value = typed.value;
  reading.code = Code::kOk;
  reading.caution = typed.caution;
  return reading;
}

Reading Strict(bool ok, double value) {
  Reading reading;
  if (ok) {
    reading.ok = true;
    reading.value = value;
    reading.code = Code::kOk;
  }
  return reading;
}

// A length whose bare number is in US survey feet, a unit the formatter
// has none of. Read with a bare number in inches, and again in feet: only
// a bare number (or zero) reads twelve times as much the second time, and
// it is then that many survey feet.
Reading SurveyFeet(Settings const& s, quorin_ustring const& text) {
  Reading inches = Typed(typedinput::ReadLength(text, s.length, s.mode, s.read_options));
  if (!inches.ok || inches.value == 0.0) return inches;
  CLengthFormatter feet = s.length;
  feet.set_length_unit(kLengthUnitFeet);
  const Reading other = Typed(typedinput::ReadLength(text, feet, s.mode, s.read_options));
  if (other.ok && other.value == 12.0 * inches.value) {
    inches.value *= quorin::units::lengthnotations::kInchesPerSurveyFoot;
  }
  return inches;
}

Reading ReadAny(Settings const& s, quorin_ustring const& text) {
  CLengthFormatter const& f = s.length;
  if (s.strict) {
    double value = 0.0;
    bool ok = false;
    switch (s.kind) {
      case Kind::kLength:
        ok = f.Parse(text, value);
        break;
      case Kind::kArea:
        ok = f.ParseArea(text, value);
        break;
      case Kind::kVolume:
        ok = f.ParseVolume(text, value);
        break;
      case Kind::kAngle:
        ok = s.angle.Parse(text, value);
        break;
      case Kind::kScale:
        // 0 is the parser's answer for every text that is no scale.
        value = ScaleFormatter::Parse(text);
        ok = value != 0.0;
        break;
    }
    return Strict(ok, value);
  }
  switch (s.kind) {
    case Kind::kLength:
      if (s.bare_survey_feet) return SurveyFeet(s, text);
      return Typed(typedinput::ReadLength(text, f, s.mode, s.read_options));
    case Kind::kArea:
      return Typed(typedinput::ReadArea(text, f, s.mode));
    case Kind::kVolume:
      return Typed(typedinput::ReadVolume(text, f, s.mode));
    case Kind::kAngle:
      return Typed(typedinput::ReadAngle(text, s.mode, s.angle_read));
    case Kind::kScale:
      return Typed(typedinput::ReadScale(text, s.mode));
  }
  return Reading();
}

// The number the text of `value` shows, where it can be larger than the
// value itself: the decimal units, degrees, the reciprocal of a small scale.
double Shown(Settings const& s, double value) {
  namespace notations = quorin::units::lengthnotations;
  const bool decimal = s.length.length_format() == kLengthFormatDecimal;
  switch (s.kind) {
    case Kind::kLength:
      switch (s.notation) {
        case LengthNotation::kScientific:
          return value / notations::InchesPer(s.scientific.unit);
        case LengthNotation::kStation:
          return value / notations::InchesPer(notations::StationUnit(s.station.length));
        case LengthNotation::kSurveyFeet:
          return value * notations::kSurveyFeetPerInch;
        case LengthNotation::kEngineering:
          return value;
        case LengthNotation::kFormatter:
          break;
      }
      return decimal ? value * fromInchesTo(s.length.length_unit()) : value;
    case Kind::kArea:
      return decimal ? value / toSquareInchesFrom(s.length.area_unit()) : value;
    case Kind::kVolume:
      return decimal ? value / toCubicInchesFrom(s.length.volume_unit()) : value;
    case Kind::kAngle:
      // Bearings and azimuths are reduced to a turn, slopes written as
      // such; the other notations show degrees or grads, which only the
      // degrees can overflow before the notation says so.
      return s.angle_notation == AngleNotation::kDegrees ? value * kDegreesPerRadian : 0.0;
    case Kind::kScale:
      return value > 0.0 && value < 1.0 ? 1.0 / value : value;
  }
  return value;
}

// Drops the unit text of a decimal notation and the blank before it, as
// suppress-units drops the formatter's decimal unit ("1.6891E+03 mm" ->
// "1.6891E+03"); the feet-inch notations keep their marks, as feet and
// inches do.
void DropUnit(quorin_ustring& text, quorin::units::lengthnotations::NotationUnit unit) {
  const quorin_ustring label(quorin::units::lengthnotations::UnitText(unit));
  int end = text.length();
  const int n = label.length();
  if (n == 0 || end < n || text.Mid(end - n, n) != label) return;
  end -= n;
  if (end > 0 && text[end - 1] == ' ') --end;
  text = text.Mid(0, end);
}

// The angle in its notation; false when the value has no text in it (its
// degrees or grads overflow: the notations write nothing then).
bool WriteAngle(Settings const& s, double radians, quorin_ustring& out) {
  namespace angles = quorin::units::angles;
  switch (s.angle_notation) {
    case AngleNotation::kDegrees:
      out = s.angle.Format(radians);
      return true;
    case AngleNotation::kDms:
      out = angles::FormatDms(radians, s.sexagesimal);
      break;
    case AngleNotation::kGrads:
      out = angles::FormatGrads(radians, s.angle_decimals);
      break;
    case AngleNotation::kRadians:
      out = angles::FormatRadians(radians, s.angle_decimals);
      break;
    case AngleNotation::kBearing:
      out = angles::FormatBearing(radians, s.sexagesimal);
      break;
    case AngleNotation::kAzimuth:
      out = angles::FormatAzimuth(radians, {s.sexagesimal, false});
      break;
    case AngleNotation::kGrade:
      out = angles::FormatGrade(radians, s.angle_decimals);
      break;
    case AngleNotation::kPitch:
    case AngleNotation::kSlope:
      out = angles::FormatPitch(radians, s.pitch);
      break;
  }
  return out.length() > 0;
}

}  // namespace

std::string_view CodeName(int code) {
  return code >= 0 && code < kCodeCount ? kCodeNames[code] : std::string_view();
}

std::string_view CodeReason(int code) {
  if (code == static_cast<int>(Code::kNotFinite)) return "not a finite value";
  if (code == static_cast<int>(Code::kNotAccepted) || code == static_cast<int>(Code::kNotANumber)) {
    return {};
  }
  if (code <= 0 || code >= kCodeCount) return {};
  return typedinput::ReasonText(static_cast<typedinput::ReadCode>(code));
}

std::string_view CautionName(int caution) {
  return caution >= 0 && caution < kCautionCount ? kCautionNames[caution] : std::string_view();
}

std::string_view Noun(Kind kind) {
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kKindCount ? kNouns[i] : std::string_view();
}

// Length text is written with marks only; the typed length reader, and the
// scale reader through it, also read the localized length labels.
bool ReadsLabels(Kind kind) { return kind != Kind::kAngle; }
bool WritesLabels(Kind kind) { return kind == Kind::kArea || kind == Kind::kVolume; }

Reading Read(Settings const& settings, quorin_ustring const& text) {
  Reading reading = ReadAny(settings, text);
  if (reading.ok && !std::isfinite(reading.value)) {
    reading = Reading();
    reading.code = Code::kOutOfRange;
  }
  return reading;
}

Written Write(Settings const& s, double value, quorin_ustring& out, Code& code) {
  code = Code::kOk;
  if (std::isnan(value)) return Written::kMissing;
  if (std::isinf(value)) {
    code = Code::kNotFinite;
    return Written::kRefused;
  }
  if (!std::isfinite(Shown(s, value))) {
    code = Code::kOutOfRange;
    return Written::kRefused;
  }
  CLengthFormatter const& f = s.length;
  switch (s.kind) {
    case Kind::kLength:
      switch (s.notation) {
        case LengthNotation::kFormatter:
          out = f.Format(value);
          break;
        case LengthNotation::kEngineering:
          out = quorin::units::lengthnotations::FormatEngineering(value, s.engineering);
          break;
        case LengthNotation::kScientific:
          out = quorin::units::lengthnotations::FormatScientific(value, s.scientific);
          if (f.suppress_units_display()) DropUnit(out, s.scientific.unit);
          break;
        case LengthNotation::kStation:
          out = quorin::units::lengthnotations::FormatStation(value, s.station);
          break;
        case LengthNotation::kSurveyFeet:
          out = quorin::units::lengthnotations::FormatSurveyFeet(value, f.length_precision());
          if (f.suppress_units_display()) {
            DropUnit(out, quorin::units::lengthnotations::NotationUnit::kSurveyFeet);
          }
          break;
      }
      break;
    case Kind::kArea:
      out = f.FormatArea(value, !f.suppress_units_display());
      break;
    case Kind::kVolume:
      out = f.FormatVolume(value, !f.suppress_units_display());
      break;
    case Kind::kAngle:
      if (!WriteAngle(s, value, out)) {
        code = Code::kOutOfRange;
        return Written::kRefused;
      }
      break;
    case Kind::kScale:
      if (s.architectural) {
        out = typedinput::FormatArchitecturalScale(value);
        if (out.length() > 0) break;
      }
      out = ScaleFormatter::Format(value);
      break;
  }
  if (!s.marker) quorin::units::DropApproximateMarker(out);
  return Written::kText;
}

}  // namespace riravu
