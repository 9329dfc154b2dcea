// Acceptance tests for length text: number text, length formatting and the
// reading of typed lengths. Two halves:
//  - tables of worked cases, each checked against the library;
//  - a second, deliberately naive implementation of the same algorithms
//    (namespace ref), written step by step in plain std::string, compared
//    with the library on many random in-range inputs and random texts.
// Suites whose name ends in Comma run in a process whose decimal separator
// is ','.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/lengthformatter.h"
#include "common/units/numericformatter.h"
#include "platform/geometry.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

using quorin::utils::quorin_ustring;

namespace {

// U and S carry text between std::string and the library's string type; S yields UTF-8, so results
// can be compared with plain literals.
quorin_ustring U(std::string const& s) { return quorin_ustring(s); }
std::string S(quorin_ustring const& s) { return s.utf8(); }

// Inches per display unit and display units per inch, as stored.
constexpr double kToInches[6] = {1.0, 12.0, 0.03937007874015748, 0.39370078740157477,
                                 39.37007874015748, 36.0};
// Both tables are indexed by unit number: inches, feet, millimetres, centimetres, metres, yards.
// Conversion multiplies by one table or the other and never divides. The comparisons with the
// library are mostly exact, so a change in the last digits of a factor can make them fail.
constexpr double kFromInches[6] = {1.0, 0.08333333333333333, 25.4, 2.54, 0.0254,
                                   0.027777777777777776};
constexpr double kMm = kToInches[2];
constexpr double kCm = kToInches[3];

constexpr ELengthFormat kDec = kLengthFormatDecimal;
constexpr ELengthFormat kFI = kLengthFormatFeetInches;
constexpr ELengthFormat kDecFt = kLengthFormatDecimalFeet;
constexpr ELengthFormat kFrac = kLengthFormatFractional;
constexpr ELengthUnit kIn = kLengthUnitInches;
constexpr ELengthUnit kFt = kLengthUnitFeet;
constexpr ELengthUnit kMM = kLengthUnitMillimeters;
constexpr ELengthUnit kCM = kLengthUnitCentimeters;
constexpr ELengthUnit kM = kLengthUnitMeters;
constexpr ELengthUnit kYd = kLengthUnitYards;

// The presets below fill these members by position, so their order matters: units left out, inch
// mark forced, fraction shown.
struct Flags {
  bool suppress = false;
  bool force = false;
  bool show = false;
};
constexpr Flags kNone{};
constexpr Flags kSuppress{true, false, false};
constexpr Flags kForce{false, true, false};
constexpr Flags kShow{false, false, true};

// Sets up the length part only; area and volume keep their defaults.
CLengthFormatter Make(ELengthFormat format, int precision, ELengthUnit unit, Flags flags) {
  CLengthFormatter f;
  f.set_length_format(format);
  f.set_length_precision(precision);
  f.set_length_unit(unit);
  f.set_suppress_units_display(flags.suppress);
  f.set_force_inch_display(flags.force);
  f.set_show_fraction(flags.show);
  return f;
}

// Equal doubles, NaN equal to NaN; the sign of zero counts.
bool Same(double a, double b) {
  // NaN never equals itself and 0.0 == -0.0 is true, so neither case can be left to ==. The
  // parsers must return -0.0 for "-", which this tells apart from 0.0.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// ---------------------------------------------------------------------------
// The reference implementation.
// ---------------------------------------------------------------------------
namespace ref {

using quorin::geometry::EqualTol;

// The separator is asked for at each call, so the same reference code serves the runs with '.' and
// those with ','.
char Dec() { return static_cast<char>(quorin::osutils::GetDecimalSeparator()); }
// Where ',' is the decimal separator it cannot also part list fields, so ';' takes over.
char ListSep() { return Dec() == ',' ? ';' : ','; }

// The attribute lets the compiler check the arguments against the format string. Output beyond 511
// characters would be cut off, far more than any length formatted here needs.
__attribute__((format(printf, 1, 2))) std::string Printf(char const* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Used on finished printf output, where '.' occurs only as the decimal point.
std::string Localize(std::string text) {
  for (char& c : text) {
    if (c == '.') c = Dec();
  }
  return text;
}

// Truncation toward zero through a signed 32-bit integer (in range only).
int T32(double x) { return static_cast<int>(x); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// TextToDouble takes zero-terminated 16-bit units, so the text is widened and a 0 appended. Its
// success flag is dropped on purpose here: text without a number is meant to count as 0. Parse
// calls TextToDouble itself where that flag matters.
double TTOF(std::string const& text) {
  std::vector<unsigned short> units(text.begin(), text.end());
  units.push_back(0);
  double value = 0.0;
  quorin::osutils::TextToDouble(units.data(), value);
  return value;
}

// An int holds powers up to 10^9, which is why the random settings stop at nine decimals.
int Pow10(int p) {
  int r = 1;
  for (int k = 0; k < p; ++k) r *= 10;
  return r;
}

// ---- Numbers ----

double NumRound(double value, int precision) {
  double const a = std::fabs(value);
  double r;
  if (precision == 0) {
    // Adding a half and cutting off rounds the magnitude half up: 2.5 becomes 3. The sign is put
    // back at the end, so -2.5 becomes -3.
    r = static_cast<double>(T32(a + 0.5));
  } else {
    double scale = 10.0;
    for (int k = 1; k < precision; ++k) scale *= 10.0;
    // Half a unit is added before scaling, and this order decides borderline values. 2.675 at two
    // places gives 268 and so 2.68; 1.005 is stored slightly below its decimal value, reaches just
    // under 101 and gives 1.00. The scaled value has to fit 32 bits.
    r = static_cast<double>(T32((1.0 / scale * 0.5 + a) * scale)) / scale;
  }
  return value < 0 ? -r : r;
}

std::string NumFormat(double value, int precision) {
  double const r = NumRound(value, precision);
  // With no decimals the number goes through an int, which loses the sign of zero: -0.4 prints as
  // "0". With decimals printf keeps it, so -0.004 at two places prints as "-0.00".
  std::string text = precision != 0 ? Printf("%.*f", precision, r) : Printf("%d", T32(r));
  // The "~" marks a visible change only. A difference up to 1e-7 counts as none, so 0.00000005 at
  // two places is plain "0.00".
  if (std::fabs(value - r) > 1e-7) text = "~ " + text;
  return Localize(text);
}

// ---- Length text ----

std::string UnitsString(int unit) {
  // Any number outside the known units falls back to the inch mark.
  switch (unit) {
    case 1: return "'";
    case 2: return "mm";
    case 3: return "cm";
    case 4: return "m";
    case 5: return "yd";
    default: return "\"";
  }
}

// The smallest change a precision can show. It is in display units for the decimal format and in
// inches for the others, so callers that need inches in decimal must multiply by kToInches.
// Decimal feet at precision 2 gives 12 / 100 = 0.12 inch.
double Step(int format, int p) {
  switch (format) {
    case 0: return p == 0 ? 1.0 : p == 1 ? 0.1 : 1.0 / Pow10(p);
    case 1:
    case 3: return p == 0 ? 1.0 : p == 1 ? 0.5 : 1.0 / (1 << p);
    case 2: return p == 0 ? 12.0 : p == 1 ? 1.2 : 12.0 / Pow10(p);
    default: return p == 0 ? 1.0 : 0.0;
  }
}

double Round(double value, int format, int p) {
  double const step = Step(format, p);
  // The floor sends halves upwards, not away from zero: with step 1, 2.5 gives 3 but -2.5 gives
  // -2. Format avoids the asymmetry by rounding the magnitude.
  return step * std::floor(value / step + 0.5);
}

// Writes one already rounded, non-negative value: inches for the fraction formats, feet for
// decimal feet, display units for decimal. It neither rounds nor adds a sign or "~"; Format does
// that around it.
std::string FormatInches(double value, int format, int p, int unit, Flags flags) {
  double step;
  if (format == 0 || format == 2) {
    // Zero decimals share the 0.1 of one decimal. The step serves here just to choose the nudge
    // and to decide whether there is a fractional part to show.
    step = p < 2 ? 0.1 : 1.0 / Pow10(p);
  } else if (format == 1 || format == 3) {
    step = 1.0 / (1 << p);
  } else {
    step = 1.0;
  }
  // The nudge is 1e-6; the header documents half a step where the step is
  // finer than 2e-6 (decimal feet at six decimals and more), so that a value
  // one step below a whole foot is not shown as that foot.
  double const nudge = step < 2e-6 ? step * 0.5 : 1e-6;
  // The nudge rescues values that floating-point error left just below a whole number: 5.9999995
  // becomes 6 instead of 5 with a remainder of almost 1.
  int const whole = T32(value + nudge);
  // At precision 0 nothing may follow the whole number, so the remainder is forced to 0.
  double const remainder = p != 0 ? value - whole : 0.0;
  int num = 0;
  int den = 0;
  // Looks for the smallest denominator from 2 to 64 that makes the remainder a whole numerator,
  // which also reduces the fraction. For 0.4375 the products are 0.875, 1.75, 3.5 and 7, giving
  // 7/16. If none fits, the text stays empty.
  auto search = [&]() {
    for (int n = 1; n <= 6; ++n) {
      int const d = 1 << n;
      double const x = d * remainder;
      if (x - T32(x) < 1e-6) {
        num = T32(x);
        den = d;
        return true;
      }
    }
    return false;
  };
  std::string text;
  switch (format) {
    case 1:
      // A remainder of about one step or more is written as a fraction. With the show flag even 0
      // goes through the search, where denominator 2 fits at once, so 6 becomes 6 0/2.
      if (remainder - step > -EqualTol || flags.show) {
        if (search()) {
          // A whole part of 0 is left out, so 0.75 reads 3/4 and not 0 3/4.
          text = whole > 0 ? Printf("%d %d/%d\"", whole, num, den) : Printf("%d/%d\"", num, den);
        }
      } else {
        text = Printf("%d\"", whole);
      }
      break;
    case 3:
      // The show flag has no effect in this format: 5 stays 5.
      if (remainder - step > -EqualTol) {
        if (search()) {
          text = whole > 0 ? Printf("%d %d/%d", whole, num, den) : Printf("%d/%d", num, den);
        }
      } else {
        text = Printf("%d", whole);
      }
      // The inch mark is optional in the fractional format, whereas feet and inches always writes
      // it, since the mark tells the two parts apart.
      if (!flags.suppress) text += "\"";
      break;
    case 2:
      // Taking the step off both sides leaves a test for a remainder above 0. 2.5 is printed with
      // its decimals, a whole 2 as just 2' unless the show flag asks for 2.00'.
      if (remainder - step > -step || flags.show) {
        text = Printf("%.*f'", p, value);
      } else {
        text = Printf("%d'", whole);
      }
      break;
    default:
      text = Printf("%.*f", p, value);
      if (!flags.suppress) {
        // Units from 2 on are letters and get a blank, as in "2540 mm"; the marks for inches and
        // feet follow the number directly.
        if (static_cast<unsigned>(unit) >= 2) text += " ";
        text += UnitsString(unit);
      }
      break;
  }
  return Localize(text);
}

// The rounded value goes with the text so that the round-trip checks know which length a reader
// should get back.
struct Formatted {
  std::string text;
  double rounded;  // in inches, signed as the text shows it
};

Formatted Format(double value, int format, int p, int unit, Flags flags) {
  // Only the magnitude is formatted; the sign is added at the end. Decimal is converted to the
  // display unit first, so rounding happens in the unit shown, while the other formats round in
  // inches.
  double const m = format == 0 ? std::fabs(value * kFromInches[unit]) : std::fabs(value);
  double const rounded = Round(m, format, p);
  std::string text;
  double sign_reference;
  if (format == 0 || format == 3) {
    text = FormatInches(rounded, format, p, unit, flags);
    sign_reference = rounded;
  } else if (format == 2) {
    // Rounding was done in inches with a step that is a decimal part of a foot. 13 inches at two
    // places is 108 steps of 0.12, so 12.96 inches, shown as 1.08'.
    double const feet = rounded * 0.08333333333333333;
    text = FormatInches(feet, format, p, unit, flags);
    sign_reference = feet;
  } else {
    // The small addition keeps an exact number of feet from landing just under it once multiplied
    // by 1/12. Because the value is already rounded, 11.97 at sixteenths arrives as 12 and reads
    // as one foot, not as 12 inches.
    double const t = (rounded + 1e-6) * 0.08333333333333333;
    int const feet = T32(t);
    double const inches = feet * -12.0 + rounded;
    // For 66.5 the feet are 5 and the rest is 66.5 - 60 = 6.5, giving 5' 6 1/2". A rest below the
    // tolerance counts as none: the text is then 5', or 5' 0" when the inch mark is forced.
    if (feet != 0 && inches >= EqualTol) {
      text = Printf("%d' ", feet) + FormatInches(inches, format, p, unit, flags);
    } else if (feet != 0) {
      text = flags.force ? Printf("%d' 0\"", feet) : Printf("%d'", feet);
    } else if (inches >= EqualTol) {
      text = FormatInches(inches, format, p, unit, flags);
    } else {
      text = "0\"";
    }
    sign_reference = rounded;
  }
  std::string out;
  // Compared before any sign is applied and in the unit that was rounded, so the mark says that
  // the text differs from the length given.
  if (std::fabs(m - rounded) >= EqualTol) out += "~ ";
  bool const negative = std::fabs(value) != value;
  // A length that rounds to nothing gets no minus: -0.01 at sixteenths reads "~ 0"" and not "~
  // -0"".
  if (negative && sign_reference != 0) out += "-";
  // Decimal was rounded in display units and has to return to inches, the unit Parse reports.
  double const in_inches = format == 0 ? rounded * kToInches[unit] : rounded;
  return {out + text, negative ? -in_inches : in_inches};
}

std::string FormatAndStrip(double value, int format, int p, int unit, bool keep, Flags flags) {
  std::string s = Format(value, format, p, unit, flags).text;
  if (s.empty()) return s;
  // Just the "~" goes; the blank after it stays. That is why 12.5 inches in feet strips to " 1.04"
  // with a leading blank.
  if (s[0] == '~') s = s.substr(1);
  char const d = Dec();
  int const n = static_cast<int>(s.size());
  int end = 0;
  for (int k = 0; k < n; ++k) {
    // Ends up one past the last digit or decimal separator, which is where the trailing unit text
    // begins. It stays 0 when the text contains neither.
    if (IsDigit(s[static_cast<size_t>(k)]) || s[static_cast<size_t>(k)] == d) end = k + 1;
  }
  int last = end - 1;
  // Zeros are dropped only when there is a decimal separator; without this condition "2540 mm"
  // would shrink to "254".
  if (end > 0 && s.find(d) != std::string::npos) {
    while (last > 0 && s[static_cast<size_t>(last)] == '0') --last;
  }
  // When the zeros end at the separator, that goes too: "100.00 mm" is cut back to "100". A partly
  // used fraction such as "12.50" keeps its separator and becomes "12.5".
  std::string out = last >= 0 && s[static_cast<size_t>(last)] == d
                        ? s.substr(0, static_cast<size_t>(last))
                        : s.substr(0, static_cast<size_t>(last + 1));
  // Puts back what followed the number, for example " mm". Without it, 5' is reduced to a bare 5.
  if (keep && end < n) out += s.substr(static_cast<size_t>(end));
  return out;
}

std::string PrecisionString(int format, int p) {
  std::string text = "0";
  if (p > 0 && format >= 0 && format <= 3) {
    if (format == 0 || format == 2) {
      text += Dec();
      text += std::string(static_cast<size_t>(p), '0');
    } else {
      // The fraction formats describe their precision as the step itself, so 4 gives 1/16;
      // precision 0 keeps the plain "0" from above.
      text = Printf("1/%d", 1 << p);
    }
  }
  return text;
}

// ---- Reading ----

bool GetUnits(std::string const& text, int& position, int& unit) {
  int const n = static_cast<int>(text.size());
  // Digits are skipped as well as blanks, so a caller may start inside a number. The position
  // stays at the first other character even when the lookup below fails.
  while (position < n && (IsDigit(text[static_cast<size_t>(position)]) ||
                          text[static_cast<size_t>(position)] == ' ')) {
    ++position;
  }
  // No unit text at all is a success and leaves the unit as the caller set it, which is how the
  // default unit survives.
  if (position == n) return true;
  std::string rest = text.substr(static_cast<size_t>(position));
  for (char& c : rest) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  static char const* const kTexts[] = {"cm", "mm", "m", "\"", "'", "yd"};
  static int const kUnits[] = {3, 2, 4, 0, 1, 5};
  for (int k = 0; k < 6; ++k) {
    // The whole rest has to match, so the order of the table does not matter and anything extra is
    // an error: "mm " with a trailing blank is refused.
    if (rest == kTexts[k]) {
      unit = kUnits[k];
      return true;
    }
  }
  return false;
}

// Reads one number with an optional unit: whole, decimal, fraction or whole plus fraction. It
// writes the value as it goes and scales it to inches only on success, so a failure leaves what
// was read so far, unscaled: "12 ft" fails with 12. It does not understand "~"; Parse removes that
// first.
bool ParseInches(std::string const& text, double& value, int format, int unit) {
  value = 0;
  if (text.empty()) return false;
  int const n = static_cast<int>(text.size());
  // Reading past the end yields a zero character, which spares the branches below a bounds check.
  auto at = [&](int k) { return k < n ? text[static_cast<size_t>(k)] : '\0'; };
  // The unit meant by a bare number: the given one in decimal, feet in decimal feet, otherwise
  // inches. A unit in the text replaces it, so 6" stays 6 inches in any format.
  int const u = format == 0 ? unit : format == 2 ? 1 : 0;
  int found = u;
  int i = 0;
  while (i < n && at(i) == ' ') ++i;
  std::string whole;
  if (i < n && at(i) == '-') {
    whole = "-";
    ++i;
  }
  while (i < n && IsDigit(at(i))) whole += at(i++);
  int const pos = i;
  value = whole.empty() ? 0.0 : TTOF(whole);
  if (i != n) {
    char const c = at(i);
    if (c == Dec()) {
      // Converts the text from its start, since the digits before the separator alone would lose
      // the decimals; the scan that follows merely finds where the unit begins.
      value = TTOF(text);
      int j = i + 1;
      while (j < n && IsDigit(at(j))) ++j;
      if (!GetUnits(text, j, found)) return false;
    } else if (c == '/') {
      double const numerator = value;
      // Cleared until a denominator is known, so "3/" succeeds with 0 instead of 3.
      value = 0;
      int j = i + 1;
      std::string den;
      while (j < n && IsDigit(at(j))) den += at(j++);
      if (!den.empty()) {
        double const d = TTOF(den);
        // Written as a negated comparison so that NaN is refused too. "3/0" leaves 0, and in the
        // mixed form further down "6 1/0" leaves 6.
        if (!(d > 1e-6)) return false;
        value = numerator / d;
      }
      if (!GetUnits(text, j, found)) return false;
    } else if (c == ' ') {
      // A blank after the number may lead to a unit, to the end of the text or to a fraction; the
      // next character that is not a blank decides.
      int k = i;
      while (k < n && at(k) == ' ') ++k;
      if (k == n || !IsDigit(at(k))) {
        int p = pos;
        if (!GetUnits(text, p, found)) return false;
      } else {
        std::string num;
        int j = k;
        while (j < n && IsDigit(at(j))) num += at(j++);
        std::string den;
        if (j < n && at(j) == '/') {
          ++j;
          while (j < n && IsDigit(at(j))) den += at(j++);
        } else {
          // A second number without a slash is no fraction, so "6 1" fails while keeping 6.
          return false;
        }
        if (!num.empty() && !den.empty()) {
          double const d = TTOF(den);
          if (!(d > 1e-6)) return false;
          double const f = TTOF(num) / d;
          // The fraction extends the number away from zero: "-6 1/2" is -6.5, where plain addition
          // would give -5.5.
          value = whole[0] == '-' ? value - f : value + f;
        }
        // The scan for units skips digits, so in "1 1/ 2" the stray 2 is passed over. The
        // denominator was empty and the result is 1.
        if (!GetUnits(text, j, found)) return false;
      }
    } else {
      int p = pos;
      if (!GetUnits(text, p, found)) return false;
    }
  }
  // Every successful path ends here, so fractions are scaled like whole numbers: 2 1/2' is 2.5 x
  // 12 = 30.
  value = value * kToInches[found];
  return true;
}

// A feet text that is no number fails with 0,
// and "5'-6" joins feet and inches.
bool Parse(std::string const& text, double& value, int format, int unit) {
  value = 0;
  std::string s = text;
  if (!s.empty() && s[0] == '~') s = s.substr(1);
  bool negative = false;
  size_t const k = s.find_first_not_of(' ');
  if (k != std::string::npos && s[k] == '-') {
    negative = true;
    // Everything up to and including the minus is cut, and the sign is applied to the sum at the
    // end. This way -5' 6" means -66 and not -60 + 6.
    s = s.substr(k + 1);
  }
  double feet = 0;
  size_t const p = s.find('\'');
  // A foot mark in first place has no number before it. The text is then left whole for
  // ParseInches, which refuses "'6".
  if (p != std::string::npos && p > 0) {
    std::string const feet_text = s.substr(0, p);
    std::vector<unsigned short> units(feet_text.begin(), feet_text.end());
    units.push_back(0);
    // The success flag counts here: "abc'6" must fail outright instead of being read as 0 feet 6
    // inches.
    if (!quorin::osutils::TextToDouble(units.data(), feet)) {
      value = 0;
      return false;
    }
    s = s.substr(p + 1);
    size_t const dash = s.find_first_not_of(' ');
    if (dash != std::string::npos && s[dash] == '-') {
      size_t const after = s.find_first_not_of(' ', dash + 1);
      // The dash is dropped as a joint only when a digit follows it, possibly after blanks, so 5'
      // - 6 1/2" is 66.5. Left in place, it would make the inches negative.
      if (after != std::string::npos && IsDigit(s[after])) s = s.substr(dash + 1);
    }
  }
  double inches = 0;
  bool ok = true;
  // Nothing after the feet is fine, so 5' reads as 60, and so is a text that was just "~" or "-".
  if (!s.empty()) ok = ParseInches(s, inches, format, unit);
  // The sum is formed even when the inches failed, so "5' 6 in" reports failure together with 66.
  // Negating the zero sum of "-" gives -0.0.
  value = negative ? -(feet * 12.0 + inches) : feet * 12.0 + inches;
  return ok;
}

// Blanks before a field's "~" are skipped, so every coordinate text reads back.
int ParseList(std::string const& text, int count, double* values, int format, int unit) {
  std::string s = text;
  if (!s.empty() && s[0] == '~') s = s.substr(1);
  char const sep = ListSep();
  // Noted before the fields are cut off, because a separator at the very end counts as one more
  // field: "5,6," returns 3 although two values were written.
  bool const trailing = !s.empty() && s.back() == sep;
  int i = 0;
  while (i < count) {
    if (s.empty()) break;
    size_t const p = s.find(sep);
    std::string field;
    if (p == std::string::npos) {
      field = s;
      s.clear();
    } else {
      field = s.substr(0, p);
      s = s.substr(p + 1);
    }
    // An empty field leaves its slot untouched but still counts, so "5,,7" fills the first and
    // third slots.
    if (!field.empty()) {
      size_t const k = field.find_first_not_of(' ');
      if (k != std::string::npos && field[k] == '~') field = field.substr(k);
      double v = 0;
      // The first unreadable field ends the list. "5,x,7" returns 1, and 7 is never looked at.
      if (!Parse(field, v, format, format == 0 ? unit : 0)) break;
      values[i] = v;
    }
    ++i;
  }
  // The extra one is added even when the slots are used up, so the result can exceed the count:
  // "1,2,3," with three slots returns 4. A caller must not take it as the number of values
  // written.
  return i + (trailing ? 1 : 0);
}

}  // namespace ref

// ---------------------------------------------------------------------------
// Worked cases.
// ---------------------------------------------------------------------------

struct NumberCase {
  double value;
  int precision;
  char const* text;
};

TEST(LengthsAcceptanceNumbers, FormatRoundsHalfAwayFromZeroAndMarksChanges) {
  NumberCase const cases[] = {
      {3.14159, 2, "~ 3.14"}, {1234.5, 1, "1234.5"}, {1.0, 3, "1.000"},
      {2.5, 0, "~ 3"},        {-2.5, 0, "~ -3"},     {2.675, 2, "~ 2.68"},
      {1.005, 2, "~ 1.00"},   {99.995, 2, "~ 100.00"}, {0.00000005, 2, "0.00"},
      {-0.4, 0, "~ 0"},       {-0.004, 2, "~ -0.00"},
  };
  // The static function with a precision argument and the object that holds the precision have to
  // agree.
  for (NumberCase const& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(S(CNumericFormatter::Format(c.value, c.precision)), c.text);
    EXPECT_EQ(S(CNumericFormatter(c.precision).Format(c.value)), c.text);
  }
  struct {
    double value;
    int precision;
    double rounded;
  } const rounds[] = {{2.675, 2, 2.68}, {-2.5, 0, -3.0}, {1.005, 2, 1.0}, {0.05, 1, 0.1},
                      {0.15, 1, 0.2},   {-0.004, 2, -0.0}};
  for (auto const& c : rounds) {
    SCOPED_TRACE(c.value);
    EXPECT_TRUE(Same(CNumericFormatter::Round(c.value, c.precision), c.rounded));
    EXPECT_TRUE(Same(CNumericFormatter(c.precision).Round(c.value), c.rounded));
  }
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), ',');
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), '.');
}

TEST(LengthsAcceptanceNumbers, ParseDropsOneTilde) {
  double v = -1;
  EXPECT_TRUE(CNumericFormatter::Parse(U("~ 2.5"), v));
  EXPECT_EQ(v, 2.5);
  // A number text needs a number after the "~". The length reader is more lenient and takes a lone
  // "~" as 0.
  EXPECT_FALSE(CNumericFormatter::Parse(U("~"), v));
  EXPECT_FALSE(CNumericFormatter::Parse(U(""), v));
}

// Holds the formatter to exactly its data: no virtual functions, no extra members, and copying is
// a plain copy of bytes.
static_assert(std::is_trivially_copyable_v<CLengthFormatter> &&
              std::is_trivially_destructible_v<CLengthFormatter> &&
              sizeof(CLengthFormatter) == sizeof(LengthFormatterData));
static_assert(std::is_trivially_copyable_v<CNumericFormatter> &&
              sizeof(CNumericFormatter) == sizeof(int));

TEST(LengthsAcceptanceSettings, DefaultsAccessorsAndLabels) {
  CLengthFormatter f;
  EXPECT_EQ(f.length_precision(), 4);
  EXPECT_EQ(f.length_format(), kFI);
  EXPECT_EQ(f.length_unit(), kIn);
  EXPECT_EQ(f.area_precision(), 2);
  EXPECT_EQ(f.area_unit(), kAreaUnitSquareInches);
  EXPECT_EQ(f.volume_precision(), 2);
  EXPECT_EQ(f.volume_unit(), kVolumeUnitCubicInches);
  EXPECT_FALSE(f.suppress_units_display());
  EXPECT_FALSE(f.force_inch_display());
  EXPECT_FALSE(f.show_fraction());

  // Every member differs from its default, so a field that SetFormatterData failed to take over
  // would show up.
  LengthFormatterData const data{6, kFrac, kMM, 3, kAreaUnitSquareMeters, 1,
                                 kVolumeUnitLiters, true, true, true};
  f.SetFormatterData(data);
  EXPECT_EQ(f.length_precision(), 6);
  EXPECT_EQ(f.length_format(), kFrac);
  EXPECT_EQ(f.length_unit(), kMM);
  EXPECT_EQ(f.area_precision(), 3);
  EXPECT_EQ(f.area_unit(), kAreaUnitSquareMeters);
  EXPECT_EQ(f.volume_precision(), 1);
  EXPECT_EQ(f.volume_unit(), kVolumeUnitLiters);
  EXPECT_TRUE(f.suppress_units_display());
  EXPECT_TRUE(f.force_inch_display());
  EXPECT_TRUE(f.show_fraction());
  // Length, area and volume precision are separate settings; changing one must leave the other two
  // alone.
  f.set_area_precision(5);
  EXPECT_EQ(f.area_precision(), 5);
  EXPECT_EQ(f.volume_precision(), 1);
  EXPECT_EQ(f.length_precision(), 6);

  // The corrected unit: inches in feet and inches, feet in decimal feet, the
  // stored unit otherwise (fractional included).
  f.set_length_unit(kMM);
  f.set_length_format(kFI);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kIn);
  f.set_length_format(kDecFt);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kFt);
  f.set_length_format(kFrac);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kMM);
  f.set_length_format(kDec);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kMM);

  // The last two rows lie outside the enumeration and must fall back to the inch mark.
  struct {
    int unit;
    char const* mark;
  } const marks[] = {{0, "\""}, {1, "'"}, {2, "mm"}, {3, "cm"}, {4, "m"}, {5, "yd"},
                     {6, "\""}, {-1, "\""}};
  for (auto const& m : marks) {
    EXPECT_EQ(S(CLengthFormatter::GetUnitsString(static_cast<ELengthUnit>(m.unit))), m.mark)
        << m.unit;
  }
  EXPECT_EQ(S(CLengthFormatter::GetInchesString()), "in");
  EXPECT_EQ(S(CLengthFormatter::GetFeetString()), "ft");
  EXPECT_EQ(S(CLengthFormatter::GetMillimetersString()), "mm");
  EXPECT_EQ(S(CLengthFormatter::GetCentimetersString()), "cm");
  EXPECT_EQ(S(CLengthFormatter::GetMetersString()), "m");
  EXPECT_EQ(S(CLengthFormatter::GetYardsString()), "yd");
  EXPECT_EQ(S(CLengthFormatter::GetLitersString()), "L");
  EXPECT_EQ(S(CLengthFormatter::GetGallonsString()), "gal");
}

struct InchesCase {
  double value;
  ELengthFormat format;
  int precision;
  ELengthUnit unit;
  Flags flags;
  char const* text;
};

void CheckFormatInches(InchesCase const* cases, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    InchesCase const& c = cases[k];
    SCOPED_TRACE(testing::Message() << c.value << " format " << c.format << " precision "
                                    << c.precision << " unit " << c.unit);
    // Format, precision and unit go in as arguments while the object holds its own fixed ones, so
    // the arguments have to win. Only the flags are taken from the object.
    CLengthFormatter const f = Make(kFI, 4, kIn, c.flags);
    EXPECT_EQ(S(f.FormatInches(c.value, c.format, c.precision, c.unit)), c.text);
    EXPECT_EQ(ref::FormatInches(c.value, c.format, c.precision, c.unit, c.flags), c.text);
  }
}

TEST(LengthsAcceptanceFormatInches, WorkedCases) {
  // The first row passes millimetres to show that feet and inches ignores the unit. 5.9999995 lies
  // within the 1e-6 nudge of 6 and prints as 6", and the suppress flag has no influence on feet
  // and inches or on decimal feet.
  InchesCase const cases[] = {
      {6.5, kFI, 4, kMM, kNone, "6 1/2\""},
      {0.75, kFI, 4, kIn, kNone, "3/4\""},
      {6.0, kFI, 4, kIn, kNone, "6\""},
      {0.0625, kFI, 4, kIn, kNone, "1/16\""},
      {6.0, kFI, 4, kIn, kShow, "6 0/2\""},
      {6.5, kFI, 4, kIn, kShow, "6 1/2\""},
      {6.4375, kFI, 4, kIn, kNone, "6 7/16\""},
      {6.40625, kFI, 6, kIn, kNone, "6 13/32\""},
      {6.5, kFI, 4, kIn, kSuppress, "6 1/2\""},
      {66.5, kFrac, 4, kIn, kNone, "66 1/2\""},
      {66.5, kFrac, 4, kIn, kSuppress, "66 1/2"},
      {5.0, kFrac, 4, kIn, kNone, "5\""},
      {5.0, kFrac, 4, kIn, kShow, "5\""},
      {0.0, kFrac, 4, kIn, kNone, "0\""},
      {5.9999995, kFrac, 4, kIn, kNone, "6\""},
      {2.5, kDecFt, 2, kIn, kNone, "2.50'"},
      {2.0, kDecFt, 2, kIn, kNone, "2'"},
      {2.0, kDecFt, 2, kIn, kShow, "2.00'"},
      {0.0, kDecFt, 2, kIn, kNone, "0'"},
      {2.0, kDecFt, 0, kIn, kShow, "2'"},
      {2.5, kDecFt, 2, kIn, kSuppress, "2.50'"},
      {317.5, kDec, 1, kMM, kNone, "317.5 mm"},
      {12.5, kDec, 2, kIn, kNone, "12.50\""},
      {12.5, kDec, 2, kIn, kSuppress, "12.50"},
      {1.04, kDec, 2, kFt, kNone, "1.04'"},
      {2540.0, kDec, 0, kMM, kNone, "2540 mm"},
      {1.0, kDec, 2, kYd, kNone, "1.00 yd"},
  };
  CheckFormatInches(cases, std::size(cases));
}

TEST(LengthsAcceptanceFormatInchesComma, WorkedCases) {
  InchesCase const cases[] = {
      {12.5, kDec, 2, kIn, kNone, "12,50\""},
      {2.5, kDecFt, 2, kIn, kNone, "2,50'"},
  };
  CheckFormatInches(cases, std::size(cases));
}

struct FormatCase {
  double value;
  ELengthFormat format;
  int precision;
  ELengthUnit unit;
  Flags flags;
  char const* text;
};

void CheckFormat(FormatCase const* cases, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    FormatCase const& c = cases[k];
    SCOPED_TRACE(testing::Message() << c.value << " format " << c.format << " precision "
                                    << c.precision << " unit " << c.unit);
    CLengthFormatter const f = Make(c.format, c.precision, c.unit, c.flags);
    EXPECT_EQ(S(f.Format(c.value, c.format, c.precision, c.unit)), c.text);
    // The short form takes format, precision and unit from the object, which Make filled with the
    // same values, so both must give one text.
    EXPECT_EQ(S(f.Format(c.value)), c.text);
    // The reference casts through 32-bit integers and shifts by the precision, so it is consulted
    // only where those are defined. Rows with NaN, 3e9 or an unknown unit are checked against the
    // library alone.
    if (std::isfinite(c.value) && std::fabs(c.value) < 1e9 && c.precision >= 0 &&
        c.precision <= 9 && c.unit <= kYd) {
      EXPECT_EQ(ref::Format(c.value, c.format, c.precision, c.unit, c.flags).text, c.text);
    }
  }
}

TEST(LengthsAcceptanceFormat, WorkedCases) {
  // For 66.4 at sixty-fourths, 4249.6 steps round to 4250, which is 66.40625 or 5' 6 13/32".
  // Decimal feet at precision 0 has a step of 12 inches, so both 30 (2.5 steps) and 35 become 3'.
  FormatCase const cases[] = {
      {66.5, kFI, 4, kIn, kNone, "5' 6 1/2\""},
      {12.5, kFI, 4, kIn, kNone, "1' 1/2\""},
      {30.0, kFI, 4, kIn, kNone, "2' 6\""},
      {100.0, kFI, 4, kIn, kNone, "8' 4\""},
      {144.0625, kFI, 4, kIn, kNone, "12' 1/16\""},
      {12.0, kFI, 4, kIn, kNone, "1'"},
      {60.0, kFI, 4, kIn, kNone, "5'"},
      {60.0, kFI, 4, kIn, kForce, "5' 0\""},
      {6.0, kFI, 4, kIn, kNone, "6\""},
      {0.75, kFI, 4, kIn, kNone, "3/4\""},
      {0.5, kFI, 4, kIn, kNone, "1/2\""},
      {0.0, kFI, 4, kIn, kNone, "0\""},
      {11.97, kFI, 4, kIn, kNone, "~ 1'"},
      {143.97, kFI, 4, kIn, kNone, "~ 12'"},
      {0.3, kFI, 4, kIn, kNone, "~ 5/16\""},
      {0.03125, kFI, 4, kIn, kNone, "~ 1/16\""},
      {-66.5, kFI, 4, kIn, kNone, "-5' 6 1/2\""},
      {-66.49, kFI, 4, kIn, kNone, "~ -5' 6 1/2\""},
      {-3.0, kFI, 4, kIn, kNone, "-3\""},
      {-0.01, kFI, 4, kIn, kNone, "~ 0\""},
      {66.0, kFI, 4, kIn, kShow, "5' 6 0/2\""},
      {60.0, kFI, 4, kIn, kShow, "5'"},
      {66.4, kFI, 0, kIn, kNone, "~ 5' 6\""},
      {66.5, kFI, 0, kIn, kNone, "~ 5' 7\""},
      {66.4, kFI, 6, kIn, kNone, "~ 5' 6 13/32\""},
      {66.5, kFrac, 4, kIn, kNone, "66 1/2\""},
      {66.5, kFrac, 4, kIn, kSuppress, "66 1/2"},
      {-0.75, kFrac, 4, kIn, kNone, "-3/4\""},
      {0.03, kFrac, 4, kIn, kNone, "~ 0\""},
      {12.5, kDec, 1, kMM, kNone, "317.5 mm"},
      {-12.5, kDec, 1, kMM, kNone, "-317.5 mm"},
      {12.5, kDec, 2, kIn, kNone, "12.50\""},
      {12.5, kDec, 2, kFt, kNone, "~ 1.04'"},
      {36.0, kDec, 2, kYd, kNone, "1.00 yd"},
      {1.0, kDec, 0, kMM, kNone, "~ 25 mm"},
      {100.0, kDec, 2, kM, kNone, "2.54 m"},
      {30.0, kDecFt, 2, kIn, kNone, "2.50'"},
      {24.0, kDecFt, 2, kIn, kNone, "2'"},
      {24.0, kDecFt, 2, kIn, kShow, "2.00'"},
      {-30.0, kDecFt, 2, kIn, kNone, "-2.50'"},
      {13.0, kDecFt, 2, kIn, kNone, "~ 1.08'"},
      {30.0, kDecFt, 1, kIn, kNone, "2.5'"},
      {30.0, kDecFt, 0, kIn, kNone, "~ 3'"},
      {35.0, kDecFt, 0, kIn, kNone, "~ 3'"},
  };
  CheckFormat(cases, std::size(cases));
}

TEST(LengthsAcceptanceFormat, RoundStepsAndPrecisionTexts) {
  CLengthFormatter f;
  EXPECT_EQ(f.Round(2.5, kFI, 0), 3.0);
  // Round keeps the sign while it works and sends halves upwards, so -2.5 goes to -2. Format
  // rounds the magnitude, so the two can differ for negative halves.
  EXPECT_EQ(f.Round(-2.5, kFI, 0), -2.0);
  EXPECT_EQ(f.Round(30.0, kDecFt, 0), 36.0);

  // The first check wants the very double that the division yields; the following one allows a few
  // last-place units against the decimal literal.
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kDecFt, 2), 12.0 / 100);
  EXPECT_DOUBLE_EQ(f.GetLengthPrecisionAsLength(kDecFt, 2), 0.12);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kDec, 3), 1.0 / 1000);
  EXPECT_DOUBLE_EQ(f.GetLengthPrecisionAsLength(kDec, 3), 0.001);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kFrac, 4), 0.0625);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kDecFt, 0), 12.0);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(), 0.0625);

  struct {
    ELengthFormat format;
    int precision;
    char const* text;
  } const texts[] = {{kFI, 4, "1/16"},    {kFrac, 4, "1/16"}, {kDec, 4, "0.0000"},
                     {kDecFt, 4, "0.0000"}, {kFI, 0, "0"},    {kFrac, 0, "0"},
                     {kDec, 0, "0"},      {kDecFt, 0, "0"},   {kFI, 6, "1/64"},
                     {kFrac, 6, "1/64"}};
  for (auto const& t : texts) {
    f.set_length_format(t.format);
    EXPECT_EQ(S(f.FormatPrecisionString(t.precision)), t.text) << t.format << " " << t.precision;
  }
}

struct StripCase {
  double value;
  ELengthFormat format;
  int precision;
  ELengthUnit unit;
  char const* without_units;
  char const* with_units;
};

void CheckStrip(StripCase const* cases, size_t n) {
  // A default formatter is enough, as each row passes its format, precision and unit as arguments.
  CLengthFormatter const f;
  for (size_t k = 0; k < n; ++k) {
    StripCase const& c = cases[k];
    SCOPED_TRACE(c.value);
    EXPECT_EQ(S(f.FormatAndStrip(c.value, c.format, c.precision, c.unit, false)),
              c.without_units);
    EXPECT_EQ(ref::FormatAndStrip(c.value, c.format, c.precision, c.unit, false, kNone),
              c.without_units);
    // A null with_units leaves out the check of the form that keeps the unit.
    if (c.with_units != nullptr) {
      EXPECT_EQ(S(f.FormatAndStrip(c.value, c.format, c.precision, c.unit, true)), c.with_units);
    }
  }
}

TEST(LengthsAcceptanceFormat, FormatAndStripTable) {
  // 3.937007874015748 inches are 100.00 mm, which loses its zeros and its separator. " 1.04" keeps
  // the blank that stood behind the "~", and 5' without its unit is a bare 5.
  StripCase const cases[] = {
      {3.937007874015748, kDec, 2, kMM, "100", "100 mm"},
      {12.5, kDec, 2, kFt, " 1.04", " 1.04'"},
      {12.5, kDec, 2, kIn, "12.5", "12.5\""},
      {100.0, kDec, 0, kMM, "2540", "2540 mm"},
      {66.5, kFI, 4, kIn, "5' 6 1/2", "5' 6 1/2\""},
      {66.5, kFI, 4, kMM, "5' 6 1/2", "5' 6 1/2\""},
      {60.0, kFI, 4, kIn, "5", "5'"},
      {30.0, kDecFt, 2, kIn, "2.5", "2.5'"},
  };
  CheckStrip(cases, std::size(cases));
}

TEST(LengthsAcceptanceFormat, CoordinatesAreJoinedByTheListSeparator) {
  CLengthFormatter f;
  EXPECT_EQ(S(f.FormatCoordinates(14.0, 3.0, 0.0)), "1' 2\", 3\", 0\"");
}

struct ParseCase {
  char const* text;
  bool ok;
  double value;
};

void CheckParse(CLengthFormatter const& f, ParseCase const* cases, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    ParseCase const& c = cases[k];
    SCOPED_TRACE(c.text);
    // A start value that no case expects, so a reader that fails without writing its result is
    // noticed.
    double v = 12345.0;
    EXPECT_EQ(f.Parse(U(c.text), v), c.ok);
    EXPECT_TRUE(Same(v, c.value)) << v << " expected " << c.value;
    double w = 0;
    // The two-argument library call takes its unit from the formatter in decimal only, so the
    // reference is given inches otherwise.
    EXPECT_EQ(ref::Parse(c.text, w, f.length_format(), f.length_format() == kDec ? f.length_unit() : kIn), c.ok);
    EXPECT_TRUE(Same(w, c.value)) << "reference " << w;
  }
}

TEST(LengthsAcceptanceParse, WorkedCases) {
  // A unit after the feet applies to the second part alone: 5'6mm is 60 + 6 x 0.03937, and 5'6' is
  // 60 + 72 = 132. In 5'-" the dash has no digit behind it and is no joint, yet the result is
  // still 60.
  ParseCase const cases[] = {
      {"5' 6 1/2\"", true, 66.5},
      {"5'6\"", true, 66.0},
      {"5'", true, 60.0},
      {"5' 0\"", true, 60.0},
      {"1' 1/2\"", true, 12.5},
      {"6\"", true, 6.0},
      {"3/4\"", true, 0.75},
      {"0\"", true, 0.0},
      {"5' 6 0/2\"", true, 66.0},
      {"-5' 6 1/2\"", true, -66.5},
      {"~ 5' 6 1/2\"", true, 66.5},
      {"~ -5' 6 1/2\"", true, -66.5},
      {" -5' 6\"", true, -66.0},
      {"~ -6 1/2\"", true, -6.5},
      {"~ 1'", true, 12.0},
      {"-3/4\"", true, -0.75},
      {"1.5'", true, 18.0},
      {"2.50'", true, 30.0},
      {"~ 1.04'", true, 1.04 * 12.0},
      {"~ -1.04'", true, -(1.04 * 12.0)},
      {"12.50\"", true, 12.5},
      {"317.5 mm", true, 317.5 * kMm},
      {"2540 mm", true, 2540 * kMm},
      {"", true, 0.0},
      {"~", true, 0.0},
      {"   ", true, 0.0},
      {"-", true, -0.0},
      {"5'6", true, 66.0},
      {"5'6mm", true, 60.23622047244095},
      {"5'6'", true, 132.0},
      // Feet and inches joined by a dash.
      {"5'-6\"", true, 66.0},
      {"5' - 6 1/2\"", true, 66.5},
      {"-5'-6\"", true, -66.0},
      {"5'-\"", true, 60.0},
      // A feet text that is no number.
      {"abc'6", false, 0.0},
      {"5x'6", false, 0.0},
      {"12 ft", false, 12.0},
      {"5' 6 in", false, 66.0},
      {"'6", false, 0.0},
  };
  CheckParse(CLengthFormatter(), cases, std::size(cases));
  EXPECT_NEAR(317.5 * kMm, 12.5, 1e-12);
  EXPECT_NEAR(2540 * kMm, 100.0, 1e-12);

  // In decimal feet a bare number means feet, even behind a foot mark: 5'6 is 60 + 72 = 132, while
  // an explicit inch mark restores 66.
  ParseCase const decimal_feet[] = {{"5'6", true, 132.0}, {"5'6\"", true, 66.0}};
  CheckParse(Make(kDecFt, 2, kIn, kNone), decimal_feet, std::size(decimal_feet));

  CLengthFormatter const f;
  double v = 0;
  EXPECT_TRUE(f.Parse(U("25.4"), v, kDec, kMM));
  EXPECT_EQ(v, 25.4 * kMm);
  EXPECT_TRUE(f.Parse(U("1\""), v, kDec, kMM));
  EXPECT_EQ(v, 1.0);
  // The two-argument form takes the unit only in the decimal format.
  EXPECT_TRUE(Make(kDec, 2, kCM, kNone).Parse(U("10"), v));
  EXPECT_EQ(v, 10 * kCm);
  // The fractional format works in inches, so the centimetres stored in the formatter do not
  // count.
  EXPECT_TRUE(Make(kFrac, 2, kCM, kNone).Parse(U("10"), v));
  EXPECT_EQ(v, 10.0);
}

struct ListCase {
  char const* text;
  int count;
  int result;
  std::vector<double> values;  // NaN: the slot keeps its previous contents
};

void CheckLists(ListCase const* cases, size_t n) {
  CLengthFormatter const f;
  double const kUntouched = -777.0;
  for (size_t k = 0; k < n; ++k) {
    ListCase const& c = cases[k];
    SCOPED_TRACE(testing::Message() << c.text << " count " << c.count);
    // Two slots more than the count, all holding a marker, so that a write past the end shows up
    // as a changed slot.
    std::vector<double> values(static_cast<size_t>(c.count) + 2, kUntouched);
    EXPECT_EQ(f.Parse(U(c.text), c.count, values.data()), c.result);
    std::vector<double> reference(values.size(), kUntouched);
    EXPECT_EQ(ref::ParseList(c.text, c.count, reference.data(), kFI, kIn), c.result);
    EXPECT_EQ(reference, values);
    for (size_t i = 0; i < values.size(); ++i) {
      // A slot keeps the marker when its row lists NaN for it or has no value that far.
      double const expected =
          i < c.values.size() && !std::isnan(c.values[i]) ? c.values[i] : kUntouched;
      EXPECT_EQ(values[i], expected) << "slot " << i;
    }
  }
}

TEST(LengthsAcceptanceParse, Lists) {
  double const keep = NAN;
  // The row with count 0 still returns 1 for its closing separator, and "1,2,3,4" with two slots
  // stops after the second value.
  ListCase const cases[] = {
      {"1',2',3'", 3, 3, {12, 24, 36}},
      {"1' 2\", 3\", 0\"", 3, 3, {14, 3, 0}},
      {"1' 2\", ~ 3\", 0\"", 3, 3, {14, 3, 0}},
      {"5,6", 3, 2, {5, 6, keep}},
      {"5,6,", 3, 3, {5, 6, keep}},
      {"5,,7", 3, 3, {5, keep, 7}},
      {"5,x,7", 3, 1, {5}},
      {"1,2,3,4", 2, 2, {1, 2}},
      {"1,2,3,", 3, 4, {1, 2, 3}},
      {"1,2,3,", 2, 3, {1, 2}},
      {"", 3, 0, {}},
      {"5,", 0, 1, {}},
      {"~5,6", 2, 2, {5, 6}},
  };
  CheckLists(cases, std::size(cases));
}

struct InchCase {
  char const* text;
  bool ok;
  double value;
};

void CheckParseInches(ELengthFormat format, ELengthUnit unit, InchCase const* cases, size_t n) {
  CLengthFormatter const f;
  for (size_t k = 0; k < n; ++k) {
    InchCase const& c = cases[k];
    SCOPED_TRACE(testing::Message() << c.text << " format " << format << " unit " << unit);
    double v = 12345.0;
    EXPECT_EQ(f.ParseInches(U(c.text), v, format, unit), c.ok);
    EXPECT_TRUE(Same(v, c.value)) << v << " expected " << c.value;
    double w = 0;
    EXPECT_EQ(ref::ParseInches(c.text, w, format, unit), c.ok);
    EXPECT_TRUE(Same(w, c.value)) << "reference " << w;
  }
}

TEST(LengthsAcceptanceParseInches, WorkedCases) {
  // Successful rows are in inches: "1/2 yd" is 0.5 x 36 = 18. Failing rows show the number before
  // scaling, and for "~ 3/4"" that is 0, since only Parse removes the "~".
  InchCase const inches[] = {
      {"12", true, 12},
      {"12.5", true, 12.5},
      {".5", true, 0.5},
      {"3/4", true, 0.75},
      {"1/64", true, 0.015625},
      {"6 1/2", true, 6.5},
      {"6  1/2\"", true, 6.5},
      {"  -2", true, -2},
      {"-6 1/2", true, -6.5},
      {"-3/4", true, -0.75},
      {"12mm", true, 0.47244094488188976},
      {"12 mm", true, 0.47244094488188976},
      {"12 MM", true, 0.47244094488188976},
      {"12.5 mm", true, 0.4921259842519685},
      {"1 cm", true, 0.39370078740157477},
      {"2 m", true, 78.74015748031496},
      {"3 yd", true, 108},
      {"1/2 yd", true, 18},
      {"2 1/2'", true, 30},
      {"2.50'", true, 30},
      {"6\"", true, 6},
      {"6 1/2\"", true, 6.5},
      {"66 1/2", true, 66.5},
      {"1.00 yd", true, 36},
      {"   ", true, 0},
      {"\"", true, 0},
      {"mm", true, 0},
      {"12 ", true, 12},
      {"3/", true, 0},
      {"6 1/", true, 6},
      {"1 1/ 2", true, 1},
      // Failures, with what was read so far.
      {"", false, 0},
      {"3/0", false, 0},
      {"6 1/0", false, 6},
      {"6 1", false, 6},
      {"6 1/2 in", false, 6.5},
      {"12in", false, 12},
      {"12 ft", false, 12},
      {"12.5 ft", false, 12.5},
      {"12 mm ", false, 12},
      {"12\"\"", false, 12},
      {"3/4 ft", false, 0.75},
      {"~ 3/4\"", false, 0},
  };
  CheckParseInches(kFI, kIn, inches, std::size(inches));

  InchCase const decimal_feet[] = {{"12", true, 144}, {"12.5", true, 150}, {"6\"", true, 6}};
  CheckParseInches(kDecFt, kIn, decimal_feet, std::size(decimal_feet));

  // A fraction is scaled like any other number: 1 1/2 mm is 1.5 x 0.03937. The explicit inch mark
  // overrides the millimetres.
  InchCase const millimetres[] = {
      {"25.4", true, 25.4 * kMm}, {"1 1/2", true, 0.05905511811023622}, {"6\"", true, 6}};
  CheckParseInches(kDec, kMM, millimetres, std::size(millimetres));

  InchCase const fractional[] = {{"12", true, 12}};
  CheckParseInches(kFrac, kMM, fractional, std::size(fractional));

  double v = 0;
  EXPECT_TRUE(CLengthFormatter().ParseInches(U("6 1/2\""), v));
  EXPECT_EQ(v, 6.5);
  EXPECT_TRUE(Make(kDec, 2, kCM, kNone).ParseInches(U("10"), v));
  EXPECT_EQ(v, 10 * kCm);
}

TEST(LengthsAcceptanceParseInches, UnitTexts) {
  CLengthFormatter const f;
  struct {
    char const* text;
    int position;
    bool ok;
    int end;
    ELengthUnit unit;
  } const cases[] = {
      {"12 mm", 2, true, 3, kMM},
      {"12", 2, true, 2, kYd},
      {"12 ft", 2, false, 3, kYd},
      {"12 CM", 0, true, 3, kCM},
      {"12 'x", 0, false, 3, kYd},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.text);
    int position = c.position;
    // Yards occur in none of the texts, so a result of yards means that the unit was left alone.
    ELengthUnit unit = kYd;
    EXPECT_EQ(f.GetUnitsFromTextIfAny(U(c.text), position, unit), c.ok);
    EXPECT_EQ(position, c.end);
    EXPECT_EQ(unit, c.unit);
  }
}

// ---- Outside the domain: the choices the header documents ----

TEST(LengthsAcceptanceOutOfDomain, FormattingIsDefined) {
  double const nan = std::nan("");
  double const inf = HUGE_VAL;
  // 66.4 at precision -3 is treated as whole inches, and 9 is capped at sixty-fourths. Numbers
  // that are not finite come out as bare words without unit or "~".
  FormatCase const cases[] = {
      {66.5, kFI, 9, kIn, kNone, "5' 6 1/2\""},            // sixty-fourths at most
      {66.4, kFI, -3, kIn, kNone, "~ 5' 6\""},             // a negative precision is 0
      {0.1, kDec, 12, kIn, kNone, "0.100000000000\""},     // decimals beyond 9
      {3e9, kFrac, 4, kIn, kNone, "3000000000\""},         // beyond 32 bits
      {12.5, kDec, 2, static_cast<ELengthUnit>(9), kNone, "12.50\""},
      {nan, kFI, 4, kIn, kNone, "nan"},
      {inf, kDec, 2, kMM, kNone, "inf"},
      {-inf, kDecFt, 2, kIn, kNone, "-inf"},
  };
  CheckFormat(cases, std::size(cases));
  CLengthFormatter f;
  // FormatInches expects a value that already lies on a step. 0.3 is no multiple of 1/64, so no
  // denominator fits and the text is empty.
  EXPECT_EQ(S(f.FormatInches(0.3, kFI, 4, kIn)), "");
  EXPECT_EQ(S(f.FormatInches(-1.5, kFrac, 4, kIn)), "-1 1/2\"");
  EXPECT_EQ(S(f.FormatInches(6.5, static_cast<ELengthFormat>(7), 2, kIn)), "6.50\"");
  EXPECT_EQ(S(f.FormatInches(nan, kFrac, 4, kIn)), "nan");
  // "nan" has no digit, so everything counts as trailing unit text: nothing is left without it,
  // and the whole word with it.
  EXPECT_EQ(S(f.FormatAndStrip(nan, kFI, 4, kIn, false)), "");
  EXPECT_EQ(S(f.FormatAndStrip(nan, kFI, 4, kIn, true)), "nan");
  EXPECT_TRUE(std::isnan(f.Round(nan, kFI, 4)));
  EXPECT_EQ(f.Round(1e300, kFI, 6), 1e300);
  EXPECT_EQ(f.Round(66.3, static_cast<ELengthFormat>(7), 4), 66.3);
  // Precision 40 is capped at 6: 0.3 is 19.2 sixty-fourths, and 19/64 is 0.296875.
  EXPECT_EQ(f.Round(0.3, kFI, 40), 0.296875);
  // An unknown format has no step, reported as 0, and Round returns its value unchanged instead of
  // dividing by it. At precision 0 the step is 1 for any format.
  EXPECT_EQ(f.GetLengthPrecisionAsLength(static_cast<ELengthFormat>(7), 4), 0.0);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(static_cast<ELengthFormat>(7), 0), 1.0);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kFrac, 31), 1.0 / 64);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kFrac, -1), 1.0);
  EXPECT_EQ(S(f.FormatPrecisionString(31)), "1/64");
  EXPECT_EQ(S(f.FormatPrecisionString(-2)), "0");
  f.set_length_format(kDec);
  // The number of zeros in a precision text stops at 64.
  EXPECT_EQ(S(f.FormatPrecisionString(70)), "0." + std::string(64, '0'));
  f.set_length_format(static_cast<ELengthFormat>(-1));
  EXPECT_EQ(S(f.FormatPrecisionString(3)), "0");

  EXPECT_EQ(S(CNumericFormatter::Format(3e9, 0)), "3000000000");
  EXPECT_EQ(S(CNumericFormatter::Format(2.5, -1)), "~ 3");
  EXPECT_EQ(S(CNumericFormatter::Format(nan, 2)), "nan");
  EXPECT_TRUE(std::isnan(CNumericFormatter::Round(nan, 2)));
  EXPECT_EQ(CNumericFormatter::TTOF(U("abc")), 0.0);
}

TEST(LengthsAcceptanceOutOfDomain, ReadingIsDefined) {
  CLengthFormatter const f;
  double values[2] = {-1, -1};
  // A negative count reads nothing, but the separator at the end is still counted.
  EXPECT_EQ(f.Parse(U("5,"), -1, values), 1);
  EXPECT_EQ(f.Parse(U("5"), 0, values), 0);
  EXPECT_EQ(values[0], -1);
  // A position before the text starts from 0, and one behind it, as in the second half, is brought
  // back to the length of the text.
  int position = -5;
  ELengthUnit unit = kIn;
  EXPECT_TRUE(f.GetUnitsFromTextIfAny(U("12 mm"), position, unit));
  EXPECT_EQ(position, 3);
  EXPECT_EQ(unit, kMM);
  position = 99;
  EXPECT_TRUE(f.GetUnitsFromTextIfAny(U("12"), position, unit));
  EXPECT_EQ(position, 2);
}

// ---- The same with ',' as the decimal separator ----

TEST(LengthsAcceptanceComma, Numbers) {
  EXPECT_EQ(S(CNumericFormatter::Format(1234.5, 1)), "1234,5");
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), ';');
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), ',');
}

TEST(LengthsAcceptanceComma, FormattingWritesTheComma) {
  CLengthFormatter f;
  StripCase const strip[] = {{12.5, kDec, 2, kIn, "12,5", "12,5\""}};
  CheckStrip(strip, std::size(strip));
  EXPECT_EQ(S(f.FormatCoordinates(14.0, 3.0, 0.0)), "1' 2\"; 3\"; 0\"");
  CLengthFormatter const decimal = Make(kDec, 2, kIn, kNone);
  EXPECT_EQ(S(decimal.FormatCoordinates(14.0, 3.0, 0.5)), "14,00\"; 3,00\"; 0,50\"");
  f.set_length_format(kDec);
  EXPECT_EQ(S(f.FormatPrecisionString(4)), "0,0000");
  f.set_length_format(kDecFt);
  EXPECT_EQ(S(f.FormatPrecisionString(4)), "0,0000");
  FormatCase const cases[] = {{12.5, kDec, 2, kIn, kNone, "12,50\""},
                              {30.0, kDecFt, 2, kIn, kNone, "2,50'"}};
  CheckFormat(cases, std::size(cases));
}

TEST(LengthsAcceptanceComma, ReadingTakesTheComma) {
  // With ',' as the separator a '.' is an ordinary character: reading stops after 12, and ".5" is
  // no unit.
  InchCase const inches[] = {{"12,5", true, 12.5}, {"12.5", false, 12}};
  CheckParseInches(kFI, kIn, inches, std::size(inches));
  ListCase const lists[] = {
      {"1,5;2,5", 2, 2, {1.5, 2.5}},
      {"1' 2\"; 3\"; 0\"", 3, 3, {14, 3, 0}},
      {"1' 2\"; ~ 3\"; 0\"", 3, 3, {14, 3, 0}},
  };
  CheckLists(lists, std::size(lists));
  CLengthFormatter const decimal = Make(kDec, 2, kIn, kNone);
  double v[3] = {0, 0, 0};
  // Decimal commas inside the fields must not split the list, which only works because the fields
  // are parted by ';'.
  EXPECT_EQ(decimal.Parse(U("14,00\"; 3,00\"; 0,50\""), 3, v), 3);
  EXPECT_EQ(v[0], 14.0);
  EXPECT_EQ(v[1], 3.0);
  EXPECT_EQ(v[2], 0.5);
}

// ---------------------------------------------------------------------------
// Differential and round-trip checks against namespace ref.
// ---------------------------------------------------------------------------

struct Setting {
  ELengthFormat format;
  int precision;
  ELengthUnit unit;
  Flags flags;
};

// Draws settings within the reference's limits: up to 6 (sixty-fourths) for the fraction formats
// and up to 9 decimals for the others.
Setting RandomSetting(std::mt19937_64& rng) {
  Setting s;
  s.format = static_cast<ELengthFormat>(rng() % 4);
  bool const fraction = s.format == kFI || s.format == kFrac;
  s.precision = static_cast<int>(rng() % (fraction ? 7 : 10));
  s.unit = static_cast<ELengthUnit>(rng() % 6);
  s.flags.suppress = rng() % 2 == 0;
  s.flags.force = rng() % 2 == 0;
  s.flags.show = rng() % 2 == 0;
  return s;
}

double Uniform(std::mt19937_64& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Lengths in inches of the kinds that decide the text: arbitrary ones,
// halves, exact and half steps, whole feet and inches and values a hair below
// or above them, small ones; either sign; up to about 1e6 inches.
double RandomLength(std::mt19937_64& rng, Setting const& s) {
  // Step is in display units for the decimal format, so it is brought to inches before whole or
  // half steps are built from it.
  double const step_inches =
      s.format == kDec ? ref::Step(0, s.precision) * kToInches[s.unit]
                       : ref::Step(s.format, s.precision);
  // Offsets on both sides of the limits that decide a text, chiefly the 1e-6 nudge, so that
  // slightly different comparisons give different results.
  static double const kHairs[] = {1e-12, 1e-9, 1e-8, 5e-8, 1e-7, 2e-7, 5e-7,
                                  9e-7,  1e-6, 2e-6, 1e-5, 1e-3};
  double v = 0;
  switch (rng() % 11) {
    case 0: v = Uniform(rng, 0, 1e6); break;
    case 1: v = Uniform(rng, 0, 200); break;
    case 2: v = static_cast<double>(rng() % 2000000) * 0.5; break;
    case 3: v = static_cast<double>(rng() % 100000) * step_inches; break;
    case 4: v = (static_cast<double>(rng() % 100000) + 0.5) * step_inches; break;
    case 5: v = 12.0 * static_cast<double>(rng() % 80000) - kHairs[rng() % std::size(kHairs)]; break;
    case 6: v = static_cast<double>(rng() % 1000000) - kHairs[rng() % std::size(kHairs)]; break;
    // Zero, one or two steps below a whole foot, where rounding carries from inches into feet.
    case 7: v = 12.0 * static_cast<double>(rng() % 80000) - step_inches * static_cast<double>(rng() % 3); break;
    case 8: v = 12.0 * static_cast<double>(rng() % 80000) + kHairs[rng() % std::size(kHairs)]; break;
    case 9: {
      // Large, with the whole inches (feet in decimal feet, display units in
      // the decimal format) still within 32 bits.
      double const top = s.format == kDecFt ? 2.5e10 : s.format == kDec ? 2.0e9 * kToInches[s.unit] : 2.0e9;
      v = Uniform(rng, 0, top);
      if (rng() % 2 == 0) v = ref::Round(v, s.format == kDec ? kFI : s.format, s.precision);
      break;
    }
    default: v = Uniform(rng, 0, 1); break;
  }
  // Subtracting a hair or a step from 0 can go below it; such draws become 0 before the sign is
  // chosen.
  if (v < 0) v = 0;
  return rng() % 3 == 0 ? -v : v;
}

// Compares Format, FormatAndStrip and Round with the reference on random lengths. The seed is
// fixed, so a failure recurs with the same standard library, and the loop stops at 30 failures to
// keep the report readable.
void DifferentialFormat(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds && failures < 30; ++k) {
    Setting const s = RandomSetting(rng);
    double const value = RandomLength(rng, s);
    CLengthFormatter const f = Make(s.format, s.precision, s.unit, s.flags);
    std::string const text = S(f.Format(value, s.format, s.precision, s.unit));
    ref::Formatted const expected = ref::Format(value, s.format, s.precision, s.unit, s.flags);
    std::string const stripped = S(f.FormatAndStrip(value, s.format, s.precision, s.unit, false));
    std::string const kept = S(f.FormatAndStrip(value, s.format, s.precision, s.unit, true));
    double const rounded = f.Round(value, s.format, s.precision);
    bool const same =
        text == expected.text && S(f.Format(value)) == text &&
        stripped == ref::FormatAndStrip(value, s.format, s.precision, s.unit, false, s.flags) &&
        kept == ref::FormatAndStrip(value, s.format, s.precision, s.unit, true, s.flags) &&
        Same(rounded, ref::Round(value, s.format, s.precision));
    if (!same) {
      ++failures;
      // The hexadecimal form gives the exact double, which the rounded decimal one does not; copy
      // that to reproduce a failure.
      ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value
                    << ") format " << s.format << " precision " << s.precision << " unit "
                    << s.unit << " suppress " << s.flags.suppress << " force " << s.flags.force
                    << " show " << s.flags.show << "\n  Format  " << text << " | expected "
                    << expected.text << "\n  strip   " << stripped << " | expected "
                    << ref::FormatAndStrip(value, s.format, s.precision, s.unit, false, s.flags)
                    << "\n  keep    " << kept << " | expected "
                    << ref::FormatAndStrip(value, s.format, s.precision, s.unit, true, s.flags)
                    << "\n  Round   " << rounded << " | expected "
                    << ref::Round(value, s.format, s.precision);
    }
  }
}

// Every text Format writes is read back by Parse, with the same format and
// unit, to the value it shows: exactly in the fraction formats, to one part
// in 1e12 in the decimal ones.
void RoundTrip(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds && failures < 30; ++k) {
    Setting const s = RandomSetting(rng);
    double const value = RandomLength(rng, s);
    CLengthFormatter const f = Make(s.format, s.precision, s.unit, s.flags);
    std::string const text = S(f.Format(value));
    // The reference supplies the length the text stands for. Reading back must hit that one, not
    // the original value, which rounding may have changed.
    double const shown = ref::Format(value, s.format, s.precision, s.unit, s.flags).rounded;
    double back = 0;
    bool const ok = f.Parse(U(text), back, s.format, s.unit);
    double back2 = 0;
    bool const ok2 = f.Parse(U(text), back2);
    bool const fraction = s.format == kFI || s.format == kFrac;
    double const tolerance = fraction ? 0.0 : 1e-12 * std::fabs(shown);
    // Both forms of Parse must succeed and agree exactly, because the formatter holds the same
    // format and unit that the longer form is given.
    if (!ok || !ok2 || std::fabs(back - shown) > tolerance || back2 != back) {
      ++failures;
      ADD_FAILURE() << value << " format " << s.format << " precision " << s.precision
                    << " unit " << s.unit << " suppress " << s.flags.suppress << " show "
                    << s.flags.show << ": \"" << text << "\" read as " << ok << " " << back
                    << " (two-argument " << ok2 << " " << back2 << "), shows " << shown;
    }
  }
}

// FormatInches on in-contract values: non-negative, rounded to the step.
void DifferentialFormatInches(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds && failures < 30; ++k) {
    Setting const s = RandomSetting(rng);
    double value;
    if (s.format == kFI || s.format == kFrac) {
      int const denominator = 1 << s.precision;
      // A quarter of the values have a whole part below 12, including 0, where the text leaves the
      // whole number out.
      double const whole = rng() % 4 == 0 ? static_cast<double>(rng() % 12)
                                          : static_cast<double>(rng() % 1000000);
      value = whole + static_cast<double>(rng() % static_cast<uint64_t>(denominator)) /
                          denominator;
      // Places a value 5e-7 below a whole number, inside the 1e-6 nudge, so it must print as that
      // whole number. The maximum keeps 0 from going negative.
      if (rng() % 8 == 0) value = std::max(0.0, std::round(value) - 5e-7);
    } else {
      double const step = ref::Step(0, s.precision);
      double const m = Uniform(rng, 0, rng() % 2 == 0 ? 30.0 : 1e6);
      // A quarter are whole numbers, since decimal feet writes those without decimals.
      value = rng() % 4 == 0 ? std::floor(m) : step * std::floor(m / step + 0.5);
    }
    CLengthFormatter const f = Make(kFI, 4, kIn, s.flags);
    std::string const text = S(f.FormatInches(value, s.format, s.precision, s.unit));
    std::string const expected = ref::FormatInches(value, s.format, s.precision, s.unit, s.flags);
    if (text != expected) {
      ++failures;
      ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value
                    << ") format " << s.format << " precision " << s.precision << " unit "
                    << s.unit << " suppress " << s.flags.suppress << " show " << s.flags.show
                    << ": " << text << " | expected " << expected;
    }
  }
}

void DifferentialNumbers(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds && failures < 30; ++k) {
    int const p = static_cast<int>(rng() % 10);
    // Keeps the value times 10^p within a signed 32-bit integer, through which the reference
    // rounds; the last factor leaves some room.
    double const limit = (2147483647.0 - 1.0) / std::pow(10.0, p) * 0.999;
    double const unit = std::pow(10.0, -p);
    double v = 0;
    switch (rng() % 6) {
      case 0: v = Uniform(rng, 0, limit); break;
      case 1: v = Uniform(rng, 0, std::min(limit, 100.0)); break;
      case 2: v = (static_cast<double>(rng() % 100000) + 0.5) * unit; break;
      // Scatters values up to 1e-7 around an exact one, the distance at which the "~" appears.
      case 3: v = static_cast<double>(rng() % 100000) * unit + Uniform(rng, -1e-7, 1e-7); break;
      // Goes right up to the 32-bit limit, closer than the margin of the first two kinds allows.
      case 4: v = (2147483646.0 - static_cast<double>(rng() % 1000)) / std::pow(10.0, p); break;
      default: v = Uniform(rng, 0, 1e-6); break;
    }
    if (v < 0) v = 0;
    if (rng() % 2 == 0) v = -v;
    std::string const text = S(CNumericFormatter::Format(v, p));
    double const r = CNumericFormatter::Round(v, p);
    std::string const member = S(CNumericFormatter(p).Format(v));
    if (text != ref::NumFormat(v, p) || member != text || !Same(r, ref::NumRound(v, p)) ||
        !Same(CNumericFormatter(p).Round(v), r)) {
      ++failures;
      ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << v << ") precision "
                    << p << ": " << text << " | expected " << ref::NumFormat(v, p) << ", "
                    << r << " | expected " << ref::NumRound(v, p);
    }
  }
}

// Random texts built from the pieces that matter to the readers.
std::string RandomText(std::mt19937_64& rng) {
  // Includes overlong digit runs, lone signs and slashes, tabs and unknown units, so that joining
  // pieces at random yields many almost valid texts.
  static char const* const kPieces[] = {
      "0", "1", "2", "5", "6", "12", "16", "64", "007", "1/2", "3/4", "/", "/0", " ",
      "  ", "-", "~", "~ ", "'", "\"", ".", ",", ";", "mm", "cm", "m", "yd", "MM", "Yd",
      "in", "ft", "x", ".5", ",5", "'-", "' - ", "0/", "2 1/2", "+", "\t", "1.2.3",
      "12345678901234567890", "0000000000000000000000000001", "              "};
  std::string text;
  // Mostly up to six pieces, now and then up to fifteen; none at all gives the empty text.
  int const n = static_cast<int>(rng() % (rng() % 8 == 0 ? 16 : 7));
  for (int k = 0; k < n; ++k) text += kPieces[rng() % std::size(kPieces)];
  return text;
}

void DifferentialParsing(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds && failures < 40; ++k) {
    std::string const text = RandomText(rng);
    ELengthFormat const format = static_cast<ELengthFormat>(rng() % 4);
    ELengthUnit const unit = static_cast<ELengthUnit>(rng() % 6);
    CLengthFormatter const f = Make(format, 4, unit, kNone);
    // Matches the two-argument Parse called further down, which uses the formatter's unit only in
    // decimal.
    int const parse_unit = format == kDec ? unit : kIn;

    // The library's result starts at a value the reference does not, so a failing call that writes
    // nothing is caught.
    double got_inches = 1234.0;
    double want_inches = 0;
    bool const got_ok_inches = f.ParseInches(U(text), got_inches, format, unit);
    bool const want_ok_inches = ref::ParseInches(text, want_inches, format, unit);
    if (got_ok_inches != want_ok_inches || !Same(got_inches, want_inches)) {
      ++failures;
      ADD_FAILURE() << "ParseInches(\"" << text << "\", format " << format << ", unit " << unit
                    << "): " << got_ok_inches << " " << got_inches << " | expected "
                    << want_ok_inches << " " << want_inches;
    }

    double got = 1234.0;
    double want = 0;
    bool const got_ok = f.Parse(U(text), got);
    bool const want_ok = ref::Parse(text, want, format, parse_unit);
    // A failure leaves a zero of either sign when the feet are no number.
    bool const same_value = Same(got, want) || (!want_ok && want == 0 && got == 0);
    if (got_ok != want_ok || !same_value) {
      ++failures;
      ADD_FAILURE() << "Parse(\"" << text << "\", format " << format << ", unit " << unit
                    << "): " << got_ok << " " << got << " | expected " << want_ok << " "
                    << want;
    }

    // Any start from the first character to the very end is allowed, including the end itself,
    // where no unit follows.
    int position = static_cast<int>(rng() % (text.size() + 1));
    int want_position = position;
    ELengthUnit got_unit = kCM;
    int want_unit = kCM;
    bool const got_units = f.GetUnitsFromTextIfAny(U(text), position, got_unit);
    bool const want_units = ref::GetUnits(text, want_position, want_unit);
    if (got_units != want_units || position != want_position || got_unit != want_unit) {
      ++failures;
      ADD_FAILURE() << "GetUnitsFromTextIfAny(\"" << text << "\"): " << got_units << " "
                    << position << " " << got_unit << " | expected " << want_units << " "
                    << want_position << " " << want_unit;
    }

    // Lists of such fields.
    std::string list;
    int const fields = static_cast<int>(rng() % 5);
    for (int i = 0; i < fields; ++i) {
      // Sometimes a separator comes first as well, which makes the first field empty.
      if (i > 0 || rng() % 4 == 0) list += ref::ListSep();
      list += RandomText(rng);
    }
    int const count = static_cast<int>(rng() % 5);
    std::vector<double> got_values(static_cast<size_t>(count) + 2);
    // Each slot starts with its own negative number, so a value that is skipped, misplaced or
    // written behind the count can be told apart.
    for (size_t i = 0; i < got_values.size(); ++i) got_values[i] = -100.0 - static_cast<double>(i);
    std::vector<double> want_values = got_values;
    int const got_count = f.Parse(U(list), count, got_values.data());
    int const want_count = ref::ParseList(list, count, want_values.data(), format, unit);
    bool same_values = true;
    for (size_t i = 0; i < got_values.size(); ++i) {
      // Zeros of either sign pass as equal, for the same reason as in the single-field comparison
      // above.
      same_values = same_values && (Same(got_values[i], want_values[i]) ||
                                    (got_values[i] == 0 && want_values[i] == 0));
    }
    if (got_count != want_count || !same_values) {
      ++failures;
      testing::Message m;
      m << "Parse(\"" << list << "\", " << count << ", format " << format << ", unit " << unit
        << "): " << got_count << " | expected " << want_count << "\n   values";
      for (size_t i = 0; i < got_values.size(); ++i) m << " " << got_values[i] << "/" << want_values[i];
      ADD_FAILURE() << m;
    }
  }
}

// Texts of the shapes Format writes, with every kind of number part, read by
// ParseInches and Parse in every format.
void DifferentialParsingFormatted(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds && failures < 30; ++k) {
    Setting const s = RandomSetting(rng);
    double const value = RandomLength(rng, s);
    // The text is written in one random setting and read in another, so the readers also meet
    // units and shapes foreign to their own format.
    std::string const text = ref::Format(value, s.format, s.precision, s.unit, s.flags).text;
    ELengthFormat const format = static_cast<ELengthFormat>(rng() % 4);
    ELengthUnit const unit = static_cast<ELengthUnit>(rng() % 6);
    CLengthFormatter const f = Make(format, 4, unit, kNone);
    double got = 0;
    double want = 0;
    bool const got_ok = f.Parse(U(text), got, format, unit);
    bool const want_ok = ref::Parse(text, want, format, unit);
    double got_inches = 0;
    double want_inches = 0;
    bool const got_ok_inches = f.ParseInches(U(text), got_inches, format, unit);
    bool const want_ok_inches = ref::ParseInches(text, want_inches, format, unit);
    if (got_ok != want_ok || !Same(got, want) || got_ok_inches != want_ok_inches ||
        !Same(got_inches, want_inches)) {
      ++failures;
      ADD_FAILURE() << "\"" << text << "\" format " << format << " unit " << unit
                    << ": Parse " << got_ok << " " << got << " | expected " << want_ok << " "
                    << want << "; ParseInches " << got_ok_inches << " " << got_inches
                    << " | expected " << want_ok_inches << " " << want_inches;
    }
  }
}

// FormatCoordinates' text read back by the list form of Parse.
void CoordinatesRoundTrip(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds && failures < 20; ++k) {
    Setting const s = RandomSetting(rng);
    CLengthFormatter const f = Make(s.format, s.precision, s.unit, s.flags);
    double xyz[3];
    double shown[3];
    for (int i = 0; i < 3; ++i) {
      xyz[i] = RandomLength(rng, s);
      shown[i] = ref::Format(xyz[i], s.format, s.precision, s.unit, s.flags).rounded;
    }
    std::string const text = S(f.FormatCoordinates(xyz[0], xyz[1], xyz[2]));
    // The library puts a blank after the separator, so the fields read back start with one, even
    // in front of a "~".
    std::string const sep = std::string(1, ref::ListSep()) + " ";
    std::string const expected = ref::Format(xyz[0], s.format, s.precision, s.unit, s.flags).text +
                                 sep +
                                 ref::Format(xyz[1], s.format, s.precision, s.unit, s.flags).text +
                                 sep + ref::Format(xyz[2], s.format, s.precision, s.unit, s.flags).text;
    double back[3] = {0, 0, 0};
    int const n = f.Parse(U(text), 3, back);
    bool const fraction = s.format == kFI || s.format == kFrac;
    bool close = n == 3;
    for (int i = 0; i < 3; ++i) {
      // Fractions of two are exact in binary and must come back unchanged; decimal texts may be
      // off by one part in 1e12.
      close = close && std::fabs(back[i] - shown[i]) <= (fraction ? 0.0 : 1e-12 * std::fabs(shown[i]));
    }
    if (text != expected || !close) {
      ++failures;
      ADD_FAILURE() << "format " << s.format << " precision " << s.precision << " unit "
                    << s.unit << ": \"" << text << "\" | expected \"" << expected << "\", read "
                    << n << ": " << back[0] << " " << back[1] << " " << back[2] << " shows "
                    << shown[0] << " " << shown[1] << " " << shown[2];
    }
  }
}

// Goes through every format with every precision the reference supports, so no random numbers are
// needed.
void DifferentialSteps() {
  for (int format = 0; format < 4; ++format) {
    CLengthFormatter f;
    f.set_length_format(static_cast<ELengthFormat>(format));
    int const top = format == 1 || format == 3 ? 6 : 9;
    for (int p = 0; p <= top; ++p) {
      SCOPED_TRACE(testing::Message() << "format " << format << " precision " << p);
      EXPECT_EQ(f.GetLengthPrecisionAsLength(static_cast<ELengthFormat>(format), p),
                ref::Step(format, p));
      // The form without arguments reads format and precision from the object, so both are set
      // before it is called.
      f.set_length_precision(p);
      EXPECT_EQ(f.GetLengthPrecisionAsLength(), ref::Step(format, p));
      EXPECT_EQ(S(f.FormatPrecisionString(p)), ref::PrecisionString(format, p));
    }
  }
}

// Every run has its own seed, so the checks draw separate sequences and each can be repeated
// alone.
TEST(LengthsAcceptanceDifferential, NumericFormatter) { DifferentialNumbers(11, 200000); }
TEST(LengthsAcceptanceDifferential, FormatInches) { DifferentialFormatInches(12, 200000); }
TEST(LengthsAcceptanceDifferential, Format) { DifferentialFormat(13, 200000); }
TEST(LengthsAcceptanceDifferential, FormatReadsBack) { RoundTrip(14, 100000); }
TEST(LengthsAcceptanceDifferential, Parsing) { DifferentialParsing(15, 200000); }
TEST(LengthsAcceptanceDifferential, ParsingFormattedTexts) { DifferentialParsingFormatted(16, 100000); }
TEST(LengthsAcceptanceDifferential, Coordinates) { CoordinatesRoundTrip(17, 20000); }
TEST(LengthsAcceptanceDifferential, StepsAndPrecisionTexts) { DifferentialSteps(); }

// The same checks for the process with the decimal comma. The reference asks for the separator
// itself, so nothing but seeds and some round counts differ.
TEST(LengthsAcceptanceDifferentialComma, NumericFormatter) { DifferentialNumbers(21, 100000); }
TEST(LengthsAcceptanceDifferentialComma, FormatInches) { DifferentialFormatInches(22, 100000); }
TEST(LengthsAcceptanceDifferentialComma, Format) { DifferentialFormat(23, 100000); }
TEST(LengthsAcceptanceDifferentialComma, FormatReadsBack) { RoundTrip(24, 100000); }
TEST(LengthsAcceptanceDifferentialComma, Parsing) { DifferentialParsing(25, 200000); }
TEST(LengthsAcceptanceDifferentialComma, ParsingFormattedTexts) {
  DifferentialParsingFormatted(26, 100000);
}
TEST(LengthsAcceptanceDifferentialComma, Coordinates) { CoordinatesRoundTrip(27, 20000); }
TEST(LengthsAcceptanceDifferentialComma, StepsAndPrecisionTexts) { DifferentialSteps(); }

}  // namespace
