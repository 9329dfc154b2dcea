// riravu's field reader and writer, and the core's number text, UTF-8 and
// "did you mean" as the tool uses them.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/messages.h"
#include "frontend/nearest.h"
#include "tools/riravu/fields.h"

namespace {

using riravu::AppendCsvField;
using riravu::CsvScanner;
using riravu::FieldSpan;
using riravu::FindCsvField;
using riravu::FindPlainField;

// One lookup: field `index`, counted from 0, of `record`. `begin` and `end` are a half-open byte
// range over the field as it stands in the record, quotes included, while `value` is the text
// after unquoting. For "a,b",c field 0 spans bytes 0 to 5, though its value has only three
// characters. A row with `found` false carries placeholders in the last three members, which the
// test doesn't compare.
struct CsvCase {
  const char* record;
  std::size_t index;
  bool found;
  const char* value;
  std::size_t begin;
  std::size_t end;
};

// In the row with the feet and inches, the opening quote is at byte 2, the doubled quote at 11 and
// 12 and the closing one at 13. The range is therefore 2 to 14, 12 bytes for a value of 9. An
// empty record still has one field, an empty one.
constexpr CsvCase kCsvCases[] = {
    {"a,b,c", 0, true, "a", 0, 1},
    {"a,b,c", 2, true, "c", 4, 5},
    {"a,b,c", 3, false, "", 0, 0},
    {"", 0, true, "", 0, 0},
    {",", 1, true, "", 1, 1},                                // a trailing empty field
    {"x,\"5' 6 1/2\"\"\",4", 1, true, "5' 6 1/2\"", 2, 14},  // "" is one quote
    {"\"a,b\",c", 0, true, "a,b", 0, 5},                     // a quoted delimiter
    {"\"a,b\",c", 1, true, "c", 6, 7},
    {"\"line\nbreak\",x", 0, true, "line\nbreak", 0, 12},  // a quoted line break
    {"\"cr\r\nlf\"", 0, true, "cr\r\nlf", 0, 8},
    {"\"\"", 0, true, "", 0, 2},            // a quoted empty field
    {"\"\"\"\"", 0, true, "\"", 0, 4},      // a quoted quote
    {"5' 6\",x", 0, true, "5' 6\"", 0, 5},  // a quote inside an unquoted field
    {" \"a\",x", 0, true, " \"a\"", 0, 4},  // not at the start: no quoting
    {"\"ab\"c,x", 0, true, "abc", 0, 5},    // text after the closing quote
    {"\"a,b", 1, false, "", 0, 0},          // unclosed: the rest is the field
};

TEST(RiravuCsvField, ReadsRfc4180Fields) {
  for (const CsvCase& c : kCsvCases) {
    SCOPED_TRACE(testing::Message() << '[' << c.record << "] field " << c.index);
    // No row expects 99 or "sentinel", so a call that returns true without setting its outputs
    // fails the checks below.
    FieldSpan span{99, 99};
    std::string value = "sentinel";
    ASSERT_EQ(FindCsvField(c.record, ',', c.index, span, value), c.found);
    if (!c.found) continue;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(span.begin, c.begin);
    EXPECT_EQ(span.end, c.end);
  }
}

TEST(RiravuCsvField, FollowsQuotingAcrossLines) {
  struct Case {
    const char* text;
    bool in_quotes;
  };
  // After a,"b"" the scanner is still inside quotes, because the last two quotes make one quote
  // character and the field stays open. In a,b" and in "x"y" the last quote comes after unquoted
  // text, so it opens nothing.
  constexpr Case kCases[] = {
      {"a,b", false},   {"a,\"b", true},    {"a,\"b\"", false}, {"a,\"b\"\"", true},
      {"a,b\"", false}, {"\"a\",\"", true}, {"\"\"", false},    {"\"x\"y\"", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    CsvScanner whole(',');
    whole.Feed(c.text);
    EXPECT_EQ(whole.InQuotes(), c.in_quotes);
    // Fed in two pieces, the scanner ends in the same state.
    const std::string_view text(c.text);
    // The cut runs from 0 to the full size, so either piece may be empty. Cutting a,"b"" at 5
    // falls between the two adjacent quotes: the scanner must remember the first across calls to
    // decide what the second means.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      CsvScanner pieces(',');
      pieces.Feed(text.substr(0, cut));
      pieces.Feed(text.substr(cut));
      EXPECT_EQ(pieces.InQuotes(), c.in_quotes) << "cut at " << cut;
    }
  }
}

TEST(RiravuCsvField, QuotesExactlyWhenNeeded) {
  struct Case {
    const char* value;
    char delimiter;
    const char* written;
  };
  // The need for quotes depends on the delimiter: 1689,1 mm is wrapped for ',' but left bare for
  // ';'. Quotes and line breaks force wrapping under the delimiters tried here, while blanks and
  // an empty value don't.
  constexpr Case kCases[] = {
      {"1689.1 mm", ',', "1689.1 mm"},
      {"5' 6 1/2\"", ',', "\"5' 6 1/2\"\"\""},
      {"1689,1 mm", ',', "\"1689,1 mm\""},
      {"1689,1 mm", ';', "1689,1 mm"},
      {"a;b", ';', "\"a;b\""},
      {"a\rb", ',', "\"a\rb\""},
      {"a\nb", ',', "\"a\nb\""},
      {"", ',', ""},
      {" padded ", ',', " padded "},
      {"5'", ',', "5'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    std::string out;
    AppendCsvField(out, c.value, c.delimiter);
    EXPECT_EQ(out, c.written);
  }
}

// Whatever AppendCsvField writes, FindCsvField reads back, in any field of a
// record, and the record ends outside quotes.
TEST(RiravuCsvField, ReadsBackWhatItWrites) {
  std::mt19937 rng(0x5eed);
  // The array is a list of characters with no terminating NUL, so `sizeof kAlphabet - 1` is the
  // last index, 7. With a string literal the same expression would let `pick` choose the NUL.
  constexpr char kAlphabet[] = {'a', ',', '"', '\n', '\r', ' ', '\'', ';'};
  std::uniform_int_distribution<int> length(0, 8);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
  for (int i = 0; i < 5000; ++i) {
    std::string values[3];
    std::string record;
    for (std::string& value : values) {
      for (int n = length(rng); n > 0; --n) value.push_back(kAlphabet[pick(rng)]);
      // The address comparison is true for all but the first value, so three values get two
      // delimiters. Three empty values give ",,", in which fields 0 to 2 must all be found.
      if (&value != values) record.push_back(',');
      AppendCsvField(record, value, ',');
    }
    CsvScanner scanner(',');
    scanner.Feed(record);
    ASSERT_FALSE(scanner.InQuotes()) << record;
    for (std::size_t index = 0; index < 3; ++index) {
      FieldSpan span{0, 0};
      std::string value;
      ASSERT_TRUE(FindCsvField(record, ',', index, span, value)) << record;
      ASSERT_EQ(value, values[index]) << record;
    }
  }
}

TEST(RiravuPlainField, SplitsAtEveryDelimiter) {
  FieldSpan span{0, 0};
  std::string value;
  // The bytes are a, tab, quote, b, tab. The second field is bytes 2 to 4, the final tab opens an
  // empty field 2, and there is no field 3.
  ASSERT_TRUE(FindPlainField("a\t\"b\t", '\t', 1, span, value));
  EXPECT_EQ(value, "\"b");  // no quoting
  EXPECT_EQ(span.begin, 2u);
  EXPECT_EQ(span.end, 4u);
  ASSERT_TRUE(FindPlainField("a\t\"b\t", '\t', 2, span, value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(FindPlainField("a\t\"b\t", '\t', 3, span, value));
  ASSERT_TRUE(FindPlainField("", '\t', 0, span, value));
  EXPECT_EQ(value, "");
}

TEST(RiravuNumber, ReadsWholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  constexpr Case kCases[] = {
      {"66.5", true, 66.5},
      {" -1e3 ", true, -1000.0},
      {"+2", true, 2.0},
      {".5", true, 0.5},
      {"5.", true, 5.0},
      {"\t7\t", true, 7.0},
      // A missing value and the infinities are numbers here; Write decides.
      {"nan", true, std::numeric_limits<double>::quiet_NaN()},
      {"-inf", true, -std::numeric_limits<double>::infinity()},
      {" INF ", true, std::numeric_limits<double>::infinity()},
      {"1e999", false, 0.0},
      {"12abc", false, 0.0},
      {"", false, 0.0},
      {"+", false, 0.0},
      {"+-1", false, 0.0},
      {"0x10", false, 0.0},
      {"1,5", false, 0.0},
      {"5 6", false, 0.0},
      // Below the double range: the nearest double, 0; above it: refused.
      {"1e-400", true, 0.0},
      {"123e-330", true, 0.0},
      {"0.0001e-99999999999999999999", true, 0.0},
      {"1e-320", true, 1e-320},
      {"1000e-326", true, 1e-323},
      {"0.000001e309", true, 1e303},
      {"1e400", false, 0.0},
      {"-1e400", false, 0.0},
      {"1000e306", false, 0.0},
      {"0.1e99999999999999999999", false, 0.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const riravu::Reading reading = riravu::ReadNumber(c.text);
    EXPECT_EQ(reading.ok, c.ok);
    if (c.ok && std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(reading.value));
    } else if (c.ok) {
      EXPECT_EQ(reading.value, c.value);
    }
  }
  // An underflow keeps its sign.
  EXPECT_TRUE(std::signbit(riravu::ReadNumber("-1e-400").value));
  EXPECT_FALSE(std::signbit(riravu::ReadNumber("1e-400").value));
}

// The shortest text of every finite double reads back to that double.
TEST(RiravuNumber, ShortestTextReadsBack) {
  std::mt19937_64 rng(0x5eed);
  for (int i = 0; i < 100000; ++i) {
    // Random bits spread the values over all exponents, subnormals included. About one pattern in
    // 2048 is an infinity or a NaN, which the next line skips.
    const double value = std::bit_cast<double>(rng());
    if (!std::isfinite(value)) continue;
    std::string text;
    riravu::AppendNumber(text, value);
    const riravu::Reading reading = riravu::ReadNumber(text);
    ASSERT_TRUE(reading.ok) << text;
    // Comparing bits rather than values also catches a lost sign on zero.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(reading.value), std::bit_cast<std::uint64_t>(value))
        << text;
  }
  std::string text;
  // `AppendNumber` adds to what the string holds and puts no separator between numbers, hence the
  // run-together text expected below.
  riravu::AppendNumber(text, 66.5);
  riravu::AppendNumber(text, 0.01);
  EXPECT_EQ(text, "66.50.01");
}

// Plain notation from 1e-6 to below 1e21, exponent form outside, as
// ECMAScript's Number::toString writes.
TEST(RiravuNumber, WritesPlainNotationInTheMiddleRange) {
  struct Case {
    double value;
    const char* text;
  };
  // Several rows sit right beside a switch: 9.99999e-7 is just under 1e-6 and takes an exponent,
  // while 999999999999999900000 is just under 1e21 and is written out in 21 digits.
  const Case kCases[] = {
      {100000.0, "100000"},
      {0.0001, "0.0001"},
      {1e21, "1e+21"},
      {1.5e-7, "1.5e-7"},
      {1e-6, "0.000001"},
      {1.2345e-6, "0.0000012345"},
      {9.99999e-7, "9.99999e-7"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {999999999999999900000.0, "999999999999999900000"},
      {0.1 + 0.2, "0.30000000000000004"},
      {66.5, "66.5"},
      {-1.5, "-1.5"},
      {-0.000025, "-0.000025"},
      {0.0, "0"},
      {-0.0, "-0"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-1.25e-300, "-1.25e-300"},
  };
  for (const Case& c : kCases) {
    std::string text;
    riravu::AppendNumber(text, c.value);
    EXPECT_EQ(text, c.text);
  }
}

// Against the library's shortest digits: the same significant digits, in
// exponent form exactly outside [1e-6, 1e21).
TEST(RiravuNumber, LayoutKeepsTheShortestDigits) {
  std::mt19937_64 rng(0x1a70);
  std::uniform_real_distribution<double> exponent(-12.0, 26.0);
  std::uniform_int_distribution<int> digits(1, 17);
  for (int i = 0; i < 100000; ++i) {
    // Values spread over the powers of ten around both switches, with
    // short and long digit runs.
    double value = std::pow(10.0, exponent(rng));
    char rounded[40];
    // The precision counts digits after the point, so it is one less than the significant digits
    // wanted: 3 digits need "%.2e". Reading the rounded text back gives values with short digit
    // runs, which the raw power would hardly ever produce.
    std::snprintf(rounded, sizeof rounded, "%.*e", digits(rng) - 1, value);
    value = std::strtod(rounded, nullptr);
    if (i % 2 == 1) value = -value;
    std::string text;
    riravu::AppendNumber(text, value);
    char scientific[40];
    // Without a precision argument `to_chars` writes the fewest digits that read back exactly. It
    // adds no terminating NUL, so the loop below must stop at `end`.
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific)
                          .ptr;
    std::string expected;
    for (const char* p = scientific; p != end && *p != 'e'; ++p) {
      if (*p >= '0' && *p <= '9') expected.push_back(*p);
    }
    std::string shown;
    for (const char c : text.substr(0, text.find('e'))) {
      if (c >= '0' && c <= '9') shown.push_back(c);
    }
    // Plain notation pads with zeros that aren't significant: 0.0012 collects as 00012 and is cut
    // to 12.
    shown.erase(0, shown.find_first_not_of('0'));
    // Likewise 1200 becomes 12. Exponent form needs no such padding, so its trailing zeros are
    // kept and would fail the comparison.
    if (text.find('e') == std::string::npos) shown.erase(shown.find_last_not_of('0') + 1);
    ASSERT_EQ(shown, expected) << text;
    // The magnitude is taken after rounding, which can cross a switch: 9.7e20 rounded to one digit
    // is 1e21 and must be in exponent form.
    const double magnitude = std::fabs(value);
    ASSERT_EQ(text.find('e') != std::string::npos, magnitude < 1e-6 || magnitude >= 1e21) << text;
  }
}

TEST(RiravuNearest, SuggestsOnlyASlip) {
  const std::vector<std::string> commands = {"length", "area", "volume", "angle", "scale"};
  EXPECT_EQ(riravu::EditDistance("lenght", "length"), 1u);  // a swap is one edit
  // Letters that differ only in case cost nothing.
  EXPECT_EQ(riravu::EditDistance("LENGTH", "length"), 0u);
  EXPECT_EQ(riravu::EditDistance("", "area"), 4u);
  EXPECT_EQ(riravu::EditDistance("kitten", "sitting"), 3u);
  EXPECT_EQ(riravu::Nearest("lenght", commands), "length");
  EXPECT_EQ(riravu::Nearest("angel", commands), "angle");
  EXPECT_EQ(riravu::Nearest("scales", commands), "scale");
  EXPECT_EQ(riravu::Nearest("are", commands), "area");
  // An empty result means that no candidate is close enough to suggest.
  EXPECT_EQ(riravu::Nearest("foo", commands), "");
  EXPECT_EQ(riravu::Nearest("a", commands), "");  // one letter is too little to go on
  // Foot and feet are two substitutions apart, accepted here in a text of 21 characters; inch
  // would take four.
  EXPECT_EQ(
      riravu::Nearest("Abbreviation for foot", {"Abbreviation for inch", "Abbreviation for feet"}),
      "Abbreviation for feet");
}

// AppendUtf8 writes what the platform string's own conversion writes, for
// any units, unpaired surrogates included.
TEST(RiravuUtf8, MatchesThePlatformConversion) {
  std::mt19937 rng(0x5eed);
  std::uniform_int_distribution<int> length(0, 12);
  // Mostly the edges of the encodings and the surrogate ranges.
  constexpr unsigned short kUnits[] = {0x41,   0x7F,   0x80,   0x7FF,  0x800,  0xB2,
                                       0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000,
                                       0xFFFD, 0xFFFF, 0x22,   0x2019};
  // `std::size` counts elements. `sizeof` would count bytes, and the units are wider than one
  // byte, so the index would run past the array.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kUnits) - 1);
  for (int i = 0; i < 20000; ++i) {
    // The size must be at least the upper bound of `length`, 12.
    unsigned short units[12];
    const int count = length(rng);
    // Units are picked independently, so a high surrogate sometimes meets a low one and forms a
    // valid pair, and otherwise stands alone or in the wrong order. Only the first `count` units
    // are set, and the string is built from exactly those.
    for (int n = 0; n < count; ++n) units[n] = kUnits[pick(rng)];
    const quorin::utils::quorin_ustring text(units, count);
    std::string out;
    riravu::AppendUtf8(out, text);
    ASSERT_EQ(out, text.utf8());
  }
}

}  // namespace
