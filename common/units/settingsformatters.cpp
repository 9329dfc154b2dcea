#include "common/units/settingsformatters.h"

#include <algorithm>
#include <limits>

#include "common/units/textpieces_internal.h"

using quorin::utils::quorin_ustring;

namespace quorin::units {

namespace {

// The length text unit of a settings unit, and how many decimals more than
// the settings' precision the text needs so that its step is no coarser.
struct LengthUnitChoice {
  ELengthUnit unit;
  int extra_decimals;
};

LengthUnitChoice ChooseLengthUnit(UnitsInfo::Units units) noexcept {
  switch (units) {
    case UnitsInfo::kUnitsInches:
      return {kLengthUnitInches, 0};
    case UnitsInfo::kUnitsFeet:
      return {kLengthUnitFeet, 0};
    case UnitsInfo::kUnitsMillimeters:
      return {kLengthUnitMillimeters, 0};
    case UnitsInfo::kUnitsCentimeters:
      return {kLengthUnitCentimeters, 0};
    case UnitsInfo::kUnitsMeters:
      return {kLengthUnitMeters, 0};
    case UnitsInfo::kUnitsYards:
      return {kLengthUnitYards, 0};
    // 1/72 inch: 0.01 inch is the coarsest decimal step within it.
    case UnitsInfo::kUnitsPoints:
      return {kLengthUnitInches, 2};
    // Sized as the inch by the settings model (factor 1).
    default:
      return {kLengthUnitInches, 0};
  }
}

ELengthFormat ChooseLengthFormat(UnitsInfo::Format format) noexcept {
  switch (format) {
    case UnitsInfo::kFormatFeetInches:
      return kLengthFormatFeetInches;
    case UnitsInfo::kFormatDecimalFeet:
      return kLengthFormatDecimalFeet;
    case UnitsInfo::kFormatFractional:
      return kLengthFormatFractional;
    // kFormatDecimal, and every value LengthInfo counts as a decimal format.
    default:
      return kLengthFormatDecimal;
  }
}

// ELengthUnit, EAreaUnit and EVolumeUnit number their six units alike.
EAreaUnit SquareOf(ELengthUnit unit) noexcept { return static_cast<EAreaUnit>(unit); }
EVolumeUnit CubeOf(ELengthUnit unit) noexcept { return static_cast<EVolumeUnit>(unit); }

// The settings' precision moved by `extra` decimals, never below 0. The
// stored precision may be any int (GetPrecision caps it only from above,
// at a GetMaxPrecision() a derived class may set as high as INT_MAX), so
// the sum is taken in long long and kept within int.
int Decimals(int precision, int extra) noexcept {
  const long long moved = static_cast<long long>(std::max(precision, -64)) + extra;
  return static_cast<int>(std::clamp<long long>(moved, 0, std::numeric_limits<int>::max()));
}

}  // namespace

CLengthFormatter MakeLengthFormatter(LengthInfo const& settings) noexcept {
  const ELengthFormat format = ChooseLengthFormat(settings.GetFormat());
  const LengthUnitChoice choice = ChooseLengthUnit(settings.GetUnits());
  const int precision = Decimals(settings.GetPrecision(), choice.extra_decimals);
  CLengthFormatter formatter;
  formatter.set_length_format(format);
  formatter.set_length_unit(choice.unit);
  formatter.set_length_precision(precision);
  formatter.set_area_unit(SquareOf(choice.unit));
  formatter.set_volume_unit(CubeOf(choice.unit));
  formatter.set_suppress_units_display(settings.GetSuppressUnitsDisplay());
  formatter.set_force_inch_display(settings.GetForceUnitsDisplay());
  formatter.set_show_fraction(settings.GetShowFraction());
  return formatter;
}

CAngleFormatter MakeAngleFormatter(AngleInfo const& settings) noexcept {
  int extra_decimals = 0;
  switch (settings.GetUnits()) {
    // 57.3 degrees in a radian: a tenth of the radian step's decimals
    // suffices (10^-(p-1) degree <= 57.3 * 10^-p degree).
    case UnitsInfo::kUnitsRadians:
      extra_decimals = -1;
      break;
    // 0.9 degree in a gradian: one decimal more.
    case UnitsInfo::kUnitsGradians:
      extra_decimals = 1;
      break;
    default:
      break;
  }
  CAngleFormatter formatter;
  formatter.set_precision(Decimals(settings.GetPrecision(), extra_decimals));
  return formatter;
}

bool DropApproximateMarker(quorin_ustring& text) {
  if (text.length() < 2 || text[0] != riravudezaz::text::kMarker || text[1] != ' ') return false;
  text = text.Mid(2);
  return true;
}

quorin_ustring FormatLength(LengthInfo const& settings, double inches) {
  quorin_ustring text = MakeLengthFormatter(settings).Format(inches);
  if (settings.GetSuppressApproximateDisplay()) DropApproximateMarker(text);
  return text;
}

quorin_ustring FormatAngle(AngleInfo const& settings, double radians) {
  quorin_ustring text = MakeAngleFormatter(settings).Format(radians);
  if (settings.GetSuppressApproximateDisplay()) DropApproximateMarker(text);
  return text;
}

}  // namespace quorin::units
