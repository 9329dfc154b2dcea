// Areas and volumes against a model of their texts written from the
// documented rules alone (its own label lookup and reader, printf through
// snprintf), on many random settings, values and texts from fixed seeds: with
// the English labels, translated, unusual and long ones, and (the Comma
// suites) with ',' as the decimal separator.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/lengthformatter.h"
#include "platform/localization.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace test_support;

namespace {

// Leaves no translation behind.
class Translations {
 public:
  Translations() = default;
  Translations(Translations const&) = delete;
  Translations& operator=(Translations const&) = delete;
  // Runs on any exit from the test, early returns included. It clears every translation, not just
  // those set through this object, so two of these must not be alive at once.
  ~Translations() { Localization::ClearTranslations(); }
  void Set(char const* key, char const* text) { Localization::SetTranslation(key, Text(text)); }
};

// The unit arguments are plain ints, so one random number serves as enum value here and as index
// into the model's tables. Area and volume settings are both set; a caller testing one kind passes
// fixed values for the other.
CLengthFormatter MakeFormatter(ELengthFormat format, int area_unit, int area_precision,
                               int volume_unit, int volume_precision) {
  CLengthFormatter f;
  f.set_length_format(format);
  f.set_area_unit(static_cast<EAreaUnit>(area_unit));
  f.set_area_precision(area_precision);
  f.set_volume_unit(static_cast<EVolumeUnit>(volume_unit));
  f.set_volume_precision(volume_precision);
  return f;
}

// Used when building expected texts. The reader compares the single code units 0xB2 and 0xB3
// instead.
char const* const kSq = "²";
char const* const kCu = "³";
constexpr ELengthFormat kDec = kLengthFormatDecimal;

// ---- The model ------------------------------------------------------------------

namespace model {

// The lookup key of a unit label and the English text used when no translation is set.
struct LabelKey {
  char const* key;
  char const* english;
};
// The order is a rule: an index here is also the unit's enum value and its index into the factor
// tables. Areas use entries 0 to 5; liter (6) and gallon (7) exist for volumes alone.
constexpr LabelKey kLabels[8] = {
    {"Abbreviation for inch", "in"},       {"Abbreviation for feet", "ft"},
    {"Abbreviation for millimeter", "mm"}, {"Abbreviation for centimeter", "cm"},
    {"Abbreviation for meter", "m"},       {"Abbreviation for yard", "yd"},
    {"Abbreviation for liter", "L"},       {"Abbreviation for gallon", "gal"},
};
// Looked up afresh on each call, so the model follows whatever translations the running test has
// installed. Caching the result would mix labels between tests.
quorin_ustring Label(int i) {
  return Localization::LookupStringReturnUstring(kLabels[i].key, kLabels[i].english);
}

// Divisor and label index (-1: none) of the display unit.
struct Display {
  // Square or cubic inches in one display unit: values come in inches and are divided by this.
  double divisor;
  int label;
};

Display AreaDisplay(ELengthFormat format, int unit, double v) {
  switch (format) {
    case kLengthFormatDecimal:
      return {factors::kSquareInchesPer[unit], unit};
    case kLengthFormatFeetInches:
      return v < 144.0 ? Display{1.0, 0} : Display{144.0, 1};
    case kLengthFormatDecimalFeet:
      return {144.0, 1};
    case kLengthFormatFractional:
      return {1.0, 0};
  }
  return {1.0, -1};
}

// Same choice as for areas, with 1728 = 12 * 12 * 12 cubic inches to the cubic foot as the
// threshold.
Display VolumeDisplay(ELengthFormat format, int unit, double v) {
  switch (format) {
    case kLengthFormatDecimal:
      return {factors::kCubicInchesPer[unit], unit};
    case kLengthFormatFeetInches:
      return v < 1728.0 ? Display{1.0, 0} : Display{1728.0, 1};
    case kLengthFormatDecimalFeet:
      return {1728.0, 1};
    case kLengthFormatFractional:
      return {1.0, 0};
  }
  return {1.0, -1};
}

// With no label the unit text shrinks to the bare superscript that the callers append.
std::string LabelText(int label) { return label < 0 ? std::string() : Label(label).utf8(); }

std::string AreaUnits(ELengthFormat format, int unit, double v) {
  return LabelText(AreaDisplay(format, unit, v).label) + kSq;
}

std::string VolumeUnits(ELengthFormat format, int unit, double v) {
  std::string label = LabelText(VolumeDisplay(format, unit, v).label);
  // Liter and gallon are volumes already, so they take no cube sign; the other units are lengths
  // and need it.
  if (format == kLengthFormatDecimal && (unit == 6 || unit == 7)) return label;
  return label + kCu;
}

// The order counts: divide, print, strip zeros, put in the system separator, then add the units,
// so that a '.' inside a label is never touched. 216 in feet-inches at precision 2 goes 1.50, 1.5,
// "1.5 ft²". The unit is chosen before rounding: 143.999 gives "144 in²", not "1 ft²".
std::string FormatArea(ELengthFormat format, int unit, int precision, double v, bool units) {
  std::string t = WithSystemSeparator(
      StripFractionZeros(Printf("%.*f", precision, v / AreaDisplay(format, unit, v).divisor)));
  if (units) t += " " + AreaUnits(format, unit, v);
  return t;
}

// Follows the steps of the area text, with the volume divisors and the unit text that leaves out
// the cube sign for liter and gallon.
std::string FormatVolume(ELengthFormat format, int unit, int precision, double v, bool units) {
  std::string t = WithSystemSeparator(
      StripFractionZeros(Printf("%.*f", precision, v / VolumeDisplay(format, unit, v).divisor)));
  if (units) t += " " + VolumeUnits(format, unit, v);
  return t;
}

// Precision 3 gives "0.000" in the two decimal formats and 1 << 3 = 8, so "1/8", in the other two.
// The shift needs a precision below 31; the callers stay within 0 to 6. The fraction appears in
// this text alone: the model prints the quantities themselves as decimals in every format.
std::string PrecisionText(ELengthFormat format, int precision) {
  if (precision <= 0) return "0";
  if (format == kLengthFormatDecimal || format == kLengthFormatDecimalFeet) {
    return "0" + std::string(1, SystemSeparator()) +
           std::string(static_cast<std::size_t>(precision), '0');
  }
  if (format == kLengthFormatFeetInches || format == kLengthFormatFractional) {
    return "1/" + std::to_string(1 << precision);
  }
  return "0";
}

// Folds A to Z and nothing else, so "IN" equals "in" but "É" and "é" differ. The comparison runs
// over code units, after the lengths are found equal.
bool EqualNoCase(Units const& a, Units const& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](unsigned short c) {
      return c >= 'A' && c <= 'Z' ? static_cast<unsigned short>(c - 'A' + 'a') : c;
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The common reader of ParseArea and ParseVolume: `labels` labels are
// tried, the superscript or the digit after a label is dropped, the number
// must be one.
bool ParseQuantity(Units s, int labels, unsigned short superscript, unsigned short digit,
                   double const* factors, int bare_unit, double& value) {
  // Set before any return, so every failure leaves 0 in the output. The parsing run compares the
  // value on failure too.
  value = 0.0;
  if (s.empty()) return false;
  // The first match wins when two labels are equal. An empty label matches an empty unit: with
  // inch translated as "", the text "5 " is 5 square inches, while with the English labels it is
  // refused.
  auto label_index = [&](Units const& unit) {
    for (int i = 0; i < labels; ++i) {
      if (EqualNoCase(unit, UnitsOf(Label(i)))) return i;
    }
    return -1;
  };
  // Looks for ' ' alone, so a tab does not separate number and unit. Gives -1 when there is none.
  auto last_blank = [](Units const& t) {
    for (std::size_t i = t.size(); i-- > 0;) {
      if (t[i] == ' ') return static_cast<long>(i);
    }
    return -1L;
  };
  // The superscript goes whatever stands before it, so "5²" is read as a bare 5. One is removed,
  // not a run of them.
  if (s.back() == superscript) {
    s.pop_back();
  } else if (s.back() == digit) {
    // A plain digit may belong to the number or to the label, so it is dropped only if the text
    // between the last blank and the digit is a known label. "5 m2" loses its 2 and "12" keeps it.
    // With meter translated as "m2", "5 m2" keeps the digit because "m" is no label any more, and
    // "5 m22" loses one.
    long blank = last_blank(s);
    if (blank >= 0) {
      Units unit(s.begin() + blank + 1, s.end() - 1);
      if (label_index(unit) >= 0) s.pop_back();
    }
  }
  long pos = last_blank(s);
  Units number = s;
  int unit = bare_unit;
  // Without a blank the whole text is the number, in the unit the caller gave. With one, the part
  // after the last blank must be a label, and the rest, further blanks included, goes to the
  // number reader.
  if (pos >= 0) {
    number.assign(s.begin(), s.begin() + pos);
    unit = label_index(Units(s.begin() + pos + 1, s.end()));
    if (unit < 0) return false;
  }
  // Reached by " in", where nothing precedes the blank, and by a lone superscript, which leaves an
  // empty text once it is dropped.
  if (number.empty()) return false;
  double n = 0.0;
  if (!ReadDouble(number, n)) return false;
  // The inverse of the division in the formatting functions: back to square or cubic inches.
  value = n * factors[unit];
  return true;
}

// A number without a unit is feet in decimal feet, the set unit in decimal, and inches otherwise.
// In feet-inches, 288 written without units is "2" and would be read as 2 square inches, so only
// texts with units can be read back. Six labels are tried, so "5 L" is no area.
bool ParseArea(ELengthFormat format, int area_unit, quorin_ustring const& text, double& v) {
  int bare = format == kLengthFormatDecimalFeet ? 1
             : format == kLengthFormatDecimal   ? area_unit
                                                : 0;
  return ParseQuantity(UnitsOf(text), 6, 0xB2, '2', factors::kSquareInchesPer, bare, v);
}

// Tries all eight labels, liter and gallon included, and takes '3' as the plain form of the cube
// sign. "5 m2" fails here, since the 2 is not dropped and "m2" is not an English label.
bool ParseVolume(ELengthFormat format, int volume_unit, quorin_ustring const& text, double& v) {
  int bare = format == kLengthFormatDecimalFeet ? 1
             : format == kLengthFormatDecimal   ? volume_unit
                                                : 0;
  return ParseQuantity(UnitsOf(text), 8, 0xB3, '3', factors::kCubicInchesPer, bare, v);
}

}  // namespace model

// ---- Random runs ------------------------------------------------------------------

// Random in-domain values of an area or volume: all magnitudes, both signs,
// the thresholds and their neighbours, and ties of printf's rounding.
double RandomQuantity(std::mt19937& rng, double threshold, double factor) {
  // Each kind draws a different number of times from the generator, so changing one case shifts
  // all later values of a seeded run.
  std::uniform_int_distribution<int> kind(0, 8);
  std::uniform_real_distribution<double> exponent(-4.0, 9.0);
  // Reaches from subnormal values to just below 1e308, near the top of double. Dividing the
  // largest by a factor below 1, as for square millimeters, can overflow to infinity.
  std::uniform_real_distribution<double> wide(-320.0, 308.0);
  std::uniform_int_distribution<int> small(0, 4000);
  std::uniform_int_distribution<int> bits(-1080, 1023);
  switch (kind(rng)) {
    case 0:
      return std::pow(10.0, exponent(rng));
    case 1:
      return -std::pow(10.0, exponent(rng));
    case 6:
      return (small(rng) % 2 != 0 ? -1.0 : 1.0) * std::pow(10.0, wide(rng));
    case 7: {
      // Powers of two and their neighbours: 2^31, 2^53, 2^63, 2^64 and beyond.
      double t = std::ldexp(1.0, bits(rng) % 80 + 20) * (small(rng) % 2 != 0 ? -1.0 : 1.0);
      int steps = small(rng) % 5 - 2;
      // Aiming at 2 * t steps away from zero for either sign, and aiming at 0.0 steps back towards
      // it; up to two steps each way.
      for (; steps > 0; --steps) t = std::nextafter(t, 2 * t);
      for (; steps < 0; ++steps) t = std::nextafter(t, 0.0);
      return t;
    }
    case 8: {
      // Signed zeros, the smallest subnormals and the smallest normal number, plus values such as
      // -0.004 for which printf writes a minus sign before nothing but zeros at two decimals. The
      // eight entries must agree with the % 8 below.
      double const tiny[] = {0.0,    -0.0,   -1e-9,   1e-9,
                             -0.004, 5e-324, -5e-324, 2.2250738585072014e-308};
      return tiny[small(rng) % 8];
    }
    case 2: {
      // One, two or three times the threshold, moved by up to three representable steps. Just
      // below 144 the feet-inches unit must still be inches, and at 144 it must be feet.
      double t = threshold * (1 + small(rng) % 3);
      int steps = small(rng) % 7 - 3;
      for (; steps > 0; --steps) t = std::nextafter(t, 1e300);
      for (; steps < 0; ++steps) t = std::nextafter(t, -1e300);
      return t;
    }
    case 3:
      return small(rng) / 8.0 * factor;  // halves, quarters, eighths of a unit
    case 4:
      // Steps of 0.005 of a unit, from 0 to 20.
      return small(rng) / 200.0 * factor;  // ties at two decimals
    default:
      return static_cast<double>(small(rng)) * factor;
  }
}

void DifferentialAreas(unsigned seed) {
  // A fixed seed makes a failing run repeatable with the same standard library. The distributions
  // may give other values with another library, because the standard leaves their algorithms open.
  std::mt19937 rng(seed);
  Mismatches diff;
  std::uniform_int_distribution<int> format(0, 3), unit(0, 5), precision(0, 6), flag(0, 1);
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int u = unit(rng);
    int p = precision(rng);
    // The factor comes from a second unit draw, so a value that is round in one unit is often
    // shown in another, where it is not.
    double v = RandomQuantity(rng, 144.0, factors::kSquareInchesPer[unit(rng)]);
    bool with = flag(rng) != 0;
    CLengthFormatter f = MakeFormatter(fmt, u, p, 0, 2);
    std::string got = Utf8(f.FormatArea(v, with));
    std::string want = model::FormatArea(fmt, u, p, v, with);
    if (got != want) {
      diff.Add("FormatArea/GetAreaUnitsString/FormatAreaPrecisionString",
               "format " + std::to_string(fmt) + " unit " + std::to_string(u) + " precision " +
                   std::to_string(p) + " FormatArea(" + Show(v) + "): \"" + got +
                   "\", expected \"" + want + "\"");
    }
    // Checked on every pass, whether or not this pass formatted with units.
    std::string units = Utf8(f.GetAreaUnitsString(v));
    if (units != model::AreaUnits(fmt, u, v)) {
      diff.Add("FormatArea/GetAreaUnitsString/FormatAreaPrecisionString",
               "GetAreaUnitsString(" + Show(v) + "): \"" + units + "\"");
    }
    std::string ptext = Utf8(f.FormatAreaPrecisionString(p));
    // The precision text has no value to choose a unit by, so it is expected to use the unit for
    // 0.0: in feet-inches that is inches.
    std::string pwant = model::PrecisionText(fmt, p) + " " + model::AreaUnits(fmt, u, 0.0);
    if (ptext != pwant) {
      diff.Add("FormatArea/GetAreaUnitsString/FormatAreaPrecisionString",
               "FormatAreaPrecisionString(" + std::to_string(p) + "): \"" + ptext +
                   "\", expected \"" + pwant + "\"");
    }
  }
}

void DifferentialVolumes(unsigned seed) {
  std::mt19937 rng(seed);
  Mismatches diff;
  // Units run to 7 here, which brings in liter and gallon and with them the unit texts without a
  // cube sign.
  std::uniform_int_distribution<int> format(0, 3), unit(0, 7), precision(0, 6), flag(0, 1);
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int u = unit(rng);
    int p = precision(rng);
    double v = RandomQuantity(rng, 1728.0, factors::kCubicInchesPer[unit(rng)]);
    bool with = flag(rng) != 0;
    CLengthFormatter f = MakeFormatter(fmt, 0, 2, u, p);
    std::string got = Utf8(f.FormatVolume(v, with));
    std::string want = model::FormatVolume(fmt, u, p, v, with);
    if (got != want) {
      diff.Add("FormatVolume/GetVolumeUnitsString/FormatVolumePrecisionString",
               "format " + std::to_string(fmt) + " unit " + std::to_string(u) + " precision " +
                   std::to_string(p) + " FormatVolume(" + Show(v) + "): \"" + got +
                   "\", expected \"" + want + "\"");
    }
    std::string units = Utf8(f.GetVolumeUnitsString(v));
    if (units != model::VolumeUnits(fmt, u, v)) {
      diff.Add("FormatVolume/GetVolumeUnitsString/FormatVolumePrecisionString",
               "GetVolumeUnitsString(" + Show(v) + "): \"" + units + "\"");
    }
    std::string ptext = Utf8(f.FormatVolumePrecisionString(p));
    std::string pwant = model::PrecisionText(fmt, p) + " " + model::VolumeUnits(fmt, u, 0.0);
    if (ptext != pwant) {
      diff.Add("FormatVolume/GetVolumeUnitsString/FormatVolumePrecisionString",
               "FormatVolumePrecisionString(" + std::to_string(p) + "): \"" + ptext +
                   "\", expected \"" + pwant + "\"");
    }
  }
}

std::string RandomQuantityText(std::mt19937& rng) {
  // Built from the current translations on each call, so the texts contain the labels that the
  // reader is expected to know under the running test.
  std::vector<std::string> labels;
  for (int i = 0; i < 8; ++i) {
    std::string l = model::Label(i).utf8();
    labels.push_back(l);
    std::string upper = l;
    // Works on UTF-8 bytes and raises a to z alone: "mètre" becomes "MèTRE", which must still
    // match because the reader folds the same letters.
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    labels.push_back(upper);
  }
  for (char const* other : {"in", "ft", "sq", "x", "m2", "ft.", "e"}) labels.push_back(other);
  std::vector<std::string> const numbers = {"0",  "1",  "2",  "3",  "12", "13", "1.5", "2,5",
                                            ".5", "5.", "-2", "+3", " 4", "7 ", "1e3", "~2"};
  // The empty entry is listed twice to make it twice as likely, as is the single blank below. "22"
  // checks that no more than one digit is dropped.
  std::vector<std::string> const exps = {"", "", kSq, kCu, "2", "3", "22"};
  std::vector<std::string> const blanks = {" ", " ", "  ", "", "\t"};
  std::vector<std::string> pieces = {"0", "1", "2", "3", "9", ".", ",",
                                     " ", "-", "+", "~", kSq, kCu, "a"};
  pieces.insert(pieces.end(), labels.begin(), labels.end());
  // Twenty digits, more than a 64-bit integer can hold.
  pieces.push_back("99999999999999999999");
  std::uniform_int_distribution<int> kind(0, 4);
  switch (kind(rng)) {
    case 0:
      return RandomPieces(rng, pieces, 6);
    case 4:
      return RandomPieces(rng, pieces, 30);
    case 1:
      return Pick(rng, numbers);
    // Kinds 2 and 3 both come here, so about two texts in five have the shape number, blank,
    // label, exponent, which gives the reader something to accept.
    default:
      return Pick(rng, numbers) + Pick(rng, blanks) + Pick(rng, labels) + Pick(rng, exps);
  }
}

// Now and then an embedded NUL, a lone surrogate or a non-BMP character,
// which the UTF-8 form turns into U+FFFD or four bytes.
void DifferentialQuantityParsing(unsigned seed) {
  std::mt19937 rng(seed);
  Mismatches diff;
  std::uniform_int_distribution<int> format(0, 3), area_unit(0, 5), volume_unit(0, 7);
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int au = area_unit(rng);
    int vu = volume_unit(rng);
    CLengthFormatter f = MakeFormatter(fmt, au, 2, vu, 2);
    quorin_ustring text = WithOddUnits(rng, RandomQuantityText(rng));
    // Starts at -1, which the model never leaves in place, so a parse that fails without writing
    // its output shows up as a mismatch.
    double got = -1.0;
    double want = -1.0;
    bool gok = f.ParseArea(text, got);
    bool wok = model::ParseArea(fmt, au, text, want);
    if (gok != wok || !SameValue(got, want)) {
      diff.Add("ParseArea/ParseVolume",
               "format " + std::to_string(fmt) + " area unit " + std::to_string(au) +
                   " ParseArea(\"" + Utf8(text) + "\"): " + (gok ? "true " : "false ") + Show(got) +
                   ", expected " + (wok ? "true " : "false ") + Show(want));
    }
    // The same text is read as a volume, so labels and exponents valid for one kind are also tried
    // on the other. `got` still holds the area result; the model's own value is reset to 0 at the
    // start.
    gok = f.ParseVolume(text, got);
    wok = model::ParseVolume(fmt, vu, text, want);
    if (gok != wok || !SameValue(got, want)) {
      diff.Add("ParseArea/ParseVolume",
               "format " + std::to_string(fmt) + " volume unit " + std::to_string(vu) +
                   " ParseVolume(\"" + Utf8(text) + "\"): " + (gok ? "true " : "false ") +
                   Show(got) + ", expected " + (wok ? "true " : "false ") + Show(want));
    }
  }
}

// What FormatArea and FormatVolume write with their unit text, ParseArea and
// ParseVolume read back to the shown decimals, in every format and unit.
void RoundTripQuantities(unsigned seed) {
  std::mt19937 rng(seed);
  Mismatches diff;
  std::uniform_int_distribution<int> format(0, 3), area_unit(0, 5), volume_unit(0, 7),
      precision(0, 6);
  for (int i = 0; i < 10000 * kSweepScale; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int au = area_unit(rng);
    int vu = volume_unit(rng);
    int p = precision(rng);
    CLengthFormatter f = MakeFormatter(fmt, au, p, vu, p);
    // Half a step of the last decimal shown, the most that rounding can move the number: 0.005 at
    // precision 2.
    double half = 0.5 * std::pow(10.0, -p);
    double a = RandomQuantity(rng, 144.0, factors::kSquareInchesPer[au]);
    quorin_ustring at = f.FormatArea(a, true);
    double back = 0.0;
    double unit = model::AreaDisplay(fmt, au, a).divisor;
    // Leaves the whole pass, so the volume half is skipped as well.
    if (!std::isfinite(a / unit)) continue;  // "inf" is no number to read back
    // The allowed error is counted in display units and then turned into square inches: at
    // precision 2 in feet it is about 0.005 * 144 = 0.72. The factor 1 + 1e-9 admits exact ties,
    // and the 1e-12 term covers floating-point error that grows with the value.
    if (!f.ParseArea(at, back) ||
        std::fabs(back - a) > (half * (1 + 1e-9) + 1e-12 * std::fabs(a / unit)) * unit) {
      diff.Add("ParseArea(FormatArea)/ParseVolume(FormatVolume)",
               "area " + Show(a) + " -> \"" + Utf8(at) + "\" -> " + Show(back));
    }
    double v = RandomQuantity(rng, 1728.0, factors::kCubicInchesPer[vu]);
    quorin_ustring vt = f.FormatVolume(v, true);
    unit = model::VolumeDisplay(fmt, vu, v).divisor;
    if (!std::isfinite(v / unit)) continue;
    if (!f.ParseVolume(vt, back) ||
        std::fabs(back - v) > (half * (1 + 1e-9) + 1e-12 * std::fabs(v / unit)) * unit) {
      diff.Add("ParseArea(FormatArea)/ParseVolume(FormatVolume)",
               "volume " + Show(v) + " -> \"" + Utf8(vt) + "\" -> " + Show(back));
    }
  }
}
// Millimeter, centimeter and yard stay English, so both sorts of label occur in one run. "l"
// differs from the English label in case alone, and "mètre" has a letter outside ASCII.
void InstallTranslatedLabels(Translations& t) {
  t.Set("Abbreviation for inch", "po");
  t.Set("Abbreviation for feet", "pi");
  t.Set("Abbreviation for meter", "m\u00e8tre");
  t.Set("Abbreviation for liter", "l");
  t.Set("Abbreviation for gallon", "Gal.");
}

void InstallUnusualLabels(Translations& t) {
  // Area texts then read like "5 ²", with nothing between the blank and the superscript.
  t.Set("Abbreviation for inch", "");
  // The blank inside this label makes "5 sq ft" split before "ft", which is no label now, so the
  // model refuses a text that formatting writes.
  t.Set("Abbreviation for feet", "sq ft");
  // Ends in the very digit that the area reader may drop; "Y3" below does the same for volumes.
  t.Set("Abbreviation for meter", "m2");
  t.Set("Abbreviation for centimeter", "CM");
  t.Set("Abbreviation for yard", "Y3");
  t.Set("Abbreviation for liter", "\u2113");
  t.Set("Abbreviation for gallon", "G\u00c1L");
  // The percent signs would be expanded if a label were ever used as a printf format, and the '.'
  // must survive when the decimal separator is ','.
  t.Set("Abbreviation for millimeter", "%d%s%% .mm");
}

// A label too long for a short string.
void InstallLongLabels(Translations& t) {
  // Neither long label contains a blank, so texts written with them can be read back.
  t.Set("Abbreviation for feet", "feet-long-translation-of-a-unit-label.");
  t.Set("Abbreviation for gallon", "gallons-long-translation-of-a-unit-label");
}

TEST(AreaVolumeDifferential, AreasMatchTheModel) { DifferentialAreas(11); }
TEST(AreaVolumeDifferential, VolumesMatchTheModel) { DifferentialVolumes(12); }
TEST(AreaVolumeDifferential, ParsingMatchesTheModel) { DifferentialQuantityParsing(13); }
TEST(AreaVolumeDifferential, ParseReadsBackWhatFormatWrites) { RoundTripQuantities(14); }

TEST(AreaVolumeDifferential, TranslatedAreasMatchTheModel) {
  // Must be created before the run and outlive it, because labels are looked up during every pass.
  Translations t;
  InstallTranslatedLabels(t);
  DifferentialAreas(21);
}
TEST(AreaVolumeDifferential, TranslatedVolumesMatchTheModel) {
  Translations t;
  InstallTranslatedLabels(t);
  DifferentialVolumes(22);
}
TEST(AreaVolumeDifferential, ParsingOfTranslatedLabelsMatchesTheModel) {
  Translations t;
  InstallTranslatedLabels(t);
  DifferentialQuantityParsing(23);
}
TEST(AreaVolumeDifferential, ParseReadsBackTranslatedTexts) {
  Translations t;
  InstallTranslatedLabels(t);
  RoundTripQuantities(24);
}

TEST(AreaVolumeDifferential, UnusualLabelsMatchTheModel) {
  Translations t;
  InstallUnusualLabels(t);
  DifferentialAreas(61);
  DifferentialVolumes(62);
}
// Compares with the model but does not read formatted texts back, since labels containing a blank
// cannot make that trip.
TEST(AreaVolumeDifferential, ParsingOfUnusualLabelsMatchesTheModel) {
  Translations t;
  InstallUnusualLabels(t);
  DifferentialQuantityParsing(63);
}

TEST(AreaVolumeDifferential, LongLabelsMatchTheModel) {
  Translations t;
  InstallLongLabels(t);
  DifferentialAreas(71);
  DifferentialVolumes(72);
}
TEST(AreaVolumeDifferential, ParsingOfLongLabelsMatchesTheModelAndReadsBack) {
  Translations t;
  InstallLongLabels(t);
  DifferentialQuantityParsing(73);
  RoundTripQuantities(74);
}

// Any precision from 0 up is printf's; the finer ones show tiny values.
TEST(AreaVolumeDifferential, FinePrecisionsMatchTheModel) {
  std::mt19937 rng(81);
  Mismatches diff;
  // Starts where the other runs stop. It must not go above 64: the formatter caps there, while the
  // model hands the precision straight to printf.
  std::uniform_int_distribution<int> format(0, 3), area_unit(0, 5), volume_unit(0, 7),
      precision(7, 64);
  // With precisions from 7 up, many of these values lie below the last decimal and must come out
  // as zeros, others just reach it.
  std::uniform_real_distribution<double> exponent(-60.0, 12.0);
  for (int i = 0; i < 5000 * kSweepScale; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int au = area_unit(rng);
    int vu = volume_unit(rng);
    int p = precision(rng);
    double v = std::pow(10.0, exponent(rng)) * (i % 2 != 0 ? -1.0 : 1.0);
    CLengthFormatter f = MakeFormatter(fmt, au, p, vu, p);
    std::string got = Utf8(f.FormatArea(v, true));
    std::string want = model::FormatArea(fmt, au, p, v, true);
    if (got != want) {
      diff.Add("FormatArea/FormatVolume at 7 to 64 decimals",
               "precision " + std::to_string(p) + " FormatArea(" + Show(v) + "): \"" + got +
                   "\", expected \"" + want + "\"");
    }
    got = Utf8(f.FormatVolume(v, true));
    want = model::FormatVolume(fmt, vu, p, v, true);
    if (got != want) {
      diff.Add("FormatArea/FormatVolume at 7 to 64 decimals",
               "precision " + std::to_string(p) + " FormatVolume(" + Show(v) + "): \"" + got +
                   "\", expected \"" + want + "\"");
    }
  }
}

// Precisions above 64 count as 64, and so do the texts they give.
TEST(AreaVolumeFormat, CountsPrecisionsAboveSixtyFourAsSixtyFour) {
  // At 70 decimals 1e-66 would show a nonzero digit; at 64 it rounds to "0". That difference is
  // what reveals the cap.
  CLengthFormatter f = MakeFormatter(kDec, kAreaUnitSquareInches, 70, kVolumeUnitCubicInches, 70);
  EXPECT_EQ(Utf8(f.FormatArea(1e-66, false)), "0");
  EXPECT_EQ(Utf8(f.FormatVolume(1e-66, false)), "0");
  // The model does not cap, so it is given 64 outright.
  EXPECT_EQ(Utf8(f.FormatArea(1e-60, false)), model::FormatArea(kDec, 0, 64, 1e-60, false));
  // Checked against a written-out text as well, independent of the model: 59 zeros and a 1 in the
  // sixtieth decimal, with the zeros after it stripped.
  EXPECT_EQ(Utf8(f.FormatArea(1e-60, false)), "0." + std::string(59, '0') + "1");
}

using AreaVolumeDifferentialComma = CommaSuite;

// The model takes the separator from the system setting too, so the same runs serve here
// unchanged.
TEST_F(AreaVolumeDifferentialComma, TranslatedTextsMatchTheModel) {
  Translations t;
  InstallTranslatedLabels(t);
  DifferentialAreas(91);
  DifferentialVolumes(92);
}
TEST_F(AreaVolumeDifferentialComma, ParsingOfTranslatedTextsMatchesTheModelAndReadsBack) {
  Translations t;
  InstallTranslatedLabels(t);
  DifferentialQuantityParsing(93);
  RoundTripQuantities(94);
}
TEST_F(AreaVolumeDifferentialComma, UnusualLabelsMatchTheModel) {
  Translations t;
  InstallUnusualLabels(t);
  DifferentialAreas(95);
  DifferentialVolumes(96);
  DifferentialQuantityParsing(97);
}
TEST_F(AreaVolumeDifferentialComma, AreasMatchTheModel) { DifferentialAreas(51); }
TEST_F(AreaVolumeDifferentialComma, VolumesMatchTheModel) { DifferentialVolumes(52); }
TEST_F(AreaVolumeDifferentialComma, ParsingMatchesTheModel) { DifferentialQuantityParsing(53); }
TEST_F(AreaVolumeDifferentialComma, ParseReadsBackWhatFormatWrites) { RoundTripQuantities(54); }

}  // namespace
