// CLengthFormatter against the step-by-step implementation in
// lengthformatter_reference.h on many random in-range settings, values and
// texts, with '.' and (the Comma suites) ',' as the decimal separator.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/lengthformatter.h"
#include "tests/lengthformatter_reference.h"
#include "tests/support/test_support.h"

using namespace test_support;
namespace ref = length_reference;

namespace {

// The numeric values of these enumerators matter as well as their names. The sweeps cast 0 to 3 to
// ELengthFormat, RandomLength passes a literal 0 to ref::Step for kDec, and DifferentialSteps
// treats 1 and 3 as the two fraction formats.
constexpr ELengthFormat kDec = kLengthFormatDecimal;
constexpr ELengthFormat kFI = kLengthFormatFeetInches;
constexpr ELengthFormat kDecFt = kLengthFormatDecimalFeet;
constexpr ELengthFormat kFrac = kLengthFormatFractional;
constexpr ELengthUnit kIn = kLengthUnitInches;
constexpr ELengthUnit kCM = kLengthUnitCentimeters;

// One drawn combination of formatter settings. There are no default values, so whoever makes one
// has to fill all four fields before it is used.
struct Setting {
  ELengthFormat format;
  // In kFI and kFrac this is a power of two, 0 to 6, so 4 means sixteenths of an inch. In the
  // other two formats it runs from 0 to 9.
  int precision;
  ELengthUnit unit;
  int flags;
};

// Draws each setting independently from the generator. The number and order of draws is part of
// what a seed means: adding or moving one changes every later setting, value and text of that
// sweep.
Setting RandomSetting(std::mt19937_64& rng) {
  Setting s;
  s.format = static_cast<ELengthFormat>(rng() % 4);
  bool const fraction = s.format == kFI || s.format == kFrac;
  // The range depends on the format drawn just before, so the format has to come first. Fractions
  // stop at 6, a denominator of 64.
  s.precision = static_cast<int>(rng() % (fraction ? 7 : 10));
  s.unit = static_cast<ELengthUnit>(rng() % 6);
  // Three separate coin flips give all eight flag combinations, including none and all three
  // together.
  s.flags = kNone;
  if (rng() % 2 == 0) s.flags |= kSuppress;
  if (rng() % 2 == 0) s.flags |= kForce;
  if (rng() % 2 == 0) s.flags |= kShow;
  return s;
}

double Uniform(std::mt19937_64& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Lengths in inches of the kinds that decide the text: arbitrary ones,
// halves, exact and half steps, whole feet and inches and values a hair below
// or above them, small ones; either sign; up to about 1e6 inches.
double RandomLength(std::mt19937_64& rng, Setting const& s) {
  // A kDec step is in display units, so it is converted to inches here. The other formats' steps
  // are used as they come, since the result is added to lengths in inches.
  double const step_inches = s.format == kDec
                                 ? ref::Step(0, s.precision) * factors::kInchesPer[s.unit]
                                 : ref::Step(s.format, s.precision);
  // Eight of the twelve lie between 1e-8 and 2e-6. Above 16384 inches doubles are too coarse to
  // hold the 1e-12 one, so the sum is then simply the whole number again.
  static double const kHairs[] = {1e-12, 1e-9, 1e-8, 5e-8, 1e-7, 2e-7,
                                  5e-7,  9e-7, 1e-6, 2e-6, 1e-5, 1e-3};
  double v = 0;
  // Eleven equally likely outcomes: 0 to 9 are written out and 10 falls to the default. A new case
  // needs a larger modulus, or it is never drawn.
  switch (rng() % 11) {
    case 0:
      v = Uniform(rng, 0, 1e6);
      break;
    case 1:
      v = Uniform(rng, 0, 200);
      break;
    case 2:
      v = static_cast<double>(rng() % 2000000) * 0.5;
      break;
    case 3:
      v = static_cast<double>(rng() % 100000) * step_inches;
      break;
    case 4:
      // Exact ties between two neighbouring steps, where the rounding rule shows. With sixteenths,
      // 37.5 steps is 2.34375 inches, halfway between 2 5/16 and 2 3/8.
      v = (static_cast<double>(rng() % 100000) + 0.5) * step_inches;
      break;
    case 5:
      // A hair under a whole foot tests the carry. 12 - 5e-7 is 11.9999995 inches, which rounds to
      // 12 in sixteenths and so has to turn into another foot, not twelve inches.
      v = 12.0 * static_cast<double>(rng() % 80000) - kHairs[rng() % std::size(kHairs)];
      break;
    case 6:
      v = static_cast<double>(rng() % 1000000) - kHairs[rng() % std::size(kHairs)];
      break;
    case 7:
      // Zero, one or two steps below a whole foot, so both the exact foot and the last fractions
      // before it come up.
      v = 12.0 * static_cast<double>(rng() % 80000) - step_inches * static_cast<double>(rng() % 3);
      break;
    case 8:
      v = 12.0 * static_cast<double>(rng() % 80000) + kHairs[rng() % std::size(kHairs)];
      break;
    case 9: {
      // Large, with the whole inches (feet in decimal feet, display units in
      // the decimal format) still within 32 bits.
      double const top = s.format == kDecFt ? 2.5e10
                         : s.format == kDec ? 2.0e9 * factors::kInchesPer[s.unit]
                                            : 2.0e9;
      v = Uniform(rng, 0, top);
      // Half of the large values are rounded beforehand, so that already rounded input is covered
      // too. For kDec the kFI rounding is borrowed.
      if (rng() % 2 == 0) v = ref::Round(v, s.format == kDec ? kFI : s.format, s.precision);
      break;
    }
    default:
      v = Uniform(rng, 0, 1);
      break;
  }
  // Cases 5, 6 and 7 can draw a zero multiple and then subtract, giving for example -0.001.
  // Clamping keeps the magnitude non-negative, so the sign is decided only by the next line.
  if (v < 0) v = 0;
  // One value in three is negated. A zero becomes -0.0 here, so negative zero is among the inputs.
  return rng() % 3 == 0 ? -v : v;
}

// Feet and inches or fractional inches within 2^20 inches of 2^31 inches,
// where Format leaves its counted path for the general one: arbitrary
// values, exact and half steps, and whole inches a hair off, either sign.
Setting RandomFractionSetting(std::mt19937_64& rng) {
  Setting s = RandomSetting(rng);
  s.format = rng() % 2 == 0 ? kFI : kFrac;
  // The precision is drawn again because RandomSetting may have chosen it for a decimal format,
  // where 7 to 9 are possible. Its unit and flags are kept.
  s.precision = static_cast<int>(rng() % 7);
  return s;
}

// Expects a fraction format from RandomFractionSetting. The finest step, 1/64 inch, is far above
// the spacing of doubles near 2^31, so the whole and half steps built here are exact.
double RandomLengthAround2To31(std::mt19937_64& rng, Setting const& s) {
  constexpr double kSwitch = 2147483648.0;  // 2^31
  double const step = ref::Step(s.format, s.precision);
  double const offset = Uniform(rng, -1048576.0, 1048576.0);
  double v = 0;
  switch (rng() % 5) {
    case 0:
      v = kSwitch + offset;
      break;
    case 1:
      v = kSwitch + std::floor(offset / step) * step;
      break;
    case 2:
      v = kSwitch + (std::floor(offset / step) + 0.5) * step;
      break;
    case 3:
      // Doubles are 2^-22 (about 2.4e-7) apart just below 2^31 and 2^-21 (about 4.8e-7) above it.
      // Adding or subtracting 3e-7 therefore moves the value to the neighbouring double on either
      // side, while a hair of 1e-7 would be rounded away.
      v = kSwitch + std::floor(offset) + (rng() % 2 == 0 ? 3e-7 : -3e-7);
      break;
    // Right at the switch, a few steps either side.
    default:
      // From -4 to +4 steps. The cast to int has to come before the subtraction: in the
      // generator's unsigned type, 0 - 4 would wrap to a huge number.
      v = kSwitch + static_cast<double>(static_cast<int>(rng() % 9) - 4) * step;
      break;
  }
  return rng() % 2 == 0 ? -v : v;
}

// Each round draws a setting, then a value suited to it, and compares Format, FormatAndStrip and
// Round with the reference. A round counts as one failure however many of them differ, and the
// sweep gives up after 30 so that a broad break does not flood the log.
void DifferentialFormat(uint64_t seed, int rounds, bool around_2_to_31 = false) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds * kSweepScale && failures < 30; ++k) {
    Setting const s = around_2_to_31 ? RandomFractionSetting(rng) : RandomSetting(rng);
    double const value = around_2_to_31 ? RandomLengthAround2To31(rng, s) : RandomLength(rng, s);
    // The formatter stores the same settings that are passed explicitly below, so the one-argument
    // Format has to give the same text. The flags reach the formatter's calls only through this
    // object, while the reference takes them as an argument.
    CLengthFormatter const f = MakeLengthFormatter(s.format, s.precision, s.unit, s.flags);
    std::string const text = Utf8(f.Format(value, s.format, s.precision, s.unit));
    ref::Formatted const expected = ref::Format(value, s.format, s.precision, s.unit, s.flags);
    std::string const stripped =
        Utf8(f.FormatAndStrip(value, s.format, s.precision, s.unit, false));
    std::string const kept = Utf8(f.FormatAndStrip(value, s.format, s.precision, s.unit, true));
    double const rounded = f.Round(value, s.format, s.precision);
    // Texts must match exactly and the rounded value bit for bit, so a result of 0.0 where the
    // reference gives -0.0 is a failure.
    bool const same =
        text == expected.text && Utf8(f.Format(value)) == text &&
        stripped == ref::FormatAndStrip(value, s.format, s.precision, s.unit, false, s.flags) &&
        kept == ref::FormatAndStrip(value, s.format, s.precision, s.unit, true, s.flags) &&
        SameBits(rounded, ref::Round(value, s.format, s.precision));
    if (!same) {
      ++failures;
      // The hexadecimal form shows the exact double, which can be copied into a test of its own.
      // The default decimal output has only six significant digits and would hide a hair.
      ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << ") format "
                    << s.format << " precision " << s.precision << " unit " << s.unit
                    << " suppress " << ((s.flags & kSuppress) != 0) << " force "
                    << ((s.flags & kForce) != 0) << " show " << ((s.flags & kShow) != 0)
                    << "\n  Format  " << text << " | expected " << expected.text << "\n  strip   "
                    << stripped << " | expected "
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
  for (int k = 0; k < rounds * kSweepScale && failures < 30; ++k) {
    Setting const s = RandomSetting(rng);
    double const value = RandomLength(rng, s);
    CLengthFormatter const f = MakeLengthFormatter(s.format, s.precision, s.unit, s.flags);
    std::string const text = Utf8(f.Format(value));
    // The text is held to the rounded value it shows, not to the input. 2.3 inches in sixteenths
    // is written as 2 5/16, so 2.3125 is the right value to read back.
    double const shown = ref::Format(value, s.format, s.precision, s.unit, s.flags).rounded;
    double back = 0;
    bool const ok = f.Parse(Text(text), back, s.format, s.unit);
    double back2 = 0;
    bool const ok2 = f.Parse(Text(text), back2);
    bool const fraction = s.format == kFI || s.format == kFrac;
    // Whole inches plus a binary fraction are exact in a double, so no error is allowed. Decimal
    // digits and unit factors are generally not exact, hence the relative margin, which shrinks to
    // nothing when the text shows zero.
    double const tolerance = fraction ? 0.0 : 1e-12 * std::fabs(shown);
    // The two-argument Parse takes format and unit from the formatter, so it has to succeed as
    // well and return the very same number.
    if (!ok || !ok2 || std::fabs(back - shown) > tolerance || back2 != back) {
      ++failures;
      ADD_FAILURE() << value << " format " << s.format << " precision " << s.precision << " unit "
                    << s.unit << " suppress " << ((s.flags & kSuppress) != 0) << " show "
                    << ((s.flags & kShow) != 0) << ": \"" << text << "\" read as " << ok << " "
                    << back << " (two-argument " << ok2 << " " << back2 << "), shows " << shown;
    }
  }
}

// FormatInches on in-contract values: non-negative, rounded to the step.
void DifferentialFormatInches(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds * kSweepScale && failures < 30; ++k) {
    Setting const s = RandomSetting(rng);
    double value;
    if (s.format == kFI || s.format == kFrac) {
      int const denominator = 1 << s.precision;
      double const whole =
          rng() % 4 == 0 ? static_cast<double>(rng() % 12) : static_cast<double>(rng() % 1000000);
      value = whole + static_cast<double>(rng() % static_cast<uint64_t>(denominator)) / denominator;
      // One in eight is moved to 5e-7 below a whole number, such as 6.9999995 for 7. The max stops
      // a rounded zero from going negative, which would break the precondition.
      if (rng() % 8 == 0) value = std::max(0.0, std::round(value) - 5e-7);
    } else {
      double const step = ref::Step(0, s.precision);
      double const m = Uniform(rng, 0, rng() % 2 == 0 ? 30.0 : 1e6);
      // A quarter are whole numbers, the rest are snapped to the nearest step. With a step of
      // 0.01, 12.345678 gives floor(1235.0678) = 1235 steps, or 12.35.
      value = rng() % 4 == 0 ? std::floor(m) : step * std::floor(m / step + 0.5);
    }
    // Format, precision and unit are fixed here and differ from most draws, so FormatInches is
    // seen to follow its arguments. Only the flags come from the drawn setting.
    CLengthFormatter const f = MakeLengthFormatter(kFI, 4, kIn, s.flags);
    std::string const text = Utf8(f.FormatInches(value, s.format, s.precision, s.unit));
    std::string const expected = ref::FormatInches(value, s.format, s.precision, s.unit, s.flags);
    if (text != expected) {
      ++failures;
      ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << ") format "
                    << s.format << " precision " << s.precision << " unit " << s.unit
                    << " suppress " << ((s.flags & kSuppress) != 0) << " show "
                    << ((s.flags & kShow) != 0) << ": " << text << " | expected " << expected;
    }
  }
}

// Random texts built from the pieces that matter to the readers.
std::string RandomText(std::mt19937_64& rng) {
  // Pieces are joined with nothing between them, so neighbours merge: "1" and "2" read as 12, and
  // "1/2" followed by "/0" gives a second slash. The twenty-digit number is beyond a signed 64-bit
  // integer, while the long zero-padded one is only 1.
  static char const* const kPieces[] = {"0",
                                        "1",
                                        "2",
                                        "5",
                                        "6",
                                        "12",
                                        "16",
                                        "64",
                                        "007",
                                        "1/2",
                                        "3/4",
                                        "/",
                                        "/0",
                                        " ",
                                        "  ",
                                        "-",
                                        "~",
                                        "~ ",
                                        "'",
                                        "\"",
                                        ".",
                                        ",",
                                        ";",
                                        "mm",
                                        "cm",
                                        "m",
                                        "yd",
                                        "MM",
                                        "Yd",
                                        "in",
                                        "ft",
                                        "x",
                                        ".5",
                                        ",5",
                                        "'-",
                                        "' - ",
                                        "0/",
                                        "2 1/2",
                                        "+",
                                        "\t",
                                        "1.2.3",
                                        "12345678901234567890",
                                        "0000000000000000000000000001",
                                        "              "};
  std::string text;
  // Usually 0 to 6 pieces, and up to 15 in one draw out of eight. Zero pieces give the empty text,
  // which the readers must handle too.
  int const n = static_cast<int>(rng() % (rng() % 8 == 0 ? 16 : 7));
  for (int k = 0; k < n; ++k) text += kPieces[rng() % std::size(kPieces)];
  return text;
}

void DifferentialParsing(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds * kSweepScale && failures < 40; ++k) {
    std::string const text = RandomText(rng);
    ELengthFormat const format = static_cast<ELengthFormat>(rng() % 4);
    ELengthUnit const unit = static_cast<ELengthUnit>(rng() % 6);
    CLengthFormatter const f = MakeLengthFormatter(format, 4, unit, kNone);
    // The two-argument Parse is expected to use the formatter's unit only in kDec. A formatter set
    // to kFI and centimeters is compared with the reference reading in inches.
    int const parse_unit = format == kDec ? unit : kIn;

    // The two outputs start with different values on purpose. If the formatter returned false
    // without writing its output, 1234 would remain and the comparison would fail.
    double got_inches = 1234.0;
    double want_inches = 0;
    bool const got_ok_inches = f.ParseInches(Text(text), got_inches, format, unit);
    bool const want_ok_inches = ref::ParseInches(text, want_inches, format, unit);
    if (got_ok_inches != want_ok_inches || !SameBits(got_inches, want_inches)) {
      ++failures;
      ADD_FAILURE() << "ParseInches(\"" << text << "\", format " << format << ", unit " << unit
                    << "): " << got_ok_inches << " " << got_inches << " | expected "
                    << want_ok_inches << " " << want_inches;
    }

    double got = 1234.0;
    double want = 0;
    bool const got_ok = f.Parse(Text(text), got);
    bool const want_ok = ref::Parse(text, want, format, parse_unit);
    // A failure leaves a zero of either sign when the feet are no number.
    bool const same_value = SameBits(got, want) || (!want_ok && want == 0 && got == 0);
    if (got_ok != want_ok || !same_value) {
      ++failures;
      ADD_FAILURE() << "Parse(\"" << text << "\", format " << format << ", unit " << unit
                    << "): " << got_ok << " " << got << " | expected " << want_ok << " " << want;
    }

    // The start may be anywhere from the first character to just past the last one. The + 1 also
    // keeps the modulus from being zero for an empty text.
    int position = static_cast<int>(rng() % (text.size() + 1));
    int want_position = position;
    // Both units start as the same value, so they still agree when no unit is found and neither
    // side writes one. The position is compared after the call because it is passed in and
    // updated.
    ELengthUnit got_unit = kCM;
    int want_unit = kCM;
    bool const got_units = f.GetUnitsFromTextIfAny(Text(text), position, got_unit);
    bool const want_units = ref::GetUnits(text, want_position, want_unit);
    if (got_units != want_units || position != want_position || got_unit != want_unit) {
      ++failures;
      ADD_FAILURE() << "GetUnitsFromTextIfAny(\"" << text << "\"): " << got_units << " " << position
                    << " " << got_unit << " | expected " << want_units << " " << want_position
                    << " " << want_unit;
    }

    // Lists of such fields.
    std::string list;
    int const fields = static_cast<int>(rng() % 5);
    for (int i = 0; i < fields; ++i) {
      // A separator before the first field comes in one list out of four and makes that field
      // empty. Fields can also be empty themselves or contain "," and ";", so the real number of
      // fields is left for the reference to decide.
      if (i > 0 || rng() % 4 == 0) list += ref::ListSep();
      list += RandomText(rng);
    }
    int const count = static_cast<int>(rng() % 5);
    // Two slots more than the count act as guards. For a count of 1 the slots start as -100, -101
    // and -102, and a write past the first one shows up unless the reference makes it too. With a
    // count of 0, data() still points to real storage.
    std::vector<double> got_values(static_cast<size_t>(count) + 2);
    for (size_t i = 0; i < got_values.size(); ++i) got_values[i] = -100.0 - static_cast<double>(i);
    std::vector<double> want_values = got_values;
    int const got_count = f.Parse(Text(list), count, got_values.data());
    int const want_count = ref::ParseList(list, count, want_values.data(), format, unit);
    bool same_values = true;
    for (size_t i = 0; i < got_values.size(); ++i) {
      // Zeros of either sign are accepted for each slot here, whether or not the list was read in
      // full.
      same_values = same_values && (SameBits(got_values[i], want_values[i]) ||
                                    (got_values[i] == 0 && want_values[i] == 0));
    }
    if (got_count != want_count || !same_values) {
      ++failures;
      testing::Message m;
      m << "Parse(\"" << list << "\", " << count << ", format " << format << ", unit " << unit
        << "): " << got_count << " | expected " << want_count << "\n   values";
      for (size_t i = 0; i < got_values.size(); ++i)
        m << " " << got_values[i] << "/" << want_values[i];
      ADD_FAILURE() << m;
    }
  }
}

// Texts of the shapes Format writes, with every kind of number part, read by
// ParseInches and Parse in every format.
void DifferentialParsingFormatted(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds * kSweepScale && failures < 30; ++k) {
    Setting const s = RandomSetting(rng);
    double const value = RandomLength(rng, s);
    std::string const text = ref::Format(value, s.format, s.precision, s.unit, s.flags).text;
    // The reading format and unit are drawn apart from those that wrote the text, so feet and
    // inches may be read as decimal centimeters. Such a read need not succeed; both sides only
    // have to give the same result and value.
    ELengthFormat const format = static_cast<ELengthFormat>(rng() % 4);
    ELengthUnit const unit = static_cast<ELengthUnit>(rng() % 6);
    CLengthFormatter const f = MakeLengthFormatter(format, 4, unit, kNone);
    double got = 0;
    double want = 0;
    // Here the unit is passed to both sides unchanged in each format, unlike the two-argument call
    // in DifferentialParsing, which is compared with inches outside kDec.
    bool const got_ok = f.Parse(Text(text), got, format, unit);
    bool const want_ok = ref::Parse(text, want, format, unit);
    double got_inches = 0;
    double want_inches = 0;
    bool const got_ok_inches = f.ParseInches(Text(text), got_inches, format, unit);
    bool const want_ok_inches = ref::ParseInches(text, want_inches, format, unit);
    if (got_ok != want_ok || !SameBits(got, want) || got_ok_inches != want_ok_inches ||
        !SameBits(got_inches, want_inches)) {
      ++failures;
      ADD_FAILURE() << "\"" << text << "\" format " << format << " unit " << unit << ": Parse "
                    << got_ok << " " << got << " | expected " << want_ok << " " << want
                    << "; ParseInches " << got_ok_inches << " " << got_inches << " | expected "
                    << want_ok_inches << " " << want_inches;
    }
  }
}

// FormatCoordinates' text read back by the list form of Parse.
void CoordinatesRoundTrip(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  int failures = 0;
  for (int k = 0; k < rounds * kSweepScale && failures < 20; ++k) {
    Setting const s = RandomSetting(rng);
    CLengthFormatter const f = MakeLengthFormatter(s.format, s.precision, s.unit, s.flags);
    double xyz[3];
    double shown[3];
    for (int i = 0; i < 3; ++i) {
      // All three values share one setting, as FormatCoordinates writes them with the formatter's
      // own format, precision and unit.
      xyz[i] = RandomLength(rng, s);
      shown[i] = ref::Format(xyz[i], s.format, s.precision, s.unit, s.flags).rounded;
    }
    std::string const text = Utf8(f.FormatCoordinates(xyz[0], xyz[1], xyz[2]));
    // The separator is asked for at run time because this sweep runs under both decimal
    // separators.
    std::string const sep = std::string(1, ref::ListSep()) + " ";
    std::string const expected =
        ref::Format(xyz[0], s.format, s.precision, s.unit, s.flags).text + sep +
        ref::Format(xyz[1], s.format, s.precision, s.unit, s.flags).text + sep +
        ref::Format(xyz[2], s.format, s.precision, s.unit, s.flags).text;
    double back[3] = {0, 0, 0};
    int const n = f.Parse(Text(text), 3, back);
    bool const fraction = s.format == kFI || s.format == kFrac;
    // Reading fewer than three values fails the round even if the zeros left in back happen to
    // match what is shown.
    bool close = n == 3;
    for (int i = 0; i < 3; ++i) {
      close =
          close && std::fabs(back[i] - shown[i]) <= (fraction ? 0.0 : 1e-12 * std::fabs(shown[i]));
    }
    if (text != expected || !close) {
      ++failures;
      ADD_FAILURE() << "format " << s.format << " precision " << s.precision << " unit " << s.unit
                    << ": \"" << text << "\" | expected \"" << expected << "\", read " << n << ": "
                    << back[0] << " " << back[1] << " " << back[2] << " shows " << shown[0] << " "
                    << shown[1] << " " << shown[2];
    }
  }
}

// Walks each format and precision in the ranges RandomSetting uses, so nothing is random and no
// seed is needed. The steps are compared for exact equality.
void DifferentialSteps() {
  for (int format = 0; format < 4; ++format) {
    // A new formatter for each format keeps the last precision set for one format from carrying
    // over into the next.
    CLengthFormatter f;
    f.set_length_format(static_cast<ELengthFormat>(format));
    int const top = format == 1 || format == 3 ? 6 : 9;
    for (int p = 0; p <= top; ++p) {
      SCOPED_TRACE(testing::Message() << "format " << format << " precision " << p);
      EXPECT_EQ(f.GetLengthPrecisionAsLength(static_cast<ELengthFormat>(format), p),
                ref::Step(format, p));
      // The overload without arguments reads the stored precision, so it has to be set first.
      // FormatPrecisionString gets only p and takes the format from the formatter.
      f.set_length_precision(p);
      EXPECT_EQ(f.GetLengthPrecisionAsLength(), ref::Step(format, p));
      EXPECT_EQ(Utf8(f.FormatPrecisionString(p)), ref::PrecisionString(format, p));
    }
  }
}

// Seeds are fixed and no two randomized tests share one, the Comma ones included, so each sweep
// sees its own cases and sees them again on the next run. The round counts are multiplied by
// kSweepScale.
TEST(LengthFormatterDifferential, FormatInchesMatchesTheReference) {
  DifferentialFormatInches(12, 200000);
}
TEST(LengthFormatterDifferential, FormatRoundAndStripMatchTheReference) {
  DifferentialFormat(13, 200000);
}
// RandomLength stops at 2.0e9 inches in the fraction formats, short of 2^31 = 2147483648, so the
// change of path needs this sweep of its own.
TEST(LengthFormatterDifferential, FormatAround2To31InchesMatchesTheReference) {
  DifferentialFormat(19, 50000, true);
}
TEST(LengthFormatterDifferential, ParseReadsBackEveryFormattedText) { RoundTrip(14, 100000); }
TEST(LengthFormatterDifferential, ParsingOfRandomTextsMatchesTheReference) {
  DifferentialParsing(15, 200000);
}
TEST(LengthFormatterDifferential, ParsingOfFormattedTextsMatchesTheReference) {
  DifferentialParsingFormatted(16, 100000);
}
TEST(LengthFormatterDifferential, CoordinatesMatchTheReferenceAndReadBack) {
  CoordinatesRoundTrip(17, 20000);
}
TEST(LengthFormatterDifferential, StepsAndPrecisionTextsMatchTheReference) { DifferentialSteps(); }

using LengthFormatterDifferentialComma = CommaSuite;

// From here on the same sweeps run inside the CommaSuite fixture. The helpers take no separator
// argument, so these have to be TEST_F: as plain TESTs they would only repeat the runs above with
// other seeds.
TEST_F(LengthFormatterDifferentialComma, FormatInchesMatchesTheReference) {
  DifferentialFormatInches(22, 100000);
}
TEST_F(LengthFormatterDifferentialComma, FormatRoundAndStripMatchTheReference) {
  DifferentialFormat(23, 100000);
}
TEST_F(LengthFormatterDifferentialComma, FormatAround2To31InchesMatchesTheReference) {
  DifferentialFormat(20, 20000, true);
}
TEST_F(LengthFormatterDifferentialComma, ParseReadsBackEveryFormattedText) {
  RoundTrip(24, 100000);
}
TEST_F(LengthFormatterDifferentialComma, ParsingOfRandomTextsMatchesTheReference) {
  // The pieces include both ".5" and ",5", so each suite also meets the decimal mark that is not
  // its own.
  DifferentialParsing(25, 200000);
}
TEST_F(LengthFormatterDifferentialComma, ParsingOfFormattedTextsMatchesTheReference) {
  DifferentialParsingFormatted(26, 100000);
}
TEST_F(LengthFormatterDifferentialComma, CoordinatesMatchTheReferenceAndReadBack) {
  CoordinatesRoundTrip(27, 20000);
}
TEST_F(LengthFormatterDifferentialComma, StepsAndPrecisionTextsMatchTheReference) {
  DifferentialSteps();
}

}  // namespace
