/*
 * Checks the reading of decimal numbers from UTF-16 text, with worked cases first and then random
 * ones compared with strtod. The worked cases go through one routine that reads each text
 * NUL-terminated, through to_double, and with a given count while other characters follow. In all
 * of them the flag says whether the whole text was a number, and the value is the number at its
 * start, or 0 if there is none, stored even when the flag is false. The texts use '.', so the
 * fixture stops a test that runs with another separator.
 */
#include "platform/osutils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/quorin_ustring.h"

using quorin::utils::quorin_ustring;

namespace {

// Holds a borrowed pointer, so strings built at run time must outlive the table that points at
// them, as `big` and `tiny` do below.
struct TextCase {
  const char* text;
  bool ok;
  double value;
};

// This binary runs with the host's separator, '.' in the "C" locale of a
// test; separator_latch_test covers ',' and the latch.
class TextToDoubleTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a wrong separator gives one clear
  // message and not one for every case.
  void SetUp() override { ASSERT_EQ(quorin::osutils::GetDecimalSeparator(), '.'); }

  static void Check(TextCase const& c) {
    SCOPED_TRACE(c.text);
    double value = -999.0;
    EXPECT_EQ(quorin::osutils::TextToDouble(quorin_ustring(c.text).c_str(), value), c.ok);
    EXPECT_EQ(value, c.value);
    // -0.0 == 0.0 holds, so the sign has to be compared on its own; the "-0" case depends on it.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    EXPECT_EQ(quorin_ustring(c.text).to_double(), c.value);

    // The counted form reads the same text in place, whatever follows it.
    const std::string text(c.text);
    // Each tail would change the answer if it were read: "5" followed by "7" must still give 5 and
    // not 57, and " x" must not turn a true into a false.
    for (char const* after : {"", "7", ".5", " x", "\t"}) {
      SCOPED_TRACE(after);
      const quorin_ustring longer((text + after).c_str());
      double counted = -999.0;
      // The count is in UTF-16 units, which equals the byte count of `text` because the cases are
      // plain ASCII.
      EXPECT_EQ(
          quorin::osutils::TextToDouble(longer.c_str(), static_cast<int>(text.size()), counted),
          c.ok);
      EXPECT_EQ(counted, c.value);
      EXPECT_EQ(std::signbit(counted), std::signbit(c.value));
    }
  }
};

TEST_F(TextToDoubleTest, ReadsTheNumberAtTheStart) {
  const TextCase cases[] = {
      {"5", true, 5.0},
      {"5.", true, 5.0},
      {".5", true, 0.5},
      {"  -12.5  ", true, -12.5},
      {"+3", true, 3.0},
      {"-0", true, -0.0},
      {"12.5 mm", false, 12.5},
      {"12 ft", false, 12.0},
      {"1.2.3", false, 1.2},
      {"abc", false, 0.0},
      {"", false, 0.0},
      {"-", false, 0.0},
      {".", false, 0.0},
      {"+.", false, 0.0},
      {"\t5", false, 0.0},
      {"5\t", false, 5.0},
      {"1e5", false, 1.0},
      {"inf", false, 0.0},
      {"nan", false, 0.0},
      {"0x10", false, 0.0},
      {"--5", false, 0.0},
      {"- 5", false, 0.0},
      {"0.1", true, 0.1},
      {"000123.4500", true, 123.45},
      {"2.675", true, 2.675},
      // More digits than the integer path holds, each way of having them.
      {"1.0000000000000000000000000", true, 1.0},
      {"0.0000000000000000000000000", true, 0.0},
      {"-0.00000000000000000000000001", true, -1e-26},
      {"000000000000000000000000012.5", true, 12.5},
      {"123456789012345.6", true, 123456789012345.6},
      {"12345678901234567890123", true, 1.2345678901234568e22},
  };
  for (const TextCase& c : cases) Check(c);
}

TEST_F(TextToDoubleTest, RoundsCorrectlyAtTheEdges) {
  const std::string big(400, '9');
  const std::string minus_big = "-" + big;
  const std::string tiny = "0." + std::string(400, '0') + "1";
  char denormal[512];
  // 340 decimals show the smallest subnormal as 323 zeros and 17 digits, enough to lead back to
  // it. The text takes 342 characters and fits in the buffer.
  std::snprintf(denormal, sizeof denormal, "%.340f", 4.9406564584124654e-324);
  const TextCase cases[] = {
      {"9007199254740993", true, 9007199254740992.0},  // a tie rounds to even
      {"9007199254740995", true, 9007199254740996.0},
      {"1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586"
       "3276687817154045895351438246423432132688946418276846754670353751698604991057655128207624549"
       "0090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738"
       "177180919299881250404026184124858368",
       true, 1.7976931348623157e308},
      {big.c_str(), true, HUGE_VAL},
      {minus_big.c_str(), true, -HUGE_VAL},
      {tiny.c_str(), true, 0.0},
      {denormal, true, 4.9406564584124654e-324},
  };
  for (const TextCase& c : cases) Check(c);
}

// Differential: the shortest text of random doubles reads back to the same bits.
TEST_F(TextToDoubleTest, ReadsBackPrintedDoubles) {
  std::mt19937_64 rng(42);
  for (int i = 0; i < 20000; ++i) {
    double x;
    const auto bits = rng();
    std::memcpy(&x, &bits, sizeof x);
    // Values outside 1e-30 to 1e30 are replaced by a 53-bit whole number divided by 2^0 to 2^59,
    // so that 40 decimals give a text of moderate length with significant digits in it.
    if (!std::isfinite(x) || std::fabs(x) > 1e30 || std::fabs(x) < 1e-30) {
      x = std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(bits % 60));
    }
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.40f", x);
    double back = 0.0;
    ASSERT_TRUE(quorin::osutils::TextToDouble(quorin_ustring(buf).c_str(), back)) << buf;
    char exact[512];
    std::snprintf(exact, sizeof exact, "%.40f", back);
    // The measure is strtod on the same text and not `x`: near 1e-30 forty decimals keep only
    // about eleven digits, so `x` itself need not come back.
    ASSERT_EQ(back, std::strtod(buf, nullptr)) << buf;
  }
}

// Differential: digit runs of every length around the exact integer path,
// zeros at their ends included, read as strtod reads "whole.fraction".
TEST(DigitsToDoubleTest, AgreesWithStrtod) {
  std::mt19937_64 rng(7);
  const auto digits = [&rng](std::size_t count) {
    std::vector<unsigned short> run;
    for (std::size_t k = 0; k < count; ++k) {
      // 10, 11 and 12 also become zero, giving a zero 4 chances in 13, so runs often begin or end
      // with one.
      const auto pick = rng() % 13;  // a zero more often than any other digit
      run.push_back(static_cast<unsigned short>('0' + (pick >= 10 ? 0 : pick)));
    }
    return run;
  };
  for (int i = 0; i < 20000; ++i) {
    // Up to 25 whole and 29 fraction digits, each run possibly empty. With both empty the text is
    // ".", from which strtod gives 0, and DigitsToDouble must agree even though data() of an empty
    // vector may be null.
    const std::vector<unsigned short> whole = digits(rng() % 26);
    const std::vector<unsigned short> fraction = digits(rng() % 30);
    const std::string text = std::string(whole.begin(), whole.end()) + "." +
                             std::string(fraction.begin(), fraction.end());
    ASSERT_EQ(quorin::osutils::DigitsToDouble(whole.data(), whole.data() + whole.size(),
                                              fraction.data(), fraction.data() + fraction.size()),
              std::strtod(text.c_str(), nullptr))
        << text;
  }
  // The same empty ranges once more, this time with pointers that are certainly not null.
  const unsigned short none[] = {0};
  EXPECT_EQ(quorin::osutils::DigitsToDouble(none, none, none, none), 0.0);
}

TEST_F(TextToDoubleTest, ReadsNothingFromNullOrNoUnits) {
  double value = -999.0;
  EXPECT_FALSE(quorin::osutils::TextToDouble(nullptr, value));
  EXPECT_EQ(value, 0.0);
  const quorin_ustring five("5");
  // A count of zero or below reads nothing, although the text behind the pointer is a valid "5".
  for (int count : {0, -1}) {
    value = -999.0;
    EXPECT_FALSE(quorin::osutils::TextToDouble(five.c_str(), count, value));
    EXPECT_EQ(value, 0.0);
  }
  value = -999.0;
  EXPECT_FALSE(quorin::osutils::TextToDouble(nullptr, 3, value));
  EXPECT_EQ(value, 0.0);
  // A NUL among the counted units ends the text, as it does for the other form.
  const unsigned short nul[] = {'1', '2', 0, '3'};
  // True although two of the four counted units are never read: ending at the NUL counts as having
  // read the whole text.
  EXPECT_TRUE(quorin::osutils::TextToDouble(nul, 4, value));
  EXPECT_EQ(value, 12.0);
}

}  // namespace
