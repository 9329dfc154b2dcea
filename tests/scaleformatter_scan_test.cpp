#include "common/units/scaleformatter_scan.h"

#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/quorin_ustring.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using test_support::kSweepScale;
using test_support::ScaleNumberPattern;
using test_support::ScaleSeparatorPattern;
using test_support::ScaleUnitPattern;

namespace {

std::string Utf8(quorin_ustring const& text, scale_scan::Field field) {
  return quorin_ustring(text.c_str() + field.begin, field.end - field.begin).utf8();
}

std::vector<std::string> ScannedFields(quorin_ustring const& text) {
  scale_scan::Field fields[64];
  const int count = scale_scan::SplitFields(text.c_str(), text.length(), fields, 64);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(Utf8(text, fields[i]));
  return out;
}

std::string ScannedRun(quorin_ustring const& text) {
  const int start = scale_scan::TrailingRunStart(text.c_str(), text.length());
  return Utf8(text, {start, text.length()});
}

// The three expressions scale text is described by, exactly as written, over
// the UTF-8 form of the text.
class RegexScanner {
 public:
  std::vector<std::string> Fields(std::string const& utf8) const {
    std::vector<std::string> out;
    for (std::sregex_token_iterator it(utf8.begin(), utf8.end(), ScaleSeparatorPattern(), -1), end;
         it != end; ++it) {
      out.push_back(it->str());
    }
    return out;
  }
  bool IsNumber(std::string const& utf8) const {
    return std::regex_match(utf8, ScaleNumberPattern());
  }
  std::string Run(std::string const& utf8) const {
    std::smatch match;
    return std::regex_search(utf8, match, ScaleUnitPattern()) ? match[1].str() : std::string();
  }
};

TEST(ScaleScan, ExamplesHold) {
  using Fields = std::vector<std::string>;
  EXPECT_EQ(ScannedFields(quorin_ustring("1:100")), (Fields{"1", "100"}));
  EXPECT_EQ(ScannedFields(quorin_ustring(":100")), (Fields{"", "100"}));
  EXPECT_EQ(ScannedFields(quorin_ustring("100:")), (Fields{"100"}));
  EXPECT_EQ(ScannedFields(quorin_ustring("1::100")), (Fields{"1", "", "100"}));
  EXPECT_EQ(ScannedFields(quorin_ustring("1:2:")), (Fields{"1", "2"}));
  EXPECT_EQ(ScannedFields(quorin_ustring("")), (Fields{""}));
  EXPECT_EQ(ScannedRun(quorin_ustring("1 cm")), "cm");
  EXPECT_EQ(ScannedRun(quorin_ustring("1'6\"")), "\"");
  EXPECT_EQ(ScannedRun(quorin_ustring("100")), "");
  EXPECT_EQ(ScannedRun(quorin_ustring("cm\n")), "");  // '$' is the end of the text only

  // Fewer slots than fields: the count is still the whole count.
  scale_scan::Field two[2];
  const quorin_ustring text("1/4\" = 1'");
  ASSERT_EQ(scale_scan::SplitFields(text.c_str(), text.length(), two, 2), 3);
  EXPECT_EQ(Utf8(text, two[1]), "4\" ");
}

// Units that matter to the expressions and units that look as if they might:
// separators, number characters, the six white-space characters, unit
// letters and marks, other ASCII, and non-ASCII units (a no-break space, NEL,
// a thin space, an Arabic-Indic digit, a surrogate pair's halves, which also
// come alone, NUL and U+FFFF), none of which is a digit, white space or
// separator to std::regex on UTF-8 bytes.
constexpr unsigned short kAlphabet[] = {
    ':',  '/',    '=',    '0',    '1',    '9',    '.',    ',',    ' ',    '\t',   '\n', '\v',
    '\f', '\r',   'c',    'm',    'y',    'd',    '"',    '\'',   '~',    '%',    '-',  '\\',
    '$',  0x00A0, 0x0085, 0x2009, 0x0661, 0xD83D, 0xDE00, 0x0000, 0xFFFF, 0x00E9,
};

// The scanner against the three expressions over random texts: the fields of
// the split, the full number match and the unit run, of each text and of each
// of its fields.
TEST(ScaleScan, AgreesWithTheRegularExpressions) {
  const RegexScanner regex;
  std::mt19937_64 rng(0x5ca1e);
  std::uniform_int_distribution<int> length(0, 10);
  std::uniform_int_distribution<size_t> pick(0, std::size(kAlphabet) - 1);
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    unsigned short units[10];
    const int n = length(rng);
    for (int k = 0; k < n; ++k) units[k] = kAlphabet[pick(rng)];
    const quorin_ustring text(units, n);
    const std::string utf8 = text.utf8();
    SCOPED_TRACE(testing::PrintToString(utf8));

    ASSERT_EQ(ScannedFields(text), regex.Fields(utf8));
    scale_scan::Field fields[16];
    const int count = scale_scan::SplitFields(text.c_str(), text.length(), fields, 16);
    std::vector<quorin_ustring> pieces{text};
    for (int f = 0; f < count; ++f) {
      pieces.emplace_back(text.c_str() + fields[f].begin, fields[f].end - fields[f].begin);
    }
    for (quorin_ustring const& piece : pieces) {
      const std::string bytes = piece.utf8();
      ASSERT_EQ(scale_scan::IsNumberText(piece.c_str(), piece.length()), regex.IsNumber(bytes))
          << testing::PrintToString(bytes);
      ASSERT_EQ(ScannedRun(piece), regex.Run(bytes)) << testing::PrintToString(bytes);
    }
  }
}

}  // namespace

namespace {

bool Plain(char const* ascii, unsigned short point = '.') {
  const quorin_ustring text(ascii);
  return scale_scan::IsPlainNumber(text.c_str(), text.length(), point);
}

TEST(ScaleScan, TellsPlainNumbers) {
  EXPECT_TRUE(Plain("100"));
  EXPECT_TRUE(Plain("3.33"));
  EXPECT_TRUE(Plain(".5"));
  EXPECT_TRUE(Plain(""));
  EXPECT_FALSE(Plain("1.2.3"));
  EXPECT_FALSE(Plain("1 2"));
  EXPECT_FALSE(Plain("1,"));
  EXPECT_TRUE(Plain("2,5", ','));
  EXPECT_FALSE(Plain("2.5", ','));
  EXPECT_FALSE(Plain("+5"));
}

}  // namespace
