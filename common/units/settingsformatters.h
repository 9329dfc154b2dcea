#pragma once

// Formatters built from the units settings: the CLengthFormatter that shows
// lengths as a LengthInfo says, and the CAngleFormatter that shows angles as
// an AngleInfo says. The settings model and the formatters keep their own
// enumerations (UnitsInfo::Units numbers yards 11 and the point 5, ELengthUnit
// numbers yards 5); these functions are the one place that maps one onto the
// other, so callers need no casts between them.
//
// A formatter is a snapshot: it copies the settings when it is made and does
// not follow later changes to the settings object. Make a new one when a
// kFormatChanged, kUnitsChanged or kPrecisionChanged notification arrives (or
// after changing a display option, which sends nothing).

#include "common/units/angleformatter.h"
#include "common/units/angleinfo.h"
#include "common/units/lengthformatter.h"
#include "common/units/lengthinfo.h"
#include "common/units/riravudezaz_export.h"
#include "platform/quorin_ustring.h"

namespace quorin::units {

// MakeLengthFormatter()
//
// A CLengthFormatter whose Format(double) writes lengths as `settings` says
// and whose parsers read bare numbers in the settings' unit:
//
//  - Format: kFormatDecimal, kFormatFeetInches, kFormatDecimalFeet and
//    kFormatFractional become the ELengthFormat of the same name; a format
//    value outside the four becomes kLengthFormatDecimal, as LengthInfo
//    itself treats it as a decimal format.
//  - Unit: the effective unit, settings.GetUnits() (inches in the two fraction
//    formats, feet in decimal feet, the stored unit in the decimal format):
//      kUnitsInches -> kLengthUnitInches          kUnitsFeet   -> kLengthUnitFeet
//      kUnitsMillimeters, kUnitsCentimeters, kUnitsMeters -> the metric unit of the same name
//      kUnitsYards  -> kLengthUnitYards ("1.00 yd")
//    A unit that has no length text of its own is written in inches:
//      kUnitsPoints (1/72 inch) -> kLengthUnitInches, with 2 more decimals
//      kUnits6, kUnits7, kUnits12, kUnitsRadians, kUnitsDegrees,
//      kUnitsGradians and any other value (length factor 1, sized as the
//      inch by LengthInfo) -> kLengthUnitInches, with the same decimals.
//  - Precision: settings.GetPrecision() (so capped at GetMaxPrecision()),
//    counted as the formatter counts it (decimals, or the power of two of the
//    inch fraction's denominator). For points the decimals are 2 more, the
//    fewest whose inch step is no coarser than the settings' step (0.01 inch
//    against 1/72 inch): decimal points at precision 1 write steps of 0.001
//    inch. A result below 0 (a negative precision stored) becomes 0.
//  - Display options:
//      GetSuppressUnitsDisplay() -> suppress_units_display ("12.50", "66 1/2")
//      GetForceUnitsDisplay()    -> force_inch_display ("5' 0\"" for whole feet)
//      GetShowFraction()         -> show_fraction ("6 0/2\"", "2.00'")
//      GetSuppressDashesDisplay(): no effect; the formatter's feet-and-inches
//        text has no dash to suppress ("5' 6\"", a blank between the terms).
//      GetSuppressApproximateDisplay(): no effect on the formatter, whose
//        texts keep the "~ " marker; FormatLength() below honours it.
//  - Areas and volumes, which LengthInfo does not hold: the square and the
//    cube of the written length unit (kLengthUnitYards -> kAreaUnitSquareYards
//    and kVolumeUnitCubicYards, and so on; feet and inches -> square and
//    cubic inches), each with 2 decimals, the formatter's default.
//
//   decimal, kUnitsYards, 2       -> Format(36.0)  == "1.00 yd"
//   decimal, kUnitsMillimeters, 1 -> Format(12.5)  == "317.5 mm"
//   feet and inches, 4            -> Format(66.5)  == "5' 6 1/2\""
//   decimal feet, 2               -> Format(30.0)  == "2.50'"
//   decimal, kUnitsPoints, 1      -> Format(1.0)   == "1.000\""
// Reads the settings through their (virtual) getters; sends nothing, never
// throws, allocates nothing.
RIRAVUDEZAZ_API CLengthFormatter MakeLengthFormatter(LengthInfo const& settings) noexcept;

// MakeAngleFormatter()
//
// A CAngleFormatter for `settings`. The formatter writes degrees whatever the
// settings' unit (it has no radian or gradian text); its precision is the
// fewest decimals of a degree whose step is no coarser than the settings'
// step, settings.GetPrecision() decimals of their unit:
//   kUnitsDegrees  -> the precision as it is (a degree is a degree)
//   kUnitsRadians  -> the precision - 1 (0.001 degree against 0.0001 radian,
//                     0.0057 degree): a new AngleInfo, radians at 4, writes
//                     "45.000" for pi/4
//   kUnitsGradians -> the precision + 1 (a gradian is 0.9 degree)
//   any other unit (AngleInfo gives it no size) -> the precision as it is
// and never below 0. The format and the display options have no counterpart
// (the degree text has no unit mark, fraction or dash); FormatAngle() below
// honours GetSuppressApproximateDisplay(). Sends nothing, never throws,
// allocates nothing.
RIRAVUDEZAZ_API CAngleFormatter MakeAngleFormatter(AngleInfo const& settings) noexcept;

// FormatLength(), FormatAngle()
//
// MakeLengthFormatter(settings).Format(inches) and
// MakeAngleFormatter(settings).Format(radians), without the "~ " marker when
// settings.GetSuppressApproximateDisplay() is true (DropApproximateMarker);
// the number is the same rounded one either way:
//   decimal inches, 2:                   FormatLength(s, 3.14159) -> "~ 3.14\""
//   the same, approximate display off:   FormatLength(s, 3.14159) -> "3.14\""
//   feet and inches, 4, off:             FormatLength(s, -11.97)  -> "-1'"
// The formatters' own Format keeps its marker: these are the calls that
// apply the option. Allocate nothing for texts of up to 31 units; an
// allocation failure for a longer one propagates as std::bad_alloc.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatLength(LengthInfo const& settings,
                                                           double inches);
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatAngle(AngleInfo const& settings,
                                                          double radians);

// DropApproximateMarker()
//
// Removes the approximation marker "~ " (tilde, blank) from the start of a
// text a formatter wrote, in place, and says whether it was there; any other
// text is left alone:
//   "~ 5' 6 1/2\"" -> "5' 6 1/2\"", true     "~ -3\"" -> "-3\"", true
//   "12.50\""      -> unchanged, false        "~"      -> unchanged, false
// For callers that hold a formatter of their own. Allocates nothing when
// what is left has up to 31 units; an allocation failure for a longer one
// propagates as std::bad_alloc.
RIRAVUDEZAZ_API bool DropApproximateMarker(quorin::utils::quorin_ustring& text);

}  // namespace quorin::units
