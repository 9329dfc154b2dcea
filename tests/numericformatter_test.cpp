/*
 * Pins how CNumericFormatter rounds, writes and reads numbers, first with worked tables, then
 * against separate computations on random values. The expected text is the rounded value printed
 * at the precision, with "~ " in front when rounding moved the value by more than 1e-7. The static
 * forms and an object that holds the precision must agree to the bit. Two shared checkers draw the
 * random values and run once with the point and once under the CommaSuite fixture, where the same
 * numbers are written with a comma. The generators have fixed seeds, so a failure can be repeated.
 */
#include "common/units/numericformatter.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace test_support;

namespace {

// Copying a formatter must cost no more than copying one int, so a new member or a user-written
// copy constructor stops the build here.
static_assert(std::is_trivially_copyable_v<CNumericFormatter> &&
              sizeof(CNumericFormatter) == sizeof(int));

// The text is compared as UTF-8 and holds the decimal separator in force, so the comma tests need
// their own rows.
struct FormatCase {
  double value;
  int precision;
  const char* text;
};

// The rows near a tie depend on double arithmetic. 2.675 is stored just below the tie, yet adding
// the half step 0.005 and scaling by 100 reaches 268, giving 2.68. For 1.005 the same sum stays
// just under 101, so truncation gives 100 and the text is "~ 1.00". The sign of a zero result
// survives with decimals ("~ -0.00") but not at precision 0 ("~ 0").
TEST(NumericFormatterFormat, RoundsHalfAwayFromZeroBeforePrinting) {
  const FormatCase cases[] = {
      {3.14159, 2, "~ 3.14"},
      {1234.5, 1, "1234.5"},
      {1.0, 3, "1.000"},
      {2.5, 0, "~ 3"},
      {-2.5, 0, "~ -3"},
      {2.675, 2, "~ 2.68"},
      {1.005, 2, "~ 1.00"},
      {99.995, 2, "~ 100.00"},
      {0.00000005, 2, "0.00"},
      {-0.4, 0, "~ 0"},
      {-0.004, 2, "~ -0.00"},
      {0.05, 1, "~ 0.1"},
      {0.15, 1, "~ 0.2"},
      {-1234.5, 1, "-1234.5"},
      {0.0, 0, "0"},
      {-0.0, 2, "0.00"},
      {2147483647.0, 0, "2147483647"},
      {3.14159, 2, "~ 3.14"},
      {1234.5, 1, "1234.5"},
      {1.0, 3, "1.000"},
      {2.5, 0, "~ 3"},
      {-2.5, 0, "~ -3"},
      {2.675, 2, "~ 2.68"},
      {1.005, 2, "~ 1.00"},
      {99.995, 2, "~ 100.00"},
      {0.00000005, 2, "0.00"},
      {-0.4, 0, "~ 0"},
      {-0.004, 2, "~ -0.00"},
      {3.14159, 2, "~ 3.14"},
      {1234.5, 1, "1234.5"},
      {1.0, 3, "1.000"},
      {2.5, 0, "~ 3"},
      {-2.5, 0, "~ -3"},
      {2.675, 2, "~ 2.68"},
      {1.005, 2, "~ 1.00"},
      {99.995, 2, "~ 100.00"},
      {0.00000005, 2, "0.00"},
      {-0.4, 0, "~ 0"},
      {-0.004, 2, "~ -0.00"},
      // The rounding of the value, not printf's, decides; the marker is strict.
      {-0.0, 2, "0.00"},
      {0.0000001, 0, "0"},
      {12.0, 0, "12"},
      {-7.25, 1, "~ -7.3"},
      {0.125, 2, "~ 0.13"},
      {-1.5, 0, "~ -2"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << Show(c.value) << " at " << c.precision);
    EXPECT_EQ(Utf8(CNumericFormatter::Format(c.value, c.precision)), c.text);
    // The member form takes its precision from the constructor and must write the same text as the
    // static call.
    EXPECT_EQ(Utf8(CNumericFormatter(c.precision).Format(c.value)), c.text);
  }
}

TEST(NumericFormatterFormat, HasDefinedTextsOutsideTheClassicDomain) {
  const FormatCase cases[] = {
      {3e9, 0, "3000000000"},  // beyond 32 bits at precision 0
      {-2147483648.6, 0, "~ -2147483649"},
      {123456789.125, 2, "~ 123456789.13"},  // scaled beyond 2^31
      {1e20, 2, "100000000000000000000.00"},
      {kNaN, 2, "nan"},
      {kNaN, 0, "nan"},
      {kInf, 1, "inf"},
      {-kInf, 0, "-inf"},
      {2.25, -1, "~ 2"},  // a negative precision counts as 0
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CNumericFormatter::Format(c.value, c.precision).utf8(), c.text);
  }
  // The exact decimal digits of a huge double, no marker.
  char exact[512];
  // 1e300 has 301 digits before the point, so with the point and three decimals the text takes 305
  // characters and fits the buffer with its NUL.
  std::snprintf(exact, sizeof exact, "%.3f", 1e300);
  EXPECT_EQ(CNumericFormatter::Format(1e300, 3).utf8(), exact);
  // The precision is capped, not refused: "1" and the point make up the 2, and the rest are the
  // decimals that the cap allows.
  EXPECT_EQ(CNumericFormatter::Format(1.0, 1000).length(), 2 + quorin_ustring::kMaxFixedPrecision);
}

// Checks the number itself, apart from its text. A wrong digit here points at the rounding, while
// a failure in the Format tests alone points at the printing.
TEST(NumericFormatterRound, FollowsTheScaledHalfStep) {
  EXPECT_EQ(CNumericFormatter::Round(2.675, 2), 2.68);
  EXPECT_EQ(CNumericFormatter::Round(-2.5, 0), -3.0);
  EXPECT_EQ(CNumericFormatter::Round(1.005, 2), 1.0);
  EXPECT_EQ(CNumericFormatter::Round(0.05, 1), 0.1);
  EXPECT_EQ(CNumericFormatter::Round(0.15, 1), 0.2);
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(CNumericFormatter::Round(-0.004, 2)));
  EXPECT_EQ(CNumericFormatter(1).Round(0.25), 0.3);
  EXPECT_TRUE(std::isnan(CNumericFormatter::Round(kNaN, 3)));
  EXPECT_EQ(CNumericFormatter::Round(-kInf, 3), -kInf);
  // Scaling 1e300 by 10^9 would overflow a double to infinity. The value has no decimals to round
  // and must come back unchanged.
  EXPECT_EQ(CNumericFormatter::Round(1e300, 9), 1e300);
  EXPECT_EQ(CNumericFormatter::Round(2.5, -7), 3.0);
}

// Differential: the classic 32-bit computation, written out independently,
// over values where it is defined.
TEST(NumericFormatterRound, MatchesThe32BitComputationInItsDomain) {
  std::mt19937_64 rng(7);
  for (int precision = 0; precision <= 6; ++precision) {
    // Built by repeated multiplication, which is exact for these small powers of ten. Dividing 2e9
    // by it keeps the scaled values below 2^31, where the conversion to int is defined.
    double scale = 1.0;
    for (int i = 0; i < precision; ++i) scale *= 10.0;
    std::uniform_real_distribution<double> dist(-2e9 / scale, 2e9 / scale);
    for (int i = 0; i < 5000 * kSweepScale; ++i) {
      // Each third value is snapped to a multiple of 1/8, which a double holds exactly. That
      // yields true ties, such as 0.125 at two decimals, which a uniform draw would hardly ever
      // hit.
      const double v = i % 3 == 0 ? std::round(dist(rng) * 8.0) / 8.0 : dist(rng);
      const double a = std::fabs(v);
      double expected;
      if (precision == 0) {
        expected = static_cast<double>(static_cast<int>(a + 0.5));
      } else {
        double s = 10.0;
        for (int k = 1; k < precision; ++k) s *= 10.0;
        // Half a step is added before scaling, and the cast below truncates. For 2.675 at 2
        // decimals: 0.005 + 2.675 gives 2.68, times 100 gives 268, and 268 / 100 is 2.68. The
        // order of the operations matters, since another order rounds differently close to a tie.
        const double scaled = (1.0 / s * 0.5 + a) * s;
        // Converting a double beyond the range of int is undefined behaviour, so such a value is
        // skipped before the cast.
        if (scaled >= 2147483647.0) continue;
        expected = static_cast<int>(scaled) / s;
      }
      // The work is done on the magnitude and the sign put back last, so ties go away from zero on
      // both sides and a small negative value ends as -0.0.
      if (v < 0) expected = -expected;
      ASSERT_EQ(CNumericFormatter::Round(v, precision), expected) << v << " p" << precision;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", precision, expected);
      // "%d" of a negative zero has no sign.
      std::string text = precision == 0 ? std::to_string(static_cast<int>(expected)) : buf;
      // The comparison is strict and uses the value before rounding: a difference of exactly 1e-7
      // gets no marker.
      if (std::fabs(v - expected) > 1e-7) text = "~ " + text;
      ASSERT_EQ(CNumericFormatter::Format(v, precision).utf8(), text);
    }
  }
}

// The expected number is compared bit by bit, so 0.0 and -0.0 are different results in these rows.
struct RoundCase {
  double value;
  int precision;
  double rounded;
};

// Exact results, the sign of zero included.
TEST(NumericFormatterRound, GivesWorkedResultsToTheBit) {
  // The large rows sit around 2^52 = 4503599627370496, where neighbouring doubles become 1 apart.
  // Adding 0.5 to 4503599627370497 falls between two doubles and goes to the even one, ...498, so
  // a plain half step would change a whole number. Just below 2^52 the halves still exist and must
  // round away from zero.
  constexpr RoundCase kCases[] = {
      {2.675, 2, 2.68},
      {-2.5, 0, -3.0},
      {1.005, 2, 1.0},
      {0.05, 1, 0.1},
      {0.15, 1, 0.2},
      {-0.004, 2, -0.0},
      {2.675, 2, 2.68},
      {-2.5, 0, -3.0},
      {1.005, 2, 1.0},
      {0.05, 1, 0.1},
      {0.15, 1, 0.2},
      {-0.004, 2, -0.0},
      {-0.4, 0, -0.0},
      {2.5, 0, 3.0},
      {99.995, 2, 100.0},
      {-0.0, 3, 0.0},
      // From 2^52 on every double is whole: it comes back as it is.
      {4503599627370497.0, 0, 4503599627370497.0},
      {-4503599627370497.0, 0, -4503599627370497.0},
      {9007199254740991.0, 0, 9007199254740991.0},
      {4503599627370496.0, 0, 4503599627370496.0},
      {4503599627370495.5, 0, 4503599627370496.0},
      {-4503599627370495.5, 0, -4503599627370496.0},
      {4503599627370494.5, 0, 4503599627370495.0},
  };
  for (auto const& c : kCases) {
    SCOPED_TRACE(testing::Message() << Show(c.value) << " at " << c.precision);
    EXPECT_TRUE(SameBits(CNumericFormatter::Round(c.value, c.precision), c.rounded))
        << Show(CNumericFormatter::Round(c.value, c.precision));
    EXPECT_TRUE(SameBits(CNumericFormatter(c.precision).Round(c.value), c.rounded));
  }
}

// Every odd integer in [2^52, 2^53) is its own rounding at precision 0, in
// both signs, through the static and the member forms, and Format writes its
// digits without a marker.
TEST(NumericFormatterRound, KeepsWholeNumbersFrom2To52OnAtPrecisionZero) {
  std::mt19937_64 rng(52);
  // Drawing from [2^51, 2^52) and taking 2n + 1 gives the odd numbers from 2^52 + 1 to 2^53 - 1.
  // Odd ones are the critical case, because adding 0.5 to them rounds to the even neighbour.
  std::uniform_int_distribution<std::uint64_t> odd(std::uint64_t{1} << 51,
                                                   (std::uint64_t{1} << 52) - 1);
  const CNumericFormatter member(0);
  for (int i = 0; i < 2000 * kSweepScale; ++i) {
    // The first round pins the smallest odd number above 2^52, and the later ones are random.
    const std::uint64_t n = i == 0 ? (std::uint64_t{1} << 52) + 1 : odd(rng) * 2 + 1;
    for (int sign : {1, -1}) {
      // The conversion is exact because n is below 2^53, so the digits of the integer are also the
      // digits of the double.
      const double v = sign * static_cast<double>(n);
      std::string digits = std::to_string(n);
      if (sign < 0) digits.insert(digits.begin(), '-');
      ASSERT_EQ(CNumericFormatter::Round(v, 0), v) << digits;
      ASSERT_EQ(member.Round(v), v) << digits;
      ASSERT_EQ(CNumericFormatter::Format(v, 0).utf8(), digits);
      ASSERT_EQ(member.Format(v).utf8(), digits);
    }
  }
}

// The step `value` rounds to, half away from zero, from the exact binary
// value of the double: value = m * 2^e, so value * 10^p = m * 10^p / 2^-e,
// in 128-bit integers. For 0 < value < 2^52 and precisions up to 9.
__extension__ typedef unsigned __int128 Wide;
std::uint64_t ExactSteps(double value, int precision) {
  int exponent = 0;
  // frexp gives a fraction in [0.5, 1), so multiplying it by 2^53 below yields an integer without
  // losing a bit.
  const double fraction = std::frexp(value, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;  // value = mantissa / 2^shift, shift > 0 here
  // The mantissa has 53 bits and 10^9 needs 30, so the product stays within 83 of the 128 bits.
  Wide scaled = mantissa;
  for (int k = 0; k < precision; ++k) scaled *= 10;
  const Wide one = Wide{1} << shift;
  Wide steps = scaled >> shift;
  // The bits shifted out are the remainder. Doubling it and comparing with the divisor tests for
  // half or more without a fraction. For 2.5 at precision 0 the shift is 51, the quotient 2 and
  // the remainder 2^50; doubled it equals 2^51, so the result is 3.
  if (((scaled & (one - 1)) << 1) >= one) ++steps;
  return static_cast<std::uint64_t>(steps);
}

// Beyond the classic domain (the scaled value from 2^31 on) a value rounds
// to the step the exact value of the double rounds to, half away from zero,
// and comes back as the double nearest that step: adding the half step and
// scaling in double rounded twice and could land a step off.
TEST(NumericFormatterRound, RoundsExactlyBeyondThe32BitDomain) {
  // 436204362799484.125 * 10 is 4362043627994841.25: the step is ...841.
  EXPECT_EQ(CNumericFormatter::Round(436204362799484.125, 1), 436204362799484.1);
  EXPECT_EQ(CNumericFormatter::Round(-436204362799484.125, 1), -436204362799484.1);
  // The nearest double to that step is the value itself: no marker.
  EXPECT_EQ(CNumericFormatter::Format(436204362799484.125, 1).utf8(), "436204362799484.1");
  EXPECT_EQ(CNumericFormatter::Round(524673868791606.25, 1), 524673868791606.3);  // from 2^52 steps
  EXPECT_EQ(CNumericFormatter::Round(2147483648.25, 1), 2147483648.3);  // a tie, away from zero
  EXPECT_EQ(CNumericFormatter::Round(123456789.125, 2), 123456789.13);
  std::mt19937_64 rng(2031);
  int failures = 0;
  // Stops after 20 failures so that a broken rounding does not flood the log.
  for (int i = 0; i < 200000 * kSweepScale && failures < 20; ++i) {
    const int p = 1 + static_cast<int>(rng() % 9);
    const double scale = std::pow(10.0, p);
    // A step count from 2^31 to 2^53, drawn by its magnitude, then a value
    // near it: a tie, a hair off a tie, or anything between two steps.
    const double steps = std::ldexp(1.0, 31 + static_cast<int>(rng() % 22)) *
                         (1.0 + std::ldexp(static_cast<double>(rng() >> 11), -53));
    double v = 0.0;
    switch (rng() % 3) {
      case 0:
        v = (std::floor(steps) + 0.5) / scale;
        break;
      case 1:
        // Moves one double down or up from the tie. An implementation that rounds twice may treat
        // this value as the tie itself and land one step off.
        v = std::nextafter((std::floor(steps) + 0.5) / scale, rng() % 2 == 0 ? 0.0 : 1e300);
        break;
      default:
        v = steps / scale;
        break;
    }
    // Leaves out values whose scaled size reaches 2^53, where steps are no longer exact in a
    // double, and those that stay below 2^31 with the half step added, which belong to the 32-bit
    // computation. It also keeps v inside the range that ExactSteps needs.
    if (!(v * scale < 9007199254740992.0) || (0.5 / scale + v) * scale < 2147483648.0) continue;
    // Both the step count and the power of ten are exact doubles, so this one division is the sole
    // rounding and gives the double nearest the decimal.
    const double want = static_cast<double>(ExactSteps(v, p)) / scale;
    for (const double sign : {1.0, -1.0}) {
      const double got = CNumericFormatter::Round(sign * v, p);
      if (!SameBits(got, sign * want)) {
        ++failures;
        ADD_FAILURE() << std::hexfloat << sign * v << std::defaultfloat << " (" << Show(sign * v)
                      << ") at " << p << ": got " << Show(got) << ", want " << Show(sign * want);
      }
    }
  }
}

TEST(NumericFormatterFormat, HasDocumentedTextsForNanInfinitiesAndNegativePrecisions) {
  EXPECT_EQ(Utf16(CNumericFormatter::Format(3e9, 0)), u"3000000000");
  // The C library may print the sign bit of a NaN, so both spellings are accepted.
  std::u16string nan_text = Utf16(CNumericFormatter::Format(std::nan(""), 2));
  EXPECT_TRUE(nan_text == u"nan" || nan_text == u"-nan") << Escaped(nan_text);
  EXPECT_EQ(Utf16(CNumericFormatter::Format(kInf, 2)), u"inf");
  EXPECT_EQ(Utf16(CNumericFormatter::Format(-kInf, 0)), u"-inf");
  EXPECT_EQ(Utf16(CNumericFormatter::Format(2.5, -3)), Utf16(CNumericFormatter::Format(2.5, 0)));
  EXPECT_TRUE(std::isnan(CNumericFormatter::Round(std::nan(""), 2)));
  EXPECT_EQ(CNumericFormatter::Round(2.5, -1), 3.0);
}

// The string class's own printf-style Format is a separate path from CNumericFormatter::Format and
// must write the point.
TEST(NumericFormatterFormat, LeavesThePlatformPrintfWithThePoint) {
  quorin_ustring s;
  s.Format("%.2f", 2.5);
  EXPECT_TRUE(s == "2.50");
}

// The value is what the output argument holds after the call, also when the parse is refused: "3
// m" returns false but leaves 3.0.
struct ParseCase {
  const char* text;
  bool ok;
  double value;
};

// The marker counts as such only as the first character and only once, and the blank after it is
// optional: "~-3" reads as -3, while " ~1" and "~~1" are refused with 0. Text after the number
// makes the result false but keeps the number already read, so "1,5" under the point leaves 1.0.
TEST(NumericFormatterParse, DropsOneLeadingMarker) {
  constexpr ParseCase kCases[] = {
      {"~ 2.5", true, 2.5},   {"~", false, 0.0},        {"", false, 0.0},
      {"~~1", false, 0.0},    {"-3", true, -3.0},       {"3 m", false, 3.0},
      {"~ 2.5", true, 2.5},   {"~", false, 0.0},        {"", false, 0.0},
      {"~ 2.5", true, 2.5},   {"~", false, 0.0},        {"", false, 0.0},
      {"~-3", true, -3.0},    {"~~1", false, 0.0},      {" ~1", false, 0.0},
      {"~ -0.00", true, 0.0}, {"12.5 mm", false, 12.5}, {"1234.5", true, 1234.5},
      {"1,5", false, 1.0},
  };
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // Starting from a sentinel shows that Parse sets the output on refusals too.
    double v = kSentinel;
    EXPECT_EQ(CNumericFormatter::Parse(Text(c.text), v), c.ok);
    EXPECT_EQ(v, c.value);
  }
  // TTOF returns just the number, so 0.0 may mean either a zero or a text without a number.
  // Callers that must tell them apart need Parse.
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("abc")), 0.0);
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("12.5 mm")), 12.5);
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("")), 0.0);
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring(" -7.5")), -7.5);
}

TEST(NumericFormatterSeparators, AreThePointAndTheComma) {
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), '.');
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), ',');
}

// Four threads ask for both characters at once. The two must differ in every pair, since a list
// could not be split if its separator were also the decimal point.
TEST(NumericFormatterSeparators, AreFetchedSafelyFromManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        if (CNumericFormatter::GetSeparatorChar() == CNumericFormatter::GetDecimalPointChar())
          ++wrong;
      }
    });
  }
  // The threads use locals of this test by reference, so they are joined before the count is read
  // and before those locals go away.
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// ---- Against an independent computation -------------------------------------

// A value whose rounding at `precision` stays inside 32 bits.
double RandomNumericValue(std::mt19937_64& rng, int precision) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  double scale = std::pow(10.0, precision);
  // Two steps are kept free below 2^31 - 1, so adding the half step cannot leave the 32-bit range.
  double limit = (2147483647.0 - 2.0) / scale;
  double v;
  switch (pick(5)) {
    case 4: {
      // Right at the 1e-7 limit of the marker, on either side.
      static constexpr double kOffsets[] = {1e-7, -1e-7, 0.99e-7, -1.01e-7, 1.01e-7, 2e-7};
      // Scaling, flooring and dividing gives a value on a step. The offset then places it just
      // inside or just outside the marker's limit.
      double r = std::floor(std::min(limit, 1e4) *
                            std::ldexp(static_cast<double>(rng() >> 11), -53) * scale) /
                 scale;
      v = r + kOffsets[pick(6)];
      break;
    }
    case 0: {
      // A decimal text with one digit beyond the precision, often a 5.
      std::string text =
          std::to_string(rng() % static_cast<std::uint64_t>(std::min(limit, 1e6) + 1));
      text += '.';
      for (int k = 0; k < precision; ++k) text += static_cast<char>('0' + pick(10));
      // At precision 2 this makes texts such as "417.385", whose nearest double lies slightly
      // above or below the decimal tie. Those are the values where the order of the arithmetic
      // decides the last digit.
      text += pick(2) == 0 ? '5' : static_cast<char>('0' + pick(10));
      std::from_chars(text.data(), text.data() + text.size(), v);
      break;
    }
    case 1:
      // Exact binary halves and quarters.
      v = static_cast<double>(pick(100000)) / static_cast<double>(1 << pick(6));
      break;
    case 2:
      v = std::ldexp(static_cast<double>(rng() >> 11), -53) * std::min(limit, 1e-3);
      break;
    default: {
      // The exponent is drawn evenly, not the value, so tiny numbers come up as often as large
      // ones.
      double e = std::uniform_real_distribution<double>(-9.0 - precision, std::log10(limit))(rng);
      v = std::pow(10.0, e);
      break;
    }
  }
  // A branch may overshoot at high precisions: with 17 decimals the limit is about 2.1e-8, below
  // the 1e-7 offsets above. Such a value is replaced by half the limit with its sign kept.
  if (std::fabs(v) >= limit) v = std::copysign(limit * 0.5, v);
  // A zero can turn into -0.0 here, which exercises the sign rules as well.
  return pick(2) == 0 ? -v : v;
}

// Values of every kind that decides a digit or the marker, at every precision.
void CheckNumericFormatterOnRandomValues(char16_t separator, std::uint64_t seed) {
  // Stops at once if the expected separator is not in force, since the texts below would otherwise
  // be compared under the wrong one.
  ASSERT_EQ(CNumericFormatter::GetDecimalPointChar(), static_cast<unsigned short>(separator));
  std::mt19937_64 rng(seed);
  Mismatches bad;
  for (int iter = 0; iter < 60000 * kSweepScale; ++iter) {
    // One round in four draws up to 17 decimals, the others up to 9.
    int precision = static_cast<int>(rng() % (iter % 4 == 0 ? 18 : 10));
    double v = RandomNumericValue(rng, precision);
    double want_round = ReferenceRound(v, precision);
    std::string want_text = ReferenceFormat(v, precision);
    std::string where = Cat("(", Show(v), ", ", std::to_string(precision), ")");
    if (!SameBits(CNumericFormatter::Round(v, precision), want_round)) {
      bad.Add("Round", where + ": want " + Show(want_round) + ", got " +
                           Show(CNumericFormatter::Round(v, precision)));
    }
    std::string got_text = Utf8(CNumericFormatter::Format(v, precision));
    if (got_text != want_text) {
      bad.Add("Format", where + ": want \"" + want_text + "\", got \"" + got_text + "\"");
    }
    CNumericFormatter member(precision);
    if (Utf8(member.Format(v)) != want_text || !SameBits(member.Round(v), want_round)) {
      bad.Add("member", where);
    }
    // The same object must follow its new precision. The result is compared only while one more
    // decimal keeps the scaled value below 2e9: 3e7 at 2 decimals would become 3e10 at 3 and is
    // left out.
    member.SetPrecision(precision + 1);
    if (std::fabs(v) * std::pow(10.0, precision + 1) < 2e9 &&
        !SameBits(member.Round(v), ReferenceRound(v, precision + 1))) {
      bad.Add("SetPrecision", where);
    }
    // What Format writes, Parse reads back as the rounded value.
    double back = -1.0;
    bool ok = CNumericFormatter::Parse(CNumericFormatter::Format(v, precision), back);
    // Not compared by bits, because the text can lose the sign of a zero: -0.4 at precision 0 is
    // written "~ 0", while its rounded value is -0.0.
    if (!ok || !SameValue(back, want_round)) {
      bad.Add("Parse(Format)", where + ": got " + (ok ? "true " : "false ") + Show(back) +
                                   ", want " + Show(want_round));
    }
  }
}

// Values across the whole 32-bit range of every precision up to 9: uniform,
// ties at the last digit, values a hair from a step, the top of the range.
void CheckNumericFormatterUpTo32Bits(uint64_t seed, int rounds) {
  std::mt19937_64 rng(seed);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  int failures = 0;
  for (int k = 0; k < rounds * kSweepScale && failures < 30; ++k) {
    int const p = static_cast<int>(rng() % 10);
    // Stays about 0.1% below the top of the range, so the uniform draws need no overflow check.
    // The top itself has its own case below.
    double const limit = (2147483647.0 - 1.0) / std::pow(10.0, p) * 0.999;
    double const unit = std::pow(10.0, -p);
    double v = 0;
    switch (rng() % 6) {
      case 0:
        v = uniform(0, limit);
        break;
      case 1:
        v = uniform(0, std::min(limit, 100.0));
        break;
      case 2:
        // Ties at the last digit: with p = 2, 267.5 steps of 0.01 make 2.675.
        v = (static_cast<double>(rng() % 100000) + 0.5) * unit;
        break;
      case 3:
        // Within 1e-7 of a step, where rounding moves the value by no more than the marker's
        // limit.
        v = static_cast<double>(rng() % 100000) * unit + uniform(-1e-7, 1e-7);
        break;
      case 4:
        // The last thousand steps below 2^31 - 1, where the scaled value nearly fills an int.
        v = (2147483646.0 - static_cast<double>(rng() % 1000)) / std::pow(10.0, p);
        break;
      default:
        v = uniform(0, 1e-6);
        break;
    }
    // The case near a step can fall below zero when the step is 0. The magnitude is settled first,
    // and the sign is drawn on the next line.
    if (v < 0) v = 0;
    if (rng() % 2 == 0) v = -v;
    std::string const text = Utf8(CNumericFormatter::Format(v, p));
    double const r = CNumericFormatter::Round(v, p);
    std::string const member = Utf8(CNumericFormatter(p).Format(v));
    // The static forms are held against the reference and the member forms against the static
    // ones.
    if (text != ReferenceFormat(v, p) || member != text || !SameBits(r, ReferenceRound(v, p)) ||
        !SameBits(CNumericFormatter(p).Round(v), r)) {
      ++failures;
      ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << v << ") precision " << p
                    << ": " << text << " | expected " << ReferenceFormat(v, p) << ", " << r
                    << " | expected " << ReferenceRound(v, p);
    }
  }
}

TEST(NumericFormatterDifferential, MatchesAnIndependentComputation) {
  CheckNumericFormatterOnRandomValues(u'.', 0xA11CE);
}
TEST(NumericFormatterDifferential, MatchesAnIndependentComputationUpTo32Bits) {
  CheckNumericFormatterUpTo32Bits(11, 200000);
}

// ---- With ',' as the decimal separator -----------------------------------------

using NumericFormatterComma = CommaSuite;
using NumericFormatterDifferentialComma = CommaSuite;

// The list separator has to change along with the decimal one: with "2,5" as a number, a comma can
// no longer divide a list.
TEST_F(NumericFormatterComma, WritesTheCommaAndSplitsListsAtSemicolons) {
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), ',');
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), ';');
  constexpr FormatCase kCases[] = {
      {1234.5, 1, "1234,5"}, {2.675, 2, "~ 2,68"},   {1234.5, 1, "1234,5"}, {1234.5, 1, "1234,5"},
      {2.675, 2, "~ 2,68"},  {-0.004, 2, "~ -0,00"}, {2.5, 0, "~ 3"},       {1.0, 3, "1,000"},
  };
  for (auto const& c : kCases) {
    SCOPED_TRACE(testing::Message() << Show(c.value) << " at " << c.precision);
    EXPECT_EQ(Utf8(CNumericFormatter::Format(c.value, c.precision)), c.text);
  }
  // The platform's printf stays in the classic locale.
  quorin_ustring s;
  s.Format("%.*lf", 1, 1234.5);
  EXPECT_TRUE(s == "1234.5");
}

// The point now ends the number, so "2.5" is refused with 2.0 left behind. A comma may lead or
// trail the digits, but a second one stops the reading: "1,2,3" leaves 1.2.
TEST_F(NumericFormatterComma, ReadsTheComma) {
  constexpr ParseCase kCases[] = {
      {"~ 2,5", true, 2.5}, {"2.5", false, 2.0}, {"~ 2,5", true, 2.5},  {"2.5", false, 2.0},
      {",5", true, 0.5},    {"5,", true, 5.0},   {"1,2,3", false, 1.2}, {"12,5 mm", false, 12.5},
  };
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.text);
    double v = kSentinel;
    EXPECT_EQ(CNumericFormatter::Parse(Text(c.text), v), c.ok);
    EXPECT_EQ(v, c.value);
  }
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("12,5 mm")), 12.5);
}

TEST_F(NumericFormatterDifferentialComma, MatchesAnIndependentComputation) {
  CheckNumericFormatterOnRandomValues(u',', 0xC0FFEE);
}
// Same ranges as under the point, with another seed and half the rounds.
TEST_F(NumericFormatterDifferentialComma, MatchesAnIndependentComputationUpTo32Bits) {
  CheckNumericFormatterUpTo32Bits(21, 100000);
}

}  // namespace
