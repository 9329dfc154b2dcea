#include "common/units/lengthinfo.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/units/unitconversion.h"

namespace quorin::units {

namespace {

// A maximum precision by unit; units missing from it have maximum 4.
using Table = std::map<UnitsInfo::Units, int>;

bool IsFractionFormat(UnitsInfo::Format format) noexcept {
  return format == UnitsInfo::kFormatFeetInches || format == UnitsInfo::kFormatFractional;
}

// 1/2^p inch: the same double as 1.0 / (1 << p) for p from 0 to 30, and the
// same power of two where the shift would overflow. ldexp saturates to 0 or
// infinity long before +-2000; the clamp only keeps the negation defined.
double FractionStep(int precision) noexcept {
  return std::ldexp(1.0, -std::clamp(precision, -2000, 2000));
}

// Silently, through the getters of `from` and the setters of `to`, so the
// effective unit and the clamped precision are what is copied.
void CopySettings(LengthInfo& to, LengthInfo const& from) noexcept {
  to.SetFormat(from.GetFormat(), false);
  to.SetUnits(from.GetUnits(), false);
  to.SetPrecision(from.GetPrecision(), false);
  to.SetSuppressUnitsDisplay(from.GetSuppressUnitsDisplay());
  to.SetSuppressDashesDisplay(from.GetSuppressDashesDisplay());
  to.SetForceUnitsDisplay(from.GetForceUnitsDisplay());
  to.SetShowFraction(from.GetShowFraction());
  to.SetSuppressApproximateDisplay(from.GetSuppressApproximateDisplay());
}

}  // namespace

LengthInfo::LengthInfo() noexcept {
  SetFormat(kFormatDecimal, false);
  SetUnits(kUnitsInches, false);
  SetPrecision(2, false);
}

LengthInfo::LengthInfo(LengthInfo const& other) noexcept : UnitsInfo() {
  CopySettings(*this, other);
}

void LengthInfo::operator=(LengthInfo const& other) noexcept { CopySettings(*this, other); }

LengthInfo::~LengthInfo() = default;

UnitsInfo* LengthInfo::Clone() const { return new LengthInfo(*this); }

int LengthInfo::GetType() const noexcept { return 0; }

UnitsInfo::Units LengthInfo::GetUnits() const noexcept {
  return ValidUnitsForFormat(GetFormat(), UnitsInfo::GetUnits());
}

void LengthInfo::SetUnits(Units units) { SetUnits(units, true); }

void LengthInfo::SetUnits(Units units, bool notify) { UnitsInfo::SetUnits(units, notify); }

double LengthInfo::GetUnitsScale() const noexcept { return conversion::toInchesFrom(GetUnits()); }

double LengthInfo::GetUnitsScale(Units units) const noexcept {
  return conversion::toInchesFrom(units);
}

int LengthInfo::ClosestPrecision(double inches) const noexcept {
  return NearestPrecision(inches, GetUnitsScale(), IsFractionFormat(GetFormat()));
}

int LengthInfo::GetMaxPrecision() const noexcept {
  if (IsFractionFormat(GetFormat())) return 6;
  // Built once, on first use, with thread-safe initialisation; never destroyed,
  // so objects destroyed at exit may still ask.
  static Table const& kPrecisions = *new Table{
      {kUnitsInches, 6}, {kUnitsFeet, 6},   {kUnitsMillimeters, 6}, {kUnitsCentimeters, 6},
      {kUnitsMeters, 6}, {kUnitsPoints, 1}, {kUnits6, 4},
  };
  const auto found = kPrecisions.find(GetUnits());
  return found == kPrecisions.end() ? 4 : found->second;
}

double LengthInfo::Round(double inches) const noexcept {
  return RoundToStep(inches, PrecisionAsUnit());
}

double LengthInfo::PrecisionAsUnit() const noexcept {
  return PrecisionAsUnit(GetFormat(), GetPrecision(), GetUnits());
}

double LengthInfo::PrecisionAsUnit(Format format, int precision, Units units) const noexcept {
  if (IsFractionFormat(format)) return FractionStep(precision);
  return DecimalStep(precision) * GetUnitsScale(units);
}

UnitsInfo::Units LengthInfo::ValidUnitsForFormat(Format format, Units units) noexcept {
  switch (format) {
    case kFormatFeetInches:
    case kFormatFractional:
      return kUnitsInches;
    case kFormatDecimalFeet:
      return kUnitsFeet;
    default:
      return units;
  }
}

}  // namespace quorin::units
