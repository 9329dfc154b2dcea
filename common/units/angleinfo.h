#pragma once

// AngleInfo: the units settings of angles. Every amount passed in or out is
// in radians; the units are kUnitsRadians, kUnitsDegrees and kUnitsGradians,
// and every precision counts decimal places. The format is stored and
// announced like any setting, but nothing here reads it.

#include "common/units/riravudezaz_export.h"
#include "common/units/unitsinfo.h"

namespace quorin::units {

// A unit other than the three angle units (a length unit, a value outside the
// 13) is stored all the same and has no size: its scale and step are 0,
// ClosestPrecision is 7 for every amount, the maximum precision is 4, and
// Round gives NaN.
class RIRAVUDEZAZ_API AngleInfo : public UnitsInfo {
 public:
  // Radians, precision 4, format kFormatDecimal, all options false; sends
  // nothing.
  AngleInfo() noexcept;

  // Copies through the getters of `other` and the setters of this object,
  // silently: the format, the unit, the clamped precision (GetPrecision(),
  // not the stored one) and four options. The suppress-dashes option is not
  // copied: a copy (and a Clone()) has it false, and an assignment leaves
  // the target's own value.
  //   degrees, precision 4 stored -> copy: degrees, precision 2 stored
  AngleInfo(AngleInfo const& other) noexcept;
  void operator=(AngleInfo const& other) noexcept;

  ~AngleInfo() override;

  // new AngleInfo(*this).
  UnitsInfo* Clone() const override;

  // 1.
  int GetType() const noexcept override;

  // As UnitsInfo::SetFormat and UnitsInfo::SetUnits: store the value,
  // whatever it is (a length unit too), and announce it unless `notify` is
  // false.
  void SetFormat(Format format) override;
  void SetFormat(Format format, bool notify) override;
  void SetUnits(Units units) override;
  void SetUnits(Units units, bool notify) override;

  // Radians in one GetUnits() unit (GetUnitsScale(GetUnits())), and in one
  // `units`:
  //   kUnitsRadians -> 1.0   kUnitsDegrees -> pi/180 (0.017453292519943295)
  //   kUnitsGradians -> pi/200 (0.015707963267948967)   any other value -> 0.0
  double GetUnitsScale() const noexcept override;
  double GetUnitsScale(Units units) const noexcept override;

  // ClosestPrecision()
  //
  // The number of decimal places, 0 to 7, whose step lies nearest to
  // `radians` in the current unit (NearestPrecision, tenths); half-way goes
  // to the finer step. In degrees, the amounts passed in radians:
  //   5 deg -> 0   0.3 deg -> 1   0.05 deg -> 2   0.004 deg -> 3 (GetPrecision caps it at 2)
  // 0, negative amounts and NaN give 7.
  int ClosestPrecision(double radians) const noexcept override;

  // 4 in radians, 2 in degrees and gradians, 4 for every other value; the
  // format is not read. The table is built on first use, safely from any
  // thread.
  int GetMaxPrecision() const noexcept override;

  // Round()
  //
  // `radians` to the nearest multiple of PrecisionAsUnit(), half-way going up
  // (RoundToStep):
  //   degrees, precision 4 stored (2 in effect): 0.5 -> 0.5000368306963754 (28.65 deg)
  //   a new AngleInfo: multiples of 0.0001 radian
  // NaN and infinities come back as they are; NaN without an angle unit.
  double Round(double radians) const noexcept override;

  // The step, in radians, of PrecisionAsUnit(GetFormat(), GetPrecision(),
  // GetUnits()), so the clamped precision:
  //   a new AngleInfo -> 0.0001    gradians, precision 1 -> 0.1 * pi/200
  double PrecisionAsUnit() const noexcept override;

  // DecimalStep(precision) * GetUnitsScale(units); `format` is not read:
  //   (any, 0, kUnitsDegrees) -> pi/180    (any, 2, kUnitsDegrees) -> 0.00017453292519943296
  //   (any, -1, kUnitsRadians) -> 10.0
  // DecimalStep is 0 from precision 309 on and +infinity from -309 down.
  double PrecisionAsUnit(Format format, int precision, Units units) const noexcept override;
};

}  // namespace quorin::units
