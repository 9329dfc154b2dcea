#pragma once

// LengthInfo: the units settings of lengths. Every amount passed in or out is
// in inches.

#include "common/units/riravudezaz_export.h"
#include "common/units/unitsinfo.h"

namespace quorin::units {

// The two inch-fraction formats are kFormatFeetInches (1) and
// kFormatFractional (3); every other value, also one outside the
// enumeration, is a decimal format. A unit outside the 13 converts with the
// factor 1, as the inch does, and has the maximum precision 4.
class RIRAVUDEZAZ_API LengthInfo : public UnitsInfo {
 public:
  // Decimal inches, precision 2, all options false; sends nothing.
  LengthInfo() noexcept;

  // Copies through the getters of `other` and the setters of this object,
  // silently: the format, the effective unit (GetUnits(), not the stored
  // one), the clamped precision (GetPrecision(), not the stored one) and all
  // five options. So a copy is normalised:
  //   feet and inches, stored kUnitsMillimeters, stored precision 9
  //     -> copy: feet and inches, stored kUnitsInches, precision 6
  // and after SetFormat(kFormatDecimal) on both, the source is in millimetres
  // and the copy in inches. Assigning an object to itself normalises it.
  LengthInfo(LengthInfo const& other) noexcept;
  void operator=(LengthInfo const& other) noexcept;

  ~LengthInfo() override;

  // new LengthInfo(*this).
  UnitsInfo* Clone() const override;

  // 0.
  int GetType() const noexcept override;

  // The unit the current format puts in effect: ValidUnitsForFormat(GetFormat(),
  // stored unit). The stored unit stays as it was set:
  //   decimal feet, stored kUnitsMeters -> kUnitsFeet; back in kFormatDecimal -> kUnitsMeters
  Units GetUnits() const noexcept override;

  // As UnitsInfo::SetUnits: store the unit, even when the format puts another
  // one in effect (it comes into effect in kFormatDecimal), and send
  // kUnitsChanged unless `notify` is false.
  void SetUnits(Units units) override;
  void SetUnits(Units units, bool notify) override;

  // Inches in one GetUnits() unit, and in one `units`:
  // conversion::toInchesFrom(unit).
  //   decimal feet: GetUnitsScale() -> 12.0    GetUnitsScale(kUnitsPoints) -> 1/72
  double GetUnitsScale() const noexcept override;
  double GetUnitsScale(Units units) const noexcept override;

  // ClosestPrecision()
  //
  // The precision, 0 to 7, whose step lies nearest to `inches` in the
  // effective unit (NearestPrecision, with halving steps in the fraction
  // formats and tenths in the others); half-way goes to the finer step:
  //   decimal inches:  12.0 -> 0   0.5 -> 1   0.05 -> 2   0.004 -> 3   0.0 -> 7
  //   feet and inches: 0.3 -> 2    0.05 -> 4  0.75 -> 1
  //   decimal feet:    1.0 -> 1 (0.0833 foot)
  // 0, negative amounts and NaN give 7.
  int ClosestPrecision(double inches) const noexcept override;

  // GetMaxPrecision()
  //
  // 6 in the fraction formats (1/64 inch); in the others, by effective unit:
  // 6 for inches, feet, millimetres, centimetres and metres, 1 for points,
  // 4 for every other value (yards, kUnits6, the angle units, ...).
  // The table is built on first use, safely from any thread.
  int GetMaxPrecision() const noexcept override;

  // Round()
  //
  // `inches` to the nearest multiple of PrecisionAsUnit(), half-way going up
  // (RoundToStep):
  //   decimal inches, precision 2:    1.234 -> 1.23
  //   feet and inches, precision 4:   1.03 -> 1.0   1.04 -> 1.0625   -1.04 -> -1.0625
  //                                   0.03125 -> 0.0625   -0.03125 -> 0.0
  // NaN and infinities come back as they are. A stored precision so negative
  // that the step is infinite (see PrecisionAsUnit) gives NaN.
  double Round(double inches) const noexcept override;

  // PrecisionAsUnit()
  //
  // The step, in inches, of PrecisionAsUnit(GetFormat(), GetPrecision(),
  // GetUnits()), so the clamped precision and the effective unit.
  //   decimal points, precision 3 stored (maximum 1) -> 0.1 point = 1/720 inch
  double PrecisionAsUnit() const noexcept override;

  // PrecisionAsUnit(format, precision, units)
  //
  // Fraction formats: 1/2^precision inch, whatever `units`. Other formats:
  // DecimalStep(precision) * GetUnitsScale(units):
  //   (kFormatFeetInches, 4, any)           -> 0.0625
  //   (kFormatFeetInches, 3, kUnitsMillimeters) -> 0.125
  //   (kFormatFractional, 0, kUnitsFeet)    -> 1.0
  //   (kFormatDecimal, 0, kUnitsFeet)       -> 12.0
  //   (kFormatDecimal, 2, kUnitsCentimeters) -> 0.003937007874015748
  //   (kFormatDecimal, -1, kUnitsInches)    -> 10.0
  // Every precision has a step. In the fraction formats it is 2^-precision
  // inch also where the shift 1 << precision of 0 to 30 gives out: 2.0 for
  // -1, 2^-40 for 40, 0 beyond 1074, +infinity below -1023. In the decimal
  // formats DecimalStep is 0 from 309 on and +infinity from -309 down.
  double PrecisionAsUnit(Format format, int precision, Units units) const noexcept override;

  // The unit `format` puts in effect when `units` is asked for: kUnitsInches
  // in the fraction formats, kUnitsFeet in decimal feet, `units` otherwise.
  //   (kFormatDecimalFeet, kUnitsMeters) -> kUnitsFeet
  //   (kFormatDecimal, kUnitsMeters)     -> kUnitsMeters
  static Units ValidUnitsForFormat(Format format, Units units) noexcept;
};

}  // namespace quorin::units
