/*
 * Turns lengths into text and text back into inches, so that tests can set the results beside the
 * formatter's. Writing runs from Format, which picks the unit, rounds the magnitude and adds
 * marker and sign, to FormatInches for the number and its mark; FormatAndStrip trims that text.
 * Reading runs from ParseList to Parse, which takes off sign and feet, and on to ParseInches and
 * GetUnits. Formats travel as plain ints: 0 decimal, 1 feet and inches, 2 decimal feet, 3
 * fractional. The system decimal separator shapes both the texts written and the texts accepted.
 */
#pragma once

// A second implementation of length text, written step by step from the
// documented rules in plain std::string, for comparison with
// CLengthFormatter on worked cases and on many random inputs. It covers the
// domain only: the four formats, precisions 0-6 (fractions) or 0-9
// (decimals), the six units, finite values below 1e9, and in the fraction
// formats whole inches beyond 32 bits (the band around 2^31 inches).

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/units/lengthformatter.h"
#include "platform/geometry.h"
#include "platform/osutils.h"
#include "tests/support/test_support.h"

// The three display flags, as a bit set in the tables.
enum LengthFlags : int { kNone = 0, kSuppress = 1, kForce = 2, kShow = 4 };

// A formatter with the given length settings and display flags.
inline CLengthFormatter MakeLengthFormatter(ELengthFormat format, int precision, ELengthUnit unit,
                                            int flags) {
  CLengthFormatter f;
  f.set_length_format(format);
  f.set_length_precision(precision);
  f.set_length_unit(unit);
  f.set_suppress_units_display((flags & kSuppress) != 0);
  f.set_force_inch_display((flags & kForce) != 0);
  f.set_show_fraction((flags & kShow) != 0);
  return f;
}

namespace length_reference {

using namespace test_support;
using quorin::geometry::EqualTol;

// The list separator must differ from the decimal one, or "1,5" could be one number or two fields.
inline char ListSep() { return SystemSeparator() == ',' ? ';' : ','; }

// Truncation toward zero through a signed 32-bit integer (in range only).
inline int T32(double x) { return static_cast<int>(x); }
// The same for the whole feet and inches, which the formatter writes in full
// beyond 32 bits: equal to T32 wherever that applies.
inline long long Whole(double x) { return static_cast<long long>(x); }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The success flag is dropped: callers pass texts such as "12.5 mm" and use the number in front.
// The closing 0 ends the text for TextToDouble.
inline double TTOF(std::string const& text) {
  std::vector<unsigned short> units(text.begin(), text.end());
  units.push_back(0);
  double value = 0.0;
  quorin::osutils::TextToDouble(units.data(), value);
  return value;
}

// Fits an int up to p = 9; p = 10 would overflow.
inline int Pow10(int p) {
  int r = 1;
  for (int k = 0; k < p; ++k) r *= 10;
  return r;
}

// ---- Length text ----

inline std::string UnitsString(int unit) {
  switch (unit) {
    case 1:
      return "'";
    case 2:
      return "mm";
    case 3:
      return "cm";
    case 4:
      return "m";
    case 5:
      return "yd";
    default:
      return "\"";
  }
}

// The rounding step, in the display unit for decimals and in inches otherwise: decimal feet at p =
// 2 step by 12 / 100 = 0.12 inches. The 0 of an unknown format must not reach Round, which divides
// by it.
inline double Step(int format, int p) {
  switch (format) {
    case 0:
      return p == 0 ? 1.0 : p == 1 ? 0.1 : 1.0 / Pow10(p);
    case 1:
    case 3:
      return p == 0 ? 1.0 : p == 1 ? 0.5 : 1.0 / (1 << p);
    case 2:
      return p == 0 ? 12.0 : p == 1 ? 1.2 : 12.0 / Pow10(p);
    default:
      return p == 0 ? 1.0 : 0.0;
  }
}

// Ties go up: 0.3 at 1/16 is 4.8 steps, 5.3 with the half added, so 5 steps or 0.3125.
inline double Round(double value, int format, int p) {
  double const step = Step(format, p);
  return step * std::floor(value / step + 0.5);
}

// Expects a rounded value that is not negative: in feet for decimal feet, in the display unit for
// decimals, in inches for the fraction formats. The local step is in that same unit, unlike Step.
inline std::string FormatInches(double value, int format, int p, int unit, int flags) {
  double step;
  if (format == 0 || format == 2) {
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
  // Keeps a value a hair below a whole number from losing it: 5.9999995 gives 6, and the tiny
  // negative remainder counts as no fraction.
  long long const whole = Whole(value + nudge);
  double const remainder = p != 0 ? value - static_cast<double>(whole) : 0.0;
  int num = 0;
  int den = 0;
  // Tries halves first and sixty-fourths last, so the first hit is already reduced: 0.4375 gives
  // 0.875, 1.75, 3.5 and then 7, hence 7/16. If nothing fits, no number is written.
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
      // A fraction needs a remainder of one step, within EqualTol, or kShow. kSuppress is not
      // looked at, so the inch mark stays.
      if (remainder - step > -EqualTol || (flags & kShow) != 0) {
        if (search()) {
          text = whole > 0 ? Printf("%lld %d/%d\"", whole, num, den) : Printf("%d/%d\"", num, den);
        }
      } else {
        text = Printf("%lld\"", whole);
      }
      break;
    case 3:
      if (remainder - step > -EqualTol) {
        if (search()) {
          text = whole > 0 ? Printf("%lld %d/%d", whole, num, den) : Printf("%d/%d", num, den);
        }
      } else {
        text = Printf("%lld", whole);
      }
      if ((flags & kSuppress) == 0) text += "\"";
      break;
    case 2:
      // In effect a test for a remainder above zero: 2.5 keeps its decimals, 2.0 becomes 2' unless
      // kShow is set.
      if (remainder - step > -step || (flags & kShow) != 0) {
        text = Printf("%.*f'", p, value);
      } else {
        text = Printf("%lld'", whole);
      }
      break;
    default:
      text = Printf("%.*f", p, value);
      if ((flags & kSuppress) == 0) {
        if (static_cast<unsigned>(unit) >= 2) text += " ";
        text += UnitsString(unit);
      }
      break;
  }
  return WithSystemSeparator(text);
}

struct Formatted {
  std::string text;
  double rounded;  // in inches, signed as the text shows it
};

// Works on the magnitude and adds the sign last. 12.5 inches in feet at two decimals: m is
// 1.0416..., rounded is 1.04, the text is ~ 1.04' and the returned length 12.48 inches.
inline Formatted Format(double value, int format, int p, int unit, int flags) {
  double const m = format == 0 ? std::fabs(value * factors::kUnitsPerInch[unit]) : std::fabs(value);
  double const rounded = Round(m, format, p);
  std::string text;
  double sign_reference;
  if (format == 0 || format == 3) {
    text = FormatInches(rounded, format, p, unit, flags);
    sign_reference = rounded;
  } else if (format == 2) {
    double const feet = rounded * (1 / factors::kInchesPerFoot);
    text = FormatInches(feet, format, p, unit, flags);
    sign_reference = feet;
  } else {
    // Multiplying by the reciprocal of 12 can land a hair below a whole foot; the 1e-6 keeps
    // truncation from dropping that foot. 66.5 splits into 5 feet and 6.5 inches.
    double const t = (rounded + 1e-6) * (1 / factors::kInchesPerFoot);
    long long const feet = Whole(t);
    double const inches = static_cast<double>(feet) * -12.0 + rounded;
    // Whole feet skip FormatInches, so kShow adds no 0/2 to them; kForce adds 0" instead. Below
    // one foot no 0' is written.
    if (feet != 0 && inches >= EqualTol) {
      text = Printf("%lld' ", feet) + FormatInches(inches, format, p, unit, flags);
    } else if (feet != 0) {
      text = (flags & kForce) != 0 ? Printf("%lld' 0\"", feet) : Printf("%lld'", feet);
    } else if (inches >= EqualTol) {
      text = FormatInches(inches, format, p, unit, flags);
    } else {
      text = "0\"";
    }
    sign_reference = rounded;
  }
  std::string out;
  if (std::fabs(m - rounded) >= EqualTol) out += "~ ";
  bool const negative = std::fabs(value) != value;
  // A length that rounds to zero loses its sign: -0.01 gives ~ 0".
  if (negative && sign_reference != 0) out += "-";
  double const in_inches = format == 0 ? rounded * factors::kInchesPer[unit] : rounded;
  return {out + text, negative ? -in_inches : in_inches};
}

// Removes the marker but not the blank after it, then cuts what follows the last digit or
// separator. 100.00 mm gives 100, or 100 mm with keep.
inline std::string FormatAndStrip(double value, int format, int p, int unit, bool keep, int flags) {
  Formatted const formatted = Format(value, format, p, unit, flags);
  std::string_view s = formatted.text;
  if (s.empty()) return {};
  if (s.front() == '~') s.remove_prefix(1);
  char const d = SystemSeparator();
  size_t const n = s.size();
  size_t end = 0;  // one past the last digit or separator
  for (size_t k = 0; k < n; ++k) {
    if (IsDigit(s[k]) || s[k] == d) end = k + 1;
  }
  size_t keep_to = end;  // without the zeros after a separator, and a separator left last
  // Zeros go only where a separator shows them to be decimals, so 2540 stays whole.
  if (end > 0 && s.find(d) != std::string_view::npos) {
    while (keep_to > 1 && s[keep_to - 1] == '0') --keep_to;
  }
  if (keep_to > 0 && s[keep_to - 1] == d) --keep_to;
  std::string out(s.substr(0, keep_to));
  if (keep && end < n) out += s.substr(end);
  return out;
}

inline std::string PrecisionString(int format, int p) {
  std::string text = "0";
  if (p > 0 && format >= 0 && format <= 3) {
    if (format == 0 || format == 2) {
      text += SystemSeparator();
      text += std::string(static_cast<size_t>(p), '0');
    } else {
      text = Printf("1/%d", 1 << p);
    }
  }
  return text;
}

// ---- Reading ----

inline bool GetUnits(std::string const& text, int& position, int& unit) {
  int const n = static_cast<int>(text.size());
  while (position < n && (IsDigit(text[static_cast<size_t>(position)]) ||
                          text[static_cast<size_t>(position)] == ' ')) {
    ++position;
  }
  // With nothing left, the caller's unit stands and the call succeeds.
  if (position == n) return true;
  std::string rest = text.substr(static_cast<size_t>(position));
  for (char& c : rest) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  static char const* const kTexts[] = {"cm", "mm", "m", "\"", "'", "yd"};
  static int const kUnits[] = {3, 2, 4, 0, 1, 5};
  for (int k = 0; k < 6; ++k) {
    if (rest == kTexts[k]) {
      unit = kUnits[k];
      return true;
    }
  }
  return false;
}

// Reads blanks, a sign and digits, then lets the next character choose the branch. On failure
// value holds the number read so far, without unit conversion.
inline bool ParseInches(std::string const& text, double& value, int format, int unit) {
  value = 0;
  if (text.empty()) return false;
  int const n = static_cast<int>(text.size());
  auto at = [&](int k) { return k < n ? text[static_cast<size_t>(k)] : '\0'; };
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
    if (c == SystemSeparator()) {
      value = TTOF(text);
      int j = i + 1;
      while (j < n && IsDigit(at(j))) ++j;
      if (!GetUnits(text, j, found)) return false;
    } else if (c == '/') {
      double const numerator = value;
      // Cleared because the number read was a numerator, not a length: "3/" succeeds with 0, "3/0"
      // fails with 0.
      value = 0;
      int j = i + 1;
      std::string den;
      while (j < n && IsDigit(at(j))) den += at(j++);
      if (!den.empty()) {
        double const d = TTOF(den);
        if (!(d > 1e-6)) return false;
        value = numerator / d;
      }
      if (!GetUnits(text, j, found)) return false;
    } else if (c == ' ') {
      int k = i;
      while (k < n && at(k) == ' ') ++k;
      // No digit after the blanks means a unit or the end, as in "12 mm"; a digit starts the
      // fraction of "6 1/2".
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
          return false;
        }
        if (!num.empty() && !den.empty()) {
          double const d = TTOF(den);
          if (!(d > 1e-6)) return false;
          double const f = TTOF(num) / d;
          // The fraction takes the sign of the whole part: -6 1/2 is -6 - 0.5.
          value = whole[0] == '-' ? value - f : value + f;
        }
        if (!GetUnits(text, j, found)) return false;
      }
    } else {
      int p = pos;
      if (!GetUnits(text, p, found)) return false;
    }
  }
  value = value * factors::kInchesPer[found];
  return true;
}

// A feet text that is no number fails with 0,
// and "5'-6" joins feet and inches.
inline bool Parse(std::string const& text, double& value, int format, int unit) {
  value = 0;
  std::string s = text;
  if (!s.empty() && s[0] == '~') s = s.substr(1);
  // The sign is taken off first and put on the sum, so -5' 6" is -(60 + 6), not -60 + 6.
  bool negative = false;
  size_t const k = s.find_first_not_of(' ');
  if (k != std::string::npos && s[k] == '-') {
    negative = true;
    s = s.substr(k + 1);
  }
  double feet = 0;
  size_t const p = s.find('\'');
  if (p != std::string::npos && p > 0) {
    std::string const feet_text = s.substr(0, p);
    std::vector<unsigned short> units(feet_text.begin(), feet_text.end());
    units.push_back(0);
    if (!quorin::osutils::TextToDouble(units.data(), feet)) {
      value = 0;
      return false;
    }
    s = s.substr(p + 1);
    size_t const dash = s.find_first_not_of(' ');
    if (dash != std::string::npos && s[dash] == '-') {
      size_t const after = s.find_first_not_of(' ', dash + 1);
      // Only a dash followed by a digit joins; in 5'-.5" it stays as the sign of the inches,
      // giving 60 - 0.5 = 59.5.
      if (after != std::string::npos && IsDigit(s[after])) s = s.substr(dash + 1);
    }
  }
  double inches = 0;
  bool ok = true;
  if (!s.empty()) ok = ParseInches(s, inches, format, unit);
  value = negative ? -(feet * 12.0 + inches) : feet * 12.0 + inches;
  return ok;
}

// Blanks before a field's "~" are skipped, so every coordinate text reads back.
inline int ParseList(std::string const& text, int count, double* values, int format, int unit) {
  std::string s = text;
  if (!s.empty() && s[0] == '~') s = s.substr(1);
  char const sep = ListSep();
  // Noted before the loop uses up s, and counted whatever count is: "1,2,3," with a count of 2
  // returns 3.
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
    // An empty field counts but leaves its slot alone; a field that fails ends the list before its
    // slot is written.
    if (!field.empty()) {
      size_t const k = field.find_first_not_of(' ');
      if (k != std::string::npos && field[k] == '~') field = field.substr(k);
      double v = 0;
      if (!Parse(field, v, format, format == 0 ? unit : 0)) break;
      values[i] = v;
    }
    ++i;
  }
  return i + (trailing ? 1 : 0);
}

}  // namespace length_reference
