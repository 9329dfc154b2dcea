#include "common/units/typedinput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

#include "common/units/angleformatter.h"
#include "common/units/anglenotations.h"
#include "common/units/lengthnotations.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter.h"
#include "common/units/textpieces_internal.h"
#include "platform/osutils.h"

namespace quorin::units::typedinput {

namespace {

using quorin::units::conversion::toCubicInchesFrom;
using quorin::units::conversion::toInchesFrom;
using quorin::units::conversion::toSquareInchesFrom;
using quorin::utils::quorin_ustring;
namespace pieces = riravudezaz::text;

// ---- The words ----------------------------------------------------------------
//
// Every word the readers know, compared ignoring ASCII case. To add a
// notation: a length unit goes into kLengthWords (with a new TypedUnit and
// a kExtraUnits row when ELengthUnit has no such unit); an area or volume
// unit written as one word ("acre", "CY") into kAreaVolumeWords; an angle
// mark into kAngleWords. Then a row in the header's grammar table and in the
// test's tables of both modes.

// The length units of typed input: ELengthUnit's six, then the ones only
// typed input reads.
enum TypedUnit : int {
  kInch = kLengthUnitInches,
  kFoot = kLengthUnitFeet,
  kMillimetre = kLengthUnitMillimeters,
  kCentimetre = kLengthUnitCentimeters,
  kMetre = kLengthUnitMeters,
  kYard = kLengthUnitYards,
  kKilometre,
  kDecimetre,
  kMile,
  kSurveyFoot,  // the US survey foot, 1200/3937 m
  kMicrometre,
  kChain,         // 66 ft
  kLink,          // 0.66 ft, a hundredth of a chain
  kRod,           // 16.5 ft
  kNauticalMile,  // 1852 m
};

struct UnitWord {
  std::string_view text;
  TypedUnit unit;
};
constexpr UnitWord kLengthWords[] = {
    {"in", kInch},
    {"inch", kInch},
    {"inches", kInch},
    {"ft", kFoot},
    {"foot", kFoot},
    {"feet", kFoot},
    {"yd", kYard},
    {"yds", kYard},
    {"yard", kYard},
    {"yards", kYard},
    {"mm", kMillimetre},
    {"millimeter", kMillimetre},
    {"millimeters", kMillimetre},
    {"millimetre", kMillimetre},
    {"millimetres", kMillimetre},
    {"cm", kCentimetre},
    {"centimeter", kCentimetre},
    {"centimeters", kCentimetre},
    {"centimetre", kCentimetre},
    {"centimetres", kCentimetre},
    {"dm", kDecimetre},
    {"decimeter", kDecimetre},
    {"decimeters", kDecimetre},
    {"decimetre", kDecimetre},
    {"decimetres", kDecimetre},
    {"m", kMetre},
    {"meter", kMetre},
    {"meters", kMetre},
    {"metre", kMetre},
    {"metres", kMetre},
    {"km", kKilometre},
    {"kilometer", kKilometre},
    {"kilometers", kKilometre},
    {"kilometre", kKilometre},
    {"kilometres", kKilometre},
    {"mi", kMile},
    {"mile", kMile},
    {"miles", kMile},
    {"usft", kSurveyFoot},
    // Plurals and the trade's abbreviations of cut lists and construction documents.
    {"ins", kInch},
    {"fts", kFoot},
    {"mms", kMillimetre},
    {"cms", kCentimetre},
    {"mtr", kMetre},
    {"mtrs", kMetre},
    {"kms", kKilometre},
    {"um", kMicrometre},
    {"micrometer", kMicrometre},
    {"micrometers", kMicrometre},
    {"micrometre", kMicrometre},
    {"micrometres", kMicrometre},
    {"micron", kMicrometre},
    {"microns", kMicrometre},
    {"ch", kChain},
    {"chain", kChain},
    {"chains", kChain},
    {"link", kLink},
    {"links", kLink},
    {"rod", kRod},
    {"rods", kRod},
    {"nmi", kNauticalMile},
};
// kLengthWords by first letter, and where each letter's words start in it
// (kLengthWordStarts['f' - 'a'] to that of 'g'), so that a word is compared
// with the few of its letter only. No word is in the table twice, so the
// order among them changes no answer.
constexpr auto kLengthWordsByLetter = [] {
  std::array<UnitWord, std::size(kLengthWords)> words{};
  std::size_t n = 0;
  for (UnitWord const& word : kLengthWords) {  // an insertion sort, stable
    std::size_t k = n++;
    for (; k > 0 && words[k - 1].text[0] > word.text[0]; --k) words[k] = words[k - 1];
    words[k] = word;
  }
  return words;
}();
constexpr auto kLengthWordStarts = [] {
  std::array<unsigned char, 27> starts{};
  std::size_t k = 0;
  for (int letter = 0; letter <= 26; ++letter) {
    while (k < kLengthWordsByLetter.size() && kLengthWordsByLetter[k].text[0] - 'a' < letter) ++k;
    starts[static_cast<std::size_t>(letter)] = static_cast<unsigned char>(k);
  }
  return starts;
}();
static_assert(std::size(kLengthWords) < 256);

// Length units that are no base of an area or a volume: linear feet.
constexpr UnitWord kLinearWords[] = {{"lf", kFoot}};
// The words before a foot word that say linear feet: "lin. ft", "linear feet".
constexpr std::string_view kLinearPrefixes[] = {"lin", "linear"};
// Case matters for the nautical mile's "NM": "nm" would be a nanometre.
constexpr std::string_view kNauticalMileCapitals = "NM";

// Inches per US survey foot, 1200/3937 m.
constexpr double kSurveyFootInches = lengthnotations::kInchesPerSurveyFoot;
constexpr double kSurveyFootSquare = kSurveyFootInches * kSurveyFootInches;
constexpr double kSurveyFootCubic = kSurveyFootSquare * kSurveyFootInches;
// The units beyond ELengthUnit in inches and their square and cube, from the
// definitions 1 in = 25.4 mm, 1 mi = 63360 in and 1 US survey foot = 1200/3937 m.
struct Powers {
  double inches;
  double square;
  double cubic;
};
constexpr Powers kExtraUnits[] = {
    {1e6 / 25.4, 1e12 / 645.16, 1e18 / 16387.064},              // kilometre
    {100.0 / 25.4, 1e4 / 645.16, 1e6 / 16387.064},              // decimetre
    {63360.0, 63360.0 * 63360.0, 63360.0 * 63360.0 * 63360.0},  // mile
    {kSurveyFootInches, kSurveyFootSquare, kSurveyFootCubic},   // US survey foot
    {1e-3 / 25.4, 1e-6 / 645.16, 1e-9 / 16387.064},             // micrometre
    {792.0, 792.0 * 792.0, 792.0 * 792.0 * 792.0},              // chain, 66 ft
    {7.92, 7.92 * 7.92, 7.92 * 7.92 * 7.92},                    // link, 0.66 ft
    {198.0, 198.0 * 198.0, 198.0 * 198.0 * 198.0},              // rod, 16.5 ft
    {1852e3 / 25.4, 1852e3 * 1852e3 / 645.16, 1852e3 * 1852e3 * 1852e3 / 16387.064},  // nmi
};

// Areas and volumes written as one word. `unit` is the EAreaUnit or
// EVolumeUnit whose factor applies, or kOwnFactor for `factor`.
constexpr int kOwnFactor = -1;
struct AreaVolumeWord {
  std::string_view text;
  bool volume;
  int unit;
  double factor;
};
constexpr AreaVolumeWord kAreaVolumeWords[] = {
    {"sf", false, kAreaUnitSquareFeet, 0.0},
    {"sy", false, kAreaUnitSquareYards, 0.0},
    {"acre", false, kOwnFactor, 43560.0 * 144.0},
    {"acres", false, kOwnFactor, 43560.0 * 144.0},
    {"ha", false, kOwnFactor, 1e10 / 645.16},  // 10^4 m²
    {"hectare", false, kOwnFactor, 1e10 / 645.16},
    {"hectares", false, kOwnFactor, 1e10 / 645.16},
    {"cf", true, kVolumeUnitCubicFeet, 0.0},
    {"cy", true, kVolumeUnitCubicYards, 0.0},
    {"l", true, kVolumeUnitLiters, 0.0},
    {"liter", true, kVolumeUnitLiters, 0.0},
    {"liters", true, kVolumeUnitLiters, 0.0},
    {"litre", true, kVolumeUnitLiters, 0.0},
    {"litres", true, kVolumeUnitLiters, 0.0},
    {"gal", true, kVolumeUnitGallons, 0.0},
    {"gallon", true, kVolumeUnitGallons, 0.0},
    {"gallons", true, kVolumeUnitGallons, 0.0},
    {"ml", true, kVolumeUnitCubicCentimeters, 0.0},
    {"milliliter", true, kVolumeUnitCubicCentimeters, 0.0},
    {"milliliters", true, kVolumeUnitCubicCentimeters, 0.0},
    {"millilitre", true, kVolumeUnitCubicCentimeters, 0.0},
    {"millilitres", true, kVolumeUnitCubicCentimeters, 0.0},
};

// The words before a length unit that make it square or cubic.
struct Kind {
  bool volume;
  std::string_view short_prefix;  // "sq" or "cu"
  std::string_view long_prefix;   // "square" or "cubic"
  std::string_view other_short;   // the other kind's prefixes
  std::string_view other_long;
  ReadCode wrong_kind;  // the reason for a unit of the other kind
};
constexpr Kind kArea = {false, "sq", "square", "cu", "cubic", ReadCode::kNotAreaUnit};
constexpr Kind kVolume = {true, "cu", "cubic", "sq", "square", ReadCode::kNotVolumeUnit};

// Angle marks by rank: 0 degrees, 1 minutes, 2 seconds, 3 radians, 4 grads.
constexpr int kRadians = 3;
constexpr int kGrads = 4;
struct AngleWord {
  std::string_view text;
  int rank;
};
constexpr AngleWord kAngleWords[] = {
    {"deg", 0},     {"degree", 0},  {"degrees", 0}, {"min", 1},     {"mins", 1},
    {"minute", 1},  {"minutes", 1}, {"sec", 2},     {"secs", 2},    {"second", 2},
    {"seconds", 2}, {"rad", 3},     {"radian", 3},  {"radians", 3}, {"g", 4},
    {"gon", 4},     {"grad", 4},    {"grads", 4},   {"gradian", 4}, {"gradians", 4},
};
// The words before an azimuth: "Az 135°".
constexpr std::string_view kAzimuthWords[] = {"az", "azimuth"};

// The word that joins two length terms after a unit, as ',' does.
constexpr std::string_view kJoinWord = "and";
// The word between the rise and the run of a slope: "4 in 12".
constexpr std::string_view kSlopeWord = "in";

// ---- Codes and texts ----------------------------------------------------------

using enum ReadCode;

// The reason texts by code, and the caution texts by caution.
constexpr char const* kReasons[] = {
    "",
    "number expected",
    "unknown unit",
    "fraction without a whole or numerator",
    "denominator expected",
    "zero denominator",
    "number without a unit",
    "not the decimal separator",
    "only '+' joins terms",
    "unexpected character",
    "out of range",
    "not an area unit",
    "not a volume unit",
    "out of order",
    "negative scale",
    "more than two sides",
    "unit on one side only",
    "zero scale",
    "incomplete",
    "",  // 19 to 21 are the frontend's own codes, never given here
    "",
    "",
    "',' may group thousands or mark decimals",
};
constexpr char const* kCautions[] = {
    "",
    "12 inches or more after feet",
    "60 minutes or seconds or more",
    "two apostrophes read as feet",
    "no digit in the text",
    "terms out of order",
};
// A code or caution added to the header needs its text here.
static_assert(std::size(kReasons) == static_cast<std::size_t>(kAmbiguousSeparator) + 1);
static_assert(std::size(kCautions) == static_cast<std::size_t>(ReadCaution::kTermsOutOfOrder) + 1);

// The text's column of a failure: position + 1 in code points.
Reading WithColumn(Reading reading, quorin_ustring const& text) noexcept {
  if (reading.ok) return reading;
  const int end = reading.position < text.length() ? reading.position : text.length();
  int column = 1;
  for (int i = 0; i < end; ++i) {
    const unsigned short u = text[i];
    // The low half of a pair was counted with its high half.
    if (u >= 0xDC00 && u <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) {
      continue;
    }
    ++column;
  }
  reading.column = column;
  return reading;
}

Reading Ok(double value, ReadCaution caution = ReadCaution::kNone) noexcept {
  Reading reading;
  reading.ok = true;
  reading.value = value;
  reading.caution = caution;
  return reading;
}

Reading Failure(int position, int length, ReadCode code) noexcept {
  Reading reading;
  reading.position = position;
  reading.length = length;
  reading.code = code;
  reading.reason = ReasonText(code);
  return reading;
}

// ---- Characters ---------------------------------------------------------------

// U+0020, the tab, U+00A0, U+2007 FIGURE SPACE, U+2009 THIN SPACE, U+200A
// HAIR SPACE and U+202F.
bool IsBlank(unsigned short u) noexcept {
  return u == ' ' || u == '\t' || u == 0x00A0 || u == 0x2007 || u == 0x2009 || u == 0x200A ||
         u == 0x202F;
}
bool IsAsciiLetter(unsigned short u) noexcept {
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
// The hyphens of a compound adjective ("10-foot"): '-', U+2010, U+2011.
bool IsHyphen(unsigned short u) noexcept { return u == '-' || u == 0x2010 || u == 0x2011; }
// '-', the hyphens and dashes U+2010-U+2013, and U+2212 MINUS SIGN.
bool IsDash(unsigned short u) noexcept {
  return u == '-' || (u >= 0x2010 && u <= 0x2013) || u == 0x2212;
}
// '/', U+2044 FRACTION SLASH, U+2215 DIVISION SLASH.
bool IsSlash(unsigned short u) noexcept { return u == '/' || u == 0x2044 || u == 0x2215; }
// '"', U+2033 DOUBLE PRIME, U+201D and U+201C (the quotation marks an
// autocorrection puts in), U+02BA MODIFIER LETTER DOUBLE PRIME.
bool IsInchMark(unsigned short u) noexcept {
  return u == '"' || u == 0x2033 || u == 0x201D || u == 0x201C || u == 0x02BA;
}
// '\'', U+2032 PRIME, U+2019 and U+2018, U+02B9 MODIFIER LETTER PRIME and
// U+00B4 ACUTE ACCENT.
bool IsFootMark(unsigned short u) noexcept {
  return u == '\'' || u == 0x2032 || u == 0x2019 || u == 0x2018 || u == 0x02B9 || u == 0x00B4;
}
bool IsDegreeMark(unsigned short u) noexcept { return u == 0x00B0 || u == 0x00BA; }
// Letters of unit words: ASCII letters, U+00B5 MICRO SIGN and every unit from U+00C0 on, save
// the two modifier primes, × ÷, and the punctuation, marks and number forms
// of U+2000-U+2BFF.
bool IsWordUnit(unsigned short u) noexcept {
  if (IsAsciiLetter(u) || u == 0x00B5) return true;  // and the micro sign of "µm"
  if (u < 0x00C0 || u == 0x00D7 || u == 0x00F7 || u == 0x02B9 || u == 0x02BA) return false;
  return u < 0x2000 || u > 0x2BFF;
}

// The vulgar fractions, numerator and denominator; false for any other unit.
bool VulgarFraction(unsigned short u, int& numerator, int& denominator) noexcept {
  struct Vulgar {
    unsigned short unit;
    unsigned char numerator, denominator;
  };
  static constexpr Vulgar kVulgar[] = {
      {0x00BC, 1, 4},  {0x00BD, 1, 2}, {0x00BE, 3, 4}, {0x2150, 1, 7}, {0x2151, 1, 9},
      {0x2152, 1, 10}, {0x2153, 1, 3}, {0x2154, 2, 3}, {0x2155, 1, 5}, {0x2156, 2, 5},
      {0x2157, 3, 5},  {0x2158, 4, 5}, {0x2159, 1, 6}, {0x215A, 5, 6}, {0x215B, 1, 8},
      {0x215C, 3, 8},  {0x215D, 5, 8}, {0x215E, 7, 8},
  };
  // Every unit the scanners ask about is tried here; most are ASCII, and
  // the two blocks above hold every fraction.
  if (u < 0x00BC || (u > 0x00BE && u < 0x2150) || u > 0x215E) return false;
  for (Vulgar const& v : kVulgar) {
    if (v.unit == u) {
      numerator = v.numerator;
      denominator = v.denominator;
      return true;
    }
  }
  return false;
}

bool IsVulgar(unsigned short u) noexcept {
  int numerator = 0;
  int denominator = 0;
  return VulgarFraction(u, numerator, denominator);
}

// The number words of small counts, one to twelve, by value - 1.
constexpr std::string_view kCountWords[] = {"one",   "two",   "three", "four", "five",   "six",
                                            "seven", "eight", "nine",  "ten",  "eleven", "twelve"};
// The fractions in words, and their values.
struct FractionWord {
  std::string_view text;
  double value;
};
constexpr FractionWord kFractionWords[] = {
    {"half", 0.5}, {"halves", 0.5}, {"quarter", 0.25}, {"quarters", 0.25}};

// A count word [begin, end) of `units`: its value, or 0.
int CountWord(unsigned short const* units, int begin, int end) noexcept {
  const pieces::Units word(units + begin, static_cast<std::size_t>(end - begin));
  for (std::size_t k = 0; k < std::size(kCountWords); ++k) {
    if (pieces::EqualsNoCase(word, kCountWords[k])) return static_cast<int>(k) + 1;
  }
  return 0;
}
// A fraction word [begin, end) of `units`: its value, or 0.
double FractionWordValue(unsigned short const* units, int begin, int end) noexcept {
  const pieces::Units word(units + begin, static_cast<std::size_t>(end - begin));
  for (FractionWord const& fraction : kFractionWords) {
    if (pieces::EqualsNoCase(word, fraction.text)) return fraction.value;
  }
  return 0.0;
}

bool HasNumberWord(unsigned short const* units, int length) noexcept;

// Whether the text holds a digit: an ASCII digit or a vulgar fraction, or
// a number word ("nine inches", "half an inch"), which stands for digits.
[[gnu::always_inline]] inline bool HasDigit(quorin_ustring const& text) noexcept {
  unsigned short const* const units = text.c_str();
  const int length = text.length();
  for (int i = 0; i < length; ++i) {
    if (isudigit(units[i]) || IsVulgar(units[i])) return true;
  }
  return HasNumberWord(units, length);
}

// Whether the `length` units hold a count or fraction word: "nine inches".
[[gnu::noinline]] bool HasNumberWord(unsigned short const* units, int length) noexcept {
  for (int i = 0; i < length;) {
    if (!IsAsciiLetter(units[i])) {
      ++i;
      continue;
    }
    int end = i;
    while (end < length && IsAsciiLetter(units[end])) ++end;
    if (CountWord(units, i, end) > 0 || FractionWordValue(units, i, end) > 0.0) return true;
    i = end;
  }
  return false;
}

// The length of the text without the blanks that end it.
int TrimmedEnd(quorin_ustring const& text) noexcept {
  unsigned short const* const units = text.c_str();
  int end = text.length();
  while (end > 0 && IsBlank(units[end - 1])) --end;
  return end;
}

// ---- Units --------------------------------------------------------------------

double InchesPer(int unit) noexcept {
  return unit <= kYard ? toInchesFrom(static_cast<ELengthUnit>(unit))
                       : kExtraUnits[unit - kKilometre].inches;
}

// Cubic inches per `unit`, an EVolumeUnit, when `volume`, else square
// inches per `unit`, an EAreaUnit.
double AreaVolumeFactor(bool volume, int unit) noexcept {
  return volume ? toCubicInchesFrom(static_cast<EVolumeUnit>(unit))
                : toSquareInchesFrom(static_cast<EAreaUnit>(unit));
}

// Square or cubic inches per square or cubic `unit`, a TypedUnit: the six
// of ELengthUnit through the area and volume tables, which agree with it.
double KindFactor(Kind const& kind, int unit) noexcept {
  if (unit > kYard) {
    Powers const& powers = kExtraUnits[unit - kKilometre];
    return kind.volume ? powers.cubic : powers.square;
  }
  return AreaVolumeFactor(kind.volume, unit);
}

// Which length unit words come first: those CLengthFormatter::Parse reads
// (lengths, so that blanks around a text change no answer), or the
// localized labels (areas and volumes, as ParseArea tries them).
enum class WordOrder { kParseTextsFirst, kLabelsFirst };

// A number, a fraction or a whole number and a fraction, and where its text ends.
struct Quantity {
  double value = 0.0;
  int begin = 0;
  int end = 0;
};

// Three-way result of a look for an optional piece: not there, read, or a
// failure already recorded.
enum class Found { kNo, kYes, kFailed };

// Reads the caller's units [begin, end) and records the first failure. Every
// read goes through At(), which gives 0 outside the range.
class Scanner {
 public:
  Scanner(quorin_ustring const& text, int begin, int end, ReadMode mode) noexcept
      : units_(text.c_str()),
        begin_(begin),
        end_(end),
        separator_(CNumericFormatter::GetDecimalPointChar()),
        field_(mode == ReadMode::kField) {}

  int begin() const noexcept { return begin_; }
  int end() const noexcept { return end_; }
  Reading const& failure() const noexcept { return failure_; }
  // Numbers carry no exponent (a station's rest).
  void NoExponents() noexcept { exponents_ = false; }
  bool field() const noexcept { return field_; }

  unsigned short At(int i) const noexcept { return i >= begin_ && i < end_ ? units_[i] : 0; }

  int SkipBlanks(int i) const noexcept {
    while (i < end_ && IsBlank(units_[i])) ++i;
    return i;
  }

  // The end of the run of word units from i.
  int WordEnd(int i) const noexcept {
    while (i < end_ && IsWordUnit(units_[i])) ++i;
    return i;
  }

  // `end`, or past the '.' of an abbreviation ("ft.", "sq.") there: a '.'
  // after a letter and before no digit.
  int AbbreviationDot(int end) const noexcept {
    return At(end) == '.' && IsAsciiLetter(At(end - 1)) && !isudigit(At(end + 1)) ? end + 1 : end;
  }

  // The span a failure at i points at: a word, or one unit, or nothing at the end.
  int TokenLength(int i) const noexcept {
    if (i >= end_) return 0;
    const int word = WordEnd(i);
    return word > i ? word - i : 1;
  }

  bool Fail(int position, int length, ReadCode code) noexcept {
    failure_ = Failure(position, length, code);
    return false;
  }
  Reading Reject(int position, int length, ReadCode code) noexcept {
    Fail(position, length, code);
    return failure_;
  }

  // Whether the word [begin, end), inside the range, equals `ascii`, in
  // small letters, ignoring ASCII case.
  bool WordIs(int begin, int end, std::string_view ascii) const noexcept {
    return begin >= begin_ && begin <= end && end <= end_ &&
           pieces::EqualsNoCase(
               pieces::Units(units_ + begin, static_cast<std::size_t>(end - begin)), ascii);
  }

  bool WordIsLabel(int begin, int end, quorin_ustring const& label) const noexcept {
    return begin < end && pieces::EqualsNoCase(
                              pieces::Units(units_ + begin, static_cast<std::size_t>(end - begin)),
                              pieces::UnitsOf(label));
  }

  // Whether a whole word `ascii` starts at i.
  bool WordAt(int i, std::string_view ascii) const noexcept {
    return !IsWordUnit(At(i - 1)) && WordIs(i, WordEnd(i), ascii);
  }

  bool IsSeparator(unsigned short u) const noexcept {
    return u != 0 && (u == separator_ || (separator_ == ',' && u == '.'));
  }

  bool StartsNumber(int i) const noexcept {
    return isudigit(At(i)) || (IsSeparator(At(i)) && isudigit(At(i + 1)));
  }

  // A decimal number at i, which StartsNumber. `decimal` tells whether it
  // had a separator.
  [[gnu::always_inline]] bool ReadNumber(int i, double& value, int& end, bool& decimal) {
    const int start = i;
    while (isudigit(At(i))) ++i;
    // Thousands groups ("12 500", "12,500.5") only after a blank or the
    // other separator.
    const unsigned short after = At(i);
    if ((after == ' ' || after == ',' || after == '.' || after >= 0x00A0) && i - start <= 3 &&
        IsGroup(i + 1)) {
      if (const int groups_end = GroupsEnd(start, i); groups_end > i) {
        return ReadGrouped(start, groups_end, value, end, decimal);
      }
    }
    return FinishNumber(units_ + start, units_ + i, i, value, end, decimal);
  }

  // A number whose whole digits, [start, groups_end), hold thousands groups:
  // its digits put together, then read as ReadNumber reads the rest.
  [[gnu::noinline]] bool ReadGrouped(int start, int groups_end, double& value, int& end,
                                     bool& decimal) {
    unsigned short grouped[kGroupedDigits];
    int n = 0;
    for (int k = start; k < groups_end; ++k) {
      if (isudigit(units_[k])) grouped[n++] = units_[k];
    }
    return FinishNumber(grouped, grouped + n, groups_end, value, end, decimal);
  }

  // The rest of a number whose whole digits are [int_begin, int_end) and
  // end before i: the fraction, the exponent, what may not follow.
  [[gnu::always_inline]] bool FinishNumber(unsigned short const* int_begin,
                                           unsigned short const* int_end, int i, double& value,
                                           int& end, bool& decimal) {
    unsigned short const* frac_begin = int_end;
    unsigned short const* frac_end = int_end;
    decimal = IsSeparator(At(i));
    if (decimal) {
      frac_begin = units_ + ++i;
      while (isudigit(At(i))) ++i;
      frac_end = units_ + i;
    }
    int exponent_begin = 0;
    if (exponents_ && (At(i) == 'e' || At(i) == 'E')) {
      // An exponent: 'e' or 'E', an optional sign, digits. Only the 'e' of a
      // number at the end, or its sign, is one still being typed.
      const int digit = At(i + 1) == '+' || At(i + 1) == '-' ? i + 2 : i + 1;
      if (isudigit(At(digit))) {
        exponent_begin = i + 1;
        i = digit;
        while (isudigit(At(i))) ++i;
        decimal = true;
      } else if (digit >= end_) {
        return Fail(end_, 0, kNumberExpected);
      }
    }
    const unsigned short next = At(i);
    if (IsSeparator(next)) return Fail(i, 1, kUnexpectedCharacter);  // "1.5.5"
    if (next == ',' || next == '.') {
      // "1,500" where '.' is the separator: 1.5 or 1500, which no reader can tell.
      return Fail(
          i, 1,
          next == ',' && !decimal && IsGroup(i + 1) ? kAmbiguousSeparator : kNotDecimalSeparator);
    }
    value = exponent_begin == 0
                ? quorin::osutils::DigitsToDouble(int_begin, int_end, frac_begin, frac_end)
                : WithExponent(int_begin, int_end, frac_begin, frac_end, exponent_begin, i);
    end = i;
    return true;
  }

  // The most digits of a number with thousands groups; a longer one is read
  // without them.
  static constexpr int kGroupedDigits = 120;

  // Whether three digits and no fourth start at i: a thousands group.
  bool IsGroup(int i) const noexcept {
    return isudigit(At(i)) && isudigit(At(i + 1)) && isudigit(At(i + 2)) && !isudigit(At(i + 3));
  }

  // The end of a whole number with thousands groups whose first group is
  // the digits [start, i), or i when it has none. A group is three digits
  // after one separator, the same throughout:
  //  - a blank (U+0020, U+00A0, U+2009, U+202F), when a unit follows the
  //    number, or it is all the text (after a sign or the marker):
  //    "12 500 mm", "1 000"; never before a fraction ("6 125/1000");
  //  - the other separator, ',' where '.' is the decimal separator and '.'
  //    where ',' is, when the decimal separator follows the groups:
  //    "12,500.5", "12.500,5"; a lone "1,500" is refused.
  [[gnu::noinline]] int GroupsEnd(int start, int i) const noexcept {
    const int first = i - start;
    if (first < 1 || first > 3) return i;
    const unsigned short g = At(i);
    const bool blank = g == ' ' || g == 0x00A0 || g == 0x2009 || g == 0x202F;
    const unsigned short other = separator_ == ',' ? '.' : ',';
    if (!blank && g != other) return i;
    int j = i;
    while (At(j) == g && IsGroup(j + 1)) j += 4;
    if (j == i || first + (j - i) / 4 * 3 > kGroupedDigits) return i;
    if (!blank) return At(j) == separator_ && isudigit(At(j + 1)) ? j : i;
    // After blank groups: a decimal part, then a unit or the end.
    int after = j;
    if (IsSeparator(At(after))) {
      ++after;
      while (isudigit(At(after))) ++after;
    }
    after = SkipBlanks(after);
    if (after == end_) {
      // The whole text: only a sign or the marker before it.
      for (int k = begin_; k < start; ++k) {
        const unsigned short u = units_[k];
        if (!IsBlank(u) && !IsDash(u) && u != '+' && u != pieces::kMarker && u != 0x00B1) {
          return i;
        }
      }
      return j;
    }
    const unsigned short u = At(after);
    const bool unit = IsWordUnit(u) || IsFootMark(u) || IsInchMark(u) || IsDegreeMark(u);
    return unit ? j : i;
  }

  // The number of the digits [int_begin, int_end) '.' [frac_begin,
  // frac_end) times 10 to the exponent [exponent_begin, exponent_end), a
  // sign and digits, correctly rounded: the digits with the point moved,
  // read by DigitsToDouble.
  double WithExponent(unsigned short const* int_begin, unsigned short const* int_end,
                      unsigned short const* frac_begin, unsigned short const* frac_end,
                      int exponent_begin, int exponent_end) const {
    int i = exponent_begin;
    const bool negative = units_[i] == '-';
    if (units_[i] == '+' || negative) ++i;
    long exponent = 0;  // saturates: beyond 10^6 any nonzero number is out of the range
    for (; i < exponent_end; ++i) exponent = std::min(exponent * 10 + (units_[i] - '0'), 1000000L);
    if (negative) exponent = -exponent;
    // The significant digits, without the zeros in front, and where the
    // point goes among them.
    const long int_count = int_end - int_begin;
    const long frac_count = frac_end - frac_begin;
    const auto digit_at = [&](long k) {
      return k < int_count ? int_begin[k] : frac_begin[k - int_count];
    };
    long first = 0;
    while (first < int_count + frac_count && digit_at(first) == '0') ++first;
    const long count = int_count + frac_count - first;
    if (count == 0) return 0.0;
    const long point = int_count - first + exponent;  // digits before the point
    if (point > 310) return std::numeric_limits<double>::infinity();
    if (point < -330) return 0.0;
    // The whole digits, then the fraction, with the zeros the move adds.
    const long whole = std::max(point, 0L);
    const long leading = std::max(-point, 0L);
    const auto size = static_cast<std::size_t>(std::max(whole, count) + leading);
    unsigned short local[400];
    std::vector<unsigned short> large;
    unsigned short* digits = local;
    if (size > std::size(local)) {
      large.resize(size);
      digits = large.data();
    }
    std::size_t n = 0;
    for (long k = 0; k < leading; ++k) digits[n++] = '0';
    for (long k = 0; k < count; ++k) digits[n++] = digit_at(first + k);
    while (static_cast<long>(n) < whole) digits[n++] = '0';
    // The point after the `whole` digits: with none, all of it is fraction,
    // the added zeros first.
    unsigned short const* const split = digits + whole;
    return quorin::osutils::DigitsToDouble(digits, split, split, digits + n);
  }

  // The whole number of the digits [i, end), which start at i.
  double Digits(int i, int& end) const {
    const int begin = i;
    while (isudigit(At(i))) ++i;
    end = i;
    return quorin::osutils::DigitsToDouble(units_ + begin, units_ + i, units_ + i, units_ + i);
  }

  // "n/d" at i: kNo unless digits and a slash start there.
  Found Fraction(int i, double& value, int& end) {
    int slash = i;
    if (!isudigit(At(i))) return Found::kNo;
    const double numerator = Digits(i, slash);
    if (!IsSlash(At(slash))) return Found::kNo;
    return Denominator(slash + 1, numerator, value, end) ? Found::kYes : Found::kFailed;
  }

  // The digits after a slash, and numerator / them.
  bool Denominator(int i, double numerator, double& value, int& end) {
    if (!isudigit(At(i))) return Fail(i, TokenLength(i), kDenominatorExpected);
    const double denominator = Digits(i, end);
    if (denominator == 0.0) return Fail(i, end - i, kZeroDenominator);
    value = numerator / denominator;
    return true;
  }

  // A vulgar fraction unit at i.
  bool Vulgar(int i, double& value) const noexcept {
    int numerator = 0;
    int denominator = 1;
    if (!VulgarFraction(At(i), numerator, denominator)) return false;
    value = static_cast<double>(numerator) / static_cast<double>(denominator);
    return true;
  }

  // A quantity at i: "12", "12.5", "3/4", "¾", "6 1/2", "6-1/2", "6½", "6 ½".
  bool ReadQuantity(int i, Quantity& q) {
    q.begin = i;
    double fraction = 0.0;
    if (Vulgar(i, fraction)) {
      q.value = fraction;
      q.end = i + 1;
      return true;
    }
    if (IsSlash(At(i))) return Fail(i, 1, kFractionWithoutNumerator);
    if (!StartsNumber(i)) return Fail(i, TokenLength(i), kNumberExpected);
    bool decimal = false;
    int j = i;
    if (!ReadNumber(i, q.value, j, decimal)) return false;
    q.end = j;
    if (decimal) {
      if (IsSlash(At(j)) || Vulgar(j, fraction)) return Fail(j, 1, kUnexpectedCharacter);
      return true;
    }
    if (IsSlash(At(j))) return Denominator(j + 1, q.value, q.value, q.end);
    if (Vulgar(j, fraction)) {
      q.value = q.value + fraction;
      q.end = j + 1;
      return true;
    }
    // A fraction after a dash or blanks belongs to the whole number; anything
    // else there is left to the caller.
    if (!IsDash(At(j)) && !IsBlank(At(j))) return true;
    const int k = IsDash(At(j)) ? j + 1 : SkipBlanks(j);
    int end = k;
    if (Vulgar(k, fraction)) {
      end = k + 1;
    } else {
      const Found found = Fraction(k, fraction, end);
      if (found == Found::kFailed) return false;
      if (found == Found::kNo) return true;
    }
    q.value = q.value + fraction;
    q.end = end;
    return true;
  }

  // An optional marker, then an optional sign ('+', a dash or '±'), with
  // blanks after each. `plus` tells whether the sign was a '+' or a '±';
  // a '±' is kept for PlusMinusZero.
  int Prefix(int i, bool& negative, bool& plus) noexcept {
    if (At(i) == pieces::kMarker) i = SkipBlanks(i + 1);
    negative = IsDash(At(i));
    plus = At(i) == '+' || At(i) == 0x00B1;
    if (At(i) == 0x00B1) plus_minus_ = i;
    return negative || plus ? SkipBlanks(i + 1) : i;
  }

  // A '±' stands only before a zero: "±0.00", a datum's elevation.
  bool PlusMinusZero(double value) noexcept {
    return plus_minus_ < 0 || value == 0.0 || Fail(plus_minus_, 1, kUnexpectedCharacter);
  }

  // A quantity in words at i, a count or a fraction: "nine", "two and a
  // half", "a quarter", "half an" (the article of the unit after a lone
  // fraction is read with it: "half an inch", "a quarter of an inch").
  // kNo when no number word starts there.
  [[gnu::noinline]] Found NumberWords(int i, Quantity& q) const noexcept {
    int end = WordEnd(i);
    const int count = CountWord(units_, i, end);
    double value = count;
    double fraction = 0.0;
    const auto next_word = [this](int after, int& word_end) {
      const int k = SkipBlanks(after);
      word_end = WordEnd(k);
      return k > after ? k : -1;
    };
    int word_end = 0;
    int k = 0;
    if (count > 0) {
      // "two and a half", "three quarters", "one half".
      k = next_word(end, word_end);
      if (k >= 0 && WordIs(k, word_end, "and")) {
        int a_end = 0;
        const int a = next_word(word_end, a_end);
        if (a >= 0 && (WordIs(a, a_end, "a") || WordIs(a, a_end, "one"))) {
          int f_end = 0;
          const int f = next_word(a_end, f_end);
          fraction = f >= 0 ? FractionWordValue(units_, f, f_end) : 0.0;
          if (fraction > 0.0) {
            value = count + fraction;
            end = f_end;
          }
        }
        fraction = 0.0;
      } else if (k >= 0 && (fraction = FractionWordValue(units_, k, word_end)) > 0.0) {
        value = count * fraction;
        end = word_end;
      }
    } else {
      // "half", "a half", "a quarter".
      k = i;
      word_end = end;
      if (WordIs(i, end, "a")) k = next_word(end, word_end);
      fraction = k >= 0 ? FractionWordValue(units_, k, word_end) : 0.0;
      if (fraction == 0.0) return Found::kNo;
      value = fraction;
      end = word_end;
    }
    if (fraction > 0.0) {
      // "half an inch", "a quarter of an inch", "half a foot".
      int w_end = 0;
      int w = next_word(end, w_end);
      if (w >= 0 && WordIs(w, w_end, "of")) {
        const int of_end = w_end;
        w = next_word(of_end, w_end);
      }
      if (w >= 0 && (WordIs(w, w_end, "a") || WordIs(w, w_end, "an"))) end = w_end;
    }
    q.begin = i;
    q.end = end;
    q.value = value;
    return Found::kYes;
  }

  // A length unit word (not a mark) from i to `end`; false when it is none.
  bool LengthWord(int i, int end, WordOrder order, int& unit) const {
    if (order == WordOrder::kParseTextsFirst) {
      for (pieces::TypedUnitText const& known : pieces::kTypedUnitTexts) {
        if (WordIs(i, end, known.text)) {
          unit = known.unit;
          return true;
        }
      }
    }
    return LengthLabel(i, end, unit) || EnglishLengthWord(i, end, unit);
  }

  // The localized length labels, inch to yard.
  bool LengthLabel(int i, int end, int& unit) const {
    for (int label = kInch; label <= kYard; ++label) {
      if (WordIsLabel(i, end, pieces::LookUpLabel(label))) {
        unit = label;
        return true;
      }
    }
    return false;
  }

  // The English length words, "µm" and "μm" (the micro sign or the Greek
  // letter) and the nautical mile's "NM" in capitals.
  bool EnglishLengthWord(int i, int end, int& unit) const {
    const unsigned short first = pieces::FoldAscii(At(i));
    if (first >= 'a' && first <= 'z') {
      const auto letter = static_cast<std::size_t>(first - 'a');
      for (std::size_t k = kLengthWordStarts[letter]; k < kLengthWordStarts[letter + 1]; ++k) {
        if (WordIs(i, end, kLengthWordsByLetter[k].text)) {
          unit = kLengthWordsByLetter[k].unit;
          return true;
        }
      }
    }
    if (end - i != 2) return false;
    if ((At(i) == 0x00B5 || At(i) == 0x03BC) && pieces::FoldAscii(At(i + 1)) == 'm') {
      unit = kMicrometre;
      return true;
    }
    if (At(i) == kNauticalMileCapitals[0] && At(i + 1) == kNauticalMileCapitals[1]) {
      unit = kNauticalMile;
      return true;
    }
    return false;
  }

  // The length units of more than one word, or that are no base of an area:
  // "LF", "lin. ft", "linear feet", "nautical miles". `after` is where it ends.
  [[gnu::noinline]] bool LinearWords(int i, int end, int& unit, int& after) const noexcept {
    for (UnitWord const& word : kLinearWords) {
      if (WordIs(i, end, word.text)) {
        unit = word.unit;
        after = AbbreviationDot(end);
        return true;
      }
    }
    const bool nautical = WordIs(i, end, "nautical");
    bool linear = false;
    for (std::string_view prefix : kLinearPrefixes) linear = linear || WordIs(i, end, prefix);
    if (!nautical && !linear) return false;
    const int k = SkipBlanks(AbbreviationDot(end));
    const int k_end = WordEnd(k);
    if (k == end) return false;
    if (linear && IsFootWord(k, k_end)) {
      unit = kFoot;
    } else if (nautical &&
               (WordIs(k, k_end, "mile") || WordIs(k, k_end, "miles") || WordIs(k, k_end, "mi"))) {
      unit = kNauticalMile;
    } else {
      return false;
    }
    after = AbbreviationDot(k_end);
    return true;
  }

  // The unit of a length term at i: a mark or a word. Two foot marks alike
  // are the inch mark, save two apostrophes outside the field mode, which
  // stay a foot mark and a stray one, as Parse has them.
  Found LengthUnit(int i, int& unit, int& end) {
    const unsigned short u = At(i);
    if (IsInchMark(u)) {
      unit = kInch;
      end = i + 1;
      return Found::kYes;
    }
    if (IsFootMark(u)) {
      const bool doubled = At(i + 1) == u && (u != '\'' || field_);
      unit = doubled ? kInch : kFoot;
      end = doubled ? i + 2 : i + 1;
      return Found::kYes;
    }
    if (!IsWordUnit(u)) return Found::kNo;
    end = WordEnd(i);
    if (LengthWord(i, end, WordOrder::kParseTextsFirst, unit)) {
      // "ft (US)", "feet(us)": the survey foot.
      if (unit == kFoot && IsFootWord(i, end)) SurveyMark(end, unit, end);
      end = AbbreviationDot(end);
      return Found::kYes;
    }
    if (SurveyWords(i, end, unit, end) || LinearWords(i, end, unit, end)) return Found::kYes;
    Fail(i, end - i, kUnknownUnit);
    return Found::kFailed;
  }

  // The English words of the foot: ft, foot, feet.
  bool IsFootWord(int i, int end) const noexcept {
    return WordIs(i, end, "ft") || WordIs(i, end, "foot") || WordIs(i, end, "feet");
  }

  // "(US)" after a foot word ending at `end`, blanks before it allowed:
  // the unit becomes the survey foot and `after` its end.
  void SurveyMark(int end, int& unit, int& after) const noexcept {
    const int open = SkipBlanks(end);
    if (At(open) != '(') return;
    const int word_end = WordEnd(open + 1);
    if (WordIs(open + 1, word_end, "us") && At(word_end) == ')') {
      unit = kSurveyFoot;
      after = word_end + 1;
    }
  }

  // The survey foot in words from the word [i, end): "US ft", "survey
  // feet", "US survey foot"; `after` is where it ends.
  bool SurveyWords(int i, int end, int& unit, int& after) const noexcept {
    const bool us = WordIs(i, end, "us");
    if (!us && !WordIs(i, end, "survey")) return false;
    int k = SkipBlanks(end);
    int k_end = WordEnd(k);
    if (us && k > end && WordIs(k, k_end, "survey")) {
      end = k_end;
      k = SkipBlanks(end);
      k_end = WordEnd(k);
    }
    if (k == end || !IsFootWord(k, k_end)) return false;
    unit = kSurveyFoot;
    after = AbbreviationDot(k_end);
    return true;
  }

  // Terms of a length from i to the end, summed into `inches`; `had_unit`
  // tells whether any term carried a unit. A bare quantity counts in
  // `implied` inches per unit.
  bool Length(int i, double implied, double& inches, bool& had_unit, ReadCaution& caution) {
    bool negative = false;
    bool plus = false;
    i = Prefix(i, negative, plus);
    if (plus && i == end_) return Fail(i, 0, kNumberExpected);
    double total = 0.0;
    had_unit = false;
    caution = ReadCaution::kNone;
    bool first = true;
    bool after_foot = false;
    bool subtract = false;    // the terms since the last join are taken away
    bool foot_group = false;  // a foot term came since the last join
    double group_inches = 0.0;
    // Inches per unit of the last term with a unit since the last '+' or
    // '-', 0 before the first: each term's unit must be smaller.
    double last_factor = 0.0;
    bool out_of_order = false;
    while (i < end_) {
      Quantity q;
      const Found words = IsAsciiLetter(At(i)) ? NumberWords(i, q) : Found::kNo;
      if (words == Found::kNo && !ReadQuantity(i, q)) return false;
      int k = SkipBlanks(q.end);
      int unit = kInch;
      int unit_end = 0;
      // A compound adjective: "10-foot", "5/8-inch", "300-millimetre".
      if (IsHyphen(At(q.end)) && IsWordUnit(At(q.end + 1))) k = q.end + 1;
      const Found found = LengthUnit(k, unit, unit_end);
      if (found == Found::kFailed) return false;
      if (words == Found::kYes && found == Found::kNo) [[unlikely]] {
        return Fail(q.begin, q.end - q.begin, kNumberWithoutUnit);  // "nine"
      }
      double factor = implied;
      if (found == Found::kYes) {
        factor = InchesPer(unit);
        had_unit = true;
        i = unit_end;
        // Inches before feet, two foot terms, "20 cm 1 m": without a '+'
        // or '-' between them, a unit no smaller than the one before is a
        // slip, which would otherwise add up in silence.
        if (last_factor > 0.0 && factor >= last_factor) [[unlikely]] {
          if (field_) return Fail(q.begin, unit_end - q.begin, kOutOfOrder);
          out_of_order = true;
        }
        last_factor = factor;
      } else {
        // A bare quantity is the whole length, or the inches after feet.
        const unsigned short u = At(k);
        double vulgar = 0.0;
        if (k < end_ && u != '+' && !IsDash(u) && !StartsNumber(k) && !Vulgar(k, vulgar)) {
          return Fail(k, 1, kUnexpectedCharacter);
        }
        const bool alone = first && k == end_;
        const bool closes = after_foot && (k == end_ || u == '+' || IsDash(u));
        if (!alone && !closes) return Fail(q.begin, q.end - q.begin, kNumberWithoutUnit);
        i = q.end;
      }
      const double term = q.value * factor;
      if (!std::isfinite(term)) return Fail(q.begin, i - q.begin, kOutOfRange);
      total = subtract ? total - term : total + term;
      first = false;
      after_foot = found == Found::kYes && unit == kFoot;
      if (after_foot) {
        foot_group = true;
        group_inches = 0.0;
      } else if (foot_group && factor == 1.0) {
        group_inches += q.value;
        if (group_inches >= 12.0) caution = ReadCaution::kInchesOverFoot;
      }

      const int next = SkipBlanks(i);
      if (next == end_) break;
      const unsigned short u = At(next);
      if (u == '+' || (IsDash(u) && !after_foot)) {
        // '+' adds the terms after it; a '-' after a term in any unit but
        // feet takes them away: "5' 6\" - 2\"", "1 m - 5 cm".
        subtract = u != '+';
        i = SkipBlanks(next + 1);
        after_foot = false;
        foot_group = false;
        last_factor = 0.0;
        if (i == end_) return Fail(i, 0, kNumberExpected);
      } else if (IsDash(u)) {
        // The architectural dash: "5'-6\"", "10' - 3\"". Parse reads a
        // decimal after it ("5'-.5\"") as a negative number of inches, so
        // that stays its own.
        i = SkipBlanks(next + 1);
        if (i == end_) return Fail(i, 0, kNumberExpected);
        if (!isudigit(At(i)) && StartsNumber(i)) return Fail(i, 1, kUnexpectedCharacter);
      } else if (found == Found::kYes && ((u == ',' && separator_ != ',') ||
                                          (IsAsciiLetter(u) && WordAt(next, kJoinWord)))) {
        // "5 ft, 6 in", "5 feet and 6 inches": after a unit, as a blank.
        i = SkipBlanks(u == ',' ? next + 1 : WordEnd(next));
        if (i == end_) return Fail(i, 0, kNumberExpected);
      } else {
        i = next;
      }
    }
    if (!std::isfinite(total)) return Fail(begin_, end_ - begin_, kOutOfRange);
    if (!PlusMinusZero(total)) return false;
    if (out_of_order) caution = ReadCaution::kTermsOutOfOrder;
    inches = negative ? -total : total;
    return true;
  }

  // What may follow the end of a reading: blanks only.
  bool AtEnd(int i) {
    i = SkipBlanks(i);
    return i == end_ || Fail(i, TokenLength(i), kUnexpectedCharacter);
  }

 private:
  unsigned short const* units_;
  int begin_;
  int end_;
  unsigned short separator_;
  bool field_;
  bool exponents_ = true;
  int plus_minus_ = -1;  // where a '±' stands, -1 without one
  Reading failure_;
};

// The units [begin, end) of the caller's text without the blanks around them.
Scanner Trimmed(quorin_ustring const& text, int begin, int end, ReadMode mode) noexcept {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return Scanner(text, begin, end, mode);
}
Scanner Trimmed(quorin_ustring const& text, ReadMode mode) noexcept {
  return Trimmed(text, 0, text.length(), mode);
}

// Inches per unit of a bare number, as Parse reads one.
double ImpliedFactor(ELengthFormat format, ELengthUnit unit) noexcept {
  return toInchesFrom(static_cast<ELengthUnit>(pieces::ImpliedUnit(format, unit)));
}

// ---- The two modes ---------------------------------------------------------------

bool IsMissingNumber(ReadCode code) noexcept {
  return code == kNumberExpected || code == kDenominatorExpected ||
         code == kFractionWithoutNumerator;
}

// What the field mode says of a text it refuses: `grammar` failed, or read a
// text without a digit. A number (or the unit after "sq") missing at the
// end of the text is incomplete, at the end; a number missing before more
// text is expected there.
Reading FieldRefusal(Reading grammar, quorin_ustring const& text) noexcept {
  // A unit missing at the end ("2 sq") is incomplete as well.
  const bool missing = IsMissingNumber(grammar.code) || grammar.code == kUnknownUnit;
  const int end = TrimmedEnd(text);
  if (grammar.ok || (missing && grammar.length == 0 && grammar.position >= end)) {
    return Failure(text.length(), 0, kIncomplete);
  }
  // A bare number before a '+' or a dash that ends the text ("5 +", "5-")
  // is still being typed: the next term may give it its meaning.
  if (grammar.code == kNumberWithoutUnit && end > 0 &&
      (text[end - 1] == '+' || IsDash(text[end - 1]))) {
    return Failure(text.length(), 0, kIncomplete);
  }
  if (IsMissingNumber(grammar.code)) {
    return Failure(grammar.position, grammar.length, kNumberExpected);
  }
  return grammar;
}

// The whole text, without the blanks around it, refused as out of range.
Reading OutOfRange(quorin_ustring const& text, ReadMode mode) {
  Scanner s = Trimmed(text, mode);
  return s.Reject(s.begin(), s.end() - s.begin(), ReadCode::kOutOfRange);
}

// A reader's answer in `mode`. `parsed` tells whether the library's parser
// of the kind accepted the text, with `value` and its `caution`; `grammar`
// reads it with the typed-input grammar. The compatible mode returns the
// parser's value wherever it accepts; the field mode also refuses a text
// without a digit, one the grammar finds a number missing in, and one
// whose value (or slope side) is beyond the double range.
template <typename Grammar>
Reading Decide(quorin_ustring const& text, ReadMode mode, bool parsed, double value,
               ReadCaution caution, Grammar grammar) {
  const bool field = mode == ReadMode::kField;
  const bool digit = HasDigit(text);
  if (parsed) {
    if (field) {
      const Reading checked = grammar();
      if (!digit || (!checked.ok && IsMissingNumber(checked.code))) {
        return FieldRefusal(checked, text);
      }
      // A field hands out no NaN or infinity, nor a slope of numbers beyond
      // the double range that the parser makes a right angle of.
      if (!checked.ok &&
          (checked.code == ReadCode::kOutOfRange || checked.code == ReadCode::kOutOfOrder)) {
        return checked;
      }
      if (!std::isfinite(value)) return OutOfRange(text, mode);
    }
    return Ok(value, digit ? caution : ReadCaution::kNoDigit);
  }
  Reading read = grammar();
  if (field && read.ok && !std::isfinite(read.value)) return OutOfRange(text, mode);
  if (field) return read.ok && digit ? read : FieldRefusal(read, text);
  if (read.ok && !digit) read.caution = ReadCaution::kNoDigit;
  return read;
}

// ---- Lengths ------------------------------------------------------------------

Reading LengthGrammar(quorin_ustring const& text, ELengthFormat format, ELengthUnit unit,
                      ReadMode mode) {
  Scanner s = Trimmed(text, mode);
  bool had_unit = false;
  double inches = 0.0;
  ReadCaution caution = ReadCaution::kNone;
  if (!s.Length(s.begin(), ImpliedFactor(format, unit), inches, had_unit, caution)) {
    return s.failure();
  }
  return Ok(inches, caution);
}

// Whether `text` is one of the plain feet-and-inches texts the formatter
// writes and people type most, in ASCII:
//   ["~" [" "]] ["-"] <feet>'                       5'
//   ["~" [" "]] ["-"] [<feet>' (" " | "-")] <inches>"   5' 6 1/2"  5'-6.5"  6 1/2"
//   <feet> := digits; <inches> := digits, digits/digits, digits digits/digits,
//             digits.digits
// at most 15 digits in all. In such a text the field mode finds nothing to
// refuse that Parse reads (every number is whole, the terms are in order, no
// number is beyond the double range), so where Parse reads it the field mode
// reads it as the compatible mode does, without the grammar's second look.
bool IsPlainFeetInches(quorin_ustring const& text) noexcept {
  unsigned short const* const u = text.c_str();
  const int n = text.length();
  int i = 0;
  int digits_in_all = 0;
  const auto digits = [&]() {
    const int start = i;
    while (i < n && isudigit(u[i])) ++i;
    digits_in_all += i - start;
    return i > start;
  };
  if (i < n && u[i] == '~') {
    ++i;
    if (i < n && u[i] == ' ') ++i;
  }
  if (i < n && u[i] == '-') ++i;
  if (!digits()) return false;
  if (i < n && u[i] == '\'') {
    ++i;
    if (i == n) return digits_in_all <= 15;
    if (u[i] != ' ' && u[i] != '-') return false;
    ++i;
    if (!digits()) return false;
  }
  // The inches: digits, then a fraction, a mixed fraction or decimals.
  if (i < n && u[i] == '/') {
    ++i;
    if (!digits()) return false;
  } else if (i < n && u[i] == '.') {
    ++i;
    if (!digits()) return false;
  } else if (i < n && u[i] == ' ') {
    ++i;
    if (!digits() || i >= n || u[i] != '/') return false;
    ++i;
    if (!digits()) return false;
  }
  return i + 1 == n && u[i] == '"' && digits_in_all <= 15;
}

bool HasDoubledApostrophe(quorin_ustring const& text) noexcept {
  unsigned short const* const units = text.c_str();
  const int length = text.length();
  for (int i = 1; i < length; ++i) {
    if (units[i] == '\'' && units[i - 1] == '\'') return true;
  }
  return false;
}

// The doubt about a length Parse read: two apostrophes, or 12 inches or
// more after the feet it split off at the first apostrophe. Parse took the
// text, so what follows the mark is a number of its forms and one unit
// text; this is its hot path, so the usual forms are checked in integers
// and only long digit runs are read as numbers.
ReadCaution ParsedLengthCaution(quorin_ustring const& text, ELengthFormat format,
                                ELengthUnit unit) {
  unsigned short const* const units = text.c_str();
  const int length = text.length();
  // Parse takes a second apostrophe only as the unit of an empty inch part,
  // right after the first.
  int mark = 0;
  while (mark < length && units[mark] != '\'') ++mark;
  if (mark == length) return ReadCaution::kNone;
  if (units[mark + 1] == '\'') return ReadCaution::kDoubledFootMark;
  // Parse's one unit text after the feet, when it is no smaller than a
  // foot: "1'2'", "1' 2yd", "1'2m" (not "cm", "mm"); not after a dash
  // before a decimal point, which Parse reads as a minus ("20'-.21m").
  int after_mark = mark + 1;
  while (units[after_mark] == ' ') ++after_mark;
  if (units[after_mark] == '-') {
    int k = after_mark + 1;
    while (units[k] == ' ') ++k;
    if (!isudigit(units[k])) return ReadCaution::kNone;
  }
  const int trimmed_end = TrimmedEnd(text);
  const unsigned short last = units[trimmed_end - 1];
  const unsigned short before = trimmed_end >= 2 ? pieces::FoldAscii(units[trimmed_end - 2]) : 0;
  if (trimmed_end - 1 > mark &&
      (last == '\'' || (pieces::FoldAscii(last) == 'd' && before == 'y') ||
       (pieces::FoldAscii(last) == 'm' && before != 'c' && before != 'm'))) {
    return ReadCaution::kTermsOutOfOrder;
  }
  // Inches: an inch mark ends the text, or a bare number in inches does.
  const bool bare = isudigit(last) || last == '/' || last == '.' || last == ',';
  if (!(last == '"' || (bare && ImpliedFactor(format, unit) == 1.0))) return ReadCaution::kNone;
  // The units end with a NUL, which stops every run below.
  const auto skip_blanks = [units](int i) {
    while (units[i] == ' ') ++i;
    return i;
  };
  // Up to 9 digits from i as an integer; -1 for more.
  const auto digits = [units](int& i) -> long long {
    long long value = 0;
    const int begin = i;
    for (; isudigit(units[i]); ++i) {
      if (i - begin == 9) return -1;
      value = value * 10 + (units[i] - '0');
    }
    return value;
  };
  int i = skip_blanks(mark + 1);
  if (units[i] == '-') i = skip_blanks(i + 1);
  const int begin = i;
  const long long whole = digits(i);
  bool over = false;
  if (whole < 0) {
    // A long run: read it, as Parse did.
    Scanner s(text, begin, length, ReadMode::kCompatible);
    Quantity q;
    over = s.ReadQuantity(begin, q) && q.value >= 12.0;
  } else if (units[i] == '/') {
    int d = i + 1;
    const long long denominator = digits(d);
    over = denominator < 0 || (d > i + 1 && whole >= 12 * denominator);
  } else {
    over = whole >= 12;  // a decimal's fraction or a unit follows
    const int n = skip_blanks(i);
    if (!over && n > i && isudigit(units[n])) {
      int k = n;
      const long long numerator = digits(k);
      int d = k + 1;
      const long long denominator = units[k] == '/' ? digits(d) : 0;
      over = numerator < 0 || denominator < 0 ||
             (d > k + 1 && whole * denominator + numerator >= 12 * denominator);
    }
  }
  return over ? ReadCaution::kInchesOverFoot : ReadCaution::kNone;
}

// ---- Stations -------------------------------------------------------------------

// The word that marks a station: "Sta 12+34.56", also "STA", "sta", "Sta.".
constexpr std::string_view kStationWord = "sta";

// Where a station's digits start: after the marker, one sign and the
// station word (the sign before or after the word), with blanks after each.
// `marked` tells whether the word is there.
int StationStart(Scanner const& s, bool& negative, bool& marked) noexcept {
  int i = s.begin();
  if (s.At(i) == pieces::kMarker) i = s.SkipBlanks(i + 1);
  bool signed_ = IsDash(s.At(i)) || s.At(i) == '+';
  negative = IsDash(s.At(i));
  if (signed_) i = s.SkipBlanks(i + 1);
  const int word_end = s.WordEnd(i);
  marked = s.WordIs(i, word_end, kStationWord);
  if (marked) {
    i = s.SkipBlanks(s.AbbreviationDot(word_end));
    if (!signed_ && (IsDash(s.At(i)) || s.At(i) == '+')) {
      negative = IsDash(s.At(i));
      i = s.SkipBlanks(i + 1);
    }
  }
  return i;
}

// Whether the text is read as a station: it says "Sta", or the options
// read stations and it is digits, '+' and at most a plain number.
bool IsStationText(quorin_ustring const& text, LengthReadOptions const& options) noexcept {
  Scanner s = Trimmed(text, ReadMode::kCompatible);
  bool negative = false;
  bool marked = false;
  int i = StationStart(s, negative, marked);
  if (marked) return true;
  if (!options.stations || !isudigit(s.At(i))) return false;
  while (isudigit(s.At(i))) ++i;
  if (s.At(i) != '+') return false;
  for (++i; i < s.end(); ++i) {
    if (!isudigit(s.At(i)) && !s.IsSeparator(s.At(i))) return false;
  }
  return true;
}

// A station: whole stations, '+', the rest below one station, both in the
// station's unit.
Reading StationGrammar(quorin_ustring const& text, LengthReadOptions const& options,
                       ReadMode mode) {
  Scanner s = Trimmed(text, mode);
  s.NoExponents();
  bool negative = false;
  bool marked = false;
  const int i = StationStart(s, negative, marked);
  if (!isudigit(s.At(i))) return s.Reject(i, s.TokenLength(i), kNumberExpected);
  int plus = i;
  const double stations = s.Digits(i, plus);
  if (s.At(plus) != '+') {
    return s.Reject(plus, plus < s.end() ? s.TokenLength(plus) : 0,
                    plus < s.end() ? kUnexpectedCharacter : kNumberExpected);
  }
  const int k = plus + 1;
  if (!s.StartsNumber(k)) return s.Reject(k, s.TokenLength(k), kNumberExpected);
  double rest = 0.0;
  int end = k;
  bool decimal = false;
  if (!s.ReadNumber(k, rest, end, decimal)) return s.failure();
  if (!s.AtEnd(end)) return s.failure();
  const double size = lengthnotations::StationSize(options.station_length);
  // The rest is less than one station: "12+134.56" is no station.
  if (rest >= size) return s.Reject(k, end - k, kOutOfRange);
  const double inches =
      (stations * size + rest) *
      lengthnotations::InchesPer(lengthnotations::StationUnit(options.station_length));
  if (!std::isfinite(inches)) return s.Reject(s.begin(), s.end() - s.begin(), kOutOfRange);
  return Ok(negative ? -inches : inches);
}

Reading LengthReading(quorin_ustring const& text, ELengthFormat format, ELengthUnit unit,
                      ReadMode mode, LengthReadOptions const& options) {
  // No text Parse reads holds a '+', so a station goes to its grammar alone.
  if (IsStationText(text, options)) {
    return Decide(text, mode, false, 0.0, ReadCaution::kNone,
                  [&] { return StationGrammar(text, options, mode); });
  }
  double inches = 0.0;
  // The field mode reads two apostrophes as the inch mark, where Parse has
  // feet; the grammar reads such a text alone.
  const bool own = mode == ReadMode::kField && HasDoubledApostrophe(text);
  const bool parsed = !own && CLengthFormatter().Parse(text, inches, format, unit);
  if (parsed && mode == ReadMode::kField && std::isfinite(inches) && IsPlainFeetInches(text)) {
    return Ok(inches, ParsedLengthCaution(text, format, unit));
  }
  return Decide(text, mode, parsed, inches,
                parsed ? ParsedLengthCaution(text, format, unit) : ReadCaution::kNone,
                [&] { return LengthGrammar(text, format, unit, mode); });
}

// ---- Areas and volumes --------------------------------------------------------

// Whether the word [i, end) starts with `prefix`; its length, or 0.
int PrefixLength(Scanner const& s, int i, int end, std::string_view prefix) {
  const int length = static_cast<int>(prefix.size());
  return end - i >= length && s.WordIs(i, i + length, prefix) ? length : 0;
}

// A length unit after a prefix, in the word [i, word_end) ("sqft") or as the
// next word ("sq ft", "sq. ft"). kYes with the unit and where it ends; kFailed
// when the prefix stands without a unit, [unit_begin, end) being what follows it.
Found PrefixedUnit(Scanner const& s, int i, int word_end, std::string_view long_prefix,
                   std::string_view short_prefix, int& unit, int& unit_begin, int& end) {
  int prefix = PrefixLength(s, i, word_end, long_prefix);
  if (prefix == 0) prefix = PrefixLength(s, i, word_end, short_prefix);
  if (prefix == 0) return Found::kNo;
  unit_begin = i + prefix;
  end = word_end;
  if (unit_begin == word_end) {
    unit_begin = s.SkipBlanks(s.AbbreviationDot(word_end));
    end = s.WordEnd(unit_begin);
  }
  if (!s.LengthWord(unit_begin, end, WordOrder::kLabelsFirst, unit)) return Found::kFailed;
  end = s.AbbreviationDot(end);
  return Found::kYes;
}

// An exponent at i: 2 or 3 with its end, 0 when there is none.
int Exponent(Scanner const& s, int i, int& end) noexcept {
  const unsigned short u = s.At(i);
  if (u == 0x00B2 || u == 0x00B3) {
    end = i + 1;
    return u == 0x00B2 ? 2 : 3;
  }
  const int at = u == '^' ? i + 1 : i;
  const unsigned short d = s.At(at);
  if ((d == '2' || d == '3') && !isudigit(s.At(at + 1))) {
    end = at + 1;
    return d - '0';
  }
  return 0;
}

// The litre or gallon label as the word [i, end); its factor.
bool VolumeLabelAt(Scanner const& s, int i, int end, double& factor) {
  for (int label = kVolumeUnitLiters; label <= kVolumeUnitGallons; ++label) {
    if (s.WordIsLabel(i, end, pieces::LookUpLabel(label))) {
      factor = toCubicInchesFrom(static_cast<EVolumeUnit>(label));
      return true;
    }
  }
  return false;
}

// An area or volume unit of one English word [i, end), of kAreaVolumeWords.
// Its kind and factor.
bool AreaVolumeWordAt(Scanner const& s, int i, int end, bool& volume, double& factor) {
  for (AreaVolumeWord const& word : kAreaVolumeWords) {
    if (!s.WordIs(i, end, word.text)) continue;
    volume = word.volume;
    factor = word.unit == kOwnFactor ? word.factor : AreaVolumeFactor(word.volume, word.unit);
    return true;
  }
  return false;
}

// The unit of an area or volume at i; its factor and end.
bool AreaVolumeUnit(Scanner& s, Kind const& kind, int i, double& factor, int& end) {
  if (!IsWordUnit(s.At(i))) return s.Fail(i, 1, kUnknownUnit);
  const int word_end = s.WordEnd(i);
  // Every label before any English word, as ParseArea and ParseVolume try
  // the labels: the length labels, then the litre and gallon labels (a
  // volume by itself, and no area), then the words. So a label translated
  // to an English word means what the parsers take it to mean, with or
  // without blanks around the text.
  int length_unit = kInch;
  bool volume = false;
  const bool length_label = s.LengthLabel(i, word_end, length_unit);
  const bool volume_label = !length_label && VolumeLabelAt(s, i, word_end, factor);
  if (volume_label) {
    if (!kind.volume) return s.Fail(i, word_end - i, kind.wrong_kind);
    end = s.AbbreviationDot(word_end);
    return true;
  }
  if (length_label || s.EnglishLengthWord(i, word_end, length_unit)) {
    int exponent_end = word_end;
    const int exponent = Exponent(s, word_end, exponent_end);
    if (exponent != 0 && exponent != (kind.volume ? 3 : 2)) {
      return s.Fail(i, exponent_end - i, kind.wrong_kind);
    }
    factor = KindFactor(kind, length_unit);
    end = s.AbbreviationDot(exponent_end);
    return true;
  }
  if (AreaVolumeWordAt(s, i, word_end, volume, factor)) {
    if (volume != kind.volume) return s.Fail(i, word_end - i, kind.wrong_kind);
    end = s.AbbreviationDot(word_end);
    return true;
  }
  // "sq ft", "sq. ft", "sqft", "square feet"; with the other kind's prefix
  // the wrong kind of unit.
  int unit_begin = i;
  const Found own = PrefixedUnit(s, i, word_end, kind.long_prefix, kind.short_prefix, length_unit,
                                 unit_begin, end);
  if (own == Found::kYes) {
    factor = KindFactor(kind, length_unit);
    return true;
  }
  if (own == Found::kFailed) return s.Fail(unit_begin, end - unit_begin, kUnknownUnit);
  if (PrefixedUnit(s, i, word_end, kind.other_long, kind.other_short, length_unit, unit_begin,
                   end) == Found::kYes) {
    return s.Fail(i, end - i, kind.wrong_kind);
  }
  return s.Fail(i, word_end - i, kUnknownUnit);
}

Reading AreaVolumeGrammar(Kind const& kind, quorin_ustring const& text,
                          CLengthFormatter const& settings, ReadMode mode) {
  Scanner s = Trimmed(text, mode);
  bool negative = false;
  bool plus = false;
  const int i = s.Prefix(s.begin(), negative, plus);
  Quantity q;
  if (!s.ReadQuantity(i, q)) return s.failure();
  const int k = s.SkipBlanks(q.end);
  // A bare number counts in the unit the parsers give a number without label.
  const int bare = pieces::ImpliedUnit(settings.length_format(),
                                       kind.volume ? static_cast<int>(settings.volume_unit())
                                                   : static_cast<int>(settings.area_unit()));
  double factor = AreaVolumeFactor(kind.volume, bare);
  int end = q.end;
  if (k < s.end() && !AreaVolumeUnit(s, kind, k, factor, end)) return s.failure();
  if (!s.AtEnd(end)) return s.failure();
  const double magnitude = q.value * factor;
  if (!std::isfinite(magnitude)) return s.Reject(q.begin, end - q.begin, kOutOfRange);
  if (!s.PlusMinusZero(magnitude)) return s.failure();
  return Ok(negative ? -magnitude : magnitude);
}

Reading AreaVolumeReading(Kind const& kind, quorin_ustring const& text,
                          CLengthFormatter const& settings, ReadMode mode) {
  double value = 0.0;
  const bool parsed =
      kind.volume ? settings.ParseVolume(text, value) : settings.ParseArea(text, value);
  return Decide(text, mode, parsed, value, ReadCaution::kNone,
                [&] { return AreaVolumeGrammar(kind, text, settings, mode); });
}

// ---- Angles ---------------------------------------------------------------------

// A slope from i to the end: the rise, then [separator, separator_end)
// (":", "/", "in"), then the run; each a plain number with an optional sign.
Reading Slope(Scanner& s, int i, int separator, int separator_end) {
  double sides[2] = {0.0, 0.0};
  const int from[2] = {i, s.SkipBlanks(separator_end)};
  const int to[2] = {separator, s.end()};
  for (int side = 0; side < 2; ++side) {
    int k = from[side];
    const bool negative = IsDash(s.At(k));
    if (negative || s.At(k) == '+') k = s.SkipBlanks(k + 1);
    if (!s.StartsNumber(k))
      return s.Reject(k, k < to[side] ? s.TokenLength(k) : 0, kNumberExpected);
    int end = k;
    bool decimal = false;
    if (!s.ReadNumber(k, sides[side], end, decimal)) return s.failure();
    end = s.SkipBlanks(end);
    if (end != to[side]) return s.Reject(end, s.TokenLength(end), kUnexpectedCharacter);
    // A rise or run beyond the double range has no slope: atan2 would make
    // a right angle or NaN of it.
    if (!std::isfinite(sides[side])) return s.Reject(k, end - k, kOutOfRange);
    if (negative) sides[side] = -sides[side];
    // A field's slope runs forward: "4/0", "4/-12" and "0:0" are slips.
    // A zero run is a vertical only as FormatPitch writes one, over its
    // default run ("12/0") or as a run per rise ("1:0").
    const bool written_vertical = sides[1] == 0.0 && (sides[0] == 12.0 || sides[0] == 1.0);
    if (side == 1 && s.field() && !(sides[1] > 0.0) && !written_vertical) {
      return s.Reject(from[1], end - from[1], kOutOfRange);
    }
  }
  return Ok(std::atan2(sides[0], sides[1]));
}

// The rank of an angle mark at i and its end, or -1 when none is there.
int AngleMark(Scanner const& s, int i, int& end) {
  const unsigned short u = s.At(i);
  end = i + 1;
  if (IsDegreeMark(u)) return 0;
  if (IsInchMark(u)) return 2;
  if (IsFootMark(u)) {
    if (IsFootMark(s.At(i + 1))) {
      end = i + 2;
      return 2;
    }
    return 1;
  }
  if (!IsWordUnit(u)) return -1;
  const int word_end = s.WordEnd(i);
  end = word_end;
  for (AngleWord const& word : kAngleWords) {
    if (s.WordIs(i, word_end, word.text)) {
      end = s.AbbreviationDot(word_end);
      return word.rank;
    }
  }
  return -1;
}

// The terms of an angle from i to the end, without a sign: degrees,
// minutes and seconds summed into `value` in degrees (`unit` 0), or radians
// or grads standing alone (`unit` kRadians or kGrads), as they are.
bool AngleTerms(Scanner& s, int i, double& value, int& unit, ReadCaution& caution) {
  static constexpr double kPerDegree[] = {1.0, 60.0, 3600.0};
  double degrees = 0.0;
  int rank = -1;  // of the last term
  caution = ReadCaution::kNone;
  while (i < s.end()) {
    Quantity q;
    if (!s.ReadQuantity(i, q)) return false;
    const int k = s.SkipBlanks(q.end);
    int end = k;
    const int mark = AngleMark(s, k, end);
    if (mark < 0) {
      if (k < s.end() && IsWordUnit(s.At(k))) return s.Fail(k, end - k, kUnknownUnit);
      if (rank >= 0 || k != s.end()) {
        return s.Fail(q.begin, q.end - q.begin, kNumberWithoutUnit);
      }
      end = q.end;  // one bare number: degrees
    } else if (mark >= kRadians) {
      // Radians and grads stand alone: "1.5 rad", "50g".
      if (rank >= 0) return s.Fail(k, end - k, kOutOfOrder);
      if (!s.AtEnd(end)) return false;
      if (!std::isfinite(q.value)) return s.Fail(q.begin, end - q.begin, kOutOfRange);
      value = q.value;
      unit = mark;
      return true;
    } else if (mark <= rank) {
      return s.Fail(k, end - k, kOutOfOrder);
    }
    // Minutes or seconds of 60 or more after a larger term: "30°75'".
    if (rank >= 0 && q.value >= 60.0) caution = ReadCaution::kMinutesOverDegree;
    rank = mark < 0 ? 0 : mark;
    degrees += q.value / kPerDegree[rank];
    i = s.SkipBlanks(end);
  }
  if (rank < 0) return s.Fail(i, 0, kNumberExpected);
  value = degrees;
  unit = 0;
  return true;
}

using pieces::kDegreesPerRadian;
constexpr double kRadiansPerGrad = std::numbers::pi / 200.0;

// The degrees of an angle AngleTerms read in `unit`.
double DegreesOf(double value, int unit) noexcept {
  return unit == kRadians ? value * kDegreesPerRadian : unit == kGrads ? value * 0.9 : value;
}

// An angle from i to the end, negated when `negative`; an azimuth, read as
// its direction, when `azimuth`.
Reading ReadDegrees(Scanner& s, int i, bool negative, bool azimuth = false) {
  double value = 0.0;
  int unit = 0;
  ReadCaution caution = ReadCaution::kNone;
  if (!AngleTerms(s, i, value, unit, caution)) return s.failure();
  if (negative) value = -value;
  if (azimuth) {
    const double degrees = DegreesOf(value, unit);
    if (!std::isfinite(degrees * pieces::kRadiansPerDegree)) {
      return s.Reject(s.begin(), s.end() - s.begin(), kOutOfRange);
    }
    return Ok(angles::DirectionFromAzimuth(degrees), caution);
  }
  if (unit == kRadians) return Ok(value);
  if (unit == kGrads) return Ok(value * kRadiansPerGrad);
  const double radians = value * pieces::kRadiansPerDegree;
  if (!std::isfinite(radians)) return s.Reject(s.begin(), s.end() - s.begin(), kOutOfRange);
  return Ok(radians, caution);
}

bool IsLetter(unsigned short u, char upper) noexcept {
  return u == static_cast<unsigned char>(upper) || u == static_cast<unsigned char>(upper + 32);
}

// The angle of a bearing, all of `s`, in degrees: dash-joined "45-30-00"
// or "45-30", or as AngleTerms reads it.
bool BearingDegrees(Scanner& s, double& degrees, ReadCaution& caution) {
  bool dashed = false;
  for (int k = s.begin() + 1; k < s.end(); ++k) {
    dashed = dashed || (IsDash(s.At(k)) && isudigit(s.At(k - 1)));
  }
  if (!dashed) {
    int unit = 0;
    if (!AngleTerms(s, s.begin(), degrees, unit, caution)) return false;
    degrees = DegreesOf(degrees, unit);
    return true;
  }
  static constexpr double kPerDegree[] = {1.0, 60.0, 3600.0};
  caution = ReadCaution::kNone;
  degrees = 0.0;
  int k = s.begin();
  for (int part = 0;; ++part) {
    if (!s.StartsNumber(k)) return s.Fail(k, s.TokenLength(k), kNumberExpected);
    double value = 0.0;
    int end = k;
    bool decimal = false;
    if (!s.ReadNumber(k, value, end, decimal)) return false;
    if (part > 0 && value >= 60.0) caution = ReadCaution::kMinutesOverDegree;
    degrees += value / kPerDegree[part];
    k = end;
    if (k == s.end()) return true;
    // Only the last part takes decimals: "45-30-00.5".
    if (!IsDash(s.At(k)) || part == 2 || decimal) return s.Fail(k, 1, kUnexpectedCharacter);
    ++k;
  }
}

// Whether a bearing (or an axis letter) starts at i: 'N' or 'S' before no
// letter, or 'E' or 'W' alone.
bool IsBearing(Scanner const& s, int i) noexcept {
  const unsigned short u = s.At(i);
  if (IsLetter(u, 'N') || IsLetter(u, 'S')) return !IsWordUnit(s.At(i + 1));
  return (IsLetter(u, 'E') || IsLetter(u, 'W')) && i + 1 == s.end();
}

// A bearing from its first letter at i to the end: "N 45°30'00\" E".
Reading ReadBearing(Scanner& s, quorin_ustring const& text, int i, ReadMode mode) {
  const unsigned short first = s.At(i);
  if (i + 1 == s.end()) {
    // A letter alone is its axis.
    const double degrees = IsLetter(first, 'N')   ? 90.0
                           : IsLetter(first, 'S') ? 270.0
                           : IsLetter(first, 'W') ? 180.0
                                                  : 0.0;
    return Ok(degrees * pieces::kRadiansPerDegree);
  }
  const int last = s.end() - 1;
  const unsigned short second = s.At(last);
  const bool lettered =
      (IsLetter(second, 'E') || IsLetter(second, 'W')) && !IsWordUnit(s.At(last - 1));
  Scanner angle = Trimmed(text, i + 1, lettered ? last : s.end(), mode);
  if (angle.begin() == angle.end()) return s.Reject(last, 0, kNumberExpected);  // "N E"
  double degrees = 0.0;
  ReadCaution caution = ReadCaution::kNone;
  if (!BearingDegrees(angle, degrees, caution)) return angle.failure();
  if (!lettered) {
    // "N 45°": the E or W is still to come.
    if (mode == ReadMode::kField) return Failure(text.length(), 0, kIncomplete);
    return s.Reject(s.end(), 0, kUnknownUnit);
  }
  if (!(degrees <= 90.0)) {
    return s.Reject(angle.begin(), angle.end() - angle.begin(), kOutOfRange);
  }
  const angles::Bearing bearing{IsLetter(first, 'S') ? 'S' : 'N', degrees,
                                IsLetter(second, 'W') ? 'W' : 'E'};
  return Ok(angles::DirectionFromBearing(bearing), caution);
}

// The end of an azimuth word ("Az", "azimuth") at i, or i when none is there.
int AzimuthWordEnd(Scanner const& s, int i) noexcept {
  if (!IsAsciiLetter(s.At(i))) return i;
  for (std::string_view word : kAzimuthWords) {
    if (s.WordAt(i, word)) return s.WordEnd(i);
  }
  return i;
}

Reading AngleGrammar(quorin_ustring const& text, ReadMode mode, bool azimuth) {
  Scanner s = Trimmed(text, mode);
  int i = s.begin();
  if (s.At(i) == pieces::kMarker) i = s.SkipBlanks(i + 1);
  if (IsBearing(s, i)) return ReadBearing(s, text, i, mode);
  if (const int word_end = AzimuthWordEnd(s, i); word_end > i) {
    i = s.SkipBlanks(word_end);
    const bool negative = IsDash(s.At(i));
    if (negative || s.At(i) == '+') i = s.SkipBlanks(i + 1);
    return ReadDegrees(s, i, negative, true);
  }
  for (int k = i; k < s.end(); ++k) {
    if (s.At(k) == ':') return Slope(s, i, k, k + 1);
  }
  for (int k = i + 1; k < s.end(); ++k) {
    if (IsAsciiLetter(s.At(k)) && s.WordAt(k, kSlopeWord)) return Slope(s, i, k, k + 2);
  }
  // The field mode reads a lone fraction as a roofer's pitch, rise/run:
  // "4/12". With a mark it stays degrees: "1/2°".
  if (mode == ReadMode::kField) {
    // A lone vulgar fraction is the pitch of its slash form: "¾" as "3/4".
    int k = i;
    const bool minus = IsDash(s.At(k));
    if (minus || s.At(k) == '+') k = s.SkipBlanks(k + 1);
    int rise = 0;
    int run = 1;
    if (k + 1 == s.end() && VulgarFraction(s.At(k), rise, run)) {
      return Ok(std::atan2(minus ? -rise : rise, run));
    }
    for (k = i; k < s.end(); ++k) {
      if (!IsSlash(s.At(k))) continue;
      Scanner pitch = s;
      const Reading slope = Slope(pitch, i, k, k + 1);
      if (slope.ok || slope.code == ReadCode::kOutOfRange) return slope;
      break;
    }
  }
  const bool negative = IsDash(s.At(i));
  if (negative || s.At(i) == '+') i = s.SkipBlanks(i + 1);
  if (s.end() > i && s.At(s.end() - 1) == '%') {
    Quantity q;
    if (!s.ReadQuantity(i, q)) return s.failure();
    if (s.SkipBlanks(q.end) != s.end() - 1) {
      const int k = s.SkipBlanks(q.end);
      return s.Reject(k, s.TokenLength(k), kUnexpectedCharacter);
    }
    if (!std::isfinite(q.value)) return s.Reject(q.begin, q.end - q.begin, kOutOfRange);
    return Ok(std::atan((negative ? -q.value : q.value) / 100.0));
  }
  return ReadDegrees(s, i, negative, azimuth);
}

Reading AngleReading(quorin_ustring const& text, ReadMode mode, AngleReadOptions const& options) {
  const bool azimuth = options.reference == AngleReference::kAzimuth;
  double radians = 0.0;
  const bool parsed = CAngleFormatter().Parse(text, radians);
  if (parsed && azimuth && text.Find(':') <= pieces::MarkerWidth(text)) {
    // The parser read degrees, as CNumericFormatter::Parse reads them.
    double degrees = 0.0;
    CNumericFormatter::Parse(text, degrees);
    if (std::isfinite(radians)) radians = angles::DirectionFromAzimuth(degrees);
  }
  return Decide(text, mode, parsed, radians, ReadCaution::kNone,
                [&] { return AngleGrammar(text, mode, azimuth); });
}

// ---- Scales ---------------------------------------------------------------------

// A percentage or a single number, from i to the end.
Reading OneSidedScale(Scanner& s, int i) {
  Quantity q;
  if (!s.ReadQuantity(i, q)) return s.failure();
  int end = s.SkipBlanks(q.end);
  double scale = q.value;
  if (s.At(end) == '%') {
    scale = q.value / 100.0;
    ++end;
  }
  if (!s.AtEnd(end)) return s.failure();
  if (!std::isfinite(scale)) return s.Reject(q.begin, end - q.begin, kOutOfRange);
  return Ok(scale);
}

struct Side {
  double inches = 0.0;
  bool had_unit = false;
  int begin = 0;
  int end = 0;
};

// One side of a scale, [begin, end) trimmed, read as a length in inches.
bool ReadSide(quorin_ustring const& text, int begin, int end, ReadMode mode, Side& side,
              Reading& failure) {
  Scanner s = Trimmed(text, begin, end, mode);
  side.begin = s.begin();
  side.end = s.end();
  ReadCaution caution = ReadCaution::kNone;
  if (side.begin == side.end) s.Fail(side.begin, 0, kNumberExpected);
  if (side.begin == side.end || !s.Length(side.begin, 1.0, side.inches, side.had_unit, caution)) {
    failure = s.failure();
    return false;
  }
  return true;
}

Reading ScaleGrammar(quorin_ustring const& text, ReadMode mode, bool own) {
  Scanner s = Trimmed(text, mode);
  // ScaleFormatter reads a lone number only up to its first character that
  // is no digit or separator ("1.5" is 1 where ',' is the separator); blanks
  // around such a text must not change that reading.
  if (!own && (s.begin() > 0 || s.end() < text.length())) {
    const double trimmed = ScaleFormatter::Parse(text.Mid(s.begin(), s.end() - s.begin()));
    if (trimmed != 0.0) return Ok(trimmed);
  }
  int i = s.begin();
  if (s.At(i) == pieces::kMarker) i = s.SkipBlanks(i + 1);
  if (IsDash(s.At(i))) {
    // A sign with no number after it is a number missing, not a negative
    // scale: "-", "--5", "-:".
    const int j = s.SkipBlanks(i + 1);
    double vulgar = 0.0;
    if (!s.StartsNumber(j) && !s.Vulgar(j, vulgar)) {
      return s.Reject(j, s.TokenLength(j), kNumberExpected);
    }
    return s.Reject(i, 1, kNegativeScale);
  }
  if (s.At(i) == '+') i = s.SkipBlanks(i + 1);
  int separator = -1;
  for (int k = i; k < s.end(); ++k) {
    if (s.At(k) != '=' && s.At(k) != ':') continue;
    if (separator >= 0) return s.Reject(k, 1, kMoreThanTwoSides);
    separator = k;
  }
  if (separator < 0) {
    const Reading one = OneSidedScale(s, i);
    if (one.ok && one.value < 0.0) return s.Reject(i, s.end() - i, kNegativeScale);
    return one;
  }
  Side left;
  Side right;
  Reading failure;
  if (!ReadSide(text, i, separator, mode, left, failure)) return failure;
  if (!ReadSide(text, separator + 1, s.end(), mode, right, failure)) return failure;
  if (left.had_unit != right.had_unit) {
    const Side& bare = left.had_unit ? right : left;
    return s.Reject(bare.begin, bare.end - bare.begin, kUnitOnOneSideOnly);
  }
  if (right.inches == 0.0) return s.Reject(right.begin, right.end - right.begin, kZeroScale);
  const double scale = left.inches / right.inches;
  if (scale < 0.0) return s.Reject(i, s.end() - i, kNegativeScale);
  if (scale == 0.0) return s.Reject(left.begin, left.end - left.begin, kZeroScale);
  if (!std::isfinite(scale)) return s.Reject(i, s.end() - i, kOutOfRange);
  return Ok(scale);
}

Reading ScaleReading(quorin_ustring const& text, ReadMode mode) {
  // The sides are lengths: in the field mode two apostrophes are inches
  // there too, which the grammar alone reads.
  const bool own = mode == ReadMode::kField && HasDoubledApostrophe(text);
  const double parsed = own ? 0.0 : ScaleFormatter::Parse(text);
  return Decide(text, mode, parsed != 0.0, parsed, ReadCaution::kNone,
                [&] { return ScaleGrammar(text, mode, own); });
}

}  // namespace

char const* ReasonText(ReadCode code) noexcept {
  const auto i = static_cast<unsigned>(code);
  return i < std::size(kReasons) ? kReasons[i] : "";
}

char const* CautionText(ReadCaution caution) noexcept {
  const auto i = static_cast<unsigned>(caution);
  return i < std::size(kCautions) ? kCautions[i] : "";
}

Reading ReadLength(quorin_ustring const& text, ELengthFormat format, ELengthUnit unit,
                   ReadMode mode) {
  return ReadLength(text, format, unit, mode, LengthReadOptions());
}

Reading ReadLength(quorin_ustring const& text, CLengthFormatter const& settings, ReadMode mode) {
  return ReadLength(text, settings, mode, LengthReadOptions());
}

Reading ReadLength(quorin_ustring const& text, ELengthFormat format, ELengthUnit unit,
                   ReadMode mode, LengthReadOptions const& options) {
  return WithColumn(LengthReading(text, format, unit, mode, options), text);
}

Reading ReadLength(quorin_ustring const& text, CLengthFormatter const& settings, ReadMode mode,
                   LengthReadOptions const& options) {
  return ReadLength(text, settings.length_format(),
                    pieces::SettingsUnit(settings.length_format(), settings.length_unit()), mode,
                    options);
}

Reading ReadArea(quorin_ustring const& text, CLengthFormatter const& settings, ReadMode mode) {
  return WithColumn(AreaVolumeReading(kArea, text, settings, mode), text);
}

Reading ReadVolume(quorin_ustring const& text, CLengthFormatter const& settings, ReadMode mode) {
  return WithColumn(AreaVolumeReading(kVolume, text, settings, mode), text);
}

Reading ReadAngle(quorin_ustring const& text, ReadMode mode) {
  return WithColumn(AngleReading(text, mode, AngleReadOptions()), text);
}

Reading ReadAngle(quorin_ustring const& text, ReadMode mode, AngleReadOptions const& options) {
  return WithColumn(AngleReading(text, mode, options), text);
}

Reading ReadScale(quorin_ustring const& text, ReadMode mode) {
  return WithColumn(ScaleReading(text, mode), text);
}

quorin_ustring FormatArchitecturalScale(double scale) {
  struct Common {
    char const* text;
    double drawn;  // inches on the drawing
    double real;   // inches they stand for
  };
  static constexpr Common kCommon[] = {
      {"1/32\" = 1'-0\"", 1.0 / 32, 12.0}, {"1/16\" = 1'-0\"", 1.0 / 16, 12.0},
      {"3/32\" = 1'-0\"", 3.0 / 32, 12.0}, {"1/8\" = 1'-0\"", 1.0 / 8, 12.0},
      {"3/16\" = 1'-0\"", 3.0 / 16, 12.0}, {"1/4\" = 1'-0\"", 1.0 / 4, 12.0},
      {"3/8\" = 1'-0\"", 3.0 / 8, 12.0},   {"1/2\" = 1'-0\"", 1.0 / 2, 12.0},
      {"3/4\" = 1'-0\"", 3.0 / 4, 12.0},   {"1\" = 1'-0\"", 1.0, 12.0},
      {"1 1/2\" = 1'-0\"", 1.5, 12.0},     {"3\" = 1'-0\"", 3.0, 12.0},
      {"6\" = 1'-0\"", 6.0, 12.0},         {"1\" = 10'", 1.0, 120.0},
      {"1\" = 20'", 1.0, 240.0},           {"1\" = 30'", 1.0, 360.0},
      {"1\" = 40'", 1.0, 480.0},           {"1\" = 50'", 1.0, 600.0},
      {"1\" = 60'", 1.0, 720.0},           {"1\" = 100'", 1.0, 1200.0},
  };
  for (Common const& common : kCommon) {
    const double ratio = common.drawn / common.real;
    if (std::fabs(scale - ratio) <= 1e-9 * ratio) return quorin_ustring(common.text);
  }
  return quorin_ustring();
}

quorin_ustring Describe(Reading const& reading, quorin_ustring const& text) {
  if (reading.ok || reading.reason == nullptr) return quorin_ustring();
  quorin_ustring message(reading.reason);
  const int begin = reading.position < 0 ? 0 : reading.position;
  const int length = reading.length < 0 ? 0 : reading.length;
  if (length > 0 && begin < text.length()) {
    message += quorin_ustring(" \"");
    message += text.Mid(begin, length);
    message += static_cast<unsigned short>('"');
  }
  return message;
}

}  // namespace quorin::units::typedinput
