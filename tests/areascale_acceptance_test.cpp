// Acceptance tests for areas, volumes, angles and drawing scales.
//
// Three groups:
//  - tables of worked cases, with '.' and (suites ending in Comma, run in a
//    process of their own) with ',' as the system decimal separator, and with
//    a translated label table;
//  - a reference model of the same texts, written here from the documented
//    rules alone (its own factor tables, printf through snprintf, its own
//    rounding, std::regex for the scale patterns), compared with the library
//    on many random settings, values and texts from fixed seeds;
//  - round trips: what Format writes, Parse reads back.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/angleformatter.h"
#include "common/units/lengthformatter.h"
#include "common/units/scaleformatter.h"
#include "platform/geometry.h"
#include "platform/localization.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

using quorin::utils::quorin_ustring;

namespace {

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

std::string U8(quorin_ustring const& s) { return s.utf8(); }
quorin_ustring US(std::string const& utf8) { return quorin_ustring(utf8); }

// Prints 17 significant digits, enough for a finite double to be read back unchanged, so a failure
// message names the exact input. The longest such text, as in -2.2250738585072014e-308, has 24
// characters and fits the buffer.
std::string Show(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Same double, NaN equal to NaN and the sign of zero ignored.
bool SameValue(double a, double b) {
  // NaN compares unequal to itself, so without this line two results that agree on NaN would be
  // reported as a difference.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b;
}

// A fixture that leaves no translation behind.
class Translations {
 public:
  // The labels are set and cleared through static functions, so one left behind would change later
  // tests in the same process. The destructor clears them even when an assertion leaves the test
  // early. Copying is deleted because the end of a copy would clear labels that are still in use.
  Translations() = default;
  Translations(Translations const&) = delete;
  Translations& operator=(Translations const&) = delete;
  ~Translations() { Localization::ClearTranslations(); }
  void Set(char const* key, char const* text) { Localization::SetTranslation(key, US(text)); }
};

// Units arrive as plain integers so that tables, random draws and numbers outside the enums, such
// as the 9 used further down, share one path. Tests of areas alone pass 0 and 2 for the volume
// side, and tests of volumes do the reverse.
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

char const* const kSq = "\u00b2";
char const* const kCu = "\u00b3";

// ---------------------------------------------------------------------------
// Reference model
// ---------------------------------------------------------------------------

namespace model {

using U16 = std::vector<unsigned short>;

// Copies by length and not up to a terminator, so an embedded NUL survives the way into the model
// and back through FromU16.
U16 ToU16(quorin_ustring const& s) { return U16(s.c_str(), s.c_str() + s.length()); }
quorin_ustring FromU16(U16 const& u) {
  return quorin_ustring(u.data(), static_cast<int>(u.size()));
}

// The platform reader receives only a pointer, so a terminating zero is added, on a copy that
// leaves the caller's text alone. The model has no number reader of its own: which decimal
// separator counts is decided by the platform function.
bool TextToDouble(U16 const& u, double& v) {
  U16 z = u;
  z.push_back(0);
  return quorin::osutils::TextToDouble(z.data(), v);
}
double TTOF(U16 const& u) {
  double v = 0.0;
  TextToDouble(u, v);
  return v;
}

char Separator() { return static_cast<char>(quorin::osutils::GetDecimalSeparator()); }

// Square and cubic inches per display unit, as stored.
constexpr double kSquareInches[6] = {1.0, 144.0, 0.0015500031000062, 0.15500031000062,
                                     1550.0031000062002, 1296.0};
// The index is both the raw unit number given to MakeFormatter and the position in kLabels, so the
// three orders must stay alike. Entries 0 to 5 are cubes of a length, such as 12 x 12 x 12 = 1728;
// 6 is the liter and 7 the gallon.
constexpr double kCubicInches[8] = {1.0, 1728.0, 6.102374409473229e-05, 0.06102374409473229,
                                    61023.74409473229, 46656.0, 61.02374409473229, 231.0};

struct LabelKey {
  char const* key;
  char const* english;
};
// Areas use the first six rows, volumes all eight. The second text is handed to the lookup as the
// English form.
constexpr LabelKey kLabels[8] = {
    {"Abbreviation for inch", "in"},        {"Abbreviation for feet", "ft"},
    {"Abbreviation for millimeter", "mm"},  {"Abbreviation for centimeter", "cm"},
    {"Abbreviation for meter", "m"},        {"Abbreviation for yard", "yd"},
    {"Abbreviation for liter", "L"},        {"Abbreviation for gallon", "gal"},
};
// Looks the label up on every call instead of keeping it, so a translation set in the middle of a
// test applies to the next expected text.
quorin_ustring Label(int i) {
  return Localization::LookupStringReturnUstring(kLabels[i].key, kLabels[i].english);
}

std::string PrintF(int precision, double v) {
  // This first call only measures. A small fixed buffer would not do: 1e308 with 64 decimals takes
  // 374 characters. The extra byte holds the terminator that snprintf writes, and the last resize
  // cuts it off.
  int n = std::snprintf(nullptr, 0, "%.*f", precision, v);
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.*f", precision, v);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string StripZeros(std::string t) {
  // Zeros go only when there is a decimal point, so 100 stays 100 while 2.50 becomes 2.5 and 3.00
  // loses its point too. The search is for '.', so this has to run before WithSeparator replaces
  // it.
  if (!t.empty() && t.find('.') != std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return t;
}

std::string WithSeparator(std::string t) {
  for (char& c : t) {
    if (c == '.') c = Separator();
  }
  return t;
}

// Divisor and label index (-1: none) of the display unit.
struct Display {
  double divisor;
  int label;
};

Display AreaDisplay(ELengthFormat format, int unit, double v) {
  switch (format) {
    case kLengthFormatDecimal: return {kSquareInches[unit], unit};
    // The signed value is compared: -500 stays in inches, exactly 144 turns to feet, and NaN lands
    // in feet because every ordered comparison with it is false.
    case kLengthFormatFeetInches: return v < 144.0 ? Display{1.0, 0} : Display{144.0, 1};
    case kLengthFormatDecimalFeet: return {144.0, 1};
    case kLengthFormatFractional: return {1.0, 0};
  }
  // Reached for a number that is no format: the value stays undivided and gets no label.
  return {1.0, -1};
}

Display VolumeDisplay(ELengthFormat format, int unit, double v) {
  switch (format) {
    case kLengthFormatDecimal: return {kCubicInches[unit], unit};
    case kLengthFormatFeetInches: return v < 1728.0 ? Display{1.0, 0} : Display{1728.0, 1};
    case kLengthFormatDecimalFeet: return {1728.0, 1};
    case kLengthFormatFractional: return {1.0, 0};
  }
  return {1.0, -1};
}

std::string LabelText(int label) { return label < 0 ? std::string() : Label(label).utf8(); }

std::string AreaUnits(ELengthFormat format, int unit, double v) {
  // The superscript is added even when the label is empty, so a format outside the enum still
  // yields a lone superscript.
  return LabelText(AreaDisplay(format, unit, v).label) + kSq;
}

std::string VolumeUnits(ELengthFormat format, int unit, double v) {
  std::string label = LabelText(VolumeDisplay(format, unit, v).label);
  // Liters and gallons are volumes already and take no cube sign. That holds in the decimal format
  // only, since the others ignore the chosen unit: a formatter set to liters writes ft with the
  // cube sign in decimal feet.
  if (format == kLengthFormatDecimal && (unit == 6 || unit == 7)) return label;
  return label + kCu;
}

std::string FormatArea(ELengthFormat format, int unit, int precision, double v, bool units) {
  // The value is divided, printed, stripped and only then given the system separator. The unit
  // text is chosen from the undivided value and not from the rounded number, so 143.999 at two
  // decimals reads 144 with the inch label.
  std::string t =
      WithSeparator(StripZeros(PrintF(precision, v / AreaDisplay(format, unit, v).divisor)));
  if (units) t += " " + AreaUnits(format, unit, v);
  return t;
}

std::string FormatVolume(ELengthFormat format, int unit, int precision, double v, bool units) {
  std::string t =
      WithSeparator(StripZeros(PrintF(precision, v / VolumeDisplay(format, unit, v).divisor)));
  if (units) t += " " + VolumeUnits(format, unit, v);
  return t;
}

std::string PrecisionText(ELengthFormat format, int precision) {
  // The text describes a precision, not a value: 3 reads 0.000 in the decimal formats, and 4 reads
  // 1/16 in the other two because 1 << 4 is 16. The shift needs a precision below 31; the random
  // runs that call this go up to 6.
  if (precision <= 0) return "0";
  if (format == kLengthFormatDecimal || format == kLengthFormatDecimalFeet) {
    return "0" + std::string(1, Separator()) + std::string(static_cast<std::size_t>(precision), '0');
  }
  if (format == kLengthFormatFeetInches || format == kLengthFormatFractional) {
    return "1/" + std::to_string(1 << precision);
  }
  return "0";
}

bool EqualNoCase(U16 const& a, U16 const& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z alone, one code unit at a time, so an accented capital in a translated label
    // matches only itself.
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
bool ParseQuantity(U16 s, int labels, unsigned short superscript, unsigned short digit,
                   double const* factors, int bare_unit, double& value) {
  // Set before the first check, so each path that fails reports 0 and not the caller's old value.
  // The number is read into a local for the same reason.
  value = 0.0;
  if (s.empty()) return false;
  // The lowest index wins when two labels are equal. An empty label can match as well: with the
  // inch label empty, a text ending in a blank has an empty last word and counts as inches.
  auto label_index = [&](U16 const& unit) {
    for (int i = 0; i < labels; ++i) {
      if (EqualNoCase(unit, ToU16(Label(i)))) return i;
    }
    return -1;
  };
  // Walks backwards with an unsigned index, so the test comes before the decrement. Only the plain
  // space separates; a tab stays part of the number or of the unit.
  auto last_blank = [](U16 const& t) {
    for (std::size_t i = t.size(); i-- > 0;) {
      if (t[i] == ' ') return static_cast<long>(i);
    }
    return -1L;
  };
  // The superscript can be dropped at once, since no number ends in one. The plain digit is
  // ambiguous and goes only if what stands before it, back to the last blank, is a label: "2 ft2"
  // loses its final 2, while "12" keeps it.
  if (s.back() == superscript) {
    s.pop_back();
  } else if (s.back() == digit) {
    long blank = last_blank(s);
    if (blank >= 0) {
      U16 unit(s.begin() + blank + 1, s.end() - 1);
      // With a label that itself ends in the digit, such as "m2", the text "3 m2" is left whole
      // because "m" is no label then, and the full word matches below.
      if (label_index(unit) >= 0) s.pop_back();
    }
  }
  long pos = last_blank(s);
  U16 number = s;
  int unit = bare_unit;
  if (pos >= 0) {
    // Everything before the last blank must be the number. "3 sq ft" therefore fails on "3 sq",
    // and "3ft" fails because without a blank the whole text is taken as a number.
    number.assign(s.begin(), s.begin() + pos);
    unit = label_index(U16(s.begin() + pos + 1, s.end()));
    if (unit < 0) return false;
  }
  if (number.empty()) return false;
  double n = 0.0;
  if (!TextToDouble(number, n)) return false;
  // bare_unit is used as an index unchecked, so callers must pass a unit inside the table.
  value = n * factors[unit];
  return true;
}

bool ParseArea(ELengthFormat format, int area_unit, quorin_ustring const& text, double& v) {
  // A number without a label is in feet for decimal feet, in the chosen unit for decimal, and
  // otherwise in inches. The chosen unit is ignored outside the decimal format.
  int bare = format == kLengthFormatDecimalFeet ? 1 : format == kLengthFormatDecimal ? area_unit : 0;
  return ParseQuantity(ToU16(text), 6, 0xB2, '2', kSquareInches, bare, v);
}

bool ParseVolume(ELengthFormat format, int volume_unit, quorin_ustring const& text, double& v) {
  int bare =
      format == kLengthFormatDecimalFeet ? 1 : format == kLengthFormatDecimal ? volume_unit : 0;
  return ParseQuantity(ToU16(text), 8, 0xB3, '3', kCubicInches, bare, v);
}

// Numbers: half away from zero through 32 bits, "~ " past 1e-7.
double Round(double value, int precision) {
  // Works on the magnitude and restores the sign, so -22.5 goes to -23 as 22.5 goes to 23. With
  // decimals, half a step is added before scaling and cutting: 57.2958 at one decimal becomes
  // (0.05 + 57.2958) x 10 = 573.458, then 573, then 57.3. The casts need a result below 2^31, a
  // limit the random angles respect.
  double a = std::fabs(value);
  double r;
  if (precision == 0) {
    r = static_cast<double>(static_cast<std::int32_t>(a + 0.5));
  } else {
    double scale = 10.0;
    for (int i = 1; i < precision; ++i) scale *= 10.0;
    r = static_cast<double>(static_cast<std::int32_t>((1.0 / scale * 0.5 + a) * scale)) / scale;
  }
  return value < 0 ? -r : r;
}

std::string NumberText(double value, int precision) {
  double r = Round(value, precision);
  char buf[64];
  if (precision != 0) {
    std::snprintf(buf, sizeof buf, "%.*lf", precision, r);
  } else {
    // Printing an integer avoids a negative zero: -0.3 rounds to -0.0 at precision 0, and as an
    // integer that reads 0.
    std::snprintf(buf, sizeof buf, "%d", static_cast<std::int32_t>(r));
  }
  std::string t = buf;
  // Compares the rounded number with the value before rounding, so 22.5 shown as 23 is marked and
  // 30 shown as 30.0 is not. The small tolerance absorbs the noise of converting from radians,
  // which would otherwise mark an exact 45 degrees.
  if (std::fabs(value - r) > 1e-7) t = "~ " + t;
  return WithSeparator(t);
}

std::string AngleFormat(double radians, int precision) {
  return NumberText(radians * 57.29577951308232, precision);
}

long FirstColon(U16 const& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == ':') return static_cast<long>(i);
  }
  return -1;
}

bool ParseSlope(U16& text, double& radians) {
  long pos = FirstColon(text);
  // Rejects a missing colon and a leading one together, since both leave no rise to read.
  if (pos <= 0) return false;
  U16 rise_text(text.begin(), text.begin() + pos);
  U16 run_text(text.begin() + pos + 1, text.end());
  double rise = 0.0;
  double run = 0.0;
  if (!TextToDouble(rise_text, rise) || !TextToDouble(run_text, run)) return false;
  // Reached only after both numbers were read, so a failure leaves text and radians untouched.
  // atan2 copes with a run of 0, giving a right angle, and keeps the quadrant: 1:-1 is 135 degrees
  // and not -45.
  text = run_text;
  radians = std::atan2(rise, run);
  return true;
}

bool AngleParse(U16 s, double& radians) {
  // Works on a copy of the text, because this line and ParseSlope both change it. Only the tilde
  // itself goes; a blank behind it is left to the number reader.
  if (!s.empty() && s.front() == '~') s.erase(s.begin());
  if (FirstColon(s) > 0) return ParseSlope(s, radians);
  double degrees = 0.0;
  bool ok = TextToDouble(s, degrees);
  // The factor is pi / 180 rounded to 15 digits, which shows in the results: 45 gives
  // 0.7853981633974485, while pi / 4 is 0.7853981633974483. A more exact factor here would break
  // the comparison.
  if (ok) radians = degrees * 0.0174532925199433;
  return ok;
}

// Scales.
std::regex const& SplitPattern() {
  static std::regex const r("[:\\/=]");
  return r;
}
std::regex const& NumberPattern() {
  // Filters characters and nothing more: "1.5.5" and even the empty text pass and are left to the
  // number reader, while a blank, a sign or an exponent letter does not.
  static std::regex const r("[0-9\\.\\,]*");
  return r;
}
std::regex const& UnitPattern() {
  // Captures the last run of characters that are neither digits nor blanks. A side such as 1'6"
  // yields the inch mark alone, and one that ends in a digit yields nothing.
  static std::regex const r("([^\\d\\s]+)$");
  return r;
}

double ScaleNumber(quorin_ustring const& s) {
  if (!std::regex_match(s.utf8(), NumberPattern())) return 0.0;
  return TTOF(ToU16(s));
}

int InspectUnit(quorin_ustring const& s) {
  std::string text = s.utf8();
  std::smatch m;
  std::string u;
  if (std::regex_search(text, m, UnitPattern())) u = m[1].str();
  // The codes are 2 for no unit, 0 for a listed one and 1 for anything else. The list is matched
  // with letter case, and in and ft are not on it, so "1 in = 1 ft" and "1 CM = 1 M" give no
  // scale.
  if (u.empty()) return 2;
  for (char const* unit : {"cm", "mm", "m", "\"", "'", "yd"}) {
    if (u == unit) return 0;
  }
  return 1;
}

std::vector<std::string> Split(std::string const& text) {
  std::vector<std::string> fields;
  auto begin = std::sregex_iterator(text.begin(), text.end(), SplitPattern());
  auto end = std::sregex_iterator();
  // A text without a separator is returned whole as its only field.
  if (begin == end) return {text};
  std::string suffix;
  for (auto it = begin; it != end; ++it) {
    fields.push_back(it->prefix().str());
    suffix = it->suffix().str();
  }
  // An empty rest is left out, so "1:2:" has two fields and reads as 1:2, while "1::100" has three
  // because the empty text between separators is kept.
  if (!suffix.empty()) fields.push_back(suffix);
  return fields;
}

double ScaleParseRaw(quorin_ustring const& text) {
  U16 u = ToU16(text);
  for (unsigned short c : u) {
    // A minus anywhere ends the parse, so "1:-5" is refused as well as "-1".
    if (c == '-') return 0.0;
  }
  // The blank after a tilde stays. That does no harm in a ratio, whose sides are trimmed below,
  // but "~ 50%" becomes " 50%" and fails the number pattern, while "~50%" gives 0.5.
  if (!u.empty() && u.front() == '~') u.erase(u.begin());
  if (u.empty()) return 0.0;
  quorin_ustring s = FromU16(u);
  if (u.back() == '%') {
    U16 number(u.begin(), u.end() - 1);
    return ScaleNumber(FromU16(number)) / 100.0;
  }
  std::vector<std::string> fields = Split(s.utf8());
  // Reads the whole text and not the field: for "100:" the only field is 100, but the colon left
  // in the text makes the number pattern refuse it.
  if (fields.size() == 1) return ScaleNumber(s);
  if (fields.size() > 2) return 0.0;
  quorin_ustring a = US(fields[0]);
  quorin_ustring b = US(fields[1]);
  a.trim();
  b.trim();
  int ia = InspectUnit(a);
  int ib = InspectUnit(b);
  // Both sides need a listed unit or both need none. Different listed units may be mixed: "1 yd =
  // 1 m" gives 0.9144, while "1 cm = 1" is refused.
  if (ia == 1 || ia != ib) return 0.0;
  // The sides are read by the library's own length parser with default settings. The model thus
  // checks how a text is split and which units are accepted, not how a length is read.
  CLengthFormatter lengths;
  double va = 0.0;
  double vb = 0.0;
  bool oka = lengths.Parse(a, va);
  bool okb = lengths.Parse(b, vb);
  if (!oka || !okb) return 0.0;  // a side that is no length is no scale
  if (vb == 0.0) return 0.0;
  return va / vb;
}

// A quotient or number beyond the double range is no scale.
double ScaleParse(quorin_ustring const& text) {
  double r = ScaleParseRaw(text);
  return std::isfinite(r) ? r : 0.0;
}

std::string ScaleNumberText(double v, int decimals) {
  return WithSeparator(StripZeros(PrintF(decimals, v)));
}

std::string ScaleFormat(double scale) {
  // Written as a negated comparison so that NaN, for which scale > 0.0 is false, also gives "0".
  if (!(scale > 0.0)) return "0";
  // The side that is printed is never below 1: 0.01 becomes 100 and is written 1:100, while 2.5 is
  // written 2.5:1. A scale of exactly 1 takes the reciprocal branch and reads 1:1.
  double n = scale > 1.0 ? scale : 1.0 / scale;
  if (!std::isfinite(n)) return "0";
  std::string t = ScaleNumberText(n, 2);
  std::string text = scale > 1.0 ? t + ":1" : "1:" + t;
  // The tilde marks a number that two decimals cannot show. For 0.3 the texts are 3.33 and
  // 3.33333333, which differ; 96.000000004 reads 96 both ways and stays unmarked.
  if (ScaleNumberText(n, 8) != t) text = "~ " + text;
  return text;
}

}  // namespace model

// Collects the first few differences of a differential run.
class Differences {
 public:
  explicit Differences(char const* what) : what_(what) {}
  Differences(Differences const&) = delete;
  Differences& operator=(Differences const&) = delete;
  // Reports once, when the run's object goes out of scope, and stays silent without differences.
  // One case may add several lines, so the first count can exceed the number of cases.
  ~Differences() {
    if (count_ > 0) {
      ADD_FAILURE() << what_ << ": " << count_ << " of " << cases_ << " cases differ\n"
                    << shown_.str();
    }
  }
  void Case() { ++cases_; }
  void Add(std::string const& line) {
    // Every difference is counted, but only the first twelve are kept as text, so a broken rule
    // does not flood the log with thousands of lines.
    if (count_++ < 12) shown_ << "  " << line << "\n";
  }

 private:
  // Only the pointer is kept, so the text must outlive the object; the callers pass string
  // literals.
  char const* what_;
  int count_ = 0;
  int cases_ = 0;
  std::ostringstream shown_;
};

// ---------------------------------------------------------------------------
// Worked cases: areas and volumes
// ---------------------------------------------------------------------------

struct QuantityCase {
  ELengthFormat format;
  // An index into the area or the volume units, depending on which of the two builder functions
  // the test uses. Rows in other than the decimal format leave it at 0, since it has no effect
  // there.
  int unit;
  int precision;
  double value;
  bool with_units;
  std::string expected;
};

CLengthFormatter AreaFormatter(QuantityCase const& c) {
  return MakeFormatter(c.format, c.unit, c.precision, 0, 2);
}
CLengthFormatter VolumeFormatter(QuantityCase const& c) {
  return MakeFormatter(c.format, 0, 2, c.unit, c.precision);
}

constexpr ELengthFormat kFI = kLengthFormatFeetInches;
constexpr ELengthFormat kDec = kLengthFormatDecimal;
constexpr ELengthFormat kDF = kLengthFormatDecimalFeet;
constexpr ELengthFormat kFrac = kLengthFormatFractional;

std::string Sq(std::string s) { return s + kSq; }
std::string Cu(std::string s) { return s + kCu; }

TEST(AreaVolumeFormatAcceptance, WorkedAreas) {
  // Rounding at the last decimal is printf's, which takes an exact tie to the even digit: 216 /
  // 144 = 1.5 and 360 / 144 = 2.5 both read 2 at precision 0. One square inch is 0.00064516 square
  // meters, so two decimals leave a plain 0.
  std::vector<QuantityCase> const cases = {
      {kFI, 0, 2, 288.0, true, Sq("2 ft")},
      {kFI, 0, 2, 288.0, false, "2"},
      {kFI, 0, 2, 144.0, true, Sq("1 ft")},
      {kFI, 0, 2, 143.99, true, Sq("143.99 in")},
      {kFI, 0, 2, 100.0, true, Sq("100 in")},
      {kFI, 0, 2, 216.0, true, Sq("1.5 ft")},
      {kFI, 0, 2, 1000.0, true, Sq("6.94 ft")},
      {kFI, 0, 2, 0.0, true, Sq("0 in")},
      {kFI, 0, 0, 216.0, true, Sq("2 ft")},
      {kFI, 0, 0, 360.0, true, Sq("2 ft")},
      {kFI, 0, 2, -500.0, true, Sq("-500 in")},  // below the threshold, sign included
      {kDec, kAreaUnitSquareMeters, 2, 1550.0031000062002, true, Sq("1 m")},
      {kDec, kAreaUnitSquareMeters, 2, 10000.0, true, Sq("6.45 m")},
      {kDec, kAreaUnitSquareMeters, 2, 1.0, true, Sq("0 m")},
      {kDec, kAreaUnitSquareMillimeters, 2, 1.0, true, Sq("645.16 mm")},
      {kDec, kAreaUnitSquareYards, 2, 2916.0, true, Sq("2.25 yd")},
      {kDF, 0, 2, 72.0, true, Sq("0.5 ft")},
      {kFrac, 0, 2, 12.5, true, Sq("12.5 in")},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(U8(AreaFormatter(c).FormatArea(c.value, c.with_units)), c.expected)
        << "format " << c.format << " unit " << c.unit << " precision " << c.precision
        << " value " << Show(c.value);
  }
}

TEST(AreaVolumeFormatAcceptance, WorkedVolumes) {
  std::vector<QuantityCase> const cases = {
      {kFI, 0, 2, 3456.0, true, Cu("2 ft")},
      {kFI, 0, 2, 1728.0, true, Cu("1 ft")},
      {kFI, 0, 2, 1000.0, true, Cu("1000 in")},
      {kFI, 0, 2, 5000.0, true, Cu("2.89 ft")},
      {kDF, 0, 2, 864.0, true, Cu("0.5 ft")},
      {kDec, kVolumeUnitLiters, 2, 61.02374409473229, true, "1 L"},
      {kDec, kVolumeUnitLiters, 2, 100.0, true, "1.64 L"},
      {kDec, kVolumeUnitGallons, 2, 462.0, true, "2 gal"},
      {kDec, kVolumeUnitCubicMeters, 2, 61023.74409473229, true, Cu("1 m")},
      {kDec, kVolumeUnitCubicCentimeters, 2, 1.0, true, Cu("16.39 cm")},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(U8(VolumeFormatter(c).FormatVolume(c.value, c.with_units)), c.expected)
        << "format " << c.format << " unit " << c.unit << " precision " << c.precision
        << " value " << Show(c.value);
  }
}

TEST(AreaVolumeFormatAcceptance, UnitTextsAndPrecisionTexts) {
  CLengthFormatter liters = MakeFormatter(kDec, 0, 2, kVolumeUnitLiters, 2);
  EXPECT_EQ(U8(liters.GetVolumeUnitsString(0.0)), "L");
  // The liter setting survives the change of format but has no effect until the decimal format
  // returns at the end of the test.
  liters.set_length_format(kFI);
  EXPECT_EQ(U8(liters.GetVolumeUnitsString(0.0)), Cu("in"));
  liters.set_length_format(kDF);
  EXPECT_EQ(U8(liters.GetVolumeUnitsString(0.0)), Cu("ft"));

  CLengthFormatter def;
  EXPECT_EQ(U8(def.GetAreaUnitsString(143.99)), Sq("in"));
  EXPECT_EQ(U8(def.GetAreaUnitsString(144.0)), Sq("ft"));
  EXPECT_EQ(U8(def.GetVolumeUnitsString(1727.99)), Cu("in"));
  EXPECT_EQ(U8(def.GetVolumeUnitsString(1728.0)), Cu("ft"));

  // The precision text takes its unit as if for the value 0, so feet and inches always give the
  // inch label here.
  EXPECT_EQ(U8(def.FormatAreaPrecisionString(2)), Sq("1/4 in"));
  EXPECT_EQ(U8(def.FormatAreaPrecisionString(0)), Sq("0 in"));
  EXPECT_EQ(U8(def.FormatVolumePrecisionString(4)), Cu("1/16 in"));
  EXPECT_EQ(U8(MakeFormatter(kDec, kAreaUnitSquareMeters, 2, 0, 2).FormatAreaPrecisionString(2)),
            Sq("0.00 m"));
  EXPECT_EQ(U8(MakeFormatter(kDF, 0, 2, 0, 2).FormatAreaPrecisionString(3)), Sq("0.000 ft"));
  EXPECT_EQ(U8(liters.FormatVolumePrecisionString(2)), "0.00 " + Cu("ft"));
  liters.set_length_format(kDec);
  EXPECT_EQ(U8(liters.FormatVolumePrecisionString(2)), "0.00 L");
}

// ---------------------------------------------------------------------------
// Worked cases: area and volume parsing
// ---------------------------------------------------------------------------

struct ParseCase {
  ELengthFormat format;
  int unit;
  std::string text;
  bool ok;
  double value;
};

void CheckAreaParses(std::vector<ParseCase> const& cases) {
  for (auto const& c : cases) {
    CLengthFormatter f = MakeFormatter(c.format, c.unit, 2, 0, 2);
    // A starting value that no row expects, so a failed parse has to write the 0 and cannot pass
    // by leaving the variable alone.
    double v = 12345.0;
    bool ok = f.ParseArea(US(c.text), v);
    EXPECT_EQ(ok, c.ok) << "ParseArea(\"" << c.text << "\")";
    EXPECT_EQ(v, c.value) << "ParseArea(\"" << c.text << "\")";
  }
}

void CheckVolumeParses(std::vector<ParseCase> const& cases) {
  for (auto const& c : cases) {
    CLengthFormatter f = MakeFormatter(c.format, 0, 2, c.unit, 2);
    double v = 12345.0;
    bool ok = f.ParseVolume(US(c.text), v);
    EXPECT_EQ(ok, c.ok) << "ParseVolume(\"" << c.text << "\")";
    EXPECT_EQ(v, c.value) << "ParseVolume(\"" << c.text << "\")";
  }
}

TEST(AreaVolumeParseAcceptance, WorkedAreas) {
  // Values are compared exactly, so each expected number must be the double that the
  // multiplication yields: 1.5 square meters is 1.5 x 1550.0031000062002. A bare number counts as
  // square inches in the default format and as square feet in decimal feet.
  CheckAreaParses({
      {kFI, 0, "2 ft", true, 288.0},
      {kFI, 0, "2 ft2", true, 288.0},
      {kFI, 0, Sq("2 ft"), true, 288.0},
      {kFI, 0, "2 FT", true, 288.0},
      {kFI, 0, "2 FT2", true, 288.0},
      {kFI, 0, "1.5 m2", true, 2325.0046500093003},
      {kFI, 0, Sq("3 yd"), true, 3888.0},
      {kFI, 0, "5 mm", true, 0.007750015500031},
      {kFI, 0, "2.5 in", true, 2.5},
      {kFI, 0, Sq("12.5 ft"), true, 1800.0},
      {kFI, 0, "3 m2", true, 3.0 * 1550.0031000062002},
      {kFI, 0, "100", true, 100.0},
      {kFI, 0, "1.5", true, 1.5},
      {kDec, kAreaUnitSquareMeters, "10", true, 15500.031000062001},
      {kDF, 0, "3", true, 432.0},
      {kFI, 0, "10 sq", false, 0.0},
      {kFI, 0, "", false, 0.0},
      {kFI, 0, " ft", false, 0.0},
      {kFI, 0, kSq, false, 0.0},
      // A final '2' is an exponent only after a label.
      {kFI, 0, "12", true, 12.0},
      {kFI, 0, "2", true, 2.0},
      {kDF, 0, "12", true, 1728.0},
      // The number must be one.
      {kFI, 0, "abc ft", false, 0.0},
      {kFI, 0, "3 sq ft", false, 0.0},
      {kFI, 0, "3ft", false, 0.0},
      {kFI, 0, "3ft2", false, 0.0},
  });
}

TEST(AreaVolumeParseAcceptance, WorkedVolumes) {
  CheckVolumeParses({
      {kFI, 0, "2 L", true, 122.04748818946457},
      {kFI, 0, "2 l", true, 122.04748818946457},
      {kFI, 0, "2 gal", true, 462.0},
      {kFI, 0, "1 ft3", true, 1728.0},
      {kFI, 0, Cu("1 ft"), true, 1728.0},
      {kFI, 0, "1 m3", true, 61023.74409473229},
      {kFI, 0, "100", true, 100.0},
      {kFI, 0, "13", true, 13.0},
      {kFI, 0, "3", true, 3.0},
      {kDec, kVolumeUnitLiters, "2", true, 122.04748818946457},
      {kDF, 0, "2", true, 3456.0},
      {kFI, 0, "2 sq", false, 0.0},
      {kFI, 0, Cu(""), false, 0.0},
      {kFI, 0, "abc L", false, 0.0},
  });
}

TEST(AreaVolumeAcceptance, TranslatedLabels) {
  // Declared first so that its destructor clears the labels even if a check below fails. A
  // translated label replaces the English one for reading too: "2 pi" is 288 square inches and "2
  // ft" no longer parses.
  Translations t;
  t.Set("Abbreviation for feet", "pi");
  t.Set("Abbreviation for liter", "\u2113");  // script small l
  CLengthFormatter def;
  EXPECT_EQ(U8(def.FormatArea(288.0, true)), Sq("2 pi"));
  EXPECT_EQ(U8(def.FormatVolume(3456.0, true)), Cu("2 pi"));
  EXPECT_EQ(U8(def.GetAreaUnitsString(144.0)), Sq("pi"));
  EXPECT_EQ(U8(MakeFormatter(kDF, 0, 3, 0, 2).FormatAreaPrecisionString(3)), Sq("0.000 pi"));
  CLengthFormatter liters = MakeFormatter(kDec, 0, 2, kVolumeUnitLiters, 2);
  EXPECT_EQ(U8(liters.FormatVolume(100.0, true)), "1.64 \u2113");
  EXPECT_EQ(U8(CLengthFormatter::GetFeetString()), "pi");

  CheckAreaParses({
      {kFI, 0, "2 pi", true, 288.0},
      {kFI, 0, "2 PI2", true, 288.0},
      {kFI, 0, Sq("2 pi"), true, 288.0},
      {kFI, 0, "2 ft", false, 0.0},
      {kFI, 0, "2 in", true, 2.0},
  });
  CheckVolumeParses({
      {kFI, 0, "2 \u2113", true, 122.04748818946457},
      {kFI, 0, "2 L", false, 0.0},
  });

  // The next text sees a translation change at once.
  t.Set("Abbreviation for feet", "ft");
  EXPECT_EQ(U8(def.FormatArea(288.0, true)), Sq("2 ft"));
  Localization::ClearTranslations();
  EXPECT_EQ(U8(CLengthFormatter::GetLitersString()), "L");
  EXPECT_EQ(U8(CLengthFormatter::GetGallonsString()), "gal");
}

TEST(AreaVolumeAcceptanceComma, WorkedCases) {
  CLengthFormatter def;
  EXPECT_EQ(U8(def.FormatArea(216.0, true)), Sq("1,5 ft"));
  EXPECT_EQ(U8(MakeFormatter(kDec, 0, 2, kVolumeUnitLiters, 2).FormatVolume(100.0, true)),
            "1,64 L");
  EXPECT_EQ(U8(MakeFormatter(kDF, 0, 2, 0, 2).FormatAreaPrecisionString(3)), Sq("0,000 ft"));
  CheckAreaParses({
      {kFI, 0, "1,5 m2", true, 2325.0046500093003},
      {kFI, 0, "1,5", true, 1.5},
      {kFI, 0, "1.5 m2", false, 0.0},  // '.' is no separator here
  });
  CheckVolumeParses({{kFI, 0, "0,5 ft3", true, 864.0}});
}

// ---------------------------------------------------------------------------
// Worked cases: angles
// ---------------------------------------------------------------------------

TEST(AngleAcceptance, Format) {
  struct Case {
    int precision;
    double value;
    bool degrees;
    std::string expected;
  };
  // Angles keep their trailing zeros, unlike areas: 45 at one decimal is "45.0". One radian is
  // 57.2958 degrees, shown as 57.3 and marked because the shown number is not the value.
  std::vector<Case> const cases = {
      {1, 0.7853981633974483, false, "45.0"}, {1, 1.0, false, "~ 57.3"},
      {1, -0.5, false, "~ -28.6"},            {0, 1.5707963267948966, false, "90"},
      {1, 30.0, true, "30.0"},                {0, 22.5, true, "~ 23"},
      {0, -22.5, true, "~ -23"},              {3, 0.0, false, "0.000"},
  };
  for (auto const& c : cases) {
    CAngleFormatter f;
    f.set_precision(c.precision);
    EXPECT_EQ(U8(c.degrees ? f.FormatDegrees(c.value) : f.Format(c.value)), c.expected)
        << Show(c.value) << " at precision " << c.precision;
  }
  CAngleFormatter def;
  EXPECT_EQ(def.precision(), 1);
  AngleFormatterData data{3};
  def.SetFormatterData(data);
  EXPECT_EQ(def.precision(), 3);
}

TEST(AngleAcceptance, Parse) {
  struct Case {
    std::string text;
    bool ok;
    double value;  // kUnchanged when the out-parameter must keep its value
  };
  // Differs from each expected angle, so a failing parse that wrote anything would be noticed.
  // Angles differ here from areas and volumes, whose parsers write 0 on failure.
  constexpr double kUnchanged = -777.0;
  std::vector<Case> const cases = {
      {"45", true, 0.7853981633974485},
      {"90", true, 1.570796326794897},
      {"~ 30", true, 0.5235987755982989},
      {"1:12", true, 0.08314123188844123},
      {"3:4", true, 0.6435011087932844},
      {"1:0", true, 1.5707963267948966},
      {"1:-1", true, 2.356194490192345},
      {"-1:2", true, -0.4636476090008061},
      {"~1:12", true, 0.08314123188844123},
      {":12", false, kUnchanged},
      {"abc", false, kUnchanged},
      {"a:b", false, kUnchanged},
      {"1:", false, kUnchanged},
      {"1:x", false, kUnchanged},
      {"", false, kUnchanged},
  };
  CAngleFormatter f;
  for (auto const& c : cases) {
    double v = kUnchanged;
    EXPECT_EQ(f.Parse(US(c.text), v), c.ok) << "Parse(\"" << c.text << "\")";
    EXPECT_EQ(v, c.value) << "Parse(\"" << c.text << "\")";
  }
}

TEST(AngleAcceptance, ParseSlopeCutsTheText) {
  struct Case {
    std::string text;
    bool ok;
    std::string rest;
    double value;
  };
  constexpr double kUnchanged = -777.0;
  // On success the text is cut down to the run behind the colon; on failure text and angle must
  // both come back unchanged.
  std::vector<Case> const cases = {
      {"1:12", true, "12", 0.08314123188844123},
      {"1:0", true, "0", 1.5707963267948966},
      {"12", false, "12", kUnchanged},
      {":12", false, ":12", kUnchanged},
      {"a:b", false, "a:b", kUnchanged},
      {"1:", false, "1:", kUnchanged},
      {"1:x", false, "1:x", kUnchanged},
  };
  CAngleFormatter f;
  for (auto const& c : cases) {
    quorin_ustring text = US(c.text);
    double v = kUnchanged;
    EXPECT_EQ(f.ParseSlope(text, v), c.ok) << "ParseSlope(\"" << c.text << "\")";
    EXPECT_EQ(U8(text), c.rest) << "ParseSlope(\"" << c.text << "\")";
    EXPECT_EQ(v, c.value) << "ParseSlope(\"" << c.text << "\")";
  }
}

TEST(AngleAcceptanceComma, WorkedCases) {
  CAngleFormatter f;
  EXPECT_EQ(U8(f.Format(0.7853981633974483)), "45,0");
  EXPECT_EQ(U8(f.Format(1.0)), "~ 57,3");
  double v = 0.0;
  EXPECT_TRUE(f.Parse(US("22,5"), v));
  EXPECT_EQ(v, 22.5 * 0.0174532925199433);
  EXPECT_TRUE(f.Parse(US("1:2,5"), v));
  EXPECT_EQ(v, std::atan2(1.0, 2.5));
}

// ---------------------------------------------------------------------------
// Worked cases: scales
// ---------------------------------------------------------------------------

TEST(ScaleAcceptance, Parse) {
  struct Case {
    std::string text;
    double value;
  };
  // Exact doubles again. "1 cm = 1 m" gives 0.009999999999999998 and not 0.01 because each side is
  // converted to a length before the division. The slash is a separator too, so a fraction of an
  // inch against a foot has three fields and gives 0.
  std::vector<Case> const cases = {
      {"1:100", 0.01},
      {"1/100", 0.01},
      {"1=100", 0.01},
      {"1 : 100", 0.01},
      {"100:1", 100.0},
      {"1:50", 0.02},
      {"2.5:1", 2.5},
      {"1:2.5", 0.4},
      {"1:96", 0.010416666666666666},
      {"~ 1:3.33", 0.3003003003003003},
      {"100", 100.0},
      {"0.01", 0.01},
      {"0", 0.0},
      {"50%", 0.5},
      {"~50%", 0.5},
      {"~ 50%", 0.0},
      {"1 cm = 1 m", 0.009999999999999998},
      {"1cm:1m", 0.009999999999999998},
      {"1 mm = 1 m", 0.001},
      {"1\" = 8'", 0.010416666666666666},
      {"3\" = 1'", 0.25},
      {"1'6\" = 1'", 1.5},
      {"1' = 100'", 0.01},
      {"1 yd = 1 m", 0.9144},
      {"1/4\" = 1'", 0.0},
      {"1:-5", 0.0},
      {"-1", 0.0},
      {"1::100", 0.0},
      {"1:0", 0.0},
      {"0:1", 0.0},
      {"100:", 0.0},
      {":100", 0.0},
      {"1 cm = 1", 0.0},
      {"1 in = 1 ft", 0.0},
      {"1 CM = 1 M", 0.0},
      {"abc", 0.0},
      {"", 0.0},
      {"~", 0.0},
      // A side the length parser rejects is no scale.
      {"1,5:1", 0.0},
      {"1 2:1", 0.0},
      {"1:2:", 0.5},  // the empty text after the last separator is no field
  };
  for (auto const& c : cases) {
    EXPECT_EQ(ScaleFormatter::Parse(US(c.text)), c.value) << "Parse(\"" << c.text << "\")";
  }
}

TEST(ScaleAcceptance, Format) {
  struct Case {
    double scale;
    std::string expected;
  };
  // Values of 1 or more on the printed side decide the text: 1 / 0.999 is 1.001001, so two
  // decimals show 1:1 and the tilde marks the loss. The same happens to 1.999999, shown as 2:1.
  std::vector<Case> const cases = {
      {0.01, "1:100"},         {0.02, "1:50"},
      {0.5, "1:2"},            {0.125, "1:8"},
      {1.0, "1:1"},            {2.5, "2.5:1"},
      {100.0, "100:1"},        {0.010416666666666666, "1:96"},
      {1.0 / 3.0, "1:3"},      {0.3, "~ 1:3.33"},
      {0.7, "~ 1:1.43"},       {123456.789, "~ 123456.79:1"},
      {1.999999, "~ 2:1"},     {0.999, "~ 1:1"},
      {0.0, "0"},              {-1.0, "0"},
      {1.0 / (96.0 + 4e-9), "1:96"},  // differs from 96 in the ninth decimal only
  };
  for (auto const& c : cases) {
    EXPECT_EQ(U8(ScaleFormatter::Format(c.scale)), c.expected) << Show(c.scale);
  }
  // These three scales are shown without loss and come back as the same double. A rounded one does
  // not: 0.3 is written with 3.33 and returns as 1 / 3.33, about 0.3003.
  for (double s : {0.01, 2.5, 100.0}) {
    EXPECT_EQ(ScaleFormatter::Parse(ScaleFormatter::Format(s)), s) << Show(s);
  }
  EXPECT_EQ(ScaleFormatter::Parse(ScaleFormatter::Format(0.3)), 1.0 / 3.33);
}

TEST(ScaleAcceptanceComma, WorkedCases) {
  EXPECT_EQ(ScaleFormatter::Parse(US("2,5:1")), 2.5);
  EXPECT_EQ(ScaleFormatter::Parse(US("1:3,33")), 1.0 / 3.33);
  EXPECT_EQ(ScaleFormatter::Parse(US("1.5:1")), 0.0);  // '.' is no separator for lengths here
  EXPECT_EQ(U8(ScaleFormatter::Format(2.5)), "2,5:1");
  EXPECT_EQ(U8(ScaleFormatter::Format(0.3)), "~ 1:3,33");
  EXPECT_EQ(ScaleFormatter::Parse(ScaleFormatter::Format(0.3)), 1.0 / 3.33);
}

// ---------------------------------------------------------------------------
// Differential runs against the model
// ---------------------------------------------------------------------------

// Random in-domain values of an area or volume: all magnitudes, both signs,
// the thresholds and their neighbours, and ties of printf's rounding.
double RandomQuantity(std::mt19937& rng, double threshold, double factor) {
  // The kind picks a family of values. The threshold is where feet and inches change their label,
  // and the factor scales the families based on whole or fractional units.
  std::uniform_int_distribution<int> kind(0, 8);
  std::uniform_real_distribution<double> exponent(-4.0, 9.0);
  std::uniform_real_distribution<double> wide(-320.0, 308.0);
  std::uniform_int_distribution<int> small(0, 4000);
  std::uniform_int_distribution<int> bits(-1080, 1023);
  switch (kind(rng)) {
    case 0: return std::pow(10.0, exponent(rng));
    case 1: return -std::pow(10.0, exponent(rng));
    // Exponents down to -320 reach subnormal numbers, where digits get lost, and up to 308 they
    // approach the largest double.
    case 6: return (small(rng) % 2 != 0 ? -1.0 : 1.0) * std::pow(10.0, wide(rng));
    case 7: {
      // Powers of two and their neighbours: 2^31, 2^53, 2^63, 2^64 and beyond.
      double t = std::ldexp(1.0, bits(rng) % 80 + 20) * (small(rng) % 2 != 0 ? -1.0 : 1.0);
      // The remainder above keeps the sign of its operand, so the exponents run from -59 to 99.
      // The value then moves up to two neighbouring doubles away from zero or towards it; aiming
      // at 2 * t makes the first loop work for both signs.
      int steps = small(rng) % 5 - 2;
      for (; steps > 0; --steps) t = std::nextafter(t, 2 * t);
      for (; steps < 0; ++steps) t = std::nextafter(t, 0.0);
      return t;
    }
    case 8: {
      double const tiny[] = {0.0, -0.0, -1e-9, 1e-9, -0.004, 5e-324, -5e-324, 2.2250738585072014e-308};
      return tiny[small(rng) % 8];
    }
    case 2: {
      // One, two or three times the threshold, moved by up to three neighbouring doubles to either
      // side, so that a mix-up of < and <= at the change of label would show.
      double t = threshold * (1 + small(rng) % 3);
      int steps = small(rng) % 7 - 3;
      for (; steps > 0; --steps) t = std::nextafter(t, 1e300);
      for (; steps < 0; ++steps) t = std::nextafter(t, -1e300);
      return t;
    }
    case 3: return small(rng) / 8.0 * factor;   // halves, quarters, eighths of a unit
    // Steps of 0.005 in the unit: each odd count sits halfway between two numbers of two decimals.
    case 4: return small(rng) / 200.0 * factor;  // ties at two decimals
    default: return static_cast<double>(small(rng)) * factor;
  }
}

void DifferentialAreas(unsigned seed) {
  // The seed fixes the generator's output, but how a distribution maps it to values is left to the
  // standard library, and so is the order of draws within one expression to the compiler. A
  // failing case can therefore be repeated with the same build, not always with another.
  std::mt19937 rng(seed);
  Differences diff("FormatArea/GetAreaUnitsString/FormatAreaPrecisionString");
  std::uniform_int_distribution<int> format(0, 3), unit(0, 5), precision(0, 6), flag(0, 1);
  for (int i = 0; i < 20000; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int u = unit(rng);
    int p = precision(rng);
    // The factor comes from a second draw of the unit, so the value is often a round number in
    // some unit other than the displayed one.
    double v = RandomQuantity(rng, 144.0, model::kSquareInches[unit(rng)]);
    bool with = flag(rng) != 0;
    CLengthFormatter f = MakeFormatter(fmt, u, p, 0, 2);
    diff.Case();
    std::string got = U8(f.FormatArea(v, with));
    std::string want = model::FormatArea(fmt, u, p, v, with);
    if (got != want) {
      diff.Add("format " + std::to_string(fmt) + " unit " + std::to_string(u) + " precision " +
               std::to_string(p) + " FormatArea(" + Show(v) + "): \"" + got + "\", expected \"" +
               want + "\"");
    }
    std::string units = U8(f.GetAreaUnitsString(v));
    if (units != model::AreaUnits(fmt, u, v)) {
      diff.Add("GetAreaUnitsString(" + Show(v) + "): \"" + units + "\"");
    }
    std::string ptext = U8(f.FormatAreaPrecisionString(p));
    // The expected unit text is that of the value 0, as the library call is given a precision and
    // no value.
    std::string pwant = model::PrecisionText(fmt, p) + " " + model::AreaUnits(fmt, u, 0.0);
    if (ptext != pwant) {
      diff.Add("FormatAreaPrecisionString(" + std::to_string(p) + "): \"" + ptext +
               "\", expected \"" + pwant + "\"");
    }
  }
}

void DifferentialVolumes(unsigned seed) {
  std::mt19937 rng(seed);
  Differences diff("FormatVolume/GetVolumeUnitsString/FormatVolumePrecisionString");
  std::uniform_int_distribution<int> format(0, 3), unit(0, 7), precision(0, 6), flag(0, 1);
  for (int i = 0; i < 20000; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int u = unit(rng);
    int p = precision(rng);
    double v = RandomQuantity(rng, 1728.0, model::kCubicInches[unit(rng)]);
    bool with = flag(rng) != 0;
    CLengthFormatter f = MakeFormatter(fmt, 0, 2, u, p);
    diff.Case();
    std::string got = U8(f.FormatVolume(v, with));
    std::string want = model::FormatVolume(fmt, u, p, v, with);
    if (got != want) {
      diff.Add("format " + std::to_string(fmt) + " unit " + std::to_string(u) + " precision " +
               std::to_string(p) + " FormatVolume(" + Show(v) + "): \"" + got +
               "\", expected \"" + want + "\"");
    }
    std::string units = U8(f.GetVolumeUnitsString(v));
    if (units != model::VolumeUnits(fmt, u, v)) {
      diff.Add("GetVolumeUnitsString(" + Show(v) + "): \"" + units + "\"");
    }
    std::string ptext = U8(f.FormatVolumePrecisionString(p));
    std::string pwant = model::PrecisionText(fmt, p) + " " + model::VolumeUnits(fmt, u, 0.0);
    if (ptext != pwant) {
      diff.Add("FormatVolumePrecisionString(" + std::to_string(p) + "): \"" + ptext +
               "\", expected \"" + pwant + "\"");
    }
  }
}

std::string Pick(std::mt19937& rng, std::vector<std::string> const& pieces) {
  // The list must not be empty: size() - 1 would wrap around to a huge upper bound.
  std::uniform_int_distribution<std::size_t> d(0, pieces.size() - 1);
  return pieces[d(rng)];
}

std::string RandomPieces(std::mt19937& rng, std::vector<std::string> const& pieces, int most) {
  std::uniform_int_distribution<int> count(0, most);
  std::string s;
  for (int n = count(rng); n > 0; --n) s += Pick(rng, pieces);
  return s;
}

// Texts of areas and volumes: numbers, blanks, signs, both separators, every
// label in several letter cases, both exponents as superscript and digit.
std::string RandomQuantityText(std::mt19937& rng) {
  std::vector<std::string> labels;
  for (int i = 0; i < 8; ++i) {
    // Taken from the label table as it stands now, so a run with translations generates the
    // translated words and the English ones become foreign.
    std::string l = model::Label(i).utf8();
    labels.push_back(l);
    std::string upper = l;
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    labels.push_back(upper);
  }
  // Near misses join the true labels: English names that may be translated away, a word that is no
  // unit, and a label with its exponent digit or a period attached.
  for (char const* other : {"in", "ft", "sq", "x", "m2", "ft.", "e"}) labels.push_back(other);
  std::vector<std::string> const numbers = {"0", "1", "2", "3", "12", "13", "1.5", "2,5",
                                            ".5", "5.", "-2", "+3", " 4", "7 ", "1e3", "~2"};
  // The empty text is listed twice, which doubles its share.
  std::vector<std::string> const exps = {"", "", kSq, kCu, "2", "3", "22"};
  std::vector<std::string> const blanks = {" ", " ", "  ", "", "\t"};
  std::vector<std::string> pieces = {"0", "1", "2", "3", "9", ".", ",", " ", "-", "+", "~",
                                     kSq, kCu, "a"};
  pieces.insert(pieces.end(), labels.begin(), labels.end());
  pieces.push_back("99999999999999999999");
  std::uniform_int_distribution<int> kind(0, 4);
  switch (kind(rng)) {
    case 0: return RandomPieces(rng, pieces, 6);
    case 4: return RandomPieces(rng, pieces, 30);
    case 1: return Pick(rng, numbers);
    default:
      return Pick(rng, numbers) + Pick(rng, blanks) + Pick(rng, labels) + Pick(rng, exps);
  }
}

// Now and then an embedded NUL, a lone surrogate or a non-BMP character,
// which the UTF-8 form turns into U+FFFD or four bytes.
quorin_ustring WithOddUnits(std::mt19937& rng, std::string const& utf8) {
  // Works on sixteen-bit units because a lone surrogate or a NUL must be inserted as it is. About
  // one text in ten is changed, and the position may be the very end.
  model::U16 u = model::ToU16(US(utf8));
  std::uniform_int_distribution<int> chance(0, 9);
  if (chance(rng) == 0) {
    unsigned short const odd[] = {0, 0xD800, 0xDC00, 0xFEFF, 0x00A0, 0x0085};
    std::uniform_int_distribution<std::size_t> where(0, u.size());
    u.insert(u.begin() + static_cast<long>(where(rng)), odd[chance(rng) % 6]);
  }
  return model::FromU16(u);
}

void DifferentialQuantityParsing(unsigned seed) {
  std::mt19937 rng(seed);
  Differences diff("ParseArea/ParseVolume");
  std::uniform_int_distribution<int> format(0, 3), area_unit(0, 5), volume_unit(0, 7);
  for (int i = 0; i < 20000; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int au = area_unit(rng);
    int vu = volume_unit(rng);
    CLengthFormatter f = MakeFormatter(fmt, au, 2, vu, 2);
    quorin_ustring text = WithOddUnits(rng, RandomQuantityText(rng));
    diff.Case();
    // Both sides start from the same value that a failure must replace by 0, so a parser that left
    // its output alone would differ from the model.
    double got = -1.0;
    double want = -1.0;
    bool gok = f.ParseArea(text, got);
    bool wok = model::ParseArea(fmt, au, text, want);
    if (gok != wok || !SameValue(got, want)) {
      diff.Add("format " + std::to_string(fmt) + " area unit " + std::to_string(au) +
               " ParseArea(\"" + U8(text) + "\"): " + (gok ? "true " : "false ") + Show(got) +
               ", expected " + (wok ? "true " : "false ") + Show(want));
    }
    gok = f.ParseVolume(text, got);
    wok = model::ParseVolume(fmt, vu, text, want);
    if (gok != wok || !SameValue(got, want)) {
      diff.Add("format " + std::to_string(fmt) + " volume unit " + std::to_string(vu) +
               " ParseVolume(\"" + U8(text) + "\"): " + (gok ? "true " : "false ") + Show(got) +
               ", expected " + (wok ? "true " : "false ") + Show(want));
    }
  }
}

// What FormatArea and FormatVolume write with their unit text, ParseArea and
// ParseVolume read back to the shown decimals, in every format and unit.
void RoundTripQuantities(unsigned seed) {
  std::mt19937 rng(seed);
  Differences diff("ParseArea(FormatArea)/ParseVolume(FormatVolume)");
  std::uniform_int_distribution<int> format(0, 3), area_unit(0, 5), volume_unit(0, 7),
      precision(0, 6);
  for (int i = 0; i < 10000; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int au = area_unit(rng);
    int vu = volume_unit(rng);
    int p = precision(rng);
    CLengthFormatter f = MakeFormatter(fmt, au, p, vu, p);
    // Half of the last shown decimal, the most that rounding can move the number, measured in the
    // display unit.
    double half = 0.5 * std::pow(10.0, -p);
    diff.Case();
    double a = RandomQuantity(rng, 144.0, model::kSquareInches[au]);
    quorin_ustring at = f.FormatArea(a, true);
    double back = 0.0;
    double unit = model::AreaDisplay(fmt, au, a).divisor;
    // Also skips the volume part of this pass, whose value is not drawn then.
    if (!std::isfinite(a / unit)) continue;  // "inf" is no number to read back
    // The allowed error is the half step plus a small share for floating-point noise, times the
    // unit. For 1000 square inches at two decimals the text says 6.94 ft, which reads back as
    // 999.36; the error of 0.64 is inside 0.005 x 144 = 0.72.
    if (!f.ParseArea(at, back) || std::fabs(back - a) > (half * (1 + 1e-9) + 1e-12 * std::fabs(a / unit)) * unit) {
      diff.Add("area " + Show(a) + " -> \"" + U8(at) + "\" -> " + Show(back));
    }
    double v = RandomQuantity(rng, 1728.0, model::kCubicInches[vu]);
    quorin_ustring vt = f.FormatVolume(v, true);
    unit = model::VolumeDisplay(fmt, vu, v).divisor;
    if (!std::isfinite(v / unit)) continue;
    if (!f.ParseVolume(vt, back) || std::fabs(back - v) > (half * (1 + 1e-9) + 1e-12 * std::fabs(v / unit)) * unit) {
      diff.Add("volume " + Show(v) + " -> \"" + U8(vt) + "\" -> " + Show(back));
    }
  }
}

void DifferentialAngles(unsigned seed) {
  std::mt19937 rng(seed);
  Differences diff("CAngleFormatter::Format/FormatDegrees");
  std::uniform_int_distribution<int> precision(0, 6), kind(0, 3), small(-720, 720);
  for (int i = 0; i < 20000; ++i) {
    int p = precision(rng);
    // |degrees| x 10^p + 0.5 stays below 2^31.
    double limit = 2.0e9 / std::pow(10.0, p);
    std::uniform_real_distribution<double> degrees(-limit, limit);
    double d;
    switch (kind(rng)) {
      case 0: d = degrees(rng); break;
      case 1: d = small(rng) / 8.0; break;                  // halves and eighths
      // Half steps of the chosen precision: at two decimals 5 becomes 0.025. They test rounding
      // away from zero, where printf's rule for ties would differ.
      case 2: d = small(rng) * std::pow(10.0, -p) * 0.5; break;  // ties at the precision
      default: d = std::uniform_real_distribution<double>(-1.0, 1.0)(rng); break;
    }
    CAngleFormatter f;
    f.set_precision(p);
    diff.Case();
    std::string got = U8(f.FormatDegrees(d));
    std::string want = model::NumberText(d, p);
    if (got != want) {
      diff.Add("precision " + std::to_string(p) + " FormatDegrees(" + Show(d) + "): \"" + got +
               "\", expected \"" + want + "\"");
    }
    double r = d * 0.017453292519943295;
    // Keeps the scaled angle inside the 32-bit range that the model's Round casts to, after the
    // conversion to radians and back.
    if (std::fabs(r * 57.29577951308232) * std::pow(10.0, p) + 0.5 < 2.1e9) {
      got = U8(f.Format(r));
      want = model::AngleFormat(r, p);
      if (got != want) {
        diff.Add("precision " + std::to_string(p) + " Format(" + Show(r) + "): \"" + got +
                 "\", expected \"" + want + "\"");
      }
    }
  }
}

void DifferentialAngleParsing(unsigned seed) {
  std::mt19937 rng(seed);
  Differences diff("CAngleFormatter::Parse/ParseSlope");
  std::vector<std::string> const pieces = {"0", "1", "2", "12", "45", "3.5", "2,5", "-", "+",
                                           ".", ",", " ", " ", ":", ":", "~", "x", "e3", "\t",
                                           "99999999999999999999", "\u00e9"};
  std::vector<std::string> const numbers = {"0", "1", "-1", "12", " 3", "4 ", "2.5", "2,5",
                                            "-0", "+7", ".5", "x", "", "1 2", "~1"};
  std::uniform_int_distribution<int> kind(0, 2);
  CAngleFormatter f;
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    switch (kind(rng)) {
      case 0: s = RandomPieces(rng, pieces, i % 10 == 0 ? 40 : 7); break;
      case 1: s = Pick(rng, numbers) + ":" + Pick(rng, numbers); break;
      default: s = (kind(rng) == 0 ? "~" : "") + Pick(rng, numbers); break;
    }
    quorin_ustring text = WithOddUnits(rng, s);
    // From here on the text with its odd characters is the one shown in messages.
    s = U8(text);
    diff.Case();
    double got = -777.0;
    double want = -777.0;
    bool gok = f.Parse(text, got);
    bool wok = model::AngleParse(model::ToU16(text), want);
    if (gok != wok || !SameValue(got, want)) {
      diff.Add("Parse(\"" + s + "\"): " + (gok ? "true " : "false ") + Show(got) + ", expected " +
               (wok ? "true " : "false ") + Show(want));
    }
    // ParseSlope shortens the text it is given, so each side gets its own copy, and the remaining
    // texts are compared as well as the angle.
    quorin_ustring cut = text;
    model::U16 wcut = model::ToU16(text);
    got = -777.0;
    want = -777.0;
    gok = f.ParseSlope(cut, got);
    wok = model::ParseSlope(wcut, want);
    if (gok != wok || !SameValue(got, want) || U8(cut) != U8(model::FromU16(wcut))) {
      diff.Add("ParseSlope(\"" + s + "\"): " + (gok ? "true " : "false ") + Show(got) + " \"" +
               U8(cut) + "\", expected " + (wok ? "true " : "false ") + Show(want) + " \"" +
               U8(model::FromU16(wcut)) + "\"");
    }
  }
}

std::string RandomScaleText(std::mt19937& rng) {
  std::vector<std::string> const pieces = {"1", "2", "3", "0", "100", "2.5", "3,33", ".", ",",
                                           ":", "/", "=", "%", "~", " ", " ", "-", "cm", "mm",
                                           "m", "\"", "'", "yd", "in", "ft", "CM", "\t", "x",
                                           "1'6\"", kSq, "\r", "\n", "\v", "\f",
                                           "\u00e9", "\u0663", "yd\u00b2", "M", "\"\"",
                                           "00000000000000000000", "99999999999999999999"};
  std::vector<std::string> const numbers = {"1", "2", "10", "100", "0", "2.5", "1,5", "0.01",
                                            "1.5.5", "1 2", "", "12.", ".5", "96", "3.33"};
  std::vector<std::string> const units = {"", "", "cm", "mm", "m", "\"", "'", "yd", "in", " m",
                                          " cm", "CM", "'6\"", " ft"};
  std::vector<std::string> const seps = {":", "/", "=", " : ", " = ", "::"};
  std::uniform_int_distribution<int> kind(0, 5);
  switch (kind(rng)) {
    case 0: return RandomPieces(rng, pieces, 7);
    case 5: return RandomPieces(rng, pieces, 40);
    case 1: return (kind(rng) == 0 ? "~" : "") + Pick(rng, numbers) + (kind(rng) < 2 ? "%" : "");
    default: {
      std::string u = Pick(rng, units);
      std::string s = Pick(rng, numbers) + u + Pick(rng, seps) + Pick(rng, numbers);
      // Half of the texts repeat the first unit on the second side. With independent draws most
      // pairs would mix a unit with none, and nearly all expected results would be 0.
      s += kind(rng) < 3 ? u : Pick(rng, units);
      return (kind(rng) == 0 ? "~ " : "") + s;
    }
  }
}

void DifferentialScaleParsing(unsigned seed) {
  std::mt19937 rng(seed);
  Differences diff("ScaleFormatter::Parse");
  for (int i = 0; i < 20000; ++i) {
    quorin_ustring text = WithOddUnits(rng, RandomScaleText(rng));
    std::string s = U8(text);
    diff.Case();
    double got = ScaleFormatter::Parse(text);
    double want = model::ScaleParse(text);
    if (!SameValue(got, want)) {
      diff.Add("Parse(\"" + s + "\"): " + Show(got) + ", expected " + Show(want));
    }
  }
}

void DifferentialScaleFormatting(unsigned seed) {
  std::mt19937 rng(seed);
  Differences diff("ScaleFormatter::Format and its read-back");
  std::uniform_int_distribution<int> kind(0, 4), k(1, 5000);
  std::uniform_real_distribution<double> exponent(-7.0, 7.0);
  std::uniform_real_distribution<double> wide(-300.0, 300.0);
  for (int i = 0; i < 20000; ++i) {
    double s;
    switch (kind(rng)) {
      // The second draw sends about one value in five of this family to the wide range, 300 powers
      // of ten either way. All families stay positive and keep a finite reciprocal, so the text is
      // a ratio and not the lone "0" that substr(2) below could not cut.
      case 0: s = std::pow(10.0, kind(rng) == 0 ? wide(rng) : exponent(rng)); break;
      case 1: s = 1.0 / k(rng); break;
      case 2: s = k(rng) / 4.0; break;
      case 3: s = 1.0 / (k(rng) / 200.0); break;  // reciprocals with ties at two decimals
      // A whole number plus up to 5e-6. Additions below 5e-9 vanish at eight decimals and leave
      // the text unmarked, larger ones bring the tilde.
      default: s = 1.0 / (k(rng) + 1e-9 * k(rng)); break;
    }
    diff.Case();
    std::string got = U8(ScaleFormatter::Format(s));
    std::string want = model::ScaleFormat(s);
    if (got != want) {
      diff.Add("Format(" + Show(s) + "): \"" + got + "\", expected \"" + want + "\"");
      // Reading back a text that is already wrong would only report the same fault twice.
      continue;
    }
    // Read back: the ratio of the number as shown.
    std::string shown = got.rfind("~ ", 0) == 0 ? got.substr(2) : got;
    // The ending alone does not decide: "1:1" also appears for scales just below 1, where the
    // number to read is the one behind the colon.
    bool above = shown.size() > 2 && shown.compare(shown.size() - 2, 2, ":1") == 0 && s > 1.0;
    std::string number = above ? shown.substr(0, shown.size() - 2) : shown.substr(2);
    double n = model::TTOF(model::ToU16(US(number)));
    double expected_back = above ? n : 1.0 / n;
    double back = ScaleFormatter::Parse(US(got));
    if (back != expected_back) {
      diff.Add("Parse(Format(" + Show(s) + ") = \"" + got + "\"): " + Show(back) + ", expected " +
               Show(expected_back));
    }
  }
}

void InstallTranslatedLabels(Translations& t) {
  // Millimeter, centimeter and yard keep their English labels, so translated and untranslated
  // names are mixed in one run.
  t.Set("Abbreviation for inch", "po");
  t.Set("Abbreviation for feet", "pi");
  t.Set("Abbreviation for meter", "m\u00e8tre");
  t.Set("Abbreviation for liter", "l");
  t.Set("Abbreviation for gallon", "Gal.");
}

TEST(AreaScaleDifferential, AreasAndVolumes) {
  DifferentialAreas(11);
  DifferentialVolumes(12);
  DifferentialQuantityParsing(13);
  RoundTripQuantities(14);
}

TEST(AreaScaleDifferential, AreasAndVolumesTranslated) {
  Translations t;
  InstallTranslatedLabels(t);
  DifferentialAreas(21);
  DifferentialVolumes(22);
  DifferentialQuantityParsing(23);
  RoundTripQuantities(24);
}

// Labels the English table never has: an empty one, one with a blank, one
// that ends in the exponent digit, upper case, non-ASCII.
void InstallUnusualLabels(Translations& t) {
  t.Set("Abbreviation for inch", "");
  t.Set("Abbreviation for feet", "sq ft");
  t.Set("Abbreviation for meter", "m2");
  // Matching ignores ASCII letter case, so the upper-case label still reads "cm", while formatting
  // must write it exactly as given.
  t.Set("Abbreviation for centimeter", "CM");
  t.Set("Abbreviation for yard", "Y3");
  t.Set("Abbreviation for liter", "\u2113");
  t.Set("Abbreviation for gallon", "G\u00c1L");
  // Used as a printf format this label would come out changed, so it shows that labels are written
  // as plain text. It also contains a blank.
  t.Set("Abbreviation for millimeter", "%d%s%% .mm");
}

// A label too long for a short string.
void InstallLongLabels(Translations& t) {
  t.Set("Abbreviation for feet", "feet-long-translation-of-a-unit-label.");
  t.Set("Abbreviation for gallon", "gallons-long-translation-of-a-unit-label");
}

TEST(AreaScaleDifferential, AreasAndVolumesUnusualLabels) {
  Translations t;
  InstallUnusualLabels(t);
  DifferentialAreas(61);
  DifferentialVolumes(62);
  // No round trip here: the reader takes the word after the last blank as the unit, and labels
  // such as "sq ft" contain a blank, so a written text need not read back.
  DifferentialQuantityParsing(63);
}

TEST(AreaScaleDifferential, AreasAndVolumesLongLabels) {
  Translations t;
  InstallLongLabels(t);
  DifferentialAreas(71);
  DifferentialVolumes(72);
  DifferentialQuantityParsing(73);
  RoundTripQuantities(74);
}

// Any precision from 0 up is printf's; the finer ones show tiny values.
TEST(AreaScaleDifferential, FinePrecisions) {
  std::mt19937 rng(81);
  Differences diff("FormatArea/FormatVolume at 7 to 64 decimals");
  std::uniform_int_distribution<int> format(0, 3), area_unit(0, 5), volume_unit(0, 7),
      precision(7, 64);
  std::uniform_real_distribution<double> exponent(-60.0, 12.0);
  for (int i = 0; i < 5000; ++i) {
    auto fmt = static_cast<ELengthFormat>(format(rng));
    int au = area_unit(rng);
    int vu = volume_unit(rng);
    int p = precision(rng);
    // The sign alternates with the pass, which tests the inch side of the threshold for large
    // magnitudes too.
    double v = std::pow(10.0, exponent(rng)) * (i % 2 != 0 ? -1.0 : 1.0);
    CLengthFormatter f = MakeFormatter(fmt, au, p, vu, p);
    diff.Case();
    std::string got = U8(f.FormatArea(v, true));
    std::string want = model::FormatArea(fmt, au, p, v, true);
    if (got != want) {
      diff.Add("precision " + std::to_string(p) + " FormatArea(" + Show(v) + "): \"" + got +
               "\", expected \"" + want + "\"");
    }
    got = U8(f.FormatVolume(v, true));
    want = model::FormatVolume(fmt, vu, p, v, true);
    if (got != want) {
      diff.Add("precision " + std::to_string(p) + " FormatVolume(" + Show(v) + "): \"" + got +
               "\", expected \"" + want + "\"");
    }
  }
}

// Precisions above 64 count as 64, and so do the texts they give.
TEST(AreaVolumeFormatAcceptance, PrecisionAboveSixtyFour) {
  CLengthFormatter f = MakeFormatter(kDec, kAreaUnitSquareInches, 70, kVolumeUnitCubicInches, 70);
  // 1e-66 has its first digit in the 66th decimal. Had the 70 been used it would show; at 64
  // decimals nothing but zeros is left, and stripping them gives 0.
  EXPECT_EQ(U8(f.FormatArea(1e-66, false)), "0");
  EXPECT_EQ(U8(f.FormatVolume(1e-66, false)), "0");
  EXPECT_EQ(U8(f.FormatArea(1e-60, false)), model::FormatArea(kDec, 0, 64, 1e-60, false));
  EXPECT_EQ(U8(f.FormatArea(1e-60, false)), "0." + std::string(59, '0') + "1");
}

// What the headers promise outside the domain.
TEST(AreaScaleAcceptance, OutsideTheDomain) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  CLengthFormatter def;
  // NaN is not below the threshold and so gets feet, as infinity does, while minus infinity is
  // below it and gets inches. The expected texts are literals because unit 9 would index past the
  // model's tables.
  EXPECT_EQ(U8(def.FormatArea(kNaN, true)), Sq("nan ft"));
  EXPECT_EQ(U8(def.FormatArea(kInf, true)), Sq("inf ft"));
  EXPECT_EQ(U8(def.FormatArea(-kInf, true)), Sq("-inf in"));
  // printf keeps the sign of a value that rounds to zero, and stripping the decimals from -0.00
  // leaves -0.
  EXPECT_EQ(U8(def.FormatArea(-0.001, false)), "-0");
  // Negative precisions act like 0: 1.5 reads 2 and 100.5 reads 100, both ties going to the even
  // digit.
  CLengthFormatter negative = MakeFormatter(kFI, 0, -3, 0, -3);
  EXPECT_EQ(U8(negative.FormatArea(216.0, true)), Sq("2 ft"));
  EXPECT_EQ(U8(negative.FormatVolume(100.5, true)), Cu("100 in"));
  CLengthFormatter odd_unit = MakeFormatter(kDec, 9, 2, 9, 2);
  EXPECT_EQ(U8(odd_unit.FormatArea(5.0, true)), "5 " + std::string(kSq));
  EXPECT_EQ(U8(odd_unit.FormatVolume(5.0, true)), "5 " + std::string(kCu));
  CLengthFormatter odd_format = MakeFormatter(static_cast<ELengthFormat>(7), 0, 2, 0, 2);
  EXPECT_EQ(U8(odd_format.FormatArea(500.0, true)), "500 " + std::string(kSq));
  // A unit outside the enum counts a bare number as it stands, so 5 stays 5 square inches.
  double v = 1.0;
  EXPECT_TRUE(odd_unit.ParseArea(US("5"), v));
  EXPECT_EQ(v, 5.0);

  EXPECT_EQ(U8(ScaleFormatter::Format(kNaN)), "0");
  EXPECT_EQ(U8(ScaleFormatter::Format(kInf)), "0");
  // The reciprocal of 1e-310 is beyond the largest double, so there is no number to print. The 400
  // digits below overflow in the same way when read, and both give 0.
  EXPECT_EQ(U8(ScaleFormatter::Format(1e-310)), "0");
  EXPECT_EQ(ScaleFormatter::Parse(US(std::string(400, '9'))), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(US(std::string(400, '9') + ":1")), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(US("1e3")), 0.0);

  CAngleFormatter angles;
  // Converting to degrees overflows to infinity, which is written without the tilde. The 3e9 below
  // exceeds 32 bits and still prints in full, a case that the model's cast cannot reproduce.
  EXPECT_EQ(U8(angles.Format(1e308)), "inf");
  angles.set_precision(0);
  EXPECT_EQ(U8(angles.FormatDegrees(3e9)), "3000000000");
  angles.set_precision(-2);
  EXPECT_EQ(U8(angles.FormatDegrees(22.5)), "~ 23");
}

TEST(AreaScaleDifferential, Angles) {
  DifferentialAngles(31);
  DifferentialAngleParsing(32);
}

TEST(AreaScaleDifferential, Scales) {
  DifferentialScaleParsing(41);
  DifferentialScaleFormatting(42);
}

TEST(AreaScaleDifferentialComma, Translated) {
  Translations t;
  InstallTranslatedLabels(t);
  DifferentialAreas(91);
  DifferentialVolumes(92);
  DifferentialQuantityParsing(93);
  RoundTripQuantities(94);
  // Starts the second set from the English labels, so that a key set by the first installer alone
  // cannot leak into it.
  Localization::ClearTranslations();
  InstallUnusualLabels(t);
  DifferentialAreas(95);
  DifferentialVolumes(96);
  DifferentialQuantityParsing(97);
}

// The same comparisons as in the other suites with English labels, under different seeds. The
// model asks for the separator at each text, so it needs no change for the comma.
TEST(AreaScaleDifferentialComma, All) {
  DifferentialAreas(51);
  DifferentialVolumes(52);
  DifferentialQuantityParsing(53);
  RoundTripQuantities(54);
  DifferentialAngles(55);
  DifferentialAngleParsing(56);
  DifferentialScaleParsing(57);
  DifferentialScaleFormatting(58);
}

}  // namespace
