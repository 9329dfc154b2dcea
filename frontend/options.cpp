/*
 * Maps option names and texts to small numbers, and turns the collected numbers into the settings
 * values are read and written with. kTable describes the options; Set checks a text against its
 * row, SetValue checks a number, and both store the result in Options::given by option id. Resolve
 * comes after them: it translates the stored choices through ChoiceValue into formatter values or
 * notations, fills in defaults and refuses an inch fraction that is too fine. The tables are
 * constant, so what changes lives in the caller's Options and Settings.
 */
#include "frontend/options.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "frontend/nearest.h"

namespace riravu {

namespace {

namespace typedinput = quorin::units::typedinput;

// Indexed by the number of a Kind, so the order must be that of the enum; KindOf turns a position
// back into a Kind.
constexpr std::string_view kKindNames[kKindCount] = {"length", "area", "volume", "angle", "scale"};

namespace notations = quorin::units::lengthnotations;

// Runs parallel to kFormatValues: the index of a name is what Options stores, and ChoiceValue
// looks that index up in the values. A name inserted in one list alone would shift the meaning of
// the later ones. The first four names also serve areas and volumes, so they must stay in front.
constexpr std::string_view kFormats[] = {"feet-inches", "fractional", "decimal-feet", "decimal",
                                         "engineering", "scientific", "station"};
// Values from kNotation up are not an ELengthFormat. They mark a form with settings of its own,
// and Resolve subtracts kNotation to get the LengthNotation back.
constexpr int kFormatValues[] = {kLengthFormatFeetInches,
                                 kLengthFormatFractional,
                                 kLengthFormatDecimalFeet,
                                 kLengthFormatDecimal,
                                 kNotation + static_cast<int>(LengthNotation::kEngineering),
                                 kNotation + static_cast<int>(LengthNotation::kScientific),
                                 kNotation + static_cast<int>(LengthNotation::kStation)};
// Names the area units, in the order of kAreaUnitValues. Lengths have a list of their own because
// they also take usft.
constexpr std::string_view kUnits[] = {"in", "ft", "mm", "cm", "m", "yd"};
constexpr std::string_view kLengthUnits[] = {"in", "ft", "mm", "cm", "m", "yd", "usft"};
// The survey foot carries the kNotation offset because it is not an ELengthUnit and must not be
// cast to one.
constexpr int kLengthUnitValues[] = {
    kLengthUnitInches,
    kLengthUnitFeet,
    kLengthUnitMillimeters,
    kLengthUnitCentimeters,
    kLengthUnitMeters,
    kLengthUnitYards,
    kNotation + static_cast<int>(notations::NotationUnit::kSurveyFeet)};
constexpr std::string_view kStationLengths[] = {"100ft", "100usft", "1000m", "100m", "20m"};
constexpr int kStationLengthValues[] = {
    kNotation + static_cast<int>(notations::StationLength::kFeet100),
    kNotation + static_cast<int>(notations::StationLength::kSurveyFeet100),
    kNotation + static_cast<int>(notations::StationLength::kMeters1000),
    kNotation + static_cast<int>(notations::StationLength::kMeters100),
    kNotation + static_cast<int>(notations::StationLength::kMeters20)};
constexpr int kAreaUnitValues[] = {kAreaUnitSquareInches,      kAreaUnitSquareFeet,
                                   kAreaUnitSquareMillimeters, kAreaUnitSquareCentimeters,
                                   kAreaUnitSquareMeters,      kAreaUnitSquareYards};
constexpr std::string_view kVolumeUnits[] = {"in", "ft", "mm", "cm", "m", "yd", "l", "gal"};
constexpr int kVolumeUnitValues[] = {kVolumeUnitCubicInches,      kVolumeUnitCubicFeet,
                                     kVolumeUnitCubicMillimeters, kVolumeUnitCubicCentimeters,
                                     kVolumeUnitCubicMeters,      kVolumeUnitCubicYards,
                                     kVolumeUnitLiters,           kVolumeUnitGallons};
constexpr std::string_view kAngleFormats[] = {"degrees", "dms",   "grads", "radians", "bearing",
                                              "azimuth", "grade", "pitch", "slope"};
// After subtracting kNotation, Resolve casts these to AngleNotation, so a new angle format needs
// the same place here, in kAngleFormats and in that enum.
constexpr int kAngleFormatValues[] = {kNotation + 0, kNotation + 1, kNotation + 2,
                                      kNotation + 3, kNotation + 4, kNotation + 5,
                                      kNotation + 6, kNotation + 7, kNotation + 8};
constexpr std::string_view kModes[] = {"field", "compatible"};
constexpr int kModeValues[] = {static_cast<int>(typedinput::ReadMode::kField),
                               static_cast<int>(typedinput::ReadMode::kCompatible)};

// A set of kinds is a mask with one bit for each Kind, which lets a single table row apply to
// several, as kLength | kAngle does.
constexpr unsigned Bit(Kind kind) { return 1u << static_cast<int>(kind); }
constexpr unsigned kLength = Bit(Kind::kLength);
constexpr unsigned kArea = Bit(Kind::kArea);
constexpr unsigned kVolume = Bit(Kind::kVolume);
constexpr unsigned kAngle = Bit(Kind::kAngle);
constexpr unsigned kScale = Bit(Kind::kScale);
constexpr unsigned kAll = kLength | kArea | kVolume | kAngle | kScale;

using enum OptionId;
using enum OptionType;

// The rows must follow the order of OptionId, because Info and SetValue index the table by id. The
// two masks are the kinds an option applies to when writing and when reading: precision has 0 as
// its second, as it plays no part in reading. Three rows are named "format"; their kinds don't
// overlap, so a name and a kind together pick one row.
constexpr OptionInfo kTable[kOptionCount] = {
    {kFormat, "format", kChoice, kFormats, kLength, kLength,
     "Length format (default feet-inches, or decimal when a unit is given)"},
    {kUnit, "unit", kChoice, kLengthUnits, kLength, kLength,
     "Unit of decimal lengths (default in); without a format it implies decimal"},
    {kPrecision,
     "precision",
     kCount,
     {},
     kLength | kAngle,
     0,
     "Decimals, or the power of two of the inch fraction in feet-inches and fractional (4: "
     "sixteenths; default 2 decimals, or sixteenths)"},
    {kAreaUnit, "area-unit", kChoice, kUnits, kArea, kArea,
     "Square unit of decimal areas (default in); without a format it implies decimal"},
    {kAreaPrecision, "area-precision", kCount, {}, kArea, 0, "Decimals of areas (default 2)"},
    {kVolumeUnit, "volume-unit", kChoice, kVolumeUnits, kVolume, kVolume,
     "Cubic unit, litres or US gallons of decimal volumes (default in); without a format it "
     "implies decimal"},
    {kVolumePrecision,
     "volume-precision",
     kCount,
     {},
     kVolume,
     0,
     "Decimals of volumes (default 2)"},
    {kSuppressUnits,
     "suppress-units",
     kFlag,
     {},
     kLength | kArea | kVolume,
     0,
     "Leave the unit text off"},
    {kForceInches,
     "force-inches",
     kFlag,
     {},
     kLength,
     0,
     "Write whole feet as 5' 0\" rather than 5'"},
    {kShowFraction,
     "show-fraction",
     kFlag,
     {},
     kLength,
     0,
     "Write a zero fraction (6 0/2\", 2.00')"},
    {kNoMarker,
     "no-marker",
     kFlag,
     {},
     kLength | kAngle | kScale,
     0,
     "Leave off the \"~ \" of a rounded value"},
    {kArchitectural,
     "architectural",
     kFlag,
     {},
     kScale,
     0,
     "Write a common architectural or engineering scale as such (1/4\" = 1'-0\", 1\" = 20'), "
     "any other as a ratio"},
    {kMode, "mode", kChoice, kModes, 0, kAll,
     "How typed text is read (default field): field refuses half-typed text (3/, 5' -) and "
     "reads 12'' as inches and 4/12 as a roof pitch; compatible reads everything the library's "
     "own parser reads as it reads it"},
    {kStrict,
     "strict",
     kFlag,
     {},
     0,
     kAll,
     "Read only the forms the library's own parser reads, as stored texts use them (5' 6\" but "
     "not 5 ft 6 in); messages then give no reason or column"},
    {kDash,
     "dash",
     kFlag,
     {},
     kLength,
     0,
     "Join engineering feet and inches with a dash (5'-6.50\")"},
    {kStationLength, "station-length", kChoice, kStationLengths, kLength, kLength,
     "The length of one station of the station format (default 100ft)"},
    {kAngleFormat, "format", kChoice, kAngleFormats, kAngle, kAngle,
     "Angle format (default degrees): dms 30°15'30\", grads 50.0000g, radians 0.7854 rad, "
     "bearing N 45°30'00\" E, azimuth clockwise from north, grade 8.33%, pitch 4/12, slope 1:12; "
     "read with azimuth, a plain angle is an azimuth"},
    {kAreaFormat, "format", kChoice, std::span<std::string_view const>(kFormats).first(4),
     kArea | kVolume, kArea | kVolume,
     "Length format the unit follows (default feet-inches, or decimal when a unit is given): "
     "square or cubic feet and inches, or decimal in the unit"},
};

// Folds ASCII letters only and ignores the locale, so the bytes of UTF-8 characters stay as they
// are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string Spelled(std::string_view core_name, Speller spell) {
  return spell != nullptr ? spell(core_name) : std::string(core_name);
}

// The value `text` gives option `info`, or -1.
int ValueOf(OptionInfo const& info, std::string_view text) {
  // A choice yields its index in the list rather than the formatter's value, a count yields its
  // number and a flag 0 or 1. No accepted value is negative, which leaves -1 free to mean refused.
  switch (info.type) {
    case kChoice:
      for (std::size_t i = 0; i < info.choices.size(); ++i) {
        if (SameIgnoringCase(text, info.choices[i])) return static_cast<int>(i);
      }
      return -1;
    case kCount: {
      int value = -1;
      const char* end = text.data() + text.size();
      const auto [stop, error] = std::from_chars(text.data(), end, value);
      // The whole text must be used up, so "5x" is refused, as are "+5" and an empty text, which
      // from_chars does not take. Leading zeros pass: "07" is 7.
      if (error != std::errc() || stop != end || value < 0 || value > 9) return -1;
      return value;
    }
    case kFlag:
      // An empty text turns the flag on, so a flag can be given by its name alone.
      if (text.empty() || text == "1" || SameIgnoringCase(text, "true")) return 1;
      if (text == "0" || SameIgnoringCase(text, "false")) return 0;
      return -1;
  }
  return -1;
}

void AppendQuotedName(std::string& out, std::string_view text) {
  out.push_back('"');
  out.append(text);
  out.push_back('"');
}

}  // namespace

std::string_view KindName(Kind kind) {
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kKindCount ? kKindNames[i] : std::string_view();
}

// Compares case exactly, unlike the choices of an option. `kind` keeps its value when the name is
// unknown.
bool KindOf(std::string_view name, Kind& kind) {
  for (int i = 0; i < kKindCount; ++i) {
    if (name == kKindNames[i]) {
      kind = static_cast<Kind>(i);
      return true;
    }
  }
  return false;
}

std::span<OptionInfo const> OptionTable() { return kTable; }

OptionInfo const& Info(OptionId id) { return kTable[static_cast<int>(id)]; }

// The kind decides between rows of the same name: "format" is kFormat for a length, kAngleFormat
// for an angle and kAreaFormat for an area or a volume.
OptionInfo const* FindOption(std::string_view name, Kind kind) {
  for (OptionInfo const& info : kTable) {
    if (info.name == name && TakesAny(info, kind)) return &info;
  }
  return nullptr;
}

// Without a kind the first row of that name wins, so "format" gives the length option, whose
// choices are not those of an angle.
OptionInfo const* FindOption(std::string_view name) {
  for (OptionInfo const& info : kTable) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

std::string_view OptionHelp(OptionInfo const& option, Kind kind) {
  // The table's text for this option speaks of lengths. The defaults named here have to agree with
  // the angle fallbacks in Resolve.
  if (option.id == kPrecision && kind == Kind::kAngle) {
    return "Decimals of degrees (default 1); of seconds in dms, bearing and azimuth (default "
           "0), of grads and radians (default 4), of a grade (default 2), of the rise of a pitch "
           "or the run of a slope (default 0)";
  }
  return option.help;
}

bool Takes(OptionInfo const& option, Kind kind, bool writing) {
  return ((writing ? option.writes : option.reads) & Bit(kind)) != 0;
}

// Translates a stored index into the constant it selects: kFormat with index 4 gives kNotation +
// kEngineering. The result is -1 for an index outside the list and for options that have no value
// list, such as counts and flags.
int ChoiceValue(OptionId id, int index) {
  std::span<int const> values;
  switch (id) {
    case kFormat:
      values = kFormatValues;
      break;
    case kAreaFormat:
      values = std::span<int const>(kFormatValues).first(4);
      break;
    case kUnit:
      values = kLengthUnitValues;
      break;
    case kAreaUnit:
      values = kAreaUnitValues;
      break;
    case kVolumeUnit:
      values = kVolumeUnitValues;
      break;
    case kMode:
      values = kModeValues;
      break;
    case kStationLength:
      values = kStationLengthValues;
      break;
    case kAngleFormat:
      values = kAngleFormatValues;
      break;
    default:
      return -1;
  }
  return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[index] : -1;
}

// Finds the row by name and kind, lets ValueOf judge the text and stores the number under the
// option's id. A failure leaves `options` as it was. `message` may be null and is written only on
// failure. Setting an option again replaces its earlier value.
SetResult Set(Options& options, std::string_view name, std::string_view text, std::string* message,
              std::string_view spelled, Speller spell) {
  OptionInfo const* info = FindOption(name, options.kind);
  // The option as the caller spells it, for a message only.
  const auto shown_name = [&] {
    return spelled.empty() ? Spelled(name, spell) : std::string(spelled);
  };
  if (info == nullptr) {
    if (message != nullptr) {
      const std::string shown = shown_name();
      std::vector<std::string> names;
      for (OptionInfo const& other : kTable) {
        // The candidates go through `spell` as well, so the distance is measured between names in
        // the caller's own style and the suggestion can be typed as shown.
        if (TakesAny(other, options.kind)) names.push_back(Spelled(other.name, spell));
      }
      *message = "unknown option ";
      AppendQuotedName(*message, shown);
      const std::string nearest = Nearest(shown, names);
      if (!nearest.empty()) {
        *message += "; did you mean ";
        AppendQuotedName(*message, nearest);
        *message += "?";
      }
    }
    return SetResult::kUnknownOption;
  }
  const int value = ValueOf(*info, text);
  if (value < 0) {
    if (message != nullptr) {
      *message = shown_name();
      if (info->type == kChoice) {
        *message += ": ";
        AppendQuotedName(*message, text);
        *message += " is not one of ";
        for (std::size_t i = 0; i < info->choices.size(); ++i) {
          if (i > 0) *message += ", ";
          *message += info->choices[i];
        }
      } else if (info->type == kCount) {
        *message += " must be 0 to 9, not ";
        AppendQuotedName(*message, text);
      } else {
        *message += " must be true or false, not ";
        AppendQuotedName(*message, text);
      }
    }
    return SetResult::kBadValue;
  }
  // The value fits eight bits: counts end at 9, and the longest choice list has nine entries.
  options.given[static_cast<int>(info->id)] = static_cast<std::int8_t>(value);
  return SetResult::kOk;
}

// Takes the number that Set would have stored, so for a choice this is the index in its list, not
// the formatter's constant. Returns false and changes nothing for an unknown id, an option the
// kind does not take or a value out of range.
bool SetValue(Options& options, OptionId id, int value) {
  const int i = static_cast<int>(id);
  if (i < 0 || i >= kOptionCount) return false;
  OptionInfo const& info = kTable[i];
  if (!TakesAny(info, options.kind)) return false;
  // The highest value follows from the type: the seven length units allow 0 to 6, a count 0 to 9,
  // a flag 0 or 1.
  const int high = info.type == kChoice  ? static_cast<int>(info.choices.size()) - 1
                   : info.type == kCount ? 9
                                         : 1;
  if (value < 0 || value > high) return false;
  options.given[i] = static_cast<std::int8_t>(value);
  return true;
}

// The order of the steps matters: format and unit come first, then the defaults that depend on
// them, then the notation, which may overwrite the formatter's format and unit. Returns false only
// for too fine an inch fraction, with `message` set and `settings` partly filled; otherwise
// `message` is left alone.
bool Resolve(Options const& options, Settings& settings, std::string& message) {
  settings = Settings();
  settings.kind = options.kind;
  CLengthFormatter& f = settings.length;
  const auto has = [&options](OptionId id) { return options.Has(id); };
  const auto get = [&options](OptionId id) { return options.Get(id); };
  // Areas and volumes keep their format under an id of their own. That of an angle is taken up
  // near the end.
  const OptionId format_id =
      options.kind == Kind::kArea || options.kind == Kind::kVolume ? kAreaFormat : kFormat;
  const int format_value = has(format_id) ? ChoiceValue(format_id, get(format_id)) : -1;
  const int unit_value = has(kUnit) ? ChoiceValue(kUnit, get(kUnit)) : -1;
  const bool survey =
      unit_value == kNotation + static_cast<int>(notations::NotationUnit::kSurveyFeet);
  // A notation is recorded apart and leaves the formatter's format as it is for now; the switch
  // further down sets the one that goes with it.
  if (format_value >= kNotation) {
    settings.notation = static_cast<LengthNotation>(format_value - kNotation);
  } else if (format_value >= 0) {
    f.set_length_format(static_cast<ELengthFormat>(format_value));
  }
  // The survey foot has no ELengthUnit, so the formatter must not be given it; `survey` carries
  // the choice on.
  if (unit_value >= 0 && !survey) f.set_length_unit(static_cast<ELengthUnit>(unit_value));
  if (has(kAreaUnit))
    f.set_area_unit(static_cast<EAreaUnit>(ChoiceValue(kAreaUnit, get(kAreaUnit))));
  if (has(kVolumeUnit)) {
    f.set_volume_unit(static_cast<EVolumeUnit>(ChoiceValue(kVolumeUnit, get(kVolumeUnit))));
  }
  // A unit alone asks for the decimal format: the other formats have no
  // use for it.
  const bool unit = has(kUnit) || has(kAreaUnit) || has(kVolumeUnit);
  if (unit && !has(format_id)) f.set_length_format(kLengthFormatDecimal);
  // Depends on the step above: usft alone has just been made decimal and so becomes the
  // survey-foot notation. With feet-inches or fractional the unit has no effect, and the other
  // notations keep their own form.
  if (survey && settings.notation == LengthNotation::kFormatter &&
      f.length_format() == kLengthFormatDecimal) {
    settings.notation = LengthNotation::kSurveyFeet;
  }
  const ELengthFormat format = f.length_format();
  // The notation is tested too, because under engineering or station the formatter may still stand
  // on feet-inches here, although their precision counts decimals.
  const bool fraction = settings.notation == LengthNotation::kFormatter &&
                        (format == kLengthFormatFeetInches || format == kLengthFormatFractional);
  const bool angle = options.kind == Kind::kAngle;
  // For an angle the same option counts the decimals of the angle, so it is kept away from the
  // length settings.
  if (has(kPrecision) && !angle) {
    const int precision = get(kPrecision);
    // The precision is a power of two here: 4 is 1/16 and 6 is 1/64, so 7 would ask for 1/128.
    if (fraction && precision > 6) {
      message = "a precision of " + std::to_string(precision) +
                " is beyond sixty-fourths: feet-inches and fractional take 0 to 6";
      return false;
    }
    f.set_length_precision(precision);
  } else {
    // The default is sixteenths (2 to the power 4) for a fraction, or two decimals.
    f.set_length_precision(fraction ? 4 : 2);
  }
  f.set_area_precision(has(kAreaPrecision) ? get(kAreaPrecision) : 2);
  f.set_volume_precision(has(kVolumePrecision) ? get(kVolumePrecision) : 2);
  // The comparison with 1 turns a flag on only when it was given as true. The marker further down
  // is the reverse: it stays on unless no-marker was given as true.
  f.set_suppress_units_display(get(kSuppressUnits) == 1);
  f.set_force_inch_display(get(kForceInches) == 1);
  f.set_show_fraction(get(kShowFraction) == 1);
  settings.angle.set_precision(angle && has(kPrecision) ? get(kPrecision) : 1);
  settings.mode = has(kMode) ? static_cast<typedinput::ReadMode>(ChoiceValue(kMode, get(kMode)))
                             : typedinput::ReadMode::kField;
  settings.strict = get(kStrict) == 1;
  settings.marker = get(kNoMarker) != 1;
  settings.architectural = get(kArchitectural) == 1;

  // The notations write with their own settings; the formatter keeps a
  // format and unit that read a bare number in the notation's unit.
  const int decimals = f.length_precision();
  const auto station_length =
      has(kStationLength) ? static_cast<notations::StationLength>(
                                ChoiceValue(kStationLength, get(kStationLength)) - kNotation)
                          : notations::StationLength::kFeet100;
  // Set for every notation, while reading stations is switched on only in the station case below.
  settings.read_options.station_length = station_length;
  // `shown` is the unit the notation works in. It starts as the formatter's unit, and the cases
  // below replace it where the formatter cannot hold the unit or the station length dictates it.
  notations::NotationUnit shown = notations::NotationUnitOf(f.length_unit());
  switch (settings.notation) {
    case LengthNotation::kFormatter:
      break;
    case LengthNotation::kEngineering:
      settings.engineering = {decimals, get(kDash) == 1, true};
      f.set_length_format(kLengthFormatFeetInches);
      break;
    case LengthNotation::kScientific:
      // The formatter was never given the survey foot, so its unit does not show that usft was
      // asked for.
      if (survey) shown = notations::NotationUnit::kSurveyFeet;
      settings.scientific = {decimals, shown};
      f.set_length_format(kLengthFormatDecimal);
      break;
    case LengthNotation::kStation:
      settings.station = {decimals, station_length};
      settings.read_options.stations = true;
      // The station length decides the unit and overrides a unit option.
      shown = notations::StationUnit(station_length);
      f.set_length_format(kLengthFormatDecimal);
      // The cast relies on both enums numbering their common units alike. The survey foot is left
      // out because ELengthUnit has no such value.
      if (shown != notations::NotationUnit::kSurveyFeet) {
        f.set_length_unit(static_cast<ELengthUnit>(shown));
      }
      break;
    case LengthNotation::kSurveyFeet:
      shown = notations::NotationUnit::kSurveyFeet;
      break;
  }
  // True for the survey-foot notation, for scientific in usft and for stations whose unit is the
  // survey foot.
  settings.bare_survey_feet = shown == notations::NotationUnit::kSurveyFeet;

  if (has(kAngleFormat)) {
    namespace angles = quorin::units::angles;
    settings.angle_notation =
        static_cast<AngleNotation>(ChoiceValue(kAngleFormat, get(kAngleFormat)) - kNotation);
    const AngleNotation a = settings.angle_notation;
    const bool sexagesimal =
        a == AngleNotation::kDms || a == AngleNotation::kBearing || a == AngleNotation::kAzimuth;
    const bool ratio = a == AngleNotation::kPitch || a == AngleNotation::kSlope;
    // Decimals when no precision is given: none for dms, bearing, azimuth, pitch and slope, two
    // for a grade, four for grads and radians. OptionHelp tells the user the same numbers.
    const int fallback = sexagesimal || ratio ? 0 : a == AngleNotation::kGrade ? 2 : 4;
    const int angle_decimals = has(kPrecision) ? get(kPrecision) : fallback;
    settings.angle_decimals = angle_decimals;
    // Filled in whatever the angle format is; angle_notation says which form was chosen.
    settings.sexagesimal = {angles::SexagesimalUnit::kSeconds, angle_decimals};
    // A slope is run per rise with a colon, as in 1:12, and a pitch is rise per run with a slash,
    // as in 4/12.
    settings.pitch =
        a == AngleNotation::kSlope
            ? angles::PitchSettings{angles::PitchForm::kRunPerRise, angles::PitchSeparator::kColon,
                                    12, angle_decimals}
            : angles::PitchSettings{angles::PitchForm::kRisePerRun, angles::PitchSeparator::kSlash,
                                    12, angle_decimals};
    // This format also changes reading: a plain angle is then taken as an azimuth.
    if (a == AngleNotation::kAzimuth) {
      settings.angle_read.reference = typedinput::AngleReference::kAzimuth;
    }
  }
  // Comes after the switch, which may have made the unit survey feet only there. The formatter has
  // no such unit, so it is set to inches, and bare_survey_feet tells that a bare number is in
  // survey feet.
  if (settings.bare_survey_feet) f.set_length_unit(kLengthUnitInches);
  return true;
}

}  // namespace riravu
