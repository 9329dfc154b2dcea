#include "common/units/typedinput.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/angleformatter.h"
#include "common/units/lengthformatter.h"
#include "common/units/scaleformatter.h"
#include "platform/localization.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
namespace typed = quorin::units::typedinput;

namespace {

constexpr ELengthFormat kD = kLengthFormatDecimal;
constexpr ELengthFormat kFI = kLengthFormatFeetInches;
constexpr ELengthFormat kDF = kLengthFormatDecimalFeet;
constexpr ELengthFormat kFR = kLengthFormatFractional;
constexpr ELengthUnit kIn = kLengthUnitInches;
constexpr ELengthUnit kMmUnit = kLengthUnitMillimeters;

constexpr double kMm = test_support::factors::kInchesPerMillimeter;
constexpr double kPerDegree = 0.0174532925199433;

using test_support::SameBits;
using test_support::Show;

// Parse and the other parsers never accept a text that starts with a tab, so
// a tab in front sends any text through the reader's own grammar.
quorin_ustring Tabbed(quorin_ustring const& text) {
  quorin_ustring tabbed("\t");
  tabbed += text;
  return tabbed;
}

// Every reading: position and span inside the text, a reason exactly on failure.
void ExpectWellFormed(typed::Reading const& r, quorin_ustring const& text) {
  ASSERT_NE(r.reason, nullptr);
  if (r.ok) {
    EXPECT_EQ(std::string_view(r.reason), "");
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.length, 0);
  } else {
    EXPECT_NE(std::string_view(r.reason), "");
    EXPECT_EQ(r.value, 0.0);
    EXPECT_GE(r.position, 0);
    EXPECT_GE(r.length, 0);
    EXPECT_LE(r.position + r.length, text.length());
  }
}

struct ValueCase {
  const char* text;
  double value;
};

struct FailCase {
  const char* text;
  int position;
  int length;
  const char* reason;
};

template <typename Read>
void ExpectValues(Read read, ValueCase const* begin, ValueCase const* end) {
  for (ValueCase const* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const quorin_ustring text(c->text);
    const typed::Reading r = read(text);
    ExpectWellFormed(r, text);
    EXPECT_TRUE(r.ok) << r.reason << " at " << r.position;
    EXPECT_TRUE(SameBits(r.value, c->value)) << Show(r.value) << " vs " << Show(c->value);
  }
}

template <typename Read>
void ExpectFailures(Read read, FailCase const* begin, FailCase const* end) {
  for (FailCase const* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const quorin_ustring text(c->text);
    const typed::Reading r = read(text);
    ExpectWellFormed(r, text);
    EXPECT_FALSE(r.ok) << Show(r.value);
    EXPECT_EQ(std::string_view(r.reason), c->reason);
    EXPECT_EQ(r.position, c->position);
    EXPECT_EQ(r.length, c->length);
  }
}

auto DefaultLength() {
  return [](quorin_ustring const& t) { return typed::ReadLength(t, CLengthFormatter()); };
}

// ---- Lengths ---------------------------------------------------------------------

// The typed forms users bring from other programs, each read as meant.
constexpr ValueCase kTypedLengths[] = {
    // unit words
    {"5 ft 6 in", 66},
    {"5ft 6in", 66},
    {"-2FT 6IN", -30},
    {"1 ft 1 in", 13},
    {"5 feet 6 inches", 66},
    {"5 foot 6", 66},  // a bare number after feet is inches
    {"5' 6½", 66.5},
    {"12 ft", 144},
    {"1 inch", 1},
    {"3 yd", 108},
    {"2 yards 1 yard", 108},
    {"5Ft6In", 66},
    {"5 ft. 6 in.", 66},
    {"5 FT.6 IN.", 60.6},  // a point before a digit is a decimal point
    {"1.5 yds", 54},
    // typographic marks
    {"1′ 1″", 13},
    {"1′", 12},
    {"5’", 60},
    {"5’ 6”", 66},
    {"1′11⅜″", 23.375},
    // vulgar fractions and the fraction slash
    {"5' 6½\"", 66.5},
    {"6 1⁄2\"", 6.5},
    {"¾\"", 0.75},
    {"6 ½\"", 6.5},
    {"6∕8\"", 0.75},
    // the architectural dash between whole and fraction
    {"6-1/2\"", 6.5},
    {"2'6-1/2\"", 30.5},
    {"-6'4-1/2\"", -76.5},
    {"1-1/2 ft", 18},
    {"6–1/2\"", 6.5},  // an en dash
    // sums
    {"1' 2\" + 1/4\"", 14.25},
    {"6\" + 3/4\"", 6.75},
    {"6\"+3/4\"", 6.75},
    {"1' + 1' 6\"", 30},
    // metric
    {"1 m 20 cm", 47.24409448818898},
    {"1m20cm", 47.24409448818898},
    {"25.4 mm", 25.4 * kMm},  // 0.9999999999999999, as Parse reads it
    {"2 meters", 78.74015748031496},
    {"1 metre 5 millimetres", 39.37007874015748 + 5 * kMm},
    {"1 centimeter", 0.39370078740157477},
    // sign, dash after feet, marker, blanks
    {"-1' 1/2\"", -12.5},
    {"10' - 3\"", 123},
    {"5'-6\"", 66},
    {"5' - 6 1/2\"", 66.5},
    {"~ 5 ft", 60},
    {"~ -5 ft 6 in", -66},
    {"- 5 ft", -60},
    {"−5 ft", -60},  // U+2212
    {"\t5 ft 6 in\t", 66},
    {"  5 ft  ", 60},
    {"5\u00a0ft", 60},  // a no-break space between number and unit
    {"5' 6\" ", 66},
    {"\t5'", 60},
    {"\t", 0},
    // decimals
    {"1.5 ft", 18},
    {".5 ft", 6},
    {"5. ft", 60},
    {"6.5 in", 6.5},
    // bare numbers alone: the format's unit (inches here)
    {"6-1/2", 6.5},
    {"6½", 6.5},
    {"12", 12},
    // the foot term decides, so a second foot mark is feet again, as Parse reads it
    {"5' 6'", 132},
};

TEST(TypedLengthRead, ReadsTheFormsPeopleType) {
  ExpectValues(DefaultLength(), std::begin(kTypedLengths), std::end(kTypedLengths));
}

// What the reader gives where Parse accepts, including its odd corners.
TEST(TypedLengthRead, KeepsParsesValueWhereParseAccepts) {
  const CLengthFormatter f;
  for (const char* text : {"5' 6 1/2\"", "~ -5' 6 1/2\"", "3/", "6 1/", "1 1/ 2", "5'-", "mm",
                           "\"", "", "~", "-", "   ", "5'6'", "6''", "/2\"", "5'6mm", "6 1/2 3\"", "+5'",
                           "5'-.5\""}) {
    SCOPED_TRACE(text);
    double parsed = -999.0;
    ASSERT_TRUE(f.Parse(quorin_ustring(text), parsed));
    const typed::Reading r = typed::ReadLength(quorin_ustring(text), f);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(SameBits(r.value, parsed)) << Show(r.value) << " vs " << Show(parsed);
  }
}

TEST(TypedLengthRead, BareNumbersFollowTheFormatAsParseReadsThem) {
  struct Case {
    ELengthFormat format;
    ELengthUnit unit;
    const char* text;
    double value;
  };
  const Case cases[] = {
      {kD, kMmUnit, "25.4", 1.0},             // Parse's own
      {kD, kMmUnit, "1-1/2", 1.5 * kMm},      // alone: the unit argument
      {kD, kMmUnit, "5 ft 6", 60 + 6 * kMm},  // after feet: as Parse reads "5'6"
      {kDF, kIn, "2½", 30.0},                 // decimal feet: feet
      {kDF, kIn, "5 ft 6", 132.0},            // as Parse reads "5'6" there
      {kDF, kIn, "5 ft 6 in", 66.0},
      {kFR, kMmUnit, "6½", 6.5},              // fractional: inches whatever the unit
      {static_cast<ELengthFormat>(9), kMmUnit, "6½", 6.5},
      {kD, static_cast<ELengthUnit>(9), "6½", 6.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const typed::Reading r = typed::ReadLength(quorin_ustring(c.text), c.format, c.unit);
    EXPECT_TRUE(r.ok) << r.reason;
    EXPECT_DOUBLE_EQ(r.value, c.value);
  }
  CLengthFormatter decimal_cm;
  decimal_cm.set_length_format(kD);
  decimal_cm.set_length_unit(kLengthUnitCentimeters);
  EXPECT_DOUBLE_EQ(typed::ReadLength(quorin_ustring("1-1/2"), decimal_cm).value,
                   1.5 * 0.39370078740157477);
  CLengthFormatter fractional_cm;  // the unit is used in the decimal format only
  fractional_cm.set_length_format(kFR);
  fractional_cm.set_length_unit(kLengthUnitCentimeters);
  EXPECT_DOUBLE_EQ(typed::ReadLength(quorin_ustring("1-1/2"), fractional_cm).value, 1.5);
}

constexpr FailCase kLengthFailures[] = {
    {"5 fx", 2, 2, "unknown unit"},
    {"5 ft 6 fx", 7, 2, "unknown unit"},
    {"  5 fta", 4, 3, "unknown unit"},
    {"5 6\"", 0, 1, "number without a unit"},
    {"1 m 20", 4, 2, "number without a unit"},
    {"6\" + 3/4", 5, 3, "number without a unit"},
    {"5' 6 7\"", 3, 1, "number without a unit"},
    {"1' + 6", 5, 1, "number without a unit"},  // '+' ends the foot term
    {"\t/2\"", 1, 1, "fraction without a whole or numerator"},  // Parse reads "/2\"" as 0
    {"1' ⁄2\"", 3, 1, "fraction without a whole or numerator"},
    {"3/0\"", 2, 1, "zero denominator"},
    {"6 1/00\"", 4, 2, "zero denominator"},
    {"\t6 1/\"", 5, 1, "denominator expected"},  // Parse reads "6 1/\"" as 6
    {"3/ft", 2, 2, "denominator expected"},
    {"1,5 ft", 1, 1, "not the decimal separator"},
    {"1.5.5 ft", 3, 1, "unexpected character"},
    {"1.5/2\"", 3, 1, "unexpected character"},
    {"6\" - 1/4\"", 3, 1, "only '+' joins terms"},
    {"1 m - 2 cm", 4, 1, "only '+' joins terms"},
    {"5 ft +", 6, 0, "number expected"},
    {"5 ft -", 6, 0, "number expected"},
    {"5 ft -.5 in", 6, 1, "unexpected character"},  // Parse reads "5'-.5\"" as 59.5
    {"ft", 0, 2, "number expected"},
    {"5 ft ft", 5, 2, "number expected"},
    {"5 # 6", 2, 1, "unexpected character"},
    {"5 ft (6 in)", 5, 1, "number expected"},
    {"~~5 ft", 1, 1, "number expected"},
    {"5 ft + -6 in", 7, 1, "number expected"},
};

TEST(TypedLengthRead, PointsAtWhatItCannotRead) {
  ExpectFailures(DefaultLength(), std::begin(kLengthFailures), std::end(kLengthFailures));
}

TEST(TypedLengthRead, LongAndHugeNumbers) {
  // Beyond the inline buffers and the double range: read correctly, or out of range.
  const std::string zeros(300, '0');
  const typed::Reading tiny = typed::ReadLength(
      quorin_ustring("\t0." + zeros + zeros + "1 ft"), CLengthFormatter());
  EXPECT_TRUE(tiny.ok);
  EXPECT_EQ(tiny.value, 0.0);
  const typed::Reading many =
      typed::ReadLength(quorin_ustring("\t" + zeros + "1.5000" + zeros + " ft"), kFI, kIn);
  EXPECT_TRUE(many.ok);
  EXPECT_EQ(many.value, 18.0);
  const std::string huge = "1" + std::string(400, '0');
  const quorin_ustring text("\t" + huge + " ft");
  const typed::Reading r = typed::ReadLength(text, CLengthFormatter());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(std::string_view(r.reason), "out of range");
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.length, 404);
  // 1.5e308 inches twice: each term is finite, their sum is not.
  const std::string big = "15" + std::string(307, '0');
  const typed::Reading sum =
      typed::ReadLength(quorin_ustring(big + " in " + big + " in"), CLengthFormatter());
  EXPECT_FALSE(sum.ok);
  EXPECT_EQ(std::string_view(sum.reason), "out of range");
}

class TypedLengthLabels : public testing::Test {
 protected:
  void TearDown() override { Localization::ClearTranslations(); }
};

// Suites that need ',' as the separator; they skip without it.
using TypedAngleAgreementComma = test_support::CommaSuite;
using TypedAreaAgreementComma = test_support::CommaSuite;
using TypedAreaComma = test_support::CommaSuite;
using TypedLengthAgreementComma = test_support::CommaSuite;
using TypedLengthComma = test_support::CommaSuite;
using TypedScaleAgreementComma = test_support::CommaSuite;
using TypedScaleComma = test_support::CommaSuite;

TEST_F(TypedLengthLabels, ReadsTheLocalizedLabelsAsWords) {
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  Localization::SetTranslation("Abbreviation for inch", quorin_ustring("po"));
  Localization::SetTranslation("Abbreviation for meter", quorin_ustring("мтр"));
  const auto read = DefaultLength();
  EXPECT_EQ(read(quorin_ustring("5 pi 6 po")).value, 66.0);
  EXPECT_EQ(read(quorin_ustring("5 PI 6")).value, 66.0);
  EXPECT_DOUBLE_EQ(read(quorin_ustring("2 мтр")).value, 78.74015748031496);
  EXPECT_EQ(read(quorin_ustring("5 ft 6 in")).value, 66.0);  // the English words stay
  const typed::Reading r = read(quorin_ustring("2 мтра"));
  EXPECT_EQ(std::string_view(r.reason), "unknown unit");
  EXPECT_EQ(r.length, 4);
}

// ---- Lengths: agreement with Parse -----------------------------------------------------

// Where the grammar and Parse both accept, they must agree bit for bit.
void ExpectAgreement(CLengthFormatter const& f, quorin_ustring const& text, ELengthFormat format,
                     ELengthUnit unit, bool grammar_must_read) {
  double parsed = 0.0;
  if (!f.Parse(text, parsed, format, unit)) return;
  const typed::Reading direct = typed::ReadLength(text, format, unit);
  ASSERT_TRUE(direct.ok) << text.utf8();
  ASSERT_TRUE(SameBits(direct.value, parsed)) << text.utf8();

  const quorin_ustring tabbed = Tabbed(text);
  double ignored = 0.0;
  ASSERT_FALSE(f.Parse(tabbed, ignored, format, unit)) << text.utf8();
  const typed::Reading grammar = typed::ReadLength(tabbed, format, unit);
  if (grammar_must_read) {
    ASSERT_TRUE(grammar.ok) << text.utf8() << ": " << grammar.reason << " at " << grammar.position;
  }
  if (grammar.ok) {
    ASSERT_TRUE(SameBits(grammar.value, parsed))
        << text.utf8() << ": " << Show(grammar.value) << " vs Parse " << Show(parsed);
  }
}

// Texts from pieces that Parse and the grammar both know, and some they do not.
quorin_ustring RandomLengthText(std::mt19937_64& rng) {
  static const char* const kPieces[] = {
      "5", "12", "0", "6", "1/2", "3/4", "1/64", " ", "  ", "'", "\"", "-", "~", ".", ",",
      "/", "2.5", ".5", "ft", "in", "mm", "m", "cm", "yd", "MM", "+", "½", "′", "″", "x",
      "0/2", "10", "1.", "99999999999999999999", "0.1"};
  std::uniform_int_distribution<int> count(1, 7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string text;
  for (int n = count(rng); n > 0; --n) text += kPieces[pick(rng)];
  return quorin_ustring(text);
}

void ExpectAgreementOnRandomTexts() {
  const CLengthFormatter f;
  std::mt19937_64 rng(0x7e1d);
  const ELengthFormat formats[] = {kD, kFI, kDF, kFR};
  int both = 0;
  for (int i = 0; i < 20000; ++i) {
    const quorin_ustring text = RandomLengthText(rng);
    const ELengthFormat format = formats[i % 4];
    const auto unit = static_cast<ELengthUnit>(i / 4 % 6);
    ExpectAgreement(f, text, format, unit, false);
    if (testing::Test::HasFatalFailure()) return;
    double v = 0.0;
    both += f.Parse(text, v, format, unit) ? 1 : 0;
  }
  EXPECT_GT(both, 1000);  // the pieces do make texts Parse reads
}

TEST(TypedLengthAgreement, GrammarAndParseAgreeOnGeneratedTexts) { ExpectAgreementOnRandomTexts(); }
TEST_F(TypedLengthAgreementComma, GrammarAndParseAgreeOnGeneratedTexts) {
  ExpectAgreementOnRandomTexts();
}

// Every text Format writes, in every format, unit, precision and display
// flag, on sampled values: the reader gives Parse's value, and so does its
// grammar alone.
void ExpectAgreementOnFormatTexts() {
  std::mt19937_64 rng(0xf0a7);
  std::uniform_real_distribution<double> magnitude(-3.0, 7.0);
  int checked = 0;
  for (ELengthFormat format : {kD, kFI, kDF, kFR}) {
    const bool fraction = format == kFI || format == kFR;
    for (int unit = 0; unit < 6; ++unit) {
      for (int precision = 0; precision <= (fraction ? 6 : 9); ++precision) {
        for (int flags = 0; flags < 8; ++flags) {
          CLengthFormatter f;
          f.set_length_format(format);
          f.set_length_unit(static_cast<ELengthUnit>(unit));
          f.set_length_precision(precision);
          f.set_suppress_units_display((flags & 1) != 0);
          f.set_force_inch_display((flags & 2) != 0);
          f.set_show_fraction((flags & 4) != 0);
          for (int i = 0; i < 12; ++i) {
            const double sign = i % 2 == 0 ? 1.0 : -1.0;
            const double value = sign * std::pow(10.0, magnitude(rng));
            const quorin_ustring text = f.Format(value);
            const ELengthUnit typed_unit = format == kD ? static_cast<ELengthUnit>(unit) : kIn;
            double parsed = 0.0;
            ASSERT_TRUE(f.Parse(text, parsed)) << text.utf8();
            const typed::Reading r = typed::ReadLength(text, f);
            ASSERT_TRUE(r.ok && SameBits(r.value, parsed)) << text.utf8();
            ExpectAgreement(f, text, format, typed_unit, true);
            if (testing::Test::HasFatalFailure()) return;
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 10000);
}

TEST(TypedLengthAgreement, GrammarReadsEveryTextFormatWrites) { ExpectAgreementOnFormatTexts(); }
TEST_F(TypedLengthAgreementComma, GrammarReadsEveryTextFormatWrites) {
  ExpectAgreementOnFormatTexts();
}

// ---- With ',' as the system decimal separator ---------------------------------------

TEST_F(TypedLengthComma, ReadsTheSystemSeparatorAndThePoint) {
  const ValueCase cases[] = {
      {"1.20 m", 47.24409448818898},
      {"1,20 m", 47.24409448818898},
      {"1,5 ft 6 in", 24},
      {"2.5'", 30},
      {"6,5\" + ,5\"", 7},
  };
  ExpectValues(DefaultLength(), std::begin(cases), std::end(cases));
  const FailCase failures[] = {
      {"1,2.5 m", 3, 1, "unexpected character"},
      {"1.5.5 m", 3, 1, "unexpected character"},
      {"1;5 m", 1, 1, "unexpected character"},
  };
  ExpectFailures(DefaultLength(), std::begin(failures), std::end(failures));
}

// ---- Areas and volumes --------------------------------------------------------------

auto DefaultArea() {
  return [](quorin_ustring const& t) { return typed::ReadArea(t, CLengthFormatter()); };
}
auto DefaultVolume() {
  return [](quorin_ustring const& t) { return typed::ReadVolume(t, CLengthFormatter()); };
}

constexpr ValueCase kTypedAreas[] = {
    {"2 sq ft", 288},         {"2 ft²", 288},        {"2ft²", 288},
    {"2 ft^2", 288},          {"2 square feet", 288}, {"2 sqft", 288},
    {"2 sq. ft", 288},        {"2 SQ FT", 288},      {"2ft2", 288},
    {"2ft", 288},             {"1 1/2 sq ft", 216},  {"½ sq yd", 648},
    {"1.5 m2", 2325.0046500093003}, {"100 square inches", 100}, {"100", 100},
    {"  2 sq ft\t", 288},     {"-2 sq ft", -288},    {"3 sq yards", 3888},
    {"1 sq m", 1550.0031000062002},
    {"2 sq. ft.", 288},
    {"2 ft.", 288},
};

constexpr ValueCase kTypedVolumes[] = {
    {"3 cu ft", 5184},        {"0.5 m3", 30511.872047366146}, {"1.5 L", 91.53561614209843},
    {"2 gallons", 462},       {"2 gal", 462},        {"1 ft³", 1728},
    {"1 cubic foot", 1728},   {"1 cu. ft", 1728},    {"1 ft^3", 1728},
    {"2 litres", 122.04748818946457}, {"2 liter", 122.04748818946457}, {"1cuft", 1728},
    {"1 1/2 gal", 346.5},
    {"1000 ml", 61.02374409473229},  // a litre: a millilitre is a cubic centimetre
    {"2 gal.", 462},
    {"1 cu. ft.", 1728},
};

TEST(TypedAreaRead, ReadsTheFormsPeopleType) {
  ExpectValues(DefaultArea(), std::begin(kTypedAreas), std::end(kTypedAreas));
}

TEST(TypedVolumeRead, ReadsTheFormsPeopleType) {
  ExpectValues(DefaultVolume(), std::begin(kTypedVolumes), std::end(kTypedVolumes));
}

TEST(TypedAreaRead, PointsAtWhatItCannotRead) {
  const FailCase areas[] = {
      {"2 ft³", 2, 3, "not an area unit"},
      {"2 L", 2, 1, "not an area unit"},
      {"2 cu ft", 2, 5, "not an area unit"},
      {"2 sq fx", 5, 2, "unknown unit"},
      {"2 sq", 4, 0, "unknown unit"},
      {"2 cups", 2, 4, "unknown unit"},
      {"2 acres", 2, 5, "unknown unit"},
      {"2 sq ft 3", 8, 1, "unexpected character"},
      {"2 sq ft²", 7, 1, "unexpected character"},
      {"2 '", 2, 1, "unknown unit"},
      {"sq ft", 0, 2, "number expected"},
      {"1,5 sq ft", 1, 1, "not the decimal separator"},
  };
  ExpectFailures(DefaultArea(), std::begin(areas), std::end(areas));
  const FailCase volumes[] = {
      {"2 ft²", 2, 3, "not a volume unit"},
      {"2 sq ft", 2, 5, "not a volume unit"},
      {"2L³", 2, 1, "unexpected character"},  // ParseVolume reads "2 L³" as litres
      {"2 pints", 2, 5, "unknown unit"},
  };
  ExpectFailures(DefaultVolume(), std::begin(volumes), std::end(volumes));
}

TEST(TypedAreaRead, BareNumbersTakeTheUnitParseAreaGivesThem) {
  CLengthFormatter decimal;
  decimal.set_length_format(kD);
  decimal.set_area_unit(kAreaUnitSquareMeters);
  decimal.set_volume_unit(kVolumeUnitLiters);
  EXPECT_DOUBLE_EQ(typed::ReadArea(quorin_ustring("1 1/2"), decimal).value,
                   1.5 * 1550.0031000062002);
  EXPECT_DOUBLE_EQ(typed::ReadVolume(quorin_ustring("½"), decimal).value, 30.511872047366143);
  CLengthFormatter feet;
  feet.set_length_format(kDF);
  EXPECT_EQ(typed::ReadArea(quorin_ustring("1 1/2"), feet).value, 216.0);
  EXPECT_EQ(typed::ReadVolume(quorin_ustring("½"), feet).value, 864.0);
  EXPECT_EQ(typed::ReadArea(quorin_ustring("1 1/2"), CLengthFormatter()).value, 1.5);
}

class TypedAreaLabels : public TypedLengthLabels {};

TEST_F(TypedAreaLabels, ReadsTheLocalizedLabels) {
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  Localization::SetTranslation("Abbreviation for liter", quorin_ustring("ltr"));
  EXPECT_EQ(typed::ReadArea(quorin_ustring("2pi²"), CLengthFormatter()).value, 288.0);
  EXPECT_EQ(typed::ReadArea(quorin_ustring("2 sq pi"), CLengthFormatter()).value, 288.0);
  EXPECT_DOUBLE_EQ(typed::ReadVolume(quorin_ustring("2ltr"), CLengthFormatter()).value,
                   122.04748818946457);
  // A translation that takes an English word means what it means to ParseArea.
  Localization::SetTranslation("Abbreviation for yard", quorin_ustring("feet"));
  double parsed = 0.0;
  ASSERT_TRUE(CLengthFormatter().ParseArea(quorin_ustring("2 feet"), parsed));
  EXPECT_EQ(parsed, 2 * 1296.0);
  EXPECT_EQ(typed::ReadArea(quorin_ustring("2feet²"), CLengthFormatter()).value, parsed);
  EXPECT_EQ(typed::ReadLength(quorin_ustring("2 feet"), CLengthFormatter()).value, 72.0);
}

// Where ParseArea or ParseVolume accepts, the reader gives its value; FormatArea's
// texts, with a tab in front so that the grammar reads them, give the same.
void ExpectAreaVolumeAgreement() {
  std::mt19937_64 rng(0xa2ea);
  std::uniform_real_distribution<double> magnitude(-2.0, 7.0);
  for (ELengthFormat format : {kD, kFI, kDF, kFR}) {
    for (int unit = 0; unit < 8; ++unit) {
      for (int precision = 0; precision <= 4; ++precision) {
        CLengthFormatter f;
        f.set_length_format(format);
        f.set_area_unit(static_cast<EAreaUnit>(unit % 6));
        f.set_volume_unit(static_cast<EVolumeUnit>(unit));
        f.set_area_precision(precision);
        f.set_volume_precision(precision);
        for (int i = 0; i < 20; ++i) {
          const double value = (i % 3 == 0 ? -1.0 : 1.0) * std::pow(10.0, magnitude(rng));
          for (bool volume : {false, true}) {
            for (bool with_units : {true, false}) {
              const quorin_ustring text =
                  volume ? f.FormatVolume(value, with_units) : f.FormatArea(value, with_units);
              double parsed = 0.0;
              ASSERT_TRUE(volume ? f.ParseVolume(text, parsed) : f.ParseArea(text, parsed))
                  << text.utf8();
              const quorin_ustring tabbed = Tabbed(text);
              for (quorin_ustring const* t : {&text, &tabbed}) {
                const typed::Reading r =
                    volume ? typed::ReadVolume(*t, f) : typed::ReadArea(*t, f);
                ASSERT_TRUE(r.ok) << t->utf8() << ": " << r.reason;
                ASSERT_TRUE(SameBits(r.value, parsed))
                    << t->utf8() << ": " << Show(r.value) << " vs " << Show(parsed);
              }
            }
          }
        }
      }
    }
  }
}

TEST(TypedAreaAgreement, ReadsWhatFormatAreaWritesAsParseAreaDoes) { ExpectAreaVolumeAgreement(); }
TEST_F(TypedAreaAgreementComma, ReadsWhatFormatAreaWritesAsParseAreaDoes) {
  ExpectAreaVolumeAgreement();
}

TEST_F(TypedAreaComma, ReadsBothSeparators) {
  const ValueCase cases[] = {{"1.5 m2", 2325.0046500093003}, {"1,5 m²", 2325.0046500093003},
                             {"0,5 sq ft", 72}};
  ExpectValues(DefaultArea(), std::begin(cases), std::end(cases));
}

// ---- Angles ----------------------------------------------------------------------------

constexpr ValueCase kTypedAngles[] = {
    {"30°", 30 * kPerDegree},
    {"30º", 30 * kPerDegree},
    {"45 deg", 45 * kPerDegree},
    {"45 degrees", 45 * kPerDegree},
    {"45DEG", 45 * kPerDegree},
    {"30°15'30\"", (30 + 15 / 60.0 + 30 / 3600.0) * kPerDegree},
    {"30° 15′ 30″", (30 + 15 / 60.0 + 30 / 3600.0) * kPerDegree},
    {"30°15'30''", (30 + 15 / 60.0 + 30 / 3600.0) * kPerDegree},
    {"30° 15’ 30”", (30 + 15 / 60.0 + 30 / 3600.0) * kPerDegree},
    {"-30°30'", -30.5 * kPerDegree},
    {"15'", 0.25 * kPerDegree},
    {"30\"", 30 / 3600.0 * kPerDegree},
    {"22½°", 22.5 * kPerDegree},
    {"8%", 0.07982998571223732},
    {"-8 %", -0.07982998571223732},
    {"4:12", 0.3217505543966422},
    {"\t4 : 12 ", 0.3217505543966422},
    {"-1:2", -0.4636476090008061},
    {"1:-1", 2.356194490192345},
    {"~ 30°", 30 * kPerDegree},
    {"\t45", 45 * kPerDegree},
    {"30 deg 15 min 30 sec", (30 + 15 / 60.0 + 30 / 3600.0) * kPerDegree},
    {"30 deg. 15 min.", 30.25 * kPerDegree},
    {"1.5 rad", 1.5},
    {"-0.5 radians", -0.5},
};

TEST(TypedAngleRead, ReadsTheFormsPeopleType) {
  ExpectValues([](quorin_ustring const& t) { return typed::ReadAngle(t); },
               std::begin(kTypedAngles), std::end(kTypedAngles));
  // The degree constant is the formatter's: both read 90 alike.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("90°")).value, 1.570796326794897);
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("8%")).value, std::atan(0.08));
}

TEST(TypedAngleRead, PointsAtWhatItCannotRead) {
  const FailCase cases[] = {
      {"30° 15", 4, 2, "number without a unit"},
      {"15' 30°", 6, 1, "out of order"},
      {"30°15'15'", 8, 1, "out of order"},
      {"30 grad", 3, 4, "unknown unit"},
      {"30° 1 rad", 6, 3, "out of order"},
      {"1 rad 30°", 6, 1, "unexpected character"},
      {":12", 0, 0, "number expected"},
      {"1:x", 2, 1, "number expected"},
      {"1:2:3", 3, 1, "unexpected character"},
      {"°", 0, 1, "number expected"},
      {"8 %%", 2, 1, "unexpected character"},
      {"1,5°", 1, 1, "not the decimal separator"},
  };
  ExpectFailures([](quorin_ustring const& t) { return typed::ReadAngle(t); }, std::begin(cases),
                 std::end(cases));
}

void ExpectAngleAgreement() {
  std::mt19937_64 rng(0xa41e);
  std::uniform_real_distribution<double> radians(-7.0, 7.0);
  const CAngleFormatter parser;
  for (int precision = 0; precision <= 9; ++precision) {
    CAngleFormatter f;
    f.set_precision(precision);
    for (int i = 0; i < 200; ++i) {
      const quorin_ustring written = f.Format(radians(rng));
      quorin_ustring slope = f.FormatDegrees(radians(rng));
      slope += static_cast<unsigned short>(':');
      slope += f.FormatDegrees(radians(rng) * 10.0);
      for (quorin_ustring const& text : {written, slope}) {
        double parsed = 0.0;
        if (!parser.Parse(text, parsed)) continue;  // "~ -1:2" has its sign after the blank
        const quorin_ustring tabbed = Tabbed(text);
        for (quorin_ustring const* t : {&text, &tabbed}) {
          const typed::Reading r = typed::ReadAngle(*t);
          ASSERT_TRUE(r.ok) << t->utf8() << ": " << r.reason;
          ASSERT_TRUE(SameBits(r.value, parsed)) << t->utf8();
        }
      }
    }
  }
}

TEST(TypedAngleAgreement, ReadsWhatTheAngleFormatterWritesAsParseDoes) { ExpectAngleAgreement(); }
TEST_F(TypedAngleAgreementComma, ReadsWhatTheAngleFormatterWritesAsParseDoes) {
  ExpectAngleAgreement();
}

// ---- Scales ------------------------------------------------------------------------------

constexpr ValueCase kTypedScales[] = {
    {"1/4\" = 1'-0\"", 1.0 / 48},
    {"3/32\" = 1'", 1.0 / 128},
    {"1\" = 20'", 1.0 / 240},
    {"1:100", 0.01},
    {"1 cm = 1 m", 0.009999999999999998},
    {"50%", 0.5},
    {"1/2\" = 1'-0\"", 1.0 / 24},
    {"1 1/2\" = 1'-0\"", 0.125},
    {"1/8\" = 1 ft", 1.0 / 96},
    {"1 CM = 1 M", 0.009999999999999998},
    {"1 in = 10 ft", 1.0 / 120},
    {"~ 50%", 0.5},
    {"12.5 %", 0.125},
    {"1/48", 1.0 / 48},
    {"\t1 : 100", 0.01},
    {"1 = 100", 0.01},
    {"0", 0.0},  // no scale, as Format writes it
    {"1,5", 1.0},    // ScaleFormatter's reading, which stands
    {" 1,5\t", 1.0},  // and blanks around it do not change
};

TEST(TypedScaleRead, ReadsArchitecturalAndEngineeringScales) {
  ExpectValues([](quorin_ustring const& t) { return typed::ReadScale(t); },
               std::begin(kTypedScales), std::end(kTypedScales));
}

TEST(TypedScaleRead, PointsAtWhatItCannotRead) {
  const FailCase cases[] = {
      {"-1:100", 0, 1, "negative scale"},
      {"1:-100", 0, 6, "negative scale"},
      {"1:2:3", 3, 1, "more than two sides"},
      {"1 cm = 1", 7, 1, "unit on one side only"},
      {"1 = 20'", 0, 1, "unit on one side only"},
      {"1\" = 0'", 5, 2, "zero scale"},
      {"0:1", 0, 1, "zero scale"},
      {"1 fx = 1 m", 2, 2, "unknown unit"},
      {"= 1 m", 0, 0, "number expected"},
      {"1 m =", 5, 0, "number expected"},
      {"1 cm", 2, 2, "unexpected character"},
      {"abc", 0, 3, "number expected"},
  };
  ExpectFailures([](quorin_ustring const& t) { return typed::ReadScale(t); }, std::begin(cases),
                 std::end(cases));
}

// What ScaleFormatter::Parse reads (a scale other than 0) the reader returns as it is.
void ExpectScaleAgreement() {
  std::mt19937_64 rng(0x5ca1e);
  std::uniform_real_distribution<double> exponent(-4.0, 4.0);
  for (int i = 0; i < 3000; ++i) {
    const quorin_ustring text = ScaleFormatter::Format(std::pow(10.0, exponent(rng)));
    const double parsed = ScaleFormatter::Parse(text);
    ASSERT_NE(parsed, 0.0) << text.utf8();
    const quorin_ustring tabbed = Tabbed(text);
    for (quorin_ustring const* t : {&text, &tabbed}) {
      const typed::Reading r = typed::ReadScale(*t);
      ASSERT_TRUE(r.ok) << t->utf8() << ": " << r.reason;
      ASSERT_TRUE(SameBits(r.value, parsed)) << t->utf8();
    }
  }
  for (const char* text : {"1.5.5", "1\" = 8'", "1'6\" = 1'", "100"}) {
    const double parsed = ScaleFormatter::Parse(quorin_ustring(text));
    ASSERT_NE(parsed, 0.0) << text;
    EXPECT_TRUE(SameBits(typed::ReadScale(quorin_ustring(text)).value, parsed)) << text;
  }
}

TEST(TypedScaleAgreement, ReadsWhatScaleFormatterReadsAsItDoes) { ExpectScaleAgreement(); }
TEST_F(TypedScaleAgreementComma, ReadsWhatScaleFormatterReadsAsItDoes) { ExpectScaleAgreement(); }

TEST(TypedScaleWrite, WritesTheCommonScalesAndReadsThemBack) {
  struct Case {
    double scale;
    const char* text;
  };
  const Case cases[] = {
      {1.0 / 384, "1/32\" = 1'-0\""}, {1.0 / 192, "1/16\" = 1'-0\""},
      {1.0 / 128, "3/32\" = 1'-0\""}, {1.0 / 96, "1/8\" = 1'-0\""},
      {1.0 / 64, "3/16\" = 1'-0\""},  {1.0 / 48, "1/4\" = 1'-0\""},
      {1.0 / 32, "3/8\" = 1'-0\""},   {1.0 / 24, "1/2\" = 1'-0\""},
      {1.0 / 16, "3/4\" = 1'-0\""},   {1.0 / 12, "1\" = 1'-0\""},
      {1.0 / 8, "1 1/2\" = 1'-0\""},  {1.0 / 4, "3\" = 1'-0\""},
      {1.0 / 2, "6\" = 1'-0\""},      {1.0 / 120, "1\" = 10'"},
      {1.0 / 240, "1\" = 20'"},       {1.0 / 360, "1\" = 30'"},
      {1.0 / 480, "1\" = 40'"},       {1.0 / 600, "1\" = 50'"},
      {1.0 / 720, "1\" = 60'"},       {1.0 / 1200, "1\" = 100'"},
      {0.0208333333333, "1/4\" = 1'-0\""},  // within 1e-9 of 1/48
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const quorin_ustring text = typed::FormatArchitecturalScale(c.scale);
    EXPECT_EQ(text.utf8(), c.text);
    const typed::Reading back = typed::ReadScale(text);
    EXPECT_TRUE(back.ok);
    EXPECT_NEAR(back.value, c.scale, 1e-9 * c.scale);
  }
  EXPECT_EQ(typed::ReadScale(quorin_ustring("1/4\" = 1'-0\"")).value, 0.25 / 12.0);
  for (double other : {0.01, 1.0, 2.0, 1.0 / 100, 0.0, -1.0 / 48, std::nan(""), HUGE_VAL,
                       0.0208333}) {
    EXPECT_TRUE(typed::FormatArchitecturalScale(other).empty()) << other;
  }
}

TEST_F(TypedScaleComma, ReadsBothSeparators) {
  const ValueCase cases[] = {
      {"2,5:1", 2.5},
      {"2.5:1", 2.5},
      {"12,5 %", 0.125},
      {"0.5 cm = 1 m", 0.5 * 0.39370078740157477 / 39.37007874015748},
      {"12.5 %", 0.125},
      {"1.5", 1.0},    // ScaleFormatter's reading, which stands
      {"\t1.5", 1.0},  // and blanks around it do not change (a fuzz finding)
  };
  ExpectValues([](quorin_ustring const& t) { return typed::ReadScale(t); }, std::begin(cases),
               std::end(cases));
}

// ---- Describe --------------------------------------------------------------------------

TEST(TypedDescribe, QuotesTheOffendingText) {
  const quorin_ustring text("5 fx");
  EXPECT_EQ(typed::Describe(typed::ReadLength(text, CLengthFormatter()), text).utf8(),
            "unknown unit \"fx\"");
  const quorin_ustring plus("5 ft +");
  EXPECT_EQ(typed::Describe(typed::ReadLength(plus, CLengthFormatter()), plus).utf8(),
            "number expected");
  EXPECT_EQ(typed::Describe(typed::ReadLength(quorin_ustring("5"), CLengthFormatter()),
                            quorin_ustring("5"))
                .utf8(),
            "");
  typed::Reading stray;  // a reading of some other, longer text
  stray.reason = "unknown unit";
  stray.position = 3;
  stray.length = 50;
  EXPECT_EQ(typed::Describe(stray, text).utf8(), "unknown unit \"x\"");
  stray.position = 9;
  EXPECT_EQ(typed::Describe(stray, text).utf8(), "unknown unit");
}

}  // namespace
