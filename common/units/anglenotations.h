#pragma once

// Angle notations of the surveying, CAD and building programs: degrees,
// minutes and seconds; grads; radians written out; surveyor's bearings;
// azimuths; slopes as grade and as pitch. typedinput::ReadAngle reads every
// text written here back (see each writer for the mode and options it
// needs).
//
// An angle is radians counter-clockwise from the x axis (east), as every
// angle of the library. The degree writers convert with
// 57.29577951308232 degrees per radian, as CAngleFormatter does; the
// readers with 0.0174532925199433 radians per degree.
//
// Common to the writers:
//  - Rounding is half away from zero, to the step of the settings; a carry
//    is exact: 59.9999" at whole seconds writes 1' more and 00", never 60".
//  - "~ " in front when the rounding moved the number the text is written
//    in (degrees for the sexagesimal ones, grads, radians, percent, the
//    rise or run of a pitch) by more than 1e-7 of its unit, the tolerance
//    of CAngleFormatter::Format.
//  - Every '.' is the system decimal separator
//    (CNumericFormatter::GetDecimalPointChar).
//  - A precision or number of decimals below 0 counts as 0, one above 9 as 9.
//  - NaN and the infinities write "" (the empty text, which no reader takes
//    for a value), and so does a finite angle whose degrees or grads
//    overflow (the un-normalized writers). They never write "nan" or "inf".
//  - Never throw but std::bad_alloc; allocate nothing for texts of up to 31
//    UTF-16 units.

#include <cstdint>

#include "common/units/riravudezaz_export.h"
#include "platform/quorin_ustring.h"

namespace quorin::units::angles {

// ---- Degrees, minutes and seconds -------------------------------------------

// The smallest part a sexagesimal text writes.
enum class SexagesimalUnit : int {
  kDegrees = 0,  // "45.5°" (with decimals) or "46°"
  kMinutes = 1,  // "45°30'", "45°30.5'"
  kSeconds = 2,  // "45°30'00\"", "45°30'00.5\""
};

// The settings of every sexagesimal writer (FormatDms, FormatAzimuth,
// FormatBearing). The step is one unit of `last` over 10^decimals: whole
// seconds by default. A `last` outside the enumeration counts as kSeconds.
struct SexagesimalSettings {
  SexagesimalUnit last = SexagesimalUnit::kSeconds;
  int decimals = 0;  // of `last`, 0-9
};

// FormatDms()
//
// The signed angle in degrees, minutes and seconds, not normalized: the
// whole degrees, '°' (U+00B0), the minutes in two digits and '\'', the
// seconds in two digits (and their decimals) and '"', down to `last`:
//   FormatDms(0.5281075428326175)                      -> "30°15'30\""
//   FormatDms(0.7853981633974483, {kMinutes, 0})       -> "45°00'"
//   FormatDms(-0.008729070328377196, {kSeconds, 1})    -> "-0°30'00.5\""
//   FormatDms(0.523593, {kSeconds, 0})                 -> "~ 29°59'59\""
//   FormatDms(0.5235983, {kSeconds, 0})                -> "~ 30°00'00\"" (59.9" carries)
//   FormatDms(0.7941248096574199, {kDegrees, 1})       -> "45.5°"
//   FormatDms(-1e-9)                                   -> "0°00'00\"" (no sign on zero;
//                                                         moved less than 1e-7°, no marker)
//   FormatDms(1e9)                                     -> "~ 57295779513°04'56\""
// Whole degrees of 2^53 and more are written with all their digits (the
// text then exceeds 31 units); angles whose degrees overflow write "".
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatDms(double radians,
                                                        SexagesimalSettings const& settings = {});

// ---- Grads and radians ------------------------------------------------------

// FormatGrads(), FormatRadians()
//
// The signed angle in grads (400 to the turn, converted with
// 63.66197723675814 grads per radian) followed by "g", or in radians
// followed by " rad", with `precision` decimals, as
// CNumericFormatter::Format(value, precision) writes the number:
//   FormatGrads(0.7853981633974483)      -> "50.0000g"
//   FormatGrads(-1.0, 2)                 -> "~ -63.66g"
//   FormatRadians(0.7853981633974483)    -> "~ 0.7854 rad"
//   FormatRadians(1.5, 1)                -> "1.5 rad"
// A finite angle whose grads overflow (beyond 2.8e306 radians) writes "".
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatGrads(double radians, int precision = 4);
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatRadians(double radians, int precision = 4);

// ---- Directions: azimuths and bearings ----------------------------------------
//
// A direction is the angle counter-clockwise from east. Its azimuth is the
// angle clockwise from north, 0 to below 360 degrees: azimuth = 90° -
// direction, normalized. Its bearing is the angle from north or south
// toward east or west, 0 to 90 degrees. Every direction is normalized
// first (any multiple of a full turn dropped, negative ones included):
//
//   direction       azimuth   bearing          note
//   90°  (pi/2)     0°        N 0°00'00" E     north
//   45°             45°       N 45°00'00" E    north-east quadrant
//   0°              90°       N 90°00'00" E    east
//   -30°, 330°      120°      S 60°00'00" E    south-east quadrant
//   270°, -90°      180°      S 0°00'00" E     south
//   210°            240°      S 60°00'00" W    south-west quadrant
//   180°            270°      N 90°00'00" W    west
//   135°, 495°      315°      N 45°00'00" W    north-west quadrant
//
// The axes: north and south go with east ("N 0° E", "S 0° E"), east and
// west with north ("N 90° E", "N 90° W"); a bearing is always written with
// both letters and an angle, so that a writer's text is never the
// half-typed bearing the field mode refuses ("N" alone). The readers take
// "N 0° W" for north too, and the letters alone ("N", "E", "S", "W") in
// the compatible mode.
//
// The sexagesimal writers round the azimuth to the step first, so the
// quadrant and the letters are those of the rounded direction: 359.9999°
// at whole seconds is "~ N 0°00'00\" E", never "N 0°00'00\" W".

// AzimuthDegrees()
//
// The azimuth of a direction, in degrees from 0 to below 360:
//   AzimuthDegrees(1.5707963267948966)  -> 0       (north)
//   AzimuthDegrees(0.0)                 -> 90      (east)
//   AzimuthDegrees(-0.5235987755982988) -> 120     (-30°)
//   AzimuthDegrees(3.141592653589793)   -> 270     (west)
//   AzimuthDegrees(8.63937979737193)    -> 315.00000000000006 (495°)
//   AzimuthDegrees(1e300)               -> 274
// A direction whose degrees overflow is reduced by fmod(radians, 2 pi)
// first. NaN gives NaN, the infinities NaN.
RIRAVUDEZAZ_API double AzimuthDegrees(double radians) noexcept;

// DirectionFromAzimuth()
//
// The direction, in radians from 0 to below 2 pi, of an azimuth in degrees
// (any value: normalized), computed in degrees and converted with
// 0.0174532925199433 radians per degree, as the readers do:
//   DirectionFromAzimuth(0)    -> 1.570796326794897   (90°)
//   DirectionFromAzimuth(135)  -> 5.497787143782139   (315°)
//   DirectionFromAzimuth(-45)  -> 2.3561944901923453  (135°)
//   DirectionFromAzimuth(450)  -> 0                   (east)
// NaN and the infinities come back as they are.
RIRAVUDEZAZ_API double DirectionFromAzimuth(double degrees) noexcept;

// A bearing: `degrees` (0 to 90) from `from` ('N' or 'S') toward `toward`
// ('E' or 'W').
struct Bearing {
  char from = 'N';
  double degrees = 0.0;
  char toward = 'E';
};

// BearingOf()
//
// The bearing of a direction, unrounded, with the axes as in the table
// above (north-east from azimuth 0 to 90 inclusive, south-east above 90 to
// 180, south-west above 180 to below 270, north-west from 270):
//   BearingOf(0.7853981633974483)   -> {'N', 45, 'E'}
//   BearingOf(-0.5235987755982988)  -> {'S', 60, 'E'}
//   BearingOf(3.141592653589793)    -> {'N', 90, 'W'}
// NaN and the infinities give {'N', NaN, 'E'}.
RIRAVUDEZAZ_API Bearing BearingOf(double radians) noexcept;

// DirectionFromBearing()
//
// The direction, in radians from 0 to below 2 pi, of a bearing, computed in
// degrees and converted with 0.0174532925199433 radians per degree:
//   N b E: 90 - b     N b W: 90 + b     S b E: 270 + b (360 is 0)     S b W: 270 - b
//   DirectionFromBearing({'N', 45, 'E'}) -> 0.7853981633974485 (as ReadAngle("45"))
//   DirectionFromBearing({'S', 90, 'E'}) -> 0
// Letters are taken in either case; any `from` but 'S'/'s' counts as 'N',
// any `toward` but 'W'/'w' as 'E'. Degrees outside 0-90 are used as they
// are, and the result normalized; NaN and the infinities give NaN.
RIRAVUDEZAZ_API double DirectionFromBearing(Bearing const& bearing) noexcept;

// The settings of FormatAzimuth: the sexagesimal step, and whether the
// text starts with the azimuth marker "Az ", which lets ReadAngle read it
// as an azimuth without being told.
struct AzimuthSettings {
  SexagesimalSettings sexagesimal;
  bool marker = false;
};

// FormatAzimuth()
//
// The azimuth of a direction (AzimuthDegrees) written as FormatDms writes
// degrees, 0 to below 360; an azimuth that rounds to 360 writes 0:
//   FormatAzimuth(-0.7853981633974483)            -> "135°00'00\""
//   FormatAzimuth(1.5707963267948966)             -> "0°00'00\""
//   FormatAzimuth(0.0, {{kMinutes, 0}, true})     -> "Az 90°00'"
//   FormatAzimuth(1.5707964)                      -> "~ 0°00'00\"" (359.99999°)
// ReadAngle reads it back as this direction with AngleReadOptions{kAzimuth},
// or when written with the marker. NaN and the infinities write "".
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatAzimuth(double radians,
                                                            AzimuthSettings const& settings = {});

// FormatBearing()
//
// The bearing of a direction: the letter N or S, a blank, the angle as
// FormatDms writes it, a blank, the letter E or W:
//   FormatBearing(0.7941248096574199)                -> "N 44°30'00\" E"   (45.5°)
//   FormatBearing(-1.784599160164202, {kMinutes, 0}) -> "S 12°15' W"        (-102.25°)
//   FormatBearing(1.5707963267948966)                -> "N 0°00'00\" E"    (north)
//   FormatBearing(1.5707964)                         -> "~ N 0°00'00\" E"  (not "N 0° W")
//   FormatBearing(3.141592653589793)                 -> "N 90°00'00\" W"   (west)
// ReadAngle reads it back, in both modes, as the direction of the rounded
// bearing. NaN and the infinities write "".
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatBearing(
    double radians, SexagesimalSettings const& settings = {});

// ---- Slopes: grade and pitch -------------------------------------------------
//
// A slope is the line's, not the direction's: the angle counts modulo 180
// degrees, so 135° has the slope of -45° and -90° that of 90°. The slope
// writers write tan(angle) (exact argument reduction,
// whatever the size of the angle); a slope steeper than 10^12 (within about
// 1e-12 radians of a vertical) is a vertical.

// FormatGrade()
//
// The slope in percent, 100 tan(angle), with `precision` decimals and '%':
//   FormatGrade(0.08314123188844123)  -> "~ 8.33%"
//   FormatGrade(-0.7853981633974483)  -> "-100.00%"
//   FormatGrade(0.0, 0)               -> "0%"
// No grade is a vertical: a vertical writes the steepest grade, 10^14
// percent, marked: "~ 100000000000000.00%", which reads back within 1e-12
// radians of it.
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatGrade(double radians, int precision = 2);

// The two shapes of a pitch, and the mark between its numbers.
enum class PitchForm : int {
  kRisePerRun = 0,  // the rise per `run` of run: "4/12", "6.5/12"
  kRunPerRise = 1,  // one of rise to so much run: "1:12", "1:8.5"
};
enum class PitchSeparator : int { kSlash = 0, kColon = 1 };

// The settings of FormatPitch. `precision` counts the decimals of the
// number that varies: the rise of kRisePerRun, the run of kRunPerRise.
// `run` is the run of kRisePerRun, a whole number from 1 to 1000000; any
// other value counts as 12. Values outside the enumerations count as their
// first enumerator.
struct PitchSettings {
  PitchForm form = PitchForm::kRisePerRun;
  PitchSeparator separator = PitchSeparator::kSlash;
  int run = 12;
  int precision = 0;
};

// FormatPitch()
//
// The slope as rise and run, the sign on the rise:
//   FormatPitch(0.3217505543966422)                         -> "4/12"
//   FormatPitch(0.3217505543966422, {.separator = kColon})  -> "4:12"
//   FormatPitch(-0.5, {.precision = 2})                     -> "~ -6.56/12"
//   FormatPitch(0.08314123188844123, {.form = kRunPerRise}) -> "1/12"
//   FormatPitch(0.08314123188844123, {kRunPerRise, kColon}) -> "1:12"
//   FormatPitch(0.0)                                        -> "0/12"
//   FormatPitch(1.5707963267948966)                         -> "12/0"  (vertical)
//   FormatPitch(-1.5707963267948966)                        -> "12/0"  (the same line)
//   FormatPitch(2.356194490192345)                          -> "-12/12" (135°, as -45°)
//   FormatPitch(0.0, {kRunPerRise, kColon})                 -> "0:1"   (flat)
//   FormatPitch(1.5707963267948966, {kRunPerRise, kColon})  -> "1:0"
// A vertical is written without a marker, as the run over 0 ("12/0") or
// "1:0"; a flat slope of kRunPerRise as "0:1" (or "0/1").
// ReadAngle reads the ':' forms in both modes and the '/' forms in the
// field mode (where "4/12" is a pitch; the compatible mode reads a lone
// fraction as degrees).
RIRAVUDEZAZ_API quorin::utils::quorin_ustring FormatPitch(double radians,
                                                          PitchSettings const& settings = {});

}  // namespace quorin::units::angles
