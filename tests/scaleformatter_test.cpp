#include "common/units/scaleformatter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/lengthformatter.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace test_support;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

double Parse(const char* text) { return ScaleFormatter::Parse(quorin_ustring(text)); }
std::string Format(double scale) { return ScaleFormatter::Format(scale).utf8(); }

struct ParseCase {
  const char* text;
  double scale;
};

struct FormatCase {
  double scale;
  const char* text;
};

void ExpectParses(std::initializer_list<ParseCase> cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parse(c.text), c.scale);
  }
}

void ExpectFormats(std::initializer_list<FormatCase> cases) {
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(Format(c.scale), c.text);
  }
}

// Every example of the header's contract.
TEST(ScaleFormatterHeader, ExamplesHold) {
  ExpectParses({
      {"1:100", 0.01},
      {"1/100", 0.01},
      {"1=100", 0.01},
      {"1 : 100", 0.01},
      {"2.5:1", 2.5},
      {"~ 1:3.33", 1 / 3.33},
      {"100", 100.0},
      {"0.01", 0.01},
      {"50%", 0.5},
      {"~50%", 0.5},
      {"1 cm = 1 m", 0.009999999999999998},
      {"1\" = 8'", 0.010416666666666666},
      {"1'6\" = 1'", 1.5},
      {"1:2:", 0.5},
      {"1:-5", 0.0},
      {"-1", 0.0},
      {"", 0.0},
      {"1/4\" = 1'", 0.0},
      {"1::100", 0.0},
      {":100", 0.0},
      {"100:", 0.0},
      {"1:0", 0.0},
      {"1 cm = 1", 0.0},
      {"1 in = 1 ft", 0.0},
      {"1 CM = 1 M", 0.0},
      {"~ 50%", 0.0},
      {"abc", 0.0},
      {"1,5:1", 0.0},
      {"1 2:1", 0.0},
      {"1.5.5", 1.5},
      {"1,5", 1.0},
  });
  ExpectFormats({
      {0.01, "1:100"},
      {0.125, "1:8"},
      {1.0, "1:1"},
      {2.5, "2.5:1"},
      {1 / 96.0, "1:96"},
      {0.3, "~ 1:3.33"},
      {0.999, "~ 1:1"},
      {123456.789, "~ 123456.79:1"},
      {0.0, "0"},
      {-1.0, "0"},
      {kNaN, "0"},
      {kInf, "0"},
      {-kInf, "0"},
      {1e-309, "0"},
  });
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f:1", 1e300);
  EXPECT_EQ(Format(1e300), digits);
}

TEST(ScaleFormatterParse, ReadsRatiosNumbersPercentagesAndLengths) {
  ExpectParses({
      {"100:1", 100.0},
      {"1:50", 0.02},
      {"1:2.5", 0.4},
      {"1:96", 0.010416666666666666},
      {"0", 0.0},
      {"1cm:1m", 0.009999999999999998},
      {"1 mm = 1 m", 0.001},
      {"3\" = 1'", 0.25},
      {"1' = 100'", 0.01},
      {"1 yd = 1 m", 0.9144},
      {"  1  /  4  ", 0.25},  // blanks around the sides are trimmed
      {"~1:4", 0.25},
      {"~~1:4", 0.25},  // the length parser drops the second marker
      {"1:4/", 0.25},   // a separator at the very end adds no side
      {"12.5%", 0.125},
      {"%", 0.0},  // no number at all
      {"~", 0.0},
      {"0:1", 0.0},
      {"1 m = 1 cm", 100.00000000000001},
      // Joined from a second table of worked cases; repeats are kept.
      {"1:100", 0.01},
      {"1/100", 0.01},
      {"1=100", 0.01},
      {"1 : 100", 0.01},
      {"100:1", 100.0},
      {"1:50", 0.02},
      {"2.5:1", 2.5},
      {"1:2.5", 0.4},
      {"1:96", 0.010416666666666666},
      {"~ 1:3.33", 0.3003003003003003},
      {"100", 100.0},
      {"0.01", 0.01},
      {"0", 0.0},
      {"50%", 0.5},
      {"~50%", 0.5},
      {"~ 50%", 0.0},
      {"1 cm = 1 m", 0.009999999999999998},
      {"1cm:1m", 0.009999999999999998},
      {"1 mm = 1 m", 0.001},
      {"1\" = 8'", 0.010416666666666666},
      {"3\" = 1'", 0.25},
      {"1'6\" = 1'", 1.5},
      {"1' = 100'", 0.01},
      {"1 yd = 1 m", 0.9144},
      {"1/4\" = 1'", 0.0},
      {"1:-5", 0.0},
      {"-1", 0.0},
      {"1::100", 0.0},
      {"1:0", 0.0},
      {"0:1", 0.0},
      {"100:", 0.0},
      {":100", 0.0},
      {"1 cm = 1", 0.0},
      {"1 in = 1 ft", 0.0},
      {"1 CM = 1 M", 0.0},
      {"abc", 0.0},
      {"", 0.0},
      {"~", 0.0},
      {"1,5:1", 0.0},
      {"1 2:1", 0.0},
      {"1:2:", 0.5},  // the empty text after the last separator is no field
  });
}

TEST(ScaleFormatterParse, GivesNoScaleForWhatItCannotRead) {
  ExpectParses({
      {"1\t:2", 0.0},  // a plain number side, but the length parser rejects the tab
      {"1:100-", 0.0},
      {"1:2:3", 0.0},
      {"1 km = 1 m", 0.0},
      {"1 cm = 1 cm2", 0.0},
      {"1 cm: 1 mm\t", 0.0},        // the tab is white space: no unit at the end
      {"1 cm = 1 m\xc2\xa0", 0.0},  // a no-break space is no blank
      {"1 : 0.0", 0.0},
      {"%%", 0.0},
      {"50 %", 0.0},
      {"1e3", 0.0},
      {"\xd9\xa1:1", 0.0},  // an Arabic-Indic digit is no digit
  });
  // A NUL unit is an ordinary character, not the end of the text.
  const unsigned short glued[] = {'1', 'm', 0, ':', '1', 'm'};
  EXPECT_EQ(ScaleFormatter::Parse(quorin_ustring(glued, 6)), 0.0);
  const unsigned short number[] = {'5', 0, '0'};
  EXPECT_EQ(ScaleFormatter::Parse(quorin_ustring(number, 3)), 0.0);
}

TEST(ScaleFormatterParse, GivesNoScaleBeyondTheDoubleRange) {
  const std::string huge(400, '9');
  EXPECT_EQ(ScaleFormatter::Parse(quorin_ustring(huge)), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(quorin_ustring(huge + "%")), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(quorin_ustring(huge + ":1")), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(quorin_ustring(huge + ":" + huge)), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(quorin_ustring("1:" + huge)), 0.0);  // 1 / inf
  char quotient[400];
  std::snprintf(quotient, sizeof quotient, "%.0f:0.5", kMax);  // overflows
  EXPECT_EQ(Parse(quotient), 0.0);
  std::snprintf(quotient, sizeof quotient, "%.0f:1", kMax);
  EXPECT_EQ(Parse(quotient), kMax);
}

TEST(ScaleFormatterFormat, WritesOneOnOneSide) {
  ExpectFormats({
      {0.02, "1:50"},
      {0.5, "1:2"},
      {100.0, "100:1"},
      {1 / 3.0, "1:3"},
      {0.7, "~ 1:1.43"},
      {1.999999, "~ 2:1"},
      {1.5, "1.5:1"},
      {1.004, "~ 1:1"},
      {-0.0, "0"},
      // The reciprocal differs from 96 only in the ninth decimal: no marker.
      {1 / 96.000000004, "1:96"},
      {1 / 96.00000004, "~ 1:96"},
      {std::numeric_limits<double>::denorm_min(), "0"},
      {1 / kMax, "0"},  // 1 / (1 / kMax) overflows
      // Joined from a second table of worked cases; repeats are kept.
      {0.01, "1:100"},
      {0.02, "1:50"},
      {0.5, "1:2"},
      {0.125, "1:8"},
      {1.0, "1:1"},
      {2.5, "2.5:1"},
      {100.0, "100:1"},
      {0.010416666666666666, "1:96"},
      {1.0 / 3.0, "1:3"},
      {0.3, "~ 1:3.33"},
      {0.7, "~ 1:1.43"},
      {123456.789, "~ 123456.79:1"},
      {1.999999, "~ 2:1"},
      {0.999, "~ 1:1"},
      {0.0, "0"},
      {-1.0, "0"},
      {1.0 / (96.0 + 4e-9), "1:96"},
  });
  // The largest scales keep all their digits, and so does the smallest one
  // with a finite reciprocal.
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f:1", kMax);
  EXPECT_EQ(Format(kMax), digits);
  const double smallest = std::nextafter(1 / kMax, 1.0);
  std::snprintf(digits, sizeof digits, "1:%.0f", 1 / smallest);
  EXPECT_EQ(Format(smallest), digits);
  EXPECT_EQ(Parse(digits), smallest);
}

TEST(ScaleFormatterRoundTrip, ReadsBackTheWorkedScalesAsShown) {
  for (double s : {0.01, 2.5, 100.0}) {
    EXPECT_EQ(ScaleFormatter::Parse(ScaleFormatter::Format(s)), s) << Show(s);
  }
  EXPECT_EQ(ScaleFormatter::Parse(ScaleFormatter::Format(0.3)), 1.0 / 3.33);
}

// The value of the text Format writes: its two-decimal number, or the
// reciprocal of it when the scale is at most 1; printf and strtod work
// independently of the formatter and of the parser.
double ShownScale(double scale) {
  const double n = scale > 1 ? scale : 1 / scale;
  char number[400];
  std::snprintf(number, sizeof number, "%.2f", n);
  const double shown = std::strtod(number, nullptr);
  return scale > 1 ? shown : 1 / shown;
}

// Scales from 1e-12 to 1e12, evenly spread over their exponents, and
// whatever Format writes for them.
std::vector<double> RandomScales() {
  std::mt19937_64 rng(0x5eed);
  std::uniform_real_distribution<double> exponent(-12.0, 12.0);
  std::vector<double> scales;
  for (int i = 0; i < 5000; ++i) scales.push_back(std::pow(10.0, exponent(rng)));
  return scales;
}

std::string WithoutMarker(quorin_ustring const& text) {
  return text[0] == '~' ? text.Mid(2).utf8() : text.utf8();
}

// Parse reads back the scale Format shows, and writing that again shows the
// same digits. (The marker may differ: 1301897963.8 is no double, so the
// double read back from it has other digits further down.)
void ExpectRoundTrips() {
  for (double scale : RandomScales()) {
    const quorin_ustring text = ScaleFormatter::Format(scale);
    const double back = ScaleFormatter::Parse(text);
    ASSERT_EQ(back, ShownScale(scale))
        << std::setprecision(17) << scale << " -> " << text.utf8() << " -> " << back;
    ASSERT_EQ(WithoutMarker(ScaleFormatter::Format(back)), WithoutMarker(text))
        << std::setprecision(17) << scale;
  }
}

TEST(ScaleFormatterRoundTrip, ParseReadsBackWhatFormatWrites) { ExpectRoundTrips(); }

// An independent reading of scale texts of plain numbers: the three
// expressions with std::regex on the UTF-8 text, strtod for the numbers.
// Sides are judged only where what a length parser makes of them is plain;
// Read gives nullopt for the other texts.
class IndependentScaleReader {
 public:
  std::optional<double> Read(std::string s) const {
    if (s.find('-') != std::string::npos) return 0;
    if (!s.empty() && s[0] == '~') s.erase(0, 1);
    if (s.empty()) return 0;
    if (s.back() == '%') return Number(s.substr(0, s.size() - 1)) / 100.0;
    std::vector<std::string> fields;
    for (std::sregex_token_iterator it(s.begin(), s.end(), ScaleSeparatorPattern(), -1), end;
         it != end; ++it) {
      fields.push_back(it->str());
    }
    if (fields.size() == 1) return Number(s);
    if (fields.size() > 2) return 0;
    const std::string left = Trim(fields[0]);
    const std::string right = Trim(fields[1]);
    if (EndsWithOtherCharacters(left) || EndsWithOtherCharacters(right)) return 0;
    const std::optional<double> drawn = PlainLength(left);
    const std::optional<double> real = PlainLength(right);
    if (!drawn || !real) return std::nullopt;
    const double scale = *real == 0 ? 0 : *drawn / *real;
    return std::isfinite(scale) ? scale : 0;
  }

 private:
  // A bare number: the leading number of a text of digits, '.' and ','.
  double Number(std::string const& s) const {
    std::smatch leading;
    if (!std::regex_match(s, ScaleNumberPattern())) return 0;
    std::regex_search(s, leading, leading_);
    return std::strtod(leading.str().c_str(), nullptr);
  }
  static std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // A side that ends neither with a digit, white space nor a unit text; the
  // pieces below have no unit texts.
  bool EndsWithOtherCharacters(std::string const& side) const {
    std::smatch unit;
    return std::regex_search(side, unit, ScaleUnitPattern()) && !unit[1].str().empty();
  }
  // Nothing, or digits with at most one '.' inside, after an optional marker
  // and blanks: the length parser reads these as inches.
  std::optional<double> PlainLength(std::string const& side) const {
    std::smatch number;
    if (!std::regex_match(side, number, plain_)) return std::nullopt;
    return std::strtod(number[1].str().c_str(), nullptr);
  }
  std::regex leading_{"^[0-9]*(\\.[0-9]+)?"};
  std::regex plain_{"(?:~ *)?([0-9]+(?:\\.[0-9]+)?)?"};
};

// Random texts of numbers, separators, blanks, markers, signs and stray
// number characters.
std::string RandomScaleText(std::mt19937_64& rng) {
  static const char* const kPieces[] = {"1", "100", "2.5", "0", "3.33", "0.01", "96", " ", " ",
                                        ":", "/",   "=",   "~", "%",    "-",    ".",  ","};
  std::uniform_int_distribution<int> count(1, 6);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::string text;
  for (int n = count(rng); n > 0; --n) text += kPieces[piece(rng)];
  return text;
}

TEST(ScaleFormatterParse, MatchesAnIndependentReadingOfPlainNumbers) {
  const IndependentScaleReader reader;
  std::mt19937_64 rng(0xface);
  int judged = 0;
  int scales = 0;
  for (int i = 0; i < 40000 * kSweepScale; ++i) {
    const std::string text = RandomScaleText(rng);
    const std::optional<double> expected = reader.Read(text);
    if (!expected) continue;
    ASSERT_EQ(Parse(text.c_str()), *expected) << '"' << text << '"';
    ++judged;
    scales += *expected != 0;
  }
  // The generator reaches both outcomes, and most texts are judged.
  EXPECT_GT(judged, 30000);
  EXPECT_GT(scales, 3000);
}

// ---- Against a model of the texts ------------------------------------------------

// Scale texts written from the documented rules alone: the three expressions
// with std::regex, each side through the length parser, printf for the text.
namespace model {

double ScaleNumber(quorin_ustring const& s) {
  if (!std::regex_match(s.utf8(), ScaleNumberPattern())) return 0.0;
  return Ttof(UnitsOf(s));
}

int InspectUnit(quorin_ustring const& s) {
  std::string text = s.utf8();
  std::smatch m;
  std::string u;
  if (std::regex_search(text, m, ScaleUnitPattern())) u = m[1].str();
  if (u.empty()) return 2;
  for (char const* unit : {"cm", "mm", "m", "\"", "'", "yd"}) {
    if (u == unit) return 0;
  }
  return 1;
}

std::vector<std::string> Split(std::string const& text) {
  std::vector<std::string> fields;
  auto begin = std::sregex_iterator(text.begin(), text.end(), ScaleSeparatorPattern());
  auto end = std::sregex_iterator();
  if (begin == end) return {text};
  std::string suffix;
  for (auto it = begin; it != end; ++it) {
    fields.push_back(it->prefix().str());
    suffix = it->suffix().str();
  }
  if (!suffix.empty()) fields.push_back(suffix);
  return fields;
}

double ScaleParseRaw(quorin_ustring const& text) {
  Units u = UnitsOf(text);
  for (unsigned short c : u) {
    if (c == '-') return 0.0;
  }
  if (!u.empty() && u.front() == '~') u.erase(u.begin());
  if (u.empty()) return 0.0;
  quorin_ustring s = FromUnits(u);
  if (u.back() == '%') {
    Units number(u.begin(), u.end() - 1);
    return ScaleNumber(FromUnits(number)) / 100.0;
  }
  std::vector<std::string> fields = Split(s.utf8());
  if (fields.size() == 1) return ScaleNumber(s);
  if (fields.size() > 2) return 0.0;
  quorin_ustring a = Text(fields[0]);
  quorin_ustring b = Text(fields[1]);
  a.trim();
  b.trim();
  int ia = InspectUnit(a);
  int ib = InspectUnit(b);
  if (ia == 1 || ia != ib) return 0.0;
  CLengthFormatter lengths;
  double va = 0.0;
  double vb = 0.0;
  bool oka = lengths.Parse(a, va);
  bool okb = lengths.Parse(b, vb);
  if (!oka || !okb) return 0.0;  // a side that is no length is no scale
  if (vb == 0.0) return 0.0;
  return va / vb;
}

// A quotient or number beyond the double range is no scale.
double ScaleParse(quorin_ustring const& text) {
  double r = ScaleParseRaw(text);
  return std::isfinite(r) ? r : 0.0;
}

std::string ScaleNumberText(double v, int decimals) {
  return WithSystemSeparator(StripFractionZeros(Printf("%.*f", decimals, v)));
}

std::string ScaleFormat(double scale) {
  if (!(scale > 0.0)) return "0";
  double n = scale > 1.0 ? scale : 1.0 / scale;
  if (!std::isfinite(n)) return "0";
  std::string t = ScaleNumberText(n, 2);
  std::string text = scale > 1.0 ? t + ":1" : "1:" + t;
  if (ScaleNumberText(n, 8) != t) text = "~ " + text;
  return text;
}
}  // namespace model

std::string RandomScaleText(std::mt19937& rng) {
  std::vector<std::string> const pieces = {"1",
                                           "2",
                                           "3",
                                           "0",
                                           "100",
                                           "2.5",
                                           "3,33",
                                           ".",
                                           ",",
                                           ":",
                                           "/",
                                           "=",
                                           "%",
                                           "~",
                                           " ",
                                           " ",
                                           "-",
                                           "cm",
                                           "mm",
                                           "m",
                                           "\"",
                                           "'",
                                           "yd",
                                           "in",
                                           "ft",
                                           "CM",
                                           "\t",
                                           "x",
                                           "1'6\"",
                                           "²",
                                           "\r",
                                           "\n",
                                           "\v",
                                           "\f",
                                           "\u00e9",
                                           "\u0663",
                                           "yd\u00b2",
                                           "M",
                                           "\"\"",
                                           "00000000000000000000",
                                           "99999999999999999999"};
  std::vector<std::string> const numbers = {"1",     "2",   "10", "100", "0",  "2.5", "1,5", "0.01",
                                            "1.5.5", "1 2", "",   "12.", ".5", "96",  "3.33"};
  std::vector<std::string> const units = {"",   "",   "cm", "mm",  "m",  "\"",   "'",
                                          "yd", "in", " m", " cm", "CM", "'6\"", " ft"};
  std::vector<std::string> const seps = {":", "/", "=", " : ", " = ", "::"};
  std::uniform_int_distribution<int> kind(0, 5);
  switch (kind(rng)) {
    case 0:
      return RandomPieces(rng, pieces, 7);
    case 5:
      return RandomPieces(rng, pieces, 40);
    case 1: {
      std::string s = kind(rng) == 0 ? "~" : "";
      s += Pick(rng, numbers);
      s += kind(rng) < 2 ? "%" : "";
      return s;
    }
    default: {
      std::string u = Pick(rng, units);
      std::string s = Pick(rng, numbers) + u + Pick(rng, seps) + Pick(rng, numbers);
      s += kind(rng) < 3 ? u : Pick(rng, units);
      std::string marked = kind(rng) == 0 ? "~ " : "";
      marked += s;
      return marked;
    }
  }
}

void DifferentialScaleParsing(unsigned seed) {
  std::mt19937 rng(seed);
  Mismatches diff;
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    quorin_ustring text = WithOddUnits(rng, RandomScaleText(rng));
    std::string s = Utf8(text);
    double got = ScaleFormatter::Parse(text);
    double want = model::ScaleParse(text);
    if (!SameValue(got, want)) {
      diff.Add("ScaleFormatter::Parse",
               "Parse(\"" + s + "\"): " + Show(got) + ", expected " + Show(want));
    }
  }
}

void DifferentialScaleFormatting(unsigned seed) {
  std::mt19937 rng(seed);
  Mismatches diff;
  std::uniform_int_distribution<int> kind(0, 4), k(1, 5000);
  std::uniform_real_distribution<double> exponent(-7.0, 7.0);
  std::uniform_real_distribution<double> wide(-300.0, 300.0);
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    double s;
    switch (kind(rng)) {
      case 0:
        s = std::pow(10.0, kind(rng) == 0 ? wide(rng) : exponent(rng));
        break;
      case 1:
        s = 1.0 / k(rng);
        break;
      case 2:
        s = k(rng) / 4.0;
        break;
      case 3:
        s = 1.0 / (k(rng) / 200.0);
        break;  // reciprocals with ties at two decimals
      default:
        s = 1.0 / (k(rng) + 1e-9 * k(rng));
        break;
    }
    std::string got = Utf8(ScaleFormatter::Format(s));
    std::string want = model::ScaleFormat(s);
    if (got != want) {
      diff.Add("ScaleFormatter::Format and its read-back",
               "Format(" + Show(s) + "): \"" + got + "\", expected \"" + want + "\"");
      continue;
    }
    // Read back: the ratio of the number as shown.
    std::string shown = got.rfind("~ ", 0) == 0 ? got.substr(2) : got;
    bool above = shown.size() > 2 && shown.compare(shown.size() - 2, 2, ":1") == 0 && s > 1.0;
    std::string number = above ? shown.substr(0, shown.size() - 2) : shown.substr(2);
    double n = Ttof(UnitsOf(Text(number)));
    double expected_back = above ? n : 1.0 / n;
    double back = ScaleFormatter::Parse(Text(got));
    if (back != expected_back) {
      diff.Add("ScaleFormatter::Format and its read-back", "Parse(Format(" + Show(s) + ") = \"" +
                                                               got + "\"): " + Show(back) +
                                                               ", expected " + Show(expected_back));
    }
  }
}

TEST(ScaleFormatterDifferential, ParsingMatchesTheModel) { DifferentialScaleParsing(41); }
TEST(ScaleFormatterDifferential, FormatMatchesTheModelAndReadsBack) {
  DifferentialScaleFormatting(42);
}

TEST(ScaleFormatterParse, GivesNoScaleForHugeNumbersAndExponents) {
  EXPECT_EQ(ScaleFormatter::Parse(Text(std::string(400, '9'))), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(Text(std::string(400, '9') + ":1")), 0.0);
  EXPECT_EQ(ScaleFormatter::Parse(Text("1e3")), 0.0);
}

TEST(ScaleFormatterFormat, GivesZeroForNanInfinityAndTinyScales) {
  EXPECT_EQ(Utf8(ScaleFormatter::Format(kNaN)), "0");
  EXPECT_EQ(Utf8(ScaleFormatter::Format(kInf)), "0");
  EXPECT_EQ(Utf8(ScaleFormatter::Format(1e-310)), "0");
}

using ScaleFormatterComma = CommaSuite;
using ScaleFormatterDifferentialComma = CommaSuite;

TEST_F(ScaleFormatterDifferentialComma, ParsingMatchesTheModel) { DifferentialScaleParsing(57); }
TEST_F(ScaleFormatterDifferentialComma, FormatMatchesTheModelAndReadsBack) {
  DifferentialScaleFormatting(58);
}

TEST_F(ScaleFormatterComma, ReadsAndWritesTheCommaInRatios) {
  EXPECT_EQ(ScaleFormatter::Parse(Text("2,5:1")), 2.5);
  EXPECT_EQ(ScaleFormatter::Parse(Text("1:3,33")), 1.0 / 3.33);
  EXPECT_EQ(ScaleFormatter::Parse(Text("1.5:1")), 0.0);  // '.' is no separator for lengths here
  EXPECT_EQ(Utf8(ScaleFormatter::Format(2.5)), "2,5:1");
  EXPECT_EQ(Utf8(ScaleFormatter::Format(0.3)), "~ 1:3,33");
  EXPECT_EQ(ScaleFormatter::Parse(ScaleFormatter::Format(0.3)), 1.0 / 3.33);
}

TEST_F(ScaleFormatterComma, WritesAndReadsTheComma) {
  ExpectFormats({{2.5, "2,5:1"}, {0.3, "~ 1:3,33"}, {0.01, "1:100"}});
  ExpectParses({
      {"2,5:1", 2.5},
      {"1:3,33", 1 / 3.33},
      {"~ 1:3,33", 1 / 3.33},
      {"12,5%", 0.125},
      {"0,01", 0.01},
      {"1,5 cm = 1 m", 1.5 * factors::kInchesPerCentimeter / factors::kInchesPerMeter},
      {"2.5:1", 0.0},  // '.' is no decimal separator here
      {"1.5", 1.0},
  });
  ExpectRoundTrips();
}

// The scale text printf gives, step by step, to check the formatter's own
// rounding against: n with "%.2f" and with "%.8f", trailing zeros and a bare
// point dropped, the marker when the two differ.
std::string PrintfScale(double scale) {
  if (!(scale > 0)) return "0";
  const double n = scale > 1 ? scale : 1 / scale;
  if (!std::isfinite(n)) return "0";
  auto trimmed = [n](int decimals) {
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, n);
    std::string text = digits;
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    return text;
  };
  const std::string shown = trimmed(2);
  const std::string text = scale > 1 ? shown + ":1" : "1:" + shown;
  return trimmed(8) == shown ? text : "~ " + text;
}

// Ties at the second decimal (1.125 goes to the even 1.12) and at the eighth
// (1 + 1/512 = 1.001953125), both sides of each, and the doubles around 2^52
// and 2^53, where the spacing of doubles reaches 1 and 2.
TEST(ScaleFormatterFormat, RoundsAsPrintfAtTiesAndLargeRatios) {
  std::vector<double> ratios;
  for (int k = 0; k < 4000; ++k) {
    ratios.push_back(1 + k / 8.0);
    ratios.push_back(1 + k / 512.0);
    ratios.push_back(1 + k / 1024.0);
  }
  for (double edge : {4503599627370496.0, 9007199254740992.0}) {
    double below = edge;
    double above = edge;
    for (int k = 0; k < 64; ++k) {
      ratios.push_back(below = std::nextafter(below, 0.0));
      ratios.push_back(above = std::nextafter(above, kInf));
    }
    ratios.push_back(edge);
  }
  for (double ratio : ratios) {
    for (double scale : {ratio, std::nextafter(ratio, 0.0), std::nextafter(ratio, kInf)}) {
      ASSERT_EQ(Format(scale), PrintfScale(scale)) << std::setprecision(17) << scale;
      ASSERT_EQ(Format(1 / scale), PrintfScale(1 / scale)) << std::setprecision(17) << 1 / scale;
    }
  }
}

}  // namespace
