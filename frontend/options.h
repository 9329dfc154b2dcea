#pragma once

// The options a person gives when a value is written or read, and how a set
// of them becomes the settings it is written or read with. Every face of the
// library (the riravu tool, the Python and JavaScript packages, the C ABI)
// takes its option names, values, defaults and messages from here, and
// spells a name in its language's way:
//
//   here, the tool, the C ABI    Python       JavaScript
//   "area-unit"  (--area-unit)   area_unit    areaUnit
//   "no-marker"  (--no-marker)   no_marker    noMarker
//
// A face passes what its caller gave through Set(), by name and text value,
// and writes or reads with what Resolve() makes of it; it decides no rule of
// its own.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/units/angleformatter.h"
#include "common/units/anglenotations.h"
#include "common/units/lengthformatter.h"
#include "common/units/lengthnotations.h"
#include "common/units/typedinput.h"

namespace riravu {

// The quantities, in the order every table here lists them.
enum class Kind : int { kLength = 0, kArea = 1, kVolume = 2, kAngle = 3, kScale = 4 };
inline constexpr int kKindCount = 5;

// "length", "area", "volume", "angle", "scale".
std::string_view KindName(Kind kind);
// The kind of one of those names (exactly, lower case); false for any other.
bool KindOf(std::string_view name, Kind& kind);

// Every option, in the order the tool's help lists them.
enum class OptionId : int {
  kFormat,           // feet-inches | fractional | decimal-feet | decimal | engineering |
                     // scientific | station
  kUnit,             // in | ft | mm | cm | m | yd | usft: the unit of decimal lengths
  kPrecision,        // 0-9: decimals, or halvings of the inch (4: sixteenths)
  kAreaUnit,         // in | ft | mm | cm | m | yd, squared
  kAreaPrecision,    // 0-9 decimals
  kVolumeUnit,       // in | ft | mm | cm | m | yd cubed, l, gal
  kVolumePrecision,  // 0-9 decimals
  kSuppressUnits,    // flag: no unit text
  kForceInches,      // flag: 5' 0" rather than 5'
  kShowFraction,     // flag: a zero fraction is written (6 0/2", 2.00')
  kNoMarker,         // flag: a rounded text without its "~ "
  kArchitectural,    // flag: 1/4" = 1'-0" where a scale has such a text
  kMode,             // field | compatible: how typed text is read
  kStrict,           // flag: read only what the library's own parser reads
  kDash,             // flag: engineering feet and inches joined by a dash (5'-6.50")
  kStationLength,    // 100ft | 100usft | 1000m | 100m | 20m: one station
  kAngleFormat,      // "format" of angles: degrees | dms | grads | radians | bearing |
                     // azimuth | grade | pitch | slope
  kAreaFormat,       // "format" of areas and volumes: feet-inches | fractional |
                     // decimal-feet | decimal (the notations are lengths' own)
};
inline constexpr int kOptionCount = 18;

enum class OptionType : int {
  kChoice,  // one of `choices`, by name, ignoring ASCII case
  kCount,   // a whole number from 0 to 9
  kFlag,    // "true" or "false" (also "1", "0", "" for true)
};

// Which operations of which kinds take an option: bit (1 << kind) of
// `writes` when writing a value of that kind, of `reads` when reading one.
struct OptionInfo {
  OptionId id;
  std::string_view name;
  OptionType type;
  std::span<std::string_view const> choices;  // the names, for kChoice
  unsigned writes;
  unsigned reads;
  std::string_view help;
};

// The option table, indexed by OptionId.
std::span<OptionInfo const> OptionTable();
OptionInfo const& Info(OptionId id);
// The option of `name` ("area-unit") that `kind` takes; nullptr for any
// other name. Two options share a name where kinds give it other values:
// "format" is kFormat for lengths, kAreaFormat for areas and volumes,
// kAngleFormat for angles. Without a kind, the first of the name.
OptionInfo const* FindOption(std::string_view name, Kind kind);
OptionInfo const* FindOption(std::string_view name);
// The help of `option` for a kind: the table's help, save where the kind
// gives the option a meaning of its own (an angle's precision is its
// decimals of degrees).
std::string_view OptionHelp(OptionInfo const& option, Kind kind);
// Whether writing (or reading) a value of `kind` takes `option`.
bool Takes(OptionInfo const& option, Kind kind, bool writing);
inline bool TakesAny(OptionInfo const& option, Kind kind) {
  return Takes(option, kind, true) || Takes(option, kind, false);
}

// The library values the choice names stand for, in the order of
// OptionInfo::choices: ChoiceValue(kUnit, 2) is kLengthUnitMillimeters,
// ChoiceValue(kMode, 0) is ReadMode::kField. A notation beyond the
// library's enumerations is kNotation plus its own number: the formats
// engineering, scientific and station are kNotation + LengthNotation, the
// unit usft kNotation + NotationUnit::kSurveyFeet, and station-length's
// choices are kNotation + StationLength. -1 for an index out of range.
inline constexpr int kNotation = 100;
int ChoiceValue(OptionId id, int index);

// How a length is written: by CLengthFormatter in its format, or by one of
// the notations of common/units/lengthnotations.h.
enum class LengthNotation : int {
  kFormatter = 0,    // feet-inches, fractional, decimal feet, decimal
  kEngineering = 1,  // 5' 6.50"
  kScientific = 2,   // 1.6891E+03 mm
  kStation = 3,      // 12+34.56
  kSurveyFeet = 4,   // 1000.00 ft (US): the decimal format with unit=usft
};

// What a caller gave: each option either set, to its choice index, count or
// 0/1 for a flag, or not given. Trivially copyable, so that a face may hash
// or compare it to find settings it resolved before.
struct Options {
  Kind kind = Kind::kLength;
  std::array<std::int8_t, kOptionCount> given{};  // -1 when not given
  Options() { given.fill(-1); }
  explicit Options(Kind k) : kind(k) { given.fill(-1); }
  bool Has(OptionId id) const { return given[static_cast<int>(id)] >= 0; }
  int Get(OptionId id) const { return given[static_cast<int>(id)]; }
  friend bool operator==(Options const&, Options const&) = default;
};

enum class SetResult : int {
  kOk = 0,
  kUnknownOption = 1,  // no option of that name takes a value of this kind
  kBadValue = 2,       // the option does not take that value
};

// Sets option `name` of `options` to the value `text`, as the caller wrote
// it: a choice by name ignoring case ("MM"), a count as decimal digits
// ("0" to "9"), a flag as "true"/"false", "1"/"0" or "" (true). On failure
// `options` is unchanged and `message`, when not null, says why, naming the
// option as `spelled` (the face's spelling of it: "--unit", "unit"):
//   unknown option "--presicion"; did you mean "--precision"?
//   --unit: "furlong" is not one of in, ft, mm, cm, m, yd
//   --precision must be 0 to 9, not "12"
// The unknown-option message offers the nearest name the kind takes, spelled
// by `spell` from the core's name (nullptr: the core's name itself).
using Speller = std::string (*)(std::string_view core_name);
SetResult Set(Options& options, std::string_view name, std::string_view text,
              std::string* message = nullptr, std::string_view spelled = {},
              Speller spell = nullptr);
// Sets option `id` to a choice index, count or flag (0/1) already checked by
// the caller; false (nothing set) when it is out of the option's range or
// the kind does not take the option.
bool SetValue(Options& options, OptionId id, int value);

// How an angle is written: by CAngleFormatter in decimal degrees, or by one
// of the notations of common/units/anglenotations.h.
enum class AngleNotation : int {
  kDegrees = 0,  // 45.0
  kDms = 1,      // 30°15'30"
  kGrads = 2,    // 50.0000g
  kRadians = 3,  // 0.7854 rad
  kBearing = 4,  // N 45°30'00" E
  kAzimuth = 5,  // 135°00'00", clockwise from north
  kGrade = 6,    // 8.33%
  kPitch = 7,    // 4/12
  kSlope = 8,    // 1:12
};

// What a value is written or read with.
struct Settings {
  Kind kind = Kind::kLength;
  CLengthFormatter length;  // lengths, areas, volumes
  CAngleFormatter angle;
  quorin::units::typedinput::ReadMode mode = quorin::units::typedinput::ReadMode::kField;
  bool strict = false;  // the library's own parser of the kind
  LengthNotation notation = LengthNotation::kFormatter;
  quorin::units::lengthnotations::EngineeringSettings engineering;
  quorin::units::lengthnotations::ScientificSettings scientific;
  quorin::units::lengthnotations::StationSettings station;
  // Stations are read as such where the format is station.
  quorin::units::typedinput::LengthReadOptions read_options;
  // A bare number read is in survey feet (unit=usft).
  bool bare_survey_feet = false;
  AngleNotation angle_notation = AngleNotation::kDegrees;
  int angle_decimals = 1;                                  // of grads, radians, a grade
  quorin::units::angles::SexagesimalSettings sexagesimal;  // dms, bearings, azimuths
  quorin::units::angles::PitchSettings pitch;              // pitches and slopes
  // Azimuths are read clockwise from north where the format is azimuth.
  quorin::units::typedinput::AngleReadOptions angle_read;
  bool marker = true;          // a rounded text keeps its "~ "
  bool architectural = false;  // scales as 1/4" = 1'-0" where there is such a text
};

// The settings `options` mean. The rules, in one place:
//  - a unit (unit, area-unit, volume-unit) without a format means the
//    decimal format, for writing and for reading a bare number: "unit=mm"
//    writes 12.5 as "317.50 mm" and reads "100" as 100 mm;
//  - a length precision not given is 2 decimals in the decimal formats and 4
//    (sixteenths) in feet-inches and fractional; area and volume precisions
//    2, the angle precision 1;
//  - the fraction formats go to sixty-fourths: a precision of 7 to 9 with
//    them is refused, with `message`:
//      a precision of 7 is beyond sixty-fourths: feet-inches and fractional take 0 to 6
//  - typed text is read in the field mode unless `mode` says compatible;
//  - the notations: engineering writes feet and `precision` decimals of the
//    inch (default 2), with a dash between them where `dash` is set;
//    scientific writes `precision` decimals of the mantissa (default 2) in
//    `unit` (default in); station writes `precision` decimals of the plus
//    (default 2) in stations of `station-length` (default 100ft), and reads
//    texts such as "12+34.56" as stations; unit=usft with the decimal format
//    writes "1000.00 ft (US)" and reads a bare number in survey feet;
//    suppress-units drops the unit text of scientific and survey feet (the
//    marks of engineering and stations stay, as those of feet and inches
//    do). Read
//    with a notation, a bare number is in inches (engineering), in the unit
//    (scientific) or in the station's unit (station);
//  - an angle's format: degrees (CAngleFormatter, `precision` decimals,
//    default 1); dms, bearing and azimuth to whole seconds and `precision`
//    decimals of them (default 0); grads and radians with `precision`
//    decimals (default 4); grade with `precision` decimals (default 2);
//    pitch as rise per 12 of run ("4/12") and slope as one to the run
//    ("1:12"), `precision` decimals of the number that varies (default 0).
//    Read with format=azimuth, a plain angle is an azimuth, clockwise from
//    north.
// Returns false (with `message` set, `settings` unspecified) only for that
// refusal.
bool Resolve(Options const& options, Settings& settings, std::string& message);

}  // namespace riravu
