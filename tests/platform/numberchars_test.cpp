// The portable number conversions, compiled here beside the standard
// library's, write the same texts and read the same values to the bit, so
// the builds that must use them (WebAssembly) give the native answers.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/numberchars_internal.h"
#include "tests/support/test_support.h"

using namespace test_support;
namespace numberchars = quorin::utils::numberchars;

namespace {

std::string Native(double value, int precision) {
  // The largest double has 309 digits before the point. With a sign, the point and the 12 decimals
  // used here at most, the text takes 323 characters and fits.
  char buf[420];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  return std::string(buf, result.ptr);
}

std::string Portable(double value, int precision) {
  // The writer returns the end of the text, and the string is built from that range without
  // relying on a NUL.
  char buf[420];
  return std::string(buf,
                     numberchars::portable::ToCharsFixed(buf, buf + sizeof buf, value, precision));
}

// A double of any bits, or one a length is likely to be: a few digits and a
// binary fraction, or an exact tie of the decimals.
double RandomValue(std::mt19937_64& rng) {
  // The four kinds are equally likely. Raw bits cover the whole range of exponents, NaN and the
  // infinities, but would hardly ever produce a tie, which the second kind supplies: an integer
  // over a power of two up to 2^11 often ends exactly halfway between two decimals.
  switch (rng() % 4) {
    case 0:
      return numberchars::BitCast<double>(rng());
    case 1:
      return std::ldexp(static_cast<double>(rng() % (1u << 20)), -static_cast<int>(rng() % 12));
    case 2:
      return static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 1e3;
    default:
      return std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 100);
  }
}

TEST(NumberCharsTest, FixedTextsMatchToChars) {
  // 0.5, 1.5 and 2.5 are exact ties at precision 0, where to_chars goes to the even digit and
  // writes 0, 2 and 2. This differs from CNumericFormatter, which rounds away from zero before it
  // prints. The extremes test the longest texts and values that vanish at every precision used
  // here.
  const double specials[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             1e21,
                             1e300,
                             -1e308,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             kInf,
                             -kInf,
                             kNaN,
                             -kNaN};
  for (double value : specials) {
    for (int precision = 0; precision <= 12; ++precision) {
      EXPECT_EQ(Portable(value, precision), Native(value, precision)) << value << " " << precision;
    }
  }
  Mismatches mismatches;
  std::mt19937_64 rng(20261225);
  for (int i = 0; i < 200000 * kSweepScale; ++i) {
    const double value = RandomValue(rng);
    const int precision = static_cast<int>(rng() % 10);
    const std::string native = Native(value, precision);
    const std::string portable = Portable(value, precision);
    if (native != portable) {
      // %a prints the value in hexadecimal, so the failing double can be rebuilt exactly from the
      // message.
      mismatches.Add(
          "text", Printf("%a at %d: %s vs %s", value, precision, portable.c_str(), native.c_str()));
    }
  }
}

// Five digits do not fit and four fit exactly, yet both calls return the end of the buffer. The
// pointer alone cannot tell the two apart, so a caller has to provide enough room. No NUL is added
// in the exact case.
TEST(NumberCharsTest, ShortBufferGivesTheEnd) {
  char buf[4];
  EXPECT_EQ(numberchars::portable::ToCharsFixed(buf, buf + 4, 12345.0, 0), buf + 4);
  EXPECT_EQ(numberchars::portable::ToCharsFixed(buf, buf + 4, 1234.0, 0), buf + 4);
  EXPECT_EQ(std::string(buf, 4), "1234");
}

// Both readers on the same digits; `text` has room for the NUL.
void ExpectSameRead(std::string text, Mismatches& mismatches) {
  // Both results start from the same sentinel. from_chars leaves its output untouched when the
  // value is out of range, and because the bits are compared in that case too, the portable reader
  // must do the same.
  double native = kSentinel;
  double portable = kSentinel;
  const bool native_ok =
      std::from_chars(text.data(), text.data() + text.size(), native, std::chars_format::fixed)
          .ec != std::errc::result_out_of_range;
  // The copy puts a character other than NUL right behind the digits. A reader that relied on a
  // terminator instead of the end it was given would run into it.
  std::string copy = text + '#';
  const bool portable_ok =
      numberchars::portable::FromCharsFixed(copy.data(), copy.data() + text.size(), portable);
  if (native_ok != portable_ok || !SameBits(native, portable)) {
    mismatches.Add("read", Printf("%s: %d %a vs %d %a", text.c_str(), portable_ok, portable,
                                  native_ok, native));
  }
}

TEST(NumberCharsTest, FixedReadsMatchFromChars) {
  Mismatches mismatches;
  // The edges of the range: overflow, the smallest subnormal and below it.
  ExpectSameRead("1" + std::string(308, '0') + ".5", mismatches);
  // 2e308 lies above the largest double, about 1.8e308, while the 1e308 of the line before still
  // fits.
  ExpectSameRead("2" + std::string(308, '0'), mismatches);
  // 3e-324 is more than half of the smallest subnormal, about 4.94e-324, and rounds up to it. The
  // 2e-324 on the next line is less than half and falls to zero.
  ExpectSameRead("0." + std::string(323, '0') + "3", mismatches);
  ExpectSameRead("0." + std::string(323, '0') + "2", mismatches);
  ExpectSameRead("0." + std::string(399, '0') + "1", mismatches);
  ExpectSameRead("0.0", mismatches);
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100000 * kSweepScale; ++i) {
    // The leading 0 makes sure there is a digit before the point even when no others are drawn,
    // and gives most texts a leading zero to skip.
    std::string text = "0";
    const int whole = static_cast<int>(rng() % 40);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + rng() % 10);
    text += '.';
    // One text in eight gets up to 329 zeros after the point, which pushes the value down towards
    // the subnormals and past them.
    const int zeros = rng() % 8 == 0 ? static_cast<int>(rng() % 330) : 0;
    text += std::string(zeros, '0');
    // No fraction digits may be drawn at all, so a text can end in its point and must still read
    // the same.
    const int fraction = static_cast<int>(rng() % 40);
    for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + rng() % 10);
    ExpectSameRead(text, mismatches);
  }
}

// memcpy is the reference for the bits of a double. Casting back must return the same pattern.
TEST(NumberCharsTest, BitCastMatches) {
  std::mt19937_64 rng(3);
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t bits = rng();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    EXPECT_TRUE(SameBits(numberchars::portable::BitCast<double>(bits), value));
    EXPECT_EQ(numberchars::portable::BitCast<std::uint64_t>(value), bits);
  }
}

}  // namespace

namespace {

// Doubles of every magnitude: random bits, and the edges.
std::vector<double> ShortestSamples() {
  // 66.5 and 1.5e-7 are exact or short decimals, 1.0 / 3.0 needs many digits, and 5e-324 is the
  // smallest subnormal, where a single digit is enough to read the value back.
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                66.5,
                                1.5e-7,
                                1e21,
                                0.1,
                                1.0 / 3.0,
                                5e-324,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 rng(0x5407);
  for (int i = 0; i < 20000; ++i) {
    const double value = numberchars::BitCast<double>(rng());
    // Random patterns that are NaN or infinite are dropped. Both infinities are already in the
    // list above.
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

}  // namespace

// The shortest round-trip text, written through printf and strtod where
// the standard library has no floating-point to_chars, is to_chars' own.
TEST(NumberCharsTest, ShortestTextsMatchToChars) {
  for (double value : ShortestSamples()) {
    // The longest shortest text, such as "-1.7976931348623157e+308", has 24 characters, so 64
    // leave ample room.
    char native[64];
    char portable[64];
    const char* native_end =
        std::to_chars(native, native + sizeof native, value, std::chars_format::scientific).ptr;
    const char* portable_end =
        numberchars::portable::ToCharsShortest(portable, portable + sizeof portable, value);
    // Strings are built from the returned ends because to_chars writes no NUL, and the text after
    // the end is undefined.
    ASSERT_EQ(std::string(portable, static_cast<std::size_t>(portable_end - portable)),
              std::string(native, static_cast<std::size_t>(native_end - native)))
        << Printf("%a", value);
  }
}

// Reading a general number through strtod gives from_chars' value and its
// refusals: other text, nothing after the number, values beyond the range.
TEST(NumberCharsTest, GeneralReadsMatchFromChars) {
  // Several texts are ones that strtod and from_chars treat differently. strtod would read "0x1p3"
  // as 8, while from_chars stops after the 0, so it has to be refused. In "1e" and "1e+" the
  // exponent has no digits and the number ends before the "e". 2.4703282292062327e-324 lies just
  // under half the smallest subnormal. The texts with hundreds of digits test inputs far longer
  // than a usual number.
  std::vector<std::string> texts = {"66.5",
                                    "-1e3",
                                    "1e",
                                    "1.",
                                    ".5",
                                    ".",
                                    "",
                                    "-",
                                    "1e999",
                                    "1e-400",
                                    "-0",
                                    "inf",
                                    "-INF",
                                    "nan",
                                    "Infinity",
                                    "infx",
                                    "12abc",
                                    "0x1p3",
                                    "1e+",
                                    "1.5e-7",
                                    "5e-324",
                                    "2.4703282292062327e-324",
                                    std::string(400, '9'),
                                    "0." + std::string(600, '0') + "1",
                                    "1." + std::string(600, '0'),
                                    "1e999x",
                                    std::string(400, '9') + "e",
                                    std::string(400, '9') + "x"};
  for (double value : ShortestSamples()) {
    char text[64];
    // The shortest texts of the samples join the list, so reading them back is checked across the
    // whole range, infinities included.
    const char* end = numberchars::ToCharsShortest(text, text + sizeof text, value);
    texts.emplace_back(text, static_cast<std::size_t>(end - text));
  }
  for (std::string const& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    double native = kSentinel;
    const auto [stop, error] =
        std::from_chars(text.data(), text.data() + text.size(), native, std::chars_format::general);
    // Anything after the number makes it no number, in range or not.
    const bool whole = stop == text.data() + text.size();
    // Trailing text is tested before the range error: "1e999x" is invalid, while "1e999" is out of
    // range. Swapping the two tests would change the expected answer for the first.
    const auto expected =
        !whole || (error != std::errc() && error != std::errc::result_out_of_range)
            ? numberchars::Read::kInvalid
        : error == std::errc::result_out_of_range ? numberchars::Read::kOutOfRange
                                                  : numberchars::Read::kOk;
    double portable = kSentinel;
    EXPECT_EQ(
        numberchars::portable::FromCharsGeneral(text.data(), text.data() + text.size(), portable),
        expected);
    // The value is compared only on success; a refusal is judged by its code alone.
    if (expected == numberchars::Read::kOk) {
      // Two NaNs may differ in their bits and still both be right, so they are accepted apart from
      // the bit comparison.
      EXPECT_TRUE(SameBits(portable, native) || (std::isnan(portable) && std::isnan(native)));
    }
  }
}
