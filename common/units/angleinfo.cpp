#include "common/units/angleinfo.h"

#include <map>
#include <numbers>

namespace quorin::units {

namespace {

// A maximum precision by unit; units missing from it have maximum 4.
using Table = std::map<UnitsInfo::Units, int>;

// Silently, through the getters of `from` and the setters of `to`, so the
// clamped precision is what is copied. The suppress-dashes option stays.
void CopySettings(AngleInfo& to, AngleInfo const& from) noexcept {
  to.SetFormat(from.GetFormat(), false);
  to.SetUnits(from.GetUnits(), false);
  to.SetPrecision(from.GetPrecision(), false);
  to.SetSuppressUnitsDisplay(from.GetSuppressUnitsDisplay());
  to.SetForceUnitsDisplay(from.GetForceUnitsDisplay());
  to.SetShowFraction(from.GetShowFraction());
  to.SetSuppressApproximateDisplay(from.GetSuppressApproximateDisplay());
}

}  // namespace

AngleInfo::AngleInfo() noexcept {
  SetFormat(kFormatDecimal, false);
  SetUnits(kUnitsRadians, false);
  SetPrecision(4, false);
}

AngleInfo::AngleInfo(AngleInfo const& other) noexcept : UnitsInfo() { CopySettings(*this, other); }

void AngleInfo::operator=(AngleInfo const& other) noexcept { CopySettings(*this, other); }

AngleInfo::~AngleInfo() = default;

UnitsInfo* AngleInfo::Clone() const { return new AngleInfo(*this); }

int AngleInfo::GetType() const noexcept { return 1; }

// The four setters do what the base does; they are overrides of their own
// so that AngleInfo's vtable names them.
void AngleInfo::SetFormat(Format format) { SetFormat(format, true); }

void AngleInfo::SetFormat(Format format, bool notify) { UnitsInfo::SetFormat(format, notify); }

void AngleInfo::SetUnits(Units units) { SetUnits(units, true); }

void AngleInfo::SetUnits(Units units, bool notify) { UnitsInfo::SetUnits(units, notify); }

double AngleInfo::GetUnitsScale() const noexcept { return GetUnitsScale(GetUnits()); }

double AngleInfo::GetUnitsScale(Units units) const noexcept {
  switch (units) {
    case kUnitsRadians:
      return 1.0;
    case kUnitsDegrees:
      return std::numbers::pi / 180.0;
    case kUnitsGradians:
      return std::numbers::pi / 200.0;
    default:
      return 0.0;
  }
}

int AngleInfo::ClosestPrecision(double radians) const noexcept {
  return NearestPrecision(radians, GetUnitsScale(), false);
}

int AngleInfo::GetMaxPrecision() const noexcept {
  // Built once, on first use, with thread-safe initialisation; never destroyed,
  // so objects destroyed at exit may still ask.
  static Table const& kPrecisions =
      *new Table{{kUnitsRadians, 4}, {kUnitsDegrees, 2}, {kUnitsGradians, 2}};
  const auto found = kPrecisions.find(GetUnits());
  return found == kPrecisions.end() ? 4 : found->second;
}

double AngleInfo::Round(double radians) const noexcept {
  return RoundToStep(radians, PrecisionAsUnit());
}

double AngleInfo::PrecisionAsUnit() const noexcept {
  return PrecisionAsUnit(GetFormat(), GetPrecision(), GetUnits());
}

double AngleInfo::PrecisionAsUnit(Format, int precision, Units units) const noexcept {
  return DecimalStep(precision) * GetUnitsScale(units);
}

}  // namespace quorin::units
