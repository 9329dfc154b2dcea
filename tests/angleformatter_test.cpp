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

using quorin::utils::quorin_ustring;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSentinel = -999.0;  // Parse must leave it alone on false

CAngleFormatter WithPrecision(int precision) {
  CAngleFormatter formatter;
  formatter.set_precision(precision);
  return formatter;
}

TEST(AngleFormatterSettings, StartAtPrecisionOneAndTakeAnyValue) {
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
  EXPECT_EQ(formatter.Format(0.7853981633974483).utf8(), "45.0");
  EXPECT_EQ(formatter.Format(1.0).utf8(), "~ 57.3");
  EXPECT_EQ(formatter.Format(-0.5).utf8(), "~ -28.6");
  EXPECT_EQ(formatter.FormatDegrees(30.0).utf8(), "30.0");
  EXPECT_EQ(WithPrecision(0).Format(1.5707963267948966).utf8(), "90");
  EXPECT_EQ(WithPrecision(0).FormatDegrees(22.5).utf8(), "~ 23");
  EXPECT_EQ(WithPrecision(0).FormatDegrees(3e9).utf8(), "3000000000");
  EXPECT_EQ(formatter.Format(1e308).utf8(), "inf");

  struct Case {
    const char* text;
    bool ok;
    double radians;
  };
  const Case parse_cases[] = {
      {"45", true, 0.7853981633974485},    {"90", true, 1.570796326794897},
      {"~ 30", true, 0.5235987755982989},  {"1:12", true, 0.08314123188844123},
      {":12", false, kSentinel},           {"abc", false, kSentinel},
      {"1:x", false, kSentinel},           {"", false, kSentinel},
  };
  for (const Case& c : parse_cases) {
    SCOPED_TRACE(c.text);
    double radians = kSentinel;
    EXPECT_EQ(formatter.Parse(quorin_ustring(c.text), radians), c.ok);
    EXPECT_EQ(radians, c.radians);
  }

  struct SlopeCase {
    const char* text;
    bool ok;
    double radians;
    const char* left;  // what the string holds afterwards
  };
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
  const Case cases[] = {
      {-5, 1.5707963267948966, "90"},   // a negative precision counts as 0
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
  EXPECT_EQ(WithPrecision(std::numeric_limits<int>::min()).FormatDegrees(2.5).utf8(), "~ 3");
}

TEST(AngleFormatterParse, ReadsDegreesAndSlopes) {
  struct Case {
    const char* text;
    bool ok;
    double radians;
  };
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
      {"~:1", false, kSentinel},    // a colon first is no slope, and no number
      {"~~45", false, kSentinel},   // only one marker is dropped
      {"a:b", false, kSentinel},    // neither side is a number
      {"1:", false, kSentinel},
      {"1:2:3", false, kSentinel},  // the run "2:3" is no number
      {"45 deg", false, kSentinel},
      {"\t45", false, kSentinel},   // a tab is no blank
      {"1e2", false, kSentinel},    // no exponents
  };
  const CAngleFormatter formatter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double radians = kSentinel;
    EXPECT_EQ(formatter.Parse(quorin_ustring(c.text), radians), c.ok);
    EXPECT_EQ(radians, c.radians);
    EXPECT_EQ(std::signbit(radians), std::signbit(c.radians));
  }
  // A caller's text is never changed by Parse, slope or not.
  const quorin_ustring slope("~1:12");
  double radians = 0.0;
  ASSERT_TRUE(formatter.Parse(slope, radians));
  EXPECT_EQ(slope.utf8(), "~1:12");
}

TEST(AngleFormatterParse, ReadsNumbersBeyondTheDoubleRangeAsInfinities) {
  const CAngleFormatter formatter;
  const std::string huge(400, '9');
  double radians = 0.0;
  ASSERT_TRUE(formatter.Parse(quorin_ustring(huge), radians));
  EXPECT_EQ(radians, kInf);
  ASSERT_TRUE(formatter.Parse(quorin_ustring(huge + ":1"), radians));
  EXPECT_EQ(radians, std::atan2(1.0, 0.0));
  ASSERT_TRUE(formatter.Parse(quorin_ustring(huge + ":-" + huge), radians));
  EXPECT_EQ(radians, std::atan2(1.0, -1.0));
}

// An independent reading of degree and slope texts: a regular expression for
// the numbers TextToDouble accepts, strtod for their values, atan2 for slopes.
class IndependentAngleReader {
 public:
  std::optional<double> Read(std::string s) const {
    if (!s.empty() && s[0] == '~') s.erase(0, 1);
    const auto colon = s.find(':');
    if (colon != std::string::npos && colon > 0) {
      const auto rise = Number(s.substr(0, colon));
      const auto run = Number(s.substr(colon + 1));
      if (!rise || !run) return std::nullopt;
      return std::atan2(*rise, *run);
    }
    const auto degrees = Number(s);
    if (!degrees) return std::nullopt;
    return *degrees * 0.0174532925199433;
  }

 private:
  std::optional<double> Number(std::string const& s) const {
    if (!std::regex_match(s, number_)) return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
  }
  std::regex number_{" *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+) *"};
};

// Random texts from the pieces users type, and from pieces they mistype.
std::string RandomAngleText(std::mt19937_64& rng) {
  static const char* const kPieces[] = {"1", "12", "0", "45", "7.5", ".25", "3.", "-", "+",
                                        " ", ":", "~", ".", "x", "1e3", "-0", "00090"};
  std::uniform_int_distribution<int> count(0, 6);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::string text;
  for (int n = count(rng); n > 0; --n) text += kPieces[piece(rng)];
  return text;
}

TEST(AngleFormatterParse, MatchesAnIndependentReading) {
  const CAngleFormatter formatter;
  const IndependentAngleReader reader;
  std::mt19937_64 rng(0x5eed);
  int read = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomAngleText(rng);
    const auto expected = reader.Read(text);
    double radians = kSentinel;
    const bool ok = formatter.Parse(quorin_ustring(text), radians);
    ASSERT_EQ(ok, expected.has_value()) << '"' << text << '"';
    ASSERT_EQ(radians, expected.value_or(kSentinel))
        << '"' << text << '"' << std::setprecision(17) << " gave " << radians;
    read += ok;
  }
  EXPECT_GT(read, 2000);  // the generator reaches both outcomes
}

// Whatever Format writes, Parse reads back to the degrees it shows.
TEST(AngleFormatterRoundTrip, ParseReadsBackWhatFormatWrites) {
  std::mt19937_64 rng(42);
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
      ASSERT_NEAR(degrees_back, degrees, step / 2 + 1e-9) << text.utf8();
    }
  }
}

TEST(AngleFormatterComma, WritesAndReadsTheComma) {
  const CAngleFormatter formatter;
  EXPECT_EQ(formatter.Format(0.7853981633974483).utf8(), "45,0");
  EXPECT_EQ(formatter.Format(1.0).utf8(), "~ 57,3");
  double radians = kSentinel;
  ASSERT_TRUE(formatter.Parse(quorin_ustring("~ 57,3"), radians));
  EXPECT_EQ(radians, 57.3 * 0.0174532925199433);
  ASSERT_TRUE(formatter.Parse(quorin_ustring("1,5:3"), radians));
  EXPECT_EQ(radians, std::atan2(1.5, 3.0));
  radians = kSentinel;
  EXPECT_FALSE(formatter.Parse(quorin_ustring("45.5"), radians));  // '.' is no separator here
  EXPECT_EQ(radians, kSentinel);
}

}  // namespace
