/*
 * Checks CAngleFormatter with tables of worked texts, with round trips from Format through Parse,
 * and with random input compared to separate implementations. One of these reads texts with a
 * regular expression; the other, in namespace model, follows the rules step by step with helpers
 * from test_support. Parse outputs usually start at kSentinel, which shows that a refused text
 * leaves the caller's value alone. The differential functions run twice, once plainly and once
 * under CommaSuite, where the decimal separator is a comma, so they must not assume a point.
 */
#include "common/units/angleformatter.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace test_support;

namespace {

// Passes the precision on as given, so tests can use negative and huge values. The limits are
// applied when a text is written, not when the precision is stored.
CAngleFormatter WithPrecision(int precision) {
  CAngleFormatter formatter;
  formatter.set_precision(precision);
  return formatter;
}

TEST(AngleFormatterSettings, StartAtPrecisionOneAndTakeAnyValue) {
  // Together these pin the formatter to its plain data: equal size rules out a virtual table or
  // further state, and trivial copying lets it be passed and stored by value at no cost.
  static_assert(std::is_trivially_copyable_v<CAngleFormatter>);
  static_assert(std::is_trivially_destructible_v<CAngleFormatter>);
  static_assert(sizeof(CAngleFormatter) == sizeof(AngleFormatterData));
  CAngleFormatter formatter;
  EXPECT_EQ(formatter.precision(), 1);
  AngleFormatterData data{-7};
  formatter.SetFormatterData(data);
  EXPECT_EQ(formatter.precision(), -7);  // stored unchecked
  formatter.set_precision(3);
  EXPECT_EQ(formatter.precision(), 3);
}

// Every example of the header's contract.
TEST(AngleFormatterHeader, ExamplesHold) {
  const CAngleFormatter formatter;
  // The marker tells whether rounding changed the value. One radian is 57.2957... degrees, shown
  // as 57.3 with "~ ", while this value shows as 45.0 without it.
  EXPECT_EQ(formatter.Format(0.7853981633974483).utf8(), "45.0");
  EXPECT_EQ(formatter.Format(1.0).utf8(), "~ 57.3");
  EXPECT_EQ(formatter.Format(-0.5).utf8(), "~ -28.6");
  EXPECT_EQ(formatter.FormatDegrees(30.0).utf8(), "30.0");
  EXPECT_EQ(WithPrecision(0).Format(1.5707963267948966).utf8(), "90");
  EXPECT_EQ(WithPrecision(0).FormatDegrees(22.5).utf8(), "~ 23");
  EXPECT_EQ(WithPrecision(0).FormatDegrees(3e9).utf8(), "3000000000");
  // Whole numbers from 2^52 on, odd ones included, keep their digits.
  EXPECT_EQ(WithPrecision(0).FormatDegrees(4503599627370497.0).utf8(), "4503599627370497");
  // Just below 2^53 doubles are 1 apart, so rounding by adding 0.5 to the magnitude would hit a
  // tie and go to the even neighbour, ending in 992. The digits must still end in 991.
  EXPECT_EQ(WithPrecision(0).FormatDegrees(-9007199254740991.0).utf8(), "-9007199254740991");
  // The input is finite, but multiplying by about 57.3 passes the largest double, near 1.8e308, so
  // the degrees are already infinite when the text is written.
  EXPECT_EQ(formatter.Format(1e308).utf8(), "inf");

  struct Case {
    const char* text;
    bool ok;
    double radians;
  };
  const Case parse_cases[] = {
      {"45", true, 0.7853981633974485},   {"90", true, 1.570796326794897},
      {"~ 30", true, 0.5235987755982989}, {"1:12", true, 0.08314123188844123},
      {":12", false, kSentinel},          {"abc", false, kSentinel},
      {"1:x", false, kSentinel},          {"", false, kSentinel},
  };
  for (const Case& c : parse_cases) {
    SCOPED_TRACE(c.text);
    double radians = kSentinel;
    EXPECT_EQ(formatter.Parse(quorin_ustring(c.text), radians), c.ok);
    // Compared exactly, without a tolerance. 45 x 0.0174532925199433 gives a value ending in 485,
    // not the 483 of the double nearest to pi/4, so a more precise factor in Parse would fail
    // here.
    EXPECT_EQ(radians, c.radians);
  }

  struct SlopeCase {
    const char* text;
    bool ok;
    double radians;
    const char* left;  // what the string holds afterwards
  };
  // The values are atan2(rise, run), not the arc tangent of a quotient. So 1:0 gives pi/2 without
  // a division by zero, and 1:-1 gives 2.356 radians, 135 degrees, where the quotient -1 would
  // give -45.
  const SlopeCase slope_cases[] = {
      {"1:12", true, 0.08314123188844123, "12"},
      {"3:4", true, 0.6435011087932844, "4"},
      {"1:0", true, 1.5707963267948966, "0"},
      {"1:-1", true, 2.356194490192345, "-1"},
      {"-1:2", true, -0.4636476090008061, "2"},
      {"12", false, kSentinel, "12"},
      {":12", false, kSentinel, ":12"},
      {"a:b", false, kSentinel, "a:b"},
      {"1:", false, kSentinel, "1:"},
      {"1:x", false, kSentinel, "1:x"},
      {"1:2:3", false, kSentinel, "1:2:3"},
  };
  for (const SlopeCase& c : slope_cases) {
    SCOPED_TRACE(c.text);
    // ParseSlope works on the caller's string, so each case needs its own. A success leaves the
    // part after the colon, and a refusal leaves the whole text.
    quorin_ustring text(c.text);
    double radians = kSentinel;
    EXPECT_EQ(formatter.ParseSlope(text, radians), c.ok);
    EXPECT_EQ(radians, c.radians);
    EXPECT_EQ(text.utf8(), c.left);
  }
}

TEST(AngleFormatterFormat, HasDefinedTextsOutsideTheDomain) {
  struct Case {
    int precision;
    double radians;
    const char* text;
  };
  // Infinities and NaN are written as words, without marker or decimals, whatever the precision.
  // The last row is an ordinary rounding of a large number: 1e10 x 57.29577951308232 to two
  // decimals.
  const Case cases[] = {
      {-5, 1.5707963267948966, "90"},  // a negative precision counts as 0
      {-5, 1.0, "~ 57"},
      {1, kNaN, "nan"},
      {1, kInf, "inf"},
      {0, -kInf, "-inf"},
      {1, -1e308, "-inf"},             // the degrees overflow
      {2, 1e10, "~ 572957795130.82"},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radians);
    EXPECT_EQ(WithPrecision(c.precision).Format(c.radians).utf8(), c.text);
  }
  // Precisions beyond 64 write 64 decimals.
  EXPECT_EQ(WithPrecision(1000).FormatDegrees(1.0).utf8(), "1." + std::string(64, '0'));
  // The smallest int has no positive counterpart, so limiting the precision by negating it would
  // overflow. It must count as 0 like any negative precision, and 2.5 then rounds away from zero
  // to 3.
  EXPECT_EQ(WithPrecision(std::numeric_limits<int>::min()).FormatDegrees(2.5).utf8(), "~ 3");
}

TEST(AngleFormatterParse, ReadsDegreesAndSlopes) {
  struct Case {
    const char* text;
    bool ok;
    double radians;
  };
  // A slope is split at its first colon, provided something stands before it, and both sides must
  // be whole numbers. "~:1" loses its marker, leaving the colon first, so it is tried as plain
  // degrees and refused.
  const Case cases[] = {
      {"3:4", true, 0.6435011087932844},
      {"1:0", true, 1.5707963267948966},
      {"1:-1", true, 2.356194490192345},
      {"-1:2", true, -0.4636476090008061},
      {"~1:12", true, 0.08314123188844123},
      {"~ 1 : 12 ", true, 0.08314123188844123},  // blanks around both numbers
      {"0:0", true, 0.0},
      {"-0", true, -0.0},
      {"~", false, kSentinel},
      {"~:1", false, kSentinel},   // a colon first is no slope, and no number
      {"~~45", false, kSentinel},  // only one marker is dropped
      {"a:b", false, kSentinel},   // neither side is a number
      {"1:", false, kSentinel},
      {"1:2:3", false, kSentinel},  // the run "2:3" is no number
      {"45 deg", false, kSentinel},
      {"\t45", false, kSentinel},  // a tab is no blank
      {"1e2", false, kSentinel},   // no exponents
      // Joined from a second table of worked cases; repeats are kept.
      {"45", true, 0.7853981633974485},
      {"90", true, 1.570796326794897},
      {"~ 30", true, 0.5235987755982989},
      {"1:12", true, 0.08314123188844123},
      {"3:4", true, 0.6435011087932844},
      {"1:0", true, 1.5707963267948966},
      {"1:-1", true, 2.356194490192345},
      {"-1:2", true, -0.4636476090008061},
      {"~1:12", true, 0.08314123188844123},
      {":12", false, kSentinel},
      {"abc", false, kSentinel},
      {"a:b", false, kSentinel},
      {"1:", false, kSentinel},
      {"1:x", false, kSentinel},
      {"", false, kSentinel},
  };
  const CAngleFormatter formatter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double radians = kSentinel;
    EXPECT_EQ(formatter.Parse(quorin_ustring(c.text), radians), c.ok);
    EXPECT_EQ(radians, c.radians);
    // 0.0 and -0.0 compare equal, so only the sign bit shows that "-0" keeps its sign and that
    // "0:0" gives a positive zero.
    EXPECT_EQ(std::signbit(radians), std::signbit(c.radians));
  }
  // A caller's text is never changed by Parse, slope or not.
  const quorin_ustring slope("~1:12");
  // This text takes the slope path, and ParseSlope shortens the string it is given. Parse
  // therefore has to work on something other than the caller's text.
  double radians = 0.0;
  ASSERT_TRUE(formatter.Parse(slope, radians));
  EXPECT_EQ(slope.utf8(), "~1:12");
}

TEST(AngleFormatterParse, ReadsNumbersBeyondTheDoubleRangeAsInfinities) {
  const CAngleFormatter formatter;
  // 400 digits are well past the 309 of the largest double, so the number reads as infinity and is
  // still accepted.
  const std::string huge(400, '9');
  double radians = 0.0;
  ASSERT_TRUE(formatter.Parse(quorin_ustring(huge), radians));
  EXPECT_EQ(radians, kInf);
  ASSERT_TRUE(formatter.Parse(quorin_ustring(huge + ":1"), radians));
  // An infinite rise over a finite run points straight up, the same angle as atan2(1, 0), pi/2.
  EXPECT_EQ(radians, std::atan2(1.0, 0.0));
  ASSERT_TRUE(formatter.Parse(quorin_ustring(huge + ":-" + huge), radians));
  // Infinity over minus infinity is no NaN here: atan2 defines it as the diagonal, 3 pi/4, the
  // same as for 1 over -1.
  EXPECT_EQ(radians, std::atan2(1.0, -1.0));
}

// An independent reading of degree and slope texts: a regular expression for
// the numbers TextToDouble accepts, strtod for their values, atan2 for slopes.
class IndependentAngleReader {
 public:
  // The text comes by value because the marker is erased from it. One "~" goes at most, so "~~45"
  // keeps its second and fails as a number.
  std::optional<double> Read(std::string s) const {
    if (!s.empty() && s[0] == '~') s.erase(0, 1);
    const auto colon = s.find(':');
    // A colon in first place is not treated as a slope. The text falls through to Number, which
    // refuses it because the pattern has no colon.
    if (colon != std::string::npos && colon > 0) {
      const auto rise = Number(s.substr(0, colon));
      const auto run = Number(s.substr(colon + 1));
      if (!rise || !run) return std::nullopt;
      return std::atan2(*rise, *run);
    }
    const auto degrees = Number(s);
    if (!degrees) return std::nullopt;
    // The factor has the same digits as the one expected of Parse, so that results can be compared
    // bit for bit rather than within a tolerance.
    return *degrees * 0.0174532925199433;
  }

 private:
  std::optional<double> Number(std::string const& s) const {
    // The whole text must match before strtod sees it. Left to itself strtod would accept
    // exponents, hexadecimal or "inf", and would stop silently at trailing letters.
    if (!std::regex_match(s, number_)) return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
  }
  // Allows blanks around the number, but none between sign and digits. "3." and ".25" match, while
  // a lone "." does not, since one side of the point must have a digit.
  std::regex number_{" *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+) *"};
};

// Random texts from the pieces users type, and from pieces they mistype.
std::string RandomAngleText(std::mt19937_64& rng) {
  // Pieces join without blanks, so neighbours form new tokens: "1" and ".25" make the valid
  // "1.25", while "7.5" and ".25" make "7.5.25", which must be refused.
  static const char* const kPieces[] = {"1", "12", "0", "45", "7.5", ".25", "3.", "-",    "+",
                                        " ", ":",  "~", ".",  "x",   "1e3", "-0", "00090"};
  std::uniform_int_distribution<int> count(0, 6);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::string text;
  for (int n = count(rng); n > 0; --n) text += kPieces[piece(rng)];
  return text;
}

TEST(AngleFormatterParse, MatchesAnIndependentReading) {
  const CAngleFormatter formatter;
  const IndependentAngleReader reader;
  // A fixed seed repeats the same texts on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937_64 rng(0x5eed);
  int read = 0;
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    const std::string text = RandomAngleText(rng);
    const auto expected = reader.Read(text);
    double radians = kSentinel;
    const bool ok = formatter.Parse(quorin_ustring(text), radians);
    ASSERT_EQ(ok, expected.has_value()) << '"' << text << '"';
    // value_or covers both outcomes in one comparison: the exact radians for a text that was read,
    // and the untouched sentinel for a refused one.
    ASSERT_EQ(radians, expected.value_or(kSentinel))
        << '"' << text << '"' << std::setprecision(17) << " gave " << radians;
    read += ok;
  }
  EXPECT_GT(read, 2000);  // the generator reaches both outcomes
}

// Whatever Format writes, Parse reads back to the degrees it shows.
TEST(AngleFormatterRoundTrip, ParseReadsBackWhatFormatWrites) {
  std::mt19937_64 rng(42);
  // 20 radians are about 1146 degrees, more than three turns, so the test also shows that angles
  // are not reduced to a single turn.
  std::uniform_real_distribution<double> angle(-20.0, 20.0);
  for (int precision = 0; precision <= 9; ++precision) {
    const CAngleFormatter formatter = WithPrecision(precision);
    const double step = std::pow(10.0, -precision);
    for (int i = 0; i < 1000; ++i) {
      const double radians = angle(rng);
      const quorin_ustring text = formatter.Format(radians);
      double back = kSentinel;
      ASSERT_TRUE(formatter.Parse(text, back)) << text.utf8();
      const double degrees = radians * 57.29577951308232;
      const double degrees_back = back / 0.0174532925199433;
      // Rounding may move the value by half a step, and 1e-9 allows for the two conversion factors
      // not being exact inverses. At precision 1, one radian is shown as 57.3 and is off by about
      // 0.004, within 0.05.
      ASSERT_NEAR(degrees_back, degrees, step / 2 + 1e-9) << text.utf8();
    }
  }
}

TEST(AngleFormatterFormat, WritesRadiansAndDegreesRoundedHalfAwayFromZero) {
  struct Case {
    int precision;
    double value;
    bool degrees;
    std::string expected;
  };
  // The flag in each row chooses between FormatDegrees and Format. The pair 22.5 and -22.5 shows
  // ties going away from zero on both sides: rounding to even would give 22, and rounding up would
  // give -22.
  std::vector<Case> const cases = {
      {1, 0.7853981633974483, false, "45.0"},
      {1, 1.0, false, "~ 57.3"},
      {1, -0.5, false, "~ -28.6"},
      {0, 1.5707963267948966, false, "90"},
      {1, 30.0, true, "30.0"},
      {0, 22.5, true, "~ 23"},
      {0, -22.5, true, "~ -23"},
      {3, 0.0, false, "0.000"},
  };
  for (auto const& c : cases) {
    CAngleFormatter f;
    f.set_precision(c.precision);
    EXPECT_EQ(Utf8(c.degrees ? f.FormatDegrees(c.value) : f.Format(c.value)), c.expected)
        << Show(c.value) << " at precision " << c.precision;
  }
  CAngleFormatter def;
  EXPECT_EQ(def.precision(), 1);
  AngleFormatterData data{3};
  def.SetFormatterData(data);
  EXPECT_EQ(def.precision(), 3);
}

TEST(AngleFormatterFormat, HasDocumentedTextsForHugeValuesAndNegativePrecisions) {
  CAngleFormatter angles;
  EXPECT_EQ(Utf8(angles.Format(1e308)), "inf");
  angles.set_precision(0);
  EXPECT_EQ(Utf8(angles.FormatDegrees(3e9)), "3000000000");
  angles.set_precision(-2);
  EXPECT_EQ(Utf8(angles.FormatDegrees(22.5)), "~ 23");
}

TEST(AngleFormatterParseSlope, LeavesTheTextAfterTheColonOnSuccessOnly) {
  struct Case {
    std::string text;
    bool ok;
    std::string rest;
    double value;
  };
  std::vector<Case> const cases = {
      {"1:12", true, "12", 0.08314123188844123},
      {"1:0", true, "0", 1.5707963267948966},
      {"12", false, "12", kSentinel},
      {":12", false, ":12", kSentinel},
      {"a:b", false, "a:b", kSentinel},
      {"1:", false, "1:", kSentinel},
      {"1:x", false, "1:x", kSentinel},
  };
  CAngleFormatter f;
  for (auto const& c : cases) {
    quorin_ustring text = Text(c.text);
    double v = kSentinel;
    EXPECT_EQ(f.ParseSlope(text, v), c.ok) << "ParseSlope(\"" << c.text << "\")";
    EXPECT_EQ(Utf8(text), c.rest) << "ParseSlope(\"" << c.text << "\")";
    EXPECT_EQ(v, c.value) << "ParseSlope(\"" << c.text << "\")";
  }
}

// ---- Against a model of the texts ------------------------------------------------

// The angle texts written from the documented rules alone: degrees through
// the number text of every formatter, slopes as atan2 of the two sides.
namespace model {

std::string AngleFormat(double radians, int precision) {
  return ReferenceFormat(radians * 57.29577951308232, precision);
}

// Returns -1 when there is no colon. The index is signed so that callers can tell a colon with
// text before it from both other cases by testing for a value above 0.
long FirstColon(Units const& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == ':') return static_cast<long>(i);
  }
  return -1;
}

bool ParseSlope(Units& text, double& radians) {
  long pos = FirstColon(text);
  if (pos <= 0) return false;
  Units rise_text(text.begin(), text.begin() + pos);
  Units run_text(text.begin() + pos + 1, text.end());
  double rise = 0.0;
  double run = 0.0;
  // Both sides are read into locals before text or radians is assigned, so a refusal leaves both
  // of the caller's values as they were.
  if (!ReadDouble(rise_text, rise) || !ReadDouble(run_text, run)) return false;
  text = run_text;
  radians = std::atan2(rise, run);
  return true;
}

// Takes the units by value, so neither dropping the marker nor the shortening in ParseSlope
// reaches the caller. The marker must go first, because it decides whether a colon stands at the
// start.
bool AngleParse(Units s, double& radians) {
  if (!s.empty() && s.front() == '~') s.erase(s.begin());
  if (FirstColon(s) > 0) return ParseSlope(s, radians);
  double degrees = 0.0;
  bool ok = ReadDouble(s, degrees);
  if (ok) radians = degrees * 0.0174532925199433;
  return ok;
}

}  // namespace model

void DifferentialAngles(unsigned seed) {
  std::mt19937 rng(seed);
  Mismatches diff;
  std::uniform_int_distribution<int> precision(0, 6), kind(0, 3), small(-720, 720);
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    int p = precision(rng);
    // |degrees| x 10^p + 0.5 stays below 2^31.
    double limit = 2.0e9 / std::pow(10.0, p);
    // For p = 2 the limit is 2e7 degrees, which scales to 2e9, just under 2^31 = 2147483648.
    std::uniform_real_distribution<double> degrees(-limit, limit);
    double d;
    switch (kind(rng)) {
      case 0:
        d = degrees(rng);
        break;
      case 1:
        d = small(rng) / 8.0;
        break;  // halves and eighths
      case 2:
        // An odd number gives half a unit of the last decimal: 5 at p = 1 is 0.25, halfway between
        // 0.2 and 0.3. The power of ten is not always exact, so some of these land just beside the
        // tie.
        d = small(rng) * std::pow(10.0, -p) * 0.5;
        break;  // ties at the precision
      default:
        // Small values make results that round to zero or close to it common, where sign and
        // marker matter.
        d = std::uniform_real_distribution<double>(-1.0, 1.0)(rng);
        break;
    }
    CAngleFormatter f;
    f.set_precision(p);
    std::string got = Utf8(f.FormatDegrees(d));
    std::string want = ReferenceFormat(d, p);
    if (got != want) {
      diff.Add("CAngleFormatter::Format/FormatDegrees", "precision " + std::to_string(p) +
                                                            " FormatDegrees(" + Show(d) + "): \"" +
                                                            got + "\", expected \"" + want + "\"");
    }
    double r = d * factors::kRadiansPerDegree;
    // Scaled degrees reach at most about 2e9 here, so the bound of 2.1e9 leaves room for rounding
    // in the conversion to radians and back.
    if (std::fabs(r * 57.29577951308232) * std::pow(10.0, p) + 0.5 < 2.1e9) {
      got = Utf8(f.Format(r));
      // The model starts from r, not from d. Going to radians and back can change the last bit,
      // which is enough to tip a tie or to add the marker.
      want = model::AngleFormat(r, p);
      if (got != want) {
        diff.Add("CAngleFormatter::Format/FormatDegrees", "precision " + std::to_string(p) +
                                                              " Format(" + Show(r) + "): \"" + got +
                                                              "\", expected \"" + want + "\"");
      }
    }
  }
}

void DifferentialAngleParsing(unsigned seed) {
  std::mt19937 rng(seed);
  Mismatches diff;
  // Both separators are present because this function runs under either one, so "2,5" and "3.5"
  // trade places as valid numbers. The blank and the colon are listed twice to be drawn more
  // often.
  std::vector<std::string> const pieces = {
      "0",     "1", "2", "12", "45", "3.5", "2,5", "-",  "+",  ".",
      ",",     " ", " ", ":",  ":",  "~",   "x",   "e3", "\t", "99999999999999999999",
      "\u00e9"};
  std::vector<std::string> const numbers = {"0",  "1",  "-1", "12", " 3", "4 ",  "2.5", "2,5",
                                            "-0", "+7", ".5", "x",  "",   "1 2", "~1"};
  std::uniform_int_distribution<int> kind(0, 2);
  CAngleFormatter f;
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    std::string s;
    switch (kind(rng)) {
      case 0:
        s = RandomPieces(rng, pieces, i % 10 == 0 ? 40 : 7);
        break;
      case 1:
        s = Pick(rng, numbers) + ":" + Pick(rng, numbers);
        break;
      default:
        // Drawing kind again puts the marker before about a third of these plain numbers. With
        // "~1" from the list this can also make "~~1", which must be refused.
        s = kind(rng) == 0 ? "~" : "";
        s += Pick(rng, numbers);
        break;
    }
    quorin_ustring text = WithOddUnits(rng, s);
    // Taken again from the final text, so that a reported mismatch shows what was really parsed
    // rather than the text before WithOddUnits.
    s = Utf8(text);
    double got = kSentinel;
    double want = kSentinel;
    bool gok = f.Parse(text, got);
    bool wok = model::AngleParse(UnitsOf(text), want);
    if (gok != wok || !SameValue(got, want)) {
      diff.Add("CAngleFormatter::Parse/ParseSlope",
               "Parse(\"" + s + "\"): " + (gok ? "true " : "false ") + Show(got) + ", expected " +
                   (wok ? "true " : "false ") + Show(want));
    }
    // ParseSlope gets the same text directly, on separate copies because it shortens them. Unlike
    // Parse it drops no marker, so "~1:12" is refused here: "~1" is no number.
    quorin_ustring cut = text;
    Units wcut = UnitsOf(text);
    got = kSentinel;
    want = kSentinel;
    gok = f.ParseSlope(cut, got);
    wok = model::ParseSlope(wcut, want);
    // The remaining text is compared along with flag and value, which catches a string cut on a
    // refusal or left whole after a success.
    if (gok != wok || !SameValue(got, want) || Utf8(cut) != Utf8(FromUnits(wcut))) {
      diff.Add("CAngleFormatter::Parse/ParseSlope",
               "ParseSlope(\"" + s + "\"): " + (gok ? "true " : "false ") + Show(got) + " \"" +
                   Utf8(cut) + "\", expected " + (wok ? "true " : "false ") + Show(want) + " \"" +
                   Utf8(FromUnits(wcut)) + "\"");
    }
  }
}

using AngleFormatterDifferentialComma = CommaSuite;

TEST(AngleFormatterDifferential, FormatMatchesTheModel) { DifferentialAngles(31); }
TEST(AngleFormatterDifferential, ParsingMatchesTheModel) { DifferentialAngleParsing(32); }
// The same comparison with the comma as separator; another seed gives it other values than the
// plain run.
TEST_F(AngleFormatterDifferentialComma, FormatMatchesTheModel) { DifferentialAngles(55); }
TEST_F(AngleFormatterDifferentialComma, ParsingMatchesTheModel) { DifferentialAngleParsing(56); }

using AngleFormatterComma = CommaSuite;

TEST_F(AngleFormatterComma, WritesAndReadsTheComma) {
  const CAngleFormatter formatter;
  EXPECT_EQ(formatter.Format(0.7853981633974483).utf8(), "45,0");
  EXPECT_EQ(formatter.Format(1.0).utf8(), "~ 57,3");
  double radians = kSentinel;
  ASSERT_TRUE(formatter.Parse(quorin_ustring("~ 57,3"), radians));
  // Computed with the same factor and the same single multiplication as Parse, so exact equality
  // holds. The value is that of the rounded text, 57.3 degrees, not the original 1 radian.
  EXPECT_EQ(radians, 57.3 * 0.0174532925199433);
  ASSERT_TRUE(formatter.Parse(quorin_ustring("1,5:3"), radians));
  EXPECT_EQ(radians, std::atan2(1.5, 3.0));
  // The earlier successful parses wrote to radians, so it has to be reset before the refusal below
  // can show that it was left alone.
  radians = kSentinel;
  EXPECT_FALSE(formatter.Parse(quorin_ustring("45.5"), radians));  // '.' is no separator here
  EXPECT_EQ(radians, kSentinel);
}

TEST_F(AngleFormatterComma, FormatsAndParsesDegreesAndSlopesWithTheComma) {
  CAngleFormatter f;
  EXPECT_EQ(Utf8(f.Format(0.7853981633974483)), "45,0");
  EXPECT_EQ(Utf8(f.Format(1.0)), "~ 57,3");
  double v = 0.0;
  EXPECT_TRUE(f.Parse(Text("22,5"), v));
  EXPECT_EQ(v, 22.5 * 0.0174532925199433);
  // The comma is a decimal separator inside a slope too: it belongs to the run, 2.5, and does not
  // split the text.
  EXPECT_TRUE(f.Parse(Text("1:2,5"), v));
  EXPECT_EQ(v, std::atan2(1.0, 2.5));
}

}  // namespace
