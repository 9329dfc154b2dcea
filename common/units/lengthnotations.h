#pragma once

// Length notations beside CLengthFormatter's four formats: engineering feet
// and decimal inches, scientific notation, stations (chainage) and the US
// survey foot. Each writer is a free function with a small settings struct;
// none changes what CLengthFormatter writes or reads.
//
// Lengths are held in inches, as everywhere in the library. Every '.' a
// writer writes is the system decimal separator (the examples assume '.').
// Texts are shown as C string literals: \" is the inch mark, ' the foot mark.
// typedinput::ReadLength reads every text written here back (the stations
// where its options or a "Sta" say so), to the value within the writer's
// step.
//
// Common to the writers:
//  - A value is rounded once, half away from zero on its magnitude, to the
//    writer's step, and only then split into its parts (feet and inches, a
//    station and its plus), so a part never shows its full measure
//    (11.999 inches at two decimals is "1' 0.00\"", never "12.00\"").
//  - "~ " comes first when the rounding moved the value by
//    quorin::geometry::EqualTol or more, measured in the unit the text
//    shows, as CLengthFormatter::Format decides it; then '-' for a negative
//    value that does not round to zero (-0.001 at two decimals is
//    "~ 0' 0.00\"").
//  - NaN writes "nan", infinities "inf" and "-inf" (and so does a finite
//    value whose conversion to the shown unit overflows), as the library's
//    other formatters do; a caller that must not show them checks first.
//  - Decimals below 0 count as 0, above the writer's maximum as that
//    maximum. A settings value outside its enumeration counts as the
//    enumeration's first value.
//  - Never throw but std::bad_alloc; allocate nothing for texts of up to 31
//    units (every text of a finite value below 1e15 inches at the default
//    decimals is one); a longer text (a huge value in full, 300 feet
//    digits) is written whole on the heap.

#include "common/units/riravudezaz_export.h"
#include "common/units/unitconversion.h"
#include "platform/quorin_ustring.h"

namespace quorin::units::lengthnotations {

// ---- Units ------------------------------------------------------------------

// The units a notation may be written in: ELengthUnit's six, with the same
// values, and the US survey foot, which only the notations know (it is no
// value of ELengthUnit, whose range the formatters fix).
enum class NotationUnit : int {
  kInches = 0,
  kFeet = 1,
  kMillimeters = 2,
  kCentimeters = 3,
  kMeters = 4,
  kYards = 5,
  kSurveyFeet = 6,  // 1200/3937 m
};

// Inches per US survey foot: 1200/3937 m / 0.0254 m = 120000/9999.98 =
// 6000000/499999 = 12.000024000048000096... in, the double nearest it.
inline constexpr double kInchesPerSurveyFoot = 6000000.0 / 499999.0;
// Survey feet per inch, 499999/6000000 = 0.083333166666..., the double
// nearest it; the writers multiply by it as CLengthFormatter multiplies by
// fromInchesTo.
inline constexpr double kSurveyFeetPerInch = 499999.0 / 6000000.0;

// NotationUnitOf()
//
// The notation unit of an ELengthUnit: the same value; kInches for a value
// outside ELengthUnit, as the formatters treat it.
//   NotationUnitOf(kLengthUnitMeters)             -> NotationUnit::kMeters
//   NotationUnitOf(static_cast<ELengthUnit>(9))   -> NotationUnit::kInches
RIRAVUDEZAZ_API NotationUnit NotationUnitOf(ELengthUnit unit) noexcept;

// InchesPer()
//
// Inches per one `unit`: toInchesFrom of the six, kInchesPerSurveyFoot for
// survey feet, 1.0 for a value outside the enumeration.
//   InchesPer(NotationUnit::kMillimeters) -> 0.03937007874015748
//   InchesPer(NotationUnit::kSurveyFeet)  -> 12.000024000048
RIRAVUDEZAZ_API double InchesPer(NotationUnit unit) noexcept;

// UnitText()
//
// The unit text a decimal or scientific number ends with: the mark of
// CLengthFormatter::GetUnitsString for the six ("\"", "'", "mm", "cm", "m",
// "yd"), "ft (US)" for survey feet; "\"" outside the enumeration. The marks
// " and ' follow the number directly, the others after a blank.
RIRAVUDEZAZ_API char const* UnitText(NotationUnit unit) noexcept;

// ---- Engineering: feet and decimal inches -----------------------------------

struct EngineeringSettings {
  int decimals = 2;         // of the inch, 0-9
  bool dash = false;        // "5'-6.50\"" rather than "5' 6.50\""
  bool zero_inches = true;  // whole feet as "5' 0.00\"" rather than "5'"
};

// FormatEngineering()
//
// Whole feet, then inches below 12 with `decimals` decimals, the value
// rounded to 10^-decimals inch first (the step CLengthFormatter::Round uses
// in the decimal format). Feet are always written, 0 included:
//   FormatEngineering(66.5)                     -> "5' 6.50\""
//   FormatEngineering(-144.25)                  -> "-12' 0.25\""
//   FormatEngineering(66.5, {2, true})          -> "5'-6.50\""
//   FormatEngineering(6.5)                      -> "0' 6.50\""
//   FormatEngineering(60.0)                     -> "5' 0.00\""
//   FormatEngineering(60.0, {2, false, false})  -> "5'"   (0 -> "0'")
//   FormatEngineering(143.999)                  -> "~ 12' 0.00\"" (the carry)
//   FormatEngineering(66.5, {0})                -> "~ 5' 7\"" (6.5 goes away from zero)
//   FormatEngineering(-0.001)                   -> "~ 0' 0.00\""
// Whole feet have no 32-bit limit: 1e15 inches is "83333333333333' 4.00\"",
// and beyond 2^53 steps the feet are the double's own digits (1e300 inches
// writes all 299 of them). Outside the domain see the common rules above.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatEngineering(
    double inches, EngineeringSettings const& settings = {});

// ---- Scientific -------------------------------------------------------------

struct ScientificSettings {
  int decimals = 4;                           // of the mantissa, 0-16
  NotationUnit unit = NotationUnit::kInches;  // the unit of the number
};

// FormatScientific()
//
// The value in `unit` as a mantissa of one nonzero digit (0 for zero), the
// point and `decimals` decimals, 'E', the exponent's sign and at least two
// digits, then UnitText(unit), exactly as printf's "%.*E" writes the number
// (the decimal value of the double, rounded to nearest, a tie to even):
//   FormatScientific(66.5, {4, NotationUnit::kMillimeters}) -> "1.6891E+03 mm"
//   FormatScientific(66.5, {2})                             -> "6.65E+01\""
//   FormatScientific(-0.5, {1, NotationUnit::kFeet})        -> "~ -4.2E-02'"
//   FormatScientific(12000.024000048, {2, NotationUnit::kSurveyFeet})
//                                                           -> "1.00E+03 ft (US)"
//   FormatScientific(0.0)                                   -> "0.0000E+00\""
//   FormatScientific(1e300, {0})                            -> "1E+300\""
//   FormatScientific(99.996, {3})                           -> "~ 1.000E+02\""
// "~ " when the shown number differs from the value in `unit` by EqualTol or
// more. A negative zero is written as zero, without '-'.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatScientific(
    double inches, ScientificSettings const& settings = {});

// ---- Decimal, and the US survey foot ----------------------------------------

// FormatDecimal()
//
// A decimal number in `unit` with its unit text. For the six units of
// ELengthUnit it is CLengthFormatter().Format(inches, kLengthFormatDecimal,
// decimals, unit), bit for bit; survey feet are written the same way, with
// "ft (US)":
//   FormatDecimal(12.5, 1, NotationUnit::kMillimeters)           -> "317.5 mm"
//   FormatDecimal(12000.024000048, 2, NotationUnit::kSurveyFeet) -> "1000.00 ft (US)"
//   FormatDecimal(12.0, 3, NotationUnit::kSurveyFeet)            -> "~ 1.000 ft (US)"
// Decimals 0-9.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatDecimal(double inches, int decimals,
                                                            NotationUnit unit);

// FormatSurveyFeet()
//
// FormatDecimal(inches, decimals, NotationUnit::kSurveyFeet):
//   FormatSurveyFeet(12000.024000048) -> "1000.00 ft (US)"
//   FormatSurveyFeet(-6.000012000024, 1) -> "-0.5 ft (US)"
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatSurveyFeet(double inches, int decimals = 2);

// ---- Stations (chainage) ----------------------------------------------------

// How long one station is. A station text counts whole stations before the
// '+' and the rest, in the station's unit, after it.
enum class StationLength : int {
  kFeet100 = 0,        // 100 ft: "12+34.56" is 1234.56 ft
  kSurveyFeet100 = 1,  // 100 US survey feet: "12+34.56" is 1234.56 ft (US)
  kMeters1000 = 2,     // 1 km: "1+234.567" is 1234.567 m
  kMeters100 = 3,      // 100 m: "12+34.56" is 1234.56 m
  kMeters20 = 4,       // 20 m chains: "3+12.34" is 72.34 m
};

// StationUnit(), StationSize()
//
// The unit of a station's numbers (feet, survey feet or metres) and how
// many of them one station holds (100, 1000 or 20). A value outside the
// enumeration counts as kFeet100.
RIRAVUDEZAZ_API NotationUnit StationUnit(StationLength length) noexcept;
RIRAVUDEZAZ_API int StationSize(StationLength length) noexcept;

struct StationSettings {
  int decimals = 2;  // of the plus, 0-9
  StationLength length = StationLength::kFeet100;
};

// FormatStation()
//
// The distance in the station's unit rounded to 10^-decimals of it, then
// whole stations, '+', and the rest below one station with as many whole
// digits as the station size needs (two for 100 and 20, three for 1000),
// zeros in front:
//   FormatStation(14814.72)                            -> "12+34.56" (1234.56 ft)
//   FormatStation(48605.0, {3, StationLength::kMeters1000}) -> "1+234.567" (1234.567 m)
//   FormatStation(12.0 * 1204.5)                       -> "12+04.50"
//   FormatStation(0.0)                                 -> "0+00.00"
//   FormatStation(12.0 * 1299.999)                     -> "~ 13+00.00" (the carry)
//   FormatStation(-600.0)                              -> "-0+50.00"
//   FormatStation(-12.0 * 150.0, {0})                  -> "-1+50"
// A negative distance is written as its magnitude after '-': the sign
// belongs to the whole chainage, so "-1+50" is -150 ft (as a length's sign
// is read), not station -1 and 50 ft forward. Whole stations have no 32-bit
// limit, as the feet of FormatEngineering.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatStation(double inches,
                                                            StationSettings const& settings = {});

}  // namespace quorin::units::lengthnotations
