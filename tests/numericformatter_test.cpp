#include "common/units/numericformatter.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using quorin::utils::quorin_ustring;

namespace {

struct FormatCase {
  double value;
  int precision;
  const char* text;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumericFormatterFormat, RoundsHalfAwayFromZeroBeforePrinting) {
  const FormatCase cases[] = {
      {3.14159, 2, "~ 3.14"},  {1234.5, 1, "1234.5"},   {1.0, 3, "1.000"},
      {2.5, 0, "~ 3"},         {-2.5, 0, "~ -3"},       {2.675, 2, "~ 2.68"},
      {1.005, 2, "~ 1.00"},    {99.995, 2, "~ 100.00"}, {0.00000005, 2, "0.00"},
      {-0.4, 0, "~ 0"},        {-0.004, 2, "~ -0.00"},  {0.05, 1, "~ 0.1"},
      {0.15, 1, "~ 0.2"},      {-1234.5, 1, "-1234.5"}, {0.0, 0, "0"},
      {-0.0, 2, "0.00"},       {2147483647.0, 0, "2147483647"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CNumericFormatter::Format(c.value, c.precision).utf8(), c.text);
  }
  EXPECT_EQ(CNumericFormatter(2).Format(3.14159).utf8(), "~ 3.14");
}

TEST(NumericFormatterFormat, HasDefinedTextsOutsideTheClassicDomain) {
  const FormatCase cases[] = {
      {3e9, 0, "3000000000"},         // beyond 32 bits at precision 0
      {-2147483648.6, 0, "~ -2147483649"},
      {123456789.125, 2, "~ 123456789.13"},  // scaled beyond 2^31
      {1e20, 2, "100000000000000000000.00"},
      {kNaN, 2, "nan"},   {kNaN, 0, "nan"}, {kInf, 1, "inf"},
      {-kInf, 0, "-inf"}, {2.25, -1, "~ 2"},  // a negative precision counts as 0
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(CNumericFormatter::Format(c.value, c.precision).utf8(), c.text);
  }
  // The exact decimal digits of a huge double, no marker.
  char exact[512];
  std::snprintf(exact, sizeof exact, "%.3f", 1e300);
  EXPECT_EQ(CNumericFormatter::Format(1e300, 3).utf8(), exact);
  EXPECT_EQ(CNumericFormatter::Format(1.0, 1000).length(), 2 + quorin_ustring::kMaxFixedPrecision);
}

TEST(NumericFormatterRound, FollowsTheScaledHalfStep) {
  EXPECT_EQ(CNumericFormatter::Round(2.675, 2), 2.68);
  EXPECT_EQ(CNumericFormatter::Round(-2.5, 0), -3.0);
  EXPECT_EQ(CNumericFormatter::Round(1.005, 2), 1.0);
  EXPECT_EQ(CNumericFormatter::Round(0.05, 1), 0.1);
  EXPECT_EQ(CNumericFormatter::Round(0.15, 1), 0.2);
  EXPECT_TRUE(std::signbit(CNumericFormatter::Round(-0.004, 2)));
  EXPECT_EQ(CNumericFormatter(1).Round(0.25), 0.3);
  EXPECT_TRUE(std::isnan(CNumericFormatter::Round(kNaN, 3)));
  EXPECT_EQ(CNumericFormatter::Round(-kInf, 3), -kInf);
  EXPECT_EQ(CNumericFormatter::Round(1e300, 9), 1e300);
  EXPECT_EQ(CNumericFormatter::Round(2.5, -7), 3.0);
}

// Differential: the classic 32-bit computation, written out independently,
// over values where it is defined.
TEST(NumericFormatterRound, MatchesThe32BitComputationInItsDomain) {
  std::mt19937_64 rng(7);
  for (int precision = 0; precision <= 6; ++precision) {
    double scale = 1.0;
    for (int i = 0; i < precision; ++i) scale *= 10.0;
    std::uniform_real_distribution<double> dist(-2e9 / scale, 2e9 / scale);
    for (int i = 0; i < 5000; ++i) {
      const double v = i % 3 == 0 ? std::round(dist(rng) * 8.0) / 8.0 : dist(rng);
      const double a = std::fabs(v);
      double expected;
      if (precision == 0) {
        expected = static_cast<double>(static_cast<int>(a + 0.5));
      } else {
        double s = 10.0;
        for (int k = 1; k < precision; ++k) s *= 10.0;
        const double scaled = (1.0 / s * 0.5 + a) * s;
        if (scaled >= 2147483647.0) continue;
        expected = static_cast<int>(scaled) / s;
      }
      if (v < 0) expected = -expected;
      ASSERT_EQ(CNumericFormatter::Round(v, precision), expected) << v << " p" << precision;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", precision, expected);
      // "%d" of a negative zero has no sign.
      std::string text = precision == 0 ? std::to_string(static_cast<int>(expected)) : buf;
      if (std::fabs(v - expected) > 1e-7) text = "~ " + text;
      ASSERT_EQ(CNumericFormatter::Format(v, precision).utf8(), text);
    }
  }
}

TEST(NumericFormatterParse, DropsOneLeadingMarker) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } const cases[] = {
      {"~ 2.5", true, 2.5}, {"~", false, 0.0},  {"", false, 0.0},
      {"~~1", false, 0.0},  {"-3", true, -3.0}, {"3 m", false, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -999.0;
    EXPECT_EQ(CNumericFormatter::Parse(quorin_ustring(c.text), v), c.ok);
    EXPECT_EQ(v, c.value);
  }
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("abc")), 0.0);
  EXPECT_EQ(CNumericFormatter::TTOF(quorin_ustring("12.5 mm")), 12.5);
}

TEST(NumericFormatterSeparators, AreThePointAndTheComma) {
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), '.');
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), ',');
}

TEST(NumericFormatterSeparators, AreFetchedSafelyFromManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        if (CNumericFormatter::GetSeparatorChar() == CNumericFormatter::GetDecimalPointChar()) ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// Runs in a process whose system decimal separator is ','.
TEST(NumericFormatterComma, WritesAndReadsTheComma) {
  EXPECT_EQ(CNumericFormatter::GetDecimalPointChar(), ',');
  EXPECT_EQ(CNumericFormatter::GetSeparatorChar(), ';');
  EXPECT_EQ(CNumericFormatter::Format(1234.5, 1).utf8(), "1234,5");
  EXPECT_EQ(CNumericFormatter::Format(2.675, 2).utf8(), "~ 2,68");
  double v = 0.0;
  EXPECT_TRUE(CNumericFormatter::Parse(quorin_ustring("~ 2,5"), v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(CNumericFormatter::Parse(quorin_ustring("2.5"), v));
  EXPECT_EQ(v, 2.0);
}

}  // namespace
