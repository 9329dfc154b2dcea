#include "common/units/typedinput.h"

#include <cmath>
#include <iterator>

#include "common/units/angleformatter.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter.h"
#include "platform/osutils.h"

namespace quorin::units::typedinput {

namespace {

using quorin::units::conversion::toCubicInchesFrom;
using quorin::units::conversion::toInchesFrom;
using quorin::units::conversion::toSquareInchesFrom;
using quorin::utils::quorin_ustring;

constexpr ReadCode kNumberExpected = ReadCode::kNumberExpected;
constexpr ReadCode kUnknownUnit = ReadCode::kUnknownUnit;
constexpr ReadCode kFractionWithoutNumerator = ReadCode::kFractionWithoutNumerator;
constexpr ReadCode kDenominatorExpected = ReadCode::kDenominatorExpected;
constexpr ReadCode kZeroDenominator = ReadCode::kZeroDenominator;
constexpr ReadCode kNumberWithoutUnit = ReadCode::kNumberWithoutUnit;
constexpr ReadCode kNotDecimalSeparator = ReadCode::kNotDecimalSeparator;
constexpr ReadCode kOnlyPlusJoins = ReadCode::kOnlyPlusJoins;
constexpr ReadCode kUnexpectedCharacter = ReadCode::kUnexpectedCharacter;
constexpr ReadCode kOutOfRange = ReadCode::kOutOfRange;
constexpr ReadCode kNotAreaUnit = ReadCode::kNotAreaUnit;
constexpr ReadCode kNotVolumeUnit = ReadCode::kNotVolumeUnit;
constexpr ReadCode kOutOfOrder = ReadCode::kOutOfOrder;
constexpr ReadCode kNegativeScale = ReadCode::kNegativeScale;
constexpr ReadCode kMoreThanTwoSides = ReadCode::kMoreThanTwoSides;
constexpr ReadCode kUnitOnOneSideOnly = ReadCode::kUnitOnOneSideOnly;
constexpr ReadCode kZeroScale = ReadCode::kZeroScale;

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
};
constexpr char const* kCautions[] = {
    "",
    "12 inches or more after feet",
    "60 minutes or seconds or more",
    "two apostrophes read as feet",
    "no digit in the text",
};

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

// The factor CAngleFormatter::Parse reads degrees with: this 15-digit value,
// not the double nearest pi/180, so that both readers agree.
constexpr double kRadiansPerDegree = 0.0174532925199433;

Reading Ok(double value) noexcept {
  Reading reading;
  reading.ok = true;
  reading.value = value;
  return reading;
}

bool IsBlank(unsigned short u) noexcept {
  return u == ' ' || u == '\t' || u == 0x00A0 || u == 0x202F;
}
bool IsDigit(unsigned short u) noexcept { return u >= '0' && u <= '9'; }
bool IsAsciiLetter(unsigned short u) noexcept {
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
unsigned short FoldCase(unsigned short u) noexcept {
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned short>(u + ('a' - 'A')) : u;
}
// Letters of unit words: ASCII letters and every unit from U+00C0 on, save
// the punctuation, marks and number forms of U+2000-U+2BFF and × ÷.
bool IsWordUnit(unsigned short u) noexcept {
  if (IsAsciiLetter(u)) return true;
  if (u < 0x00C0 || u == 0x00D7 || u == 0x00F7) return false;
  return u < 0x2000 || u > 0x2BFF;
}
// '-', the hyphens and dashes U+2010-U+2013, and U+2212 MINUS SIGN.
bool IsDash(unsigned short u) noexcept {
  return u == '-' || (u >= 0x2010 && u <= 0x2013) || u == 0x2212;
}
// '/', U+2044 FRACTION SLASH, U+2215 DIVISION SLASH.
bool IsSlash(unsigned short u) noexcept { return u == '/' || u == 0x2044 || u == 0x2215; }
bool IsInchMark(unsigned short u) noexcept { return u == '"' || u == 0x2033 || u == 0x201D; }
bool IsFootMark(unsigned short u) noexcept { return u == '\'' || u == 0x2032 || u == 0x2019; }
bool IsDegreeMark(unsigned short u) noexcept { return u == 0x00B0 || u == 0x00BA; }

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
  for (Vulgar const& v : kVulgar) {
    if (v.unit == u) {
      numerator = v.numerator;
      denominator = v.denominator;
      return true;
    }
  }
  return false;
}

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
  Scanner(quorin_ustring const& text, int begin, int end) noexcept
      : units_(text.c_str()),
        begin_(begin),
        end_(end),
        separator_(CNumericFormatter::GetDecimalPointChar()) {}

  int begin() const noexcept { return begin_; }
  int end() const noexcept { return end_; }
  Reading const& failure() const noexcept { return failure_; }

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
    return At(end) == '.' && IsAsciiLetter(At(end - 1)) && !IsDigit(At(end + 1)) ? end + 1 : end;
  }

  // The span a failure at i points at: a word, or one unit, or nothing at the end.
  int TokenLength(int i) const noexcept {
    if (i >= end_) return 0;
    const int word = WordEnd(i);
    return word > i ? word - i : 1;
  }

  bool Fail(int position, int length, ReadCode code) noexcept {
    failure_ = Reading();
    failure_.position = position;
    failure_.length = length;
    failure_.code = code;
    failure_.reason = ReasonText(code);
    return false;
  }
  Reading Reject(int position, int length, ReadCode code) noexcept {
    Fail(position, length, code);
    return failure_;
  }

  // Whether the word [begin, end) equals `ascii`, ignoring ASCII case.
  bool WordIs(int begin, int end, char const* ascii) const noexcept {
    int i = begin;
    for (; *ascii != 0; ++ascii, ++i) {
      if (i >= end || FoldCase(At(i)) != static_cast<unsigned char>(*ascii)) return false;
    }
    return i == end;
  }

  bool WordIs(int begin, int end, quorin_ustring const& label) const noexcept {
    if (label.empty() || end - begin != label.length()) return false;
    for (int k = 0; k < label.length(); ++k) {
      if (FoldCase(At(begin + k)) != FoldCase(label[k])) return false;
    }
    return true;
  }

  bool IsSeparator(unsigned short u) const noexcept {
    return u != 0 && (u == separator_ || (separator_ == ',' && u == '.'));
  }

  bool StartsNumber(int i) const noexcept {
    return IsDigit(At(i)) || (IsSeparator(At(i)) && IsDigit(At(i + 1)));
  }

  // A decimal number at i, which StartsNumber. `decimal` tells whether it
  // had a separator.
  bool ReadNumber(int i, double& value, int& end, bool& decimal) {
    unsigned short const* int_begin = units_ + i;
    while (IsDigit(At(i))) ++i;
    unsigned short const* int_end = units_ + i;
    unsigned short const* frac_begin = int_end;
    unsigned short const* frac_end = int_end;
    decimal = IsSeparator(At(i));
    if (decimal) {
      frac_begin = units_ + ++i;
      while (IsDigit(At(i))) ++i;
      frac_end = units_ + i;
    }
    const unsigned short next = At(i);
    if (IsSeparator(next)) return Fail(i, 1, kUnexpectedCharacter);  // "1.5.5"
    if (next == ',' || next == '.') return Fail(i, 1, kNotDecimalSeparator);
    value = quorin::osutils::DigitsToDouble(int_begin, int_end, frac_begin, frac_end);
    end = i;
    return true;
  }

  // The whole number of the digits [i, end), which start at i.
  double Digits(int i, int& end) const {
    const int begin = i;
    while (IsDigit(At(i))) ++i;
    end = i;
    return quorin::osutils::DigitsToDouble(units_ + begin, units_ + i, units_ + i, units_ + i);
  }

  // "n/d" at i: kNo unless digits and a slash start there.
  Found Fraction(int i, double& value, int& end) {
    int slash = i;
    if (!IsDigit(At(i))) return Found::kNo;
    const double numerator = Digits(i, slash);
    if (!IsSlash(At(slash))) return Found::kNo;
    return Denominator(slash + 1, numerator, value, end) ? Found::kYes : Found::kFailed;
  }

  // The digits after a slash, and numerator / them.
  bool Denominator(int i, double numerator, double& value, int& end) {
    if (!IsDigit(At(i))) return Fail(i, TokenLength(i), kDenominatorExpected);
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

  // An optional '~', then an optional sign, with blanks after each.
  int Prefix(int i, bool& negative) const noexcept {
    if (At(i) == '~') i = SkipBlanks(i + 1);
    negative = IsDash(At(i));
    return negative ? SkipBlanks(i + 1) : i;
  }

  // A length unit word (not a mark) from i to `end`; false when it is none.
  // The localized labels come first, in the order the area and volume
  // parsers try them, so that a translation means here what it means there.
  bool LengthWord(int i, int end, ELengthUnit& unit) const {
    using Label = quorin_ustring (*)();
    struct LabelUnit {
      Label label;
      ELengthUnit unit;
    };
    static constexpr LabelUnit kLabels[] = {
        {&CLengthFormatter::GetInchesString, kLengthUnitInches},
        {&CLengthFormatter::GetFeetString, kLengthUnitFeet},
        {&CLengthFormatter::GetMillimetersString, kLengthUnitMillimeters},
        {&CLengthFormatter::GetCentimetersString, kLengthUnitCentimeters},
        {&CLengthFormatter::GetMetersString, kLengthUnitMeters},
        {&CLengthFormatter::GetYardsString, kLengthUnitYards},
    };
    for (LabelUnit const& label : kLabels) {
      if (WordIs(i, end, label.label())) {
        unit = label.unit;
        return true;
      }
    }
    struct Word {
      char const* text;
      ELengthUnit unit;
    };
    static constexpr Word kWords[] = {
        {"in", kLengthUnitInches},
        {"inch", kLengthUnitInches},
        {"inches", kLengthUnitInches},
        {"ft", kLengthUnitFeet},
        {"foot", kLengthUnitFeet},
        {"feet", kLengthUnitFeet},
        {"yd", kLengthUnitYards},
        {"yard", kLengthUnitYards},
        {"yards", kLengthUnitYards},         {"yds", kLengthUnitYards},
        {"mm", kLengthUnitMillimeters},
        {"millimeter", kLengthUnitMillimeters},
        {"millimeters", kLengthUnitMillimeters},
        {"millimetre", kLengthUnitMillimeters},
        {"millimetres", kLengthUnitMillimeters},
        {"cm", kLengthUnitCentimeters},
        {"centimeter", kLengthUnitCentimeters},
        {"centimeters", kLengthUnitCentimeters},
        {"centimetre", kLengthUnitCentimeters},
        {"centimetres", kLengthUnitCentimeters},
        {"m", kLengthUnitMeters},
        {"meter", kLengthUnitMeters},
        {"meters", kLengthUnitMeters},
        {"metre", kLengthUnitMeters},
        {"metres", kLengthUnitMeters},
    };
    for (Word const& word : kWords) {
      if (WordIs(i, end, word.text)) {
        unit = word.unit;
        return true;
      }
    }
    return false;
  }

  // The unit of a length term at i: a mark or a word.
  Found LengthUnit(int i, ELengthUnit& unit, int& end) {
    const unsigned short u = At(i);
    if (IsInchMark(u) || IsFootMark(u)) {
      unit = IsInchMark(u) ? kLengthUnitInches : kLengthUnitFeet;
      end = i + 1;
      return Found::kYes;
    }
    if (!IsWordUnit(u)) return Found::kNo;
    end = WordEnd(i);
    if (LengthWord(i, end, unit)) {
      end = AbbreviationDot(end);
      return Found::kYes;
    }
    Fail(i, end - i, kUnknownUnit);
    return Found::kFailed;
  }

  // Terms of a length from i to the end, summed into `inches`; `had_unit`
  // tells whether any term carried a unit. A bare quantity counts in
  // `implied` inches per unit.
  bool Length(int i, double implied, double& inches, bool& had_unit) {
    bool negative = false;
    i = Prefix(i, negative);
    double total = 0.0;
    had_unit = false;
    bool first = true;
    bool after_foot = false;
    while (i < end_) {
      Quantity q;
      if (!ReadQuantity(i, q)) return false;
      const int k = SkipBlanks(q.end);
      ELengthUnit unit = kLengthUnitInches;
      int unit_end = k;
      const Found found = LengthUnit(k, unit, unit_end);
      if (found == Found::kFailed) return false;
      double factor = implied;
      if (found == Found::kYes) {
        factor = toInchesFrom(unit);
        had_unit = true;
        i = unit_end;
      } else {
        // A bare quantity is the whole length, or the inches after feet.
        const unsigned short u = At(k);
        double vulgar = 0.0;
        if (k < end_ && u != '+' && !IsDash(u) && !StartsNumber(k) && !Vulgar(k, vulgar)) {
          return Fail(k, 1, kUnexpectedCharacter);
        }
        const bool alone = first && k == end_;
        const bool closes = after_foot && (k == end_ || At(k) == '+');
        if (!alone && !closes) return Fail(q.begin, q.end - q.begin, kNumberWithoutUnit);
        i = q.end;
      }
      const double term = q.value * factor;
      if (!std::isfinite(term)) return Fail(q.begin, i - q.begin, kOutOfRange);
      total += term;
      first = false;
      after_foot = found == Found::kYes && unit == kLengthUnitFeet;

      const int next = SkipBlanks(i);
      if (next == end_) break;
      if (At(next) == '+') {
        i = SkipBlanks(next + 1);
        after_foot = false;
        if (i == end_) return Fail(i, 0, kNumberExpected);
      } else if (IsDash(At(next))) {
        if (!after_foot) return Fail(next, 1, kOnlyPlusJoins);
        // The architectural dash: "5'-6\"", "10' - 3\"". Parse reads a
        // decimal after it ("5'-.5\"") as a negative number of inches, so
        // that stays its own.
        i = SkipBlanks(next + 1);
        if (i == end_) return Fail(i, 0, kNumberExpected);
        if (!IsDigit(At(i)) && StartsNumber(i)) return Fail(i, 1, kUnexpectedCharacter);
      } else {
        i = next;
      }
    }
    if (!std::isfinite(total)) return Fail(begin_, end_ - begin_, kOutOfRange);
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
  Reading failure_;
};

// The units [begin, end) of the caller's text without the blanks around them.
Scanner Trimmed(quorin_ustring const& text, int begin, int end) noexcept {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return Scanner(text, begin, end);
}
Scanner Trimmed(quorin_ustring const& text) noexcept { return Trimmed(text, 0, text.length()); }

// Inches per unit of a bare number, as Parse reads one.
double ImpliedFactor(ELengthFormat format, ELengthUnit unit) noexcept {
  if (format == kLengthFormatDecimal) return toInchesFrom(unit);
  if (format == kLengthFormatDecimalFeet) return toInchesFrom(kLengthUnitFeet);
  return 1.0;
}

// The unit Parse(text, double&) hands on: the display unit in the decimal
// format, inches in every other.
ELengthUnit SettingsUnit(CLengthFormatter const& settings) noexcept {
  return settings.length_format() == kLengthFormatDecimal ? settings.length_unit()
                                                          : kLengthUnitInches;
}

// ---- Areas and volumes --------------------------------------------------------

struct Kind {
  bool volume;
  char const* short_prefix;  // "sq" or "cu"
  char const* long_prefix;   // "square" or "cubic"
  char const* other_short;   // the other kind's prefixes
  char const* other_long;
  ReadCode wrong_kind;  // the reason for a unit of the other kind
};

constexpr Kind kArea = {false, "sq", "square", "cu", "cubic", kNotAreaUnit};
constexpr Kind kVolume = {true, "cu", "cubic", "sq", "square", kNotVolumeUnit};

// Square or cubic inches per unit: `unit` counts as EAreaUnit or
// EVolumeUnit, which agree with ELengthUnit on the six length units.
double KindFactor(Kind const& kind, int unit) noexcept {
  return kind.volume ? toCubicInchesFrom(static_cast<EVolumeUnit>(unit))
                     : toSquareInchesFrom(static_cast<EAreaUnit>(unit));
}

// Litres, gallons and millilitres (cubic centimetres), words and labels;
// false for any other word.
bool LiquidWord(Scanner const& s, int i, int end, int& unit) {
  struct Word {
    char const* text;
    EVolumeUnit unit;
  };
  static constexpr Word kWords[] = {
      {"l", kVolumeUnitLiters},       {"liter", kVolumeUnitLiters},
      {"liters", kVolumeUnitLiters},  {"litre", kVolumeUnitLiters},
      {"litres", kVolumeUnitLiters},  {"gal", kVolumeUnitGallons},
      {"gallon", kVolumeUnitGallons}, {"gallons", kVolumeUnitGallons},
      {"ml", kVolumeUnitCubicCentimeters},          {"milliliter", kVolumeUnitCubicCentimeters},
      {"milliliters", kVolumeUnitCubicCentimeters}, {"millilitre", kVolumeUnitCubicCentimeters},
      {"millilitres", kVolumeUnitCubicCentimeters},
  };
  for (Word const& word : kWords) {
    if (s.WordIs(i, end, word.text)) {
      unit = word.unit;
      return true;
    }
  }
  if (s.WordIs(i, end, CLengthFormatter::GetLitersString())) {
    unit = kVolumeUnitLiters;
    return true;
  }
  if (s.WordIs(i, end, CLengthFormatter::GetGallonsString())) {
    unit = kVolumeUnitGallons;
    return true;
  }
  return false;
}

// Whether the word [i, end) starts with `prefix`; its length, or 0.
int PrefixLength(Scanner const& s, int i, int end, char const* prefix) {
  int k = i;
  for (char const* p = prefix; *p != 0; ++p, ++k) {
    if (k >= end || FoldCase(s.At(k)) != static_cast<unsigned char>(*p)) return 0;
  }
  return k - i;
}

// A length unit after a prefix, in the word [i, word_end) ("sqft") or as the
// next word ("sq ft", "sq. ft"). kYes with the unit and where it ends; kFailed
// when the prefix stands without a unit, [unit_begin, end) being what follows it.
Found PrefixedUnit(Scanner const& s, int i, int word_end, char const* long_prefix,
                   char const* short_prefix, ELengthUnit& unit, int& unit_begin, int& end) {
  int prefix = PrefixLength(s, i, word_end, long_prefix);
  if (prefix == 0) prefix = PrefixLength(s, i, word_end, short_prefix);
  if (prefix == 0) return Found::kNo;
  unit_begin = i + prefix;
  end = word_end;
  if (unit_begin == word_end) {
    unit_begin = s.SkipBlanks(s.AbbreviationDot(word_end));
    end = s.WordEnd(unit_begin);
  }
  if (!s.LengthWord(unit_begin, end, unit)) return Found::kFailed;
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
  if ((d == '2' || d == '3') && !IsDigit(s.At(at + 1))) {
    end = at + 1;
    return d - '0';
  }
  return 0;
}

// The unit of an area or volume at i; its factor and end.
bool AreaVolumeUnit(Scanner& s, Kind const& kind, int i, double& factor, int& end) {
  if (!IsWordUnit(s.At(i))) return s.Fail(i, 1, kUnknownUnit);
  const int word_end = s.WordEnd(i);
  ELengthUnit length_unit = kLengthUnitInches;
  int liquid = 0;
  if (s.LengthWord(i, word_end, length_unit)) {
    int exponent_end = word_end;
    const int exponent = Exponent(s, word_end, exponent_end);
    if (exponent != 0 && exponent != (kind.volume ? 3 : 2)) {
      return s.Fail(i, exponent_end - i, kind.wrong_kind);
    }
    factor = KindFactor(kind, length_unit);
    end = s.AbbreviationDot(exponent_end);
    return true;
  }
  if (LiquidWord(s, i, word_end, liquid)) {
    if (!kind.volume) return s.Fail(i, word_end - i, kind.wrong_kind);
    factor = KindFactor(kind, liquid);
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

Reading ReadAreaVolume(Kind const& kind, quorin_ustring const& text,
                       CLengthFormatter const& settings) {
  double value = 0.0;
  if (kind.volume ? settings.ParseVolume(text, value) : settings.ParseArea(text, value)) {
    return Ok(value);
  }
  Scanner s = Trimmed(text);
  bool negative = false;
  const int i = s.Prefix(s.begin(), negative);
  Quantity q;
  if (!s.ReadQuantity(i, q)) return s.failure();
  const int k = s.SkipBlanks(q.end);
  // A bare number counts in the unit the parsers give a number without label.
  const ELengthFormat format = settings.length_format();
  double factor = 1.0;
  if (format == kLengthFormatDecimal) {
    factor = KindFactor(kind, kind.volume ? static_cast<int>(settings.volume_unit())
                                          : static_cast<int>(settings.area_unit()));
  } else if (format == kLengthFormatDecimalFeet) {
    factor = KindFactor(kind, kLengthUnitFeet);
  }
  int end = q.end;
  if (k < s.end() && !AreaVolumeUnit(s, kind, k, factor, end)) return s.failure();
  if (!s.AtEnd(end)) return s.failure();
  const double magnitude = q.value * factor;
  if (!std::isfinite(magnitude)) return s.Reject(q.begin, end - q.begin, kOutOfRange);
  return Ok(negative ? -magnitude : magnitude);
}

// ---- Angles ---------------------------------------------------------------------

// "rise:run" with the colon at `colon`: two numbers, each with an optional sign.
Reading Slope(Scanner& s, int i, int colon) {
  double sides[2] = {0.0, 0.0};
  int from[2] = {i, s.SkipBlanks(colon + 1)};
  int to[2] = {colon, s.end()};
  for (int side = 0; side < 2; ++side) {
    int k = from[side];
    const bool negative = IsDash(s.At(k));
    if (negative) k = s.SkipBlanks(k + 1);
    if (!s.StartsNumber(k))
      return s.Reject(k, k < to[side] ? s.TokenLength(k) : 0, kNumberExpected);
    int end = k;
    bool decimal = false;
    if (!s.ReadNumber(k, sides[side], end, decimal)) return s.failure();
    end = s.SkipBlanks(end);
    if (end != to[side]) return s.Reject(end, s.TokenLength(end), kUnexpectedCharacter);
    if (negative) sides[side] = -sides[side];
  }
  return Ok(std::atan2(sides[0], sides[1]));
}

// The rank of an angle mark at i (0 degrees, 1 minutes, 2 seconds, 3
// radians) and its end, or -1 when none is there.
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
  struct Word {
    char const* text;
    int rank;
  };
  static constexpr Word kWords[] = {
      {"deg", 0},     {"degree", 0},  {"degrees", 0}, {"min", 1},    {"mins", 1},
      {"minute", 1},  {"minutes", 1}, {"sec", 2},     {"secs", 2},   {"second", 2},
      {"seconds", 2}, {"rad", 3},     {"radian", 3},  {"radians", 3},
  };
  end = word_end;
  for (Word const& word : kWords) {
    if (s.WordIs(i, word_end, word.text)) {
      end = s.AbbreviationDot(word_end);
      return word.rank;
    }
  }
  return -1;
}

constexpr int kRadians = 3;

Reading ReadDegrees(Scanner& s, int i, bool negative) {
  static constexpr double kPerDegree[] = {1.0, 60.0, 3600.0};
  double degrees = 0.0;
  int rank = -1;  // of the last term
  while (i < s.end()) {
    Quantity q;
    if (!s.ReadQuantity(i, q)) return s.failure();
    const int k = s.SkipBlanks(q.end);
    int end = k;
    const int mark = AngleMark(s, k, end);
    if (mark < 0) {
      if (k < s.end() && IsWordUnit(s.At(k))) return s.Reject(k, end - k, kUnknownUnit);
      if (rank >= 0 || k != s.end()) {
        return s.Reject(q.begin, q.end - q.begin, kNumberWithoutUnit);
      }
      end = q.end;  // one bare number: degrees
    } else if (mark == kRadians) {
      // Radians stand alone: "1.5 rad".
      if (rank >= 0) return s.Reject(k, end - k, kOutOfOrder);
      if (!s.AtEnd(end)) return s.failure();
      return Ok(negative ? -q.value : q.value);
    } else if (mark <= rank) {
      return s.Reject(k, end - k, kOutOfOrder);
    }
    rank = mark < 0 ? 0 : mark;
    degrees += q.value / kPerDegree[rank];
    i = s.SkipBlanks(end);
  }
  if (rank < 0) return s.Reject(i, 0, kNumberExpected);
  const double radians = (negative ? -degrees : degrees) * kRadiansPerDegree;
  if (!std::isfinite(radians)) return s.Reject(s.begin(), s.end() - s.begin(), kOutOfRange);
  return Ok(radians);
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
bool ReadSide(quorin_ustring const& text, int begin, int end, Side& side, Reading& failure) {
  Scanner s = Trimmed(text, begin, end);
  side.begin = s.begin();
  side.end = s.end();
  if (side.begin == side.end) s.Fail(side.begin, 0, kNumberExpected);
  if (side.begin == side.end || !s.Length(side.begin, 1.0, side.inches, side.had_unit)) {
    failure = s.failure();
    return false;
  }
  return true;
}

Reading LengthReading(quorin_ustring const& text, ELengthFormat format, ELengthUnit unit) {
  double inches = 0.0;
  if (CLengthFormatter().Parse(text, inches, format, unit)) return Ok(inches);
  Scanner s = Trimmed(text);
  bool had_unit = false;
  if (!s.Length(s.begin(), ImpliedFactor(format, unit), inches, had_unit)) return s.failure();
  return Ok(inches);
}

Reading AngleReading(quorin_ustring const& text) {
  double radians = 0.0;
  if (CAngleFormatter().Parse(text, radians)) return Ok(radians);
  Scanner s = Trimmed(text);
  int i = s.begin();
  if (s.At(i) == '~') i = s.SkipBlanks(i + 1);
  for (int k = i; k < s.end(); ++k) {
    if (s.At(k) == ':') return Slope(s, i, k);
  }
  bool negative = IsDash(s.At(i));
  if (negative) i = s.SkipBlanks(i + 1);
  if (s.end() > i && s.At(s.end() - 1) == '%') {
    Quantity q;
    if (!s.ReadQuantity(i, q)) return s.failure();
    if (s.SkipBlanks(q.end) != s.end() - 1) {
      const int k = s.SkipBlanks(q.end);
      return s.Reject(k, s.TokenLength(k), kUnexpectedCharacter);
    }
    return Ok(std::atan((negative ? -q.value : q.value) / 100.0));
  }
  return ReadDegrees(s, i, negative);
}

Reading ScaleReading(quorin_ustring const& text) {
  const double parsed = ScaleFormatter::Parse(text);
  if (parsed != 0.0) return Ok(parsed);
  Scanner s = Trimmed(text);
  // ScaleFormatter reads a lone number only up to its first character that
  // is no digit or separator ("1.5" is 1 where ',' is the separator); blanks
  // around such a text must not change that reading.
  if (s.begin() > 0 || s.end() < text.length()) {
    const double trimmed = ScaleFormatter::Parse(text.Mid(s.begin(), s.end() - s.begin()));
    if (trimmed != 0.0) return Ok(trimmed);
  }
  int i = s.begin();
  if (s.At(i) == '~') i = s.SkipBlanks(i + 1);
  if (IsDash(s.At(i))) return s.Reject(i, 1, kNegativeScale);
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
  if (!ReadSide(text, i, separator, left, failure)) return failure;
  if (!ReadSide(text, separator + 1, s.end(), right, failure)) return failure;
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
                   ReadMode /*mode*/) {
  return WithColumn(LengthReading(text, format, unit), text);
}

Reading ReadLength(quorin_ustring const& text, CLengthFormatter const& settings, ReadMode mode) {
  return ReadLength(text, settings.length_format(), SettingsUnit(settings), mode);
}

Reading ReadArea(quorin_ustring const& text, CLengthFormatter const& settings,
                 ReadMode /*mode*/) {
  return WithColumn(ReadAreaVolume(kArea, text, settings), text);
}

Reading ReadVolume(quorin_ustring const& text, CLengthFormatter const& settings,
                   ReadMode /*mode*/) {
  return WithColumn(ReadAreaVolume(kVolume, text, settings), text);
}

Reading ReadAngle(quorin_ustring const& text, ReadMode /*mode*/) {
  return WithColumn(AngleReading(text), text);
}

Reading ReadScale(quorin_ustring const& text, ReadMode /*mode*/) {
  return WithColumn(ScaleReading(text), text);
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
