/*
 * Checks the readers that turn typed text into lengths, areas, volumes, angles and scales. Tables
 * of texts with their expected results go through shared loops that take the reader as a callable,
 * so one loop serves several quantities and both read modes. The agreement tests take the
 * formatter's own parser as the reference, compare bit for bit, and then read the same text behind
 * a tab so that the reader's grammar has to reach that value alone. Translated labels are
 * process-wide state, which a fixture clears after each test that sets them, and the comma suites
 * repeat shared checks under the other decimal separator.
 */
#include "common/units/typedinput.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Expected metric values are products with this factor, not rounded literals, because the tables
// are compared bit for bit: 25.4 * kMm is one step below 1.0.
constexpr double kMm = test_support::factors::kInchesPerMillimeter;
// Radians per degree, rounded to fifteen significant digits. Expected angles must use this
// constant and not pi / 180: 90 times it is 1.570796326794897, which is not the double nearest to
// pi / 2.
constexpr double kPerDegree = 0.0174532925199433;

using test_support::SameBits;
using test_support::Show;

// Parse and the other parsers never accept a text that starts with a tab, so
// a tab in front sends any text through the reader's own grammar.
quorin_ustring Tabbed(quorin_ustring const& text) {
  // The text follows the tab unchanged, so its value must not change, but positions in a reading
  // of the result are one higher than in the original text.
  quorin_ustring tabbed("\t");
  tabbed += text;
  return tabbed;
}

// Every reading: position and span inside the text, a reason exactly on failure.
void ExpectWellFormed(typed::Reading const& r, quorin_ustring const& text) {
  // Checked first and fatally, because a string_view made from a null pointer below would be
  // undefined. The ASSERT leaves this helper only; the caller goes on with its own checks.
  ASSERT_NE(r.reason, nullptr);
  if (r.ok) {
    EXPECT_EQ(std::string_view(r.reason), "");
    // A success carries no span, so position and length stay at zero however long the text was.
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.length, 0);
  } else {
    EXPECT_NE(std::string_view(r.reason), "");
    // A refusal must not leak a partial sum: after "5 ft 6 fx" the value is 0 and not the 60
    // already read.
    EXPECT_EQ(r.value, 0.0);
    EXPECT_GE(r.position, 0);
    EXPECT_GE(r.length, 0);
    // The end may equal the text length. A number missing at the end of "5 ft +" has position 6
    // and length 0 in a text of six units.
    EXPECT_LE(r.position + r.length, text.length());
  }
}

// The value is matched to the last bit, so a row must hold the very double the reader computes,
// written as a full-precision literal or as the same arithmetic.
struct ValueCase {
  const char* text;
  double value;
};

// Position and length count UTF-16 units, not UTF-8 bytes or columns: in "30° 15" the 15 starts at
// 4, although the degree sign takes two bytes in the source.
struct FailCase {
  const char* text;
  int position;
  int length;
  const char* reason;
};

// Read is a callable from a text to a Reading. The cases come as a half-open pointer range so that
// a caller can pass just part of a table.
template <typename Read>
void ExpectValues(Read read, ValueCase const* begin, ValueCase const* end) {
  for (ValueCase const* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const quorin_ustring text(c->text);
    const typed::Reading r = read(text);
    ExpectWellFormed(r, text);
    // Not fatal, so one bad row still lets the rest of the table run; the reason and position go
    // into the message because the value alone would not explain a refusal.
    EXPECT_TRUE(r.ok) << r.reason << " at " << r.position;
    EXPECT_TRUE(SameBits(r.value, c->value)) << Show(r.value) << " vs " << Show(c->value);
  }
}

// Pins the reason text and the exact span of each refusal. ExpectCodes further down checks the
// code and the position instead.
template <typename Read>
void ExpectFailures(Read read, FailCase const* begin, FailCase const* end) {
  for (FailCase const* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const quorin_ustring text(c->text);
    const typed::Reading r = read(text);
    ExpectWellFormed(r, text);
    EXPECT_FALSE(r.ok) << Show(r.value);
    // Wrapping one side in a string_view makes this compare characters; two char pointers would be
    // compared by address.
    EXPECT_EQ(std::string_view(r.reason), c->reason);
    EXPECT_EQ(r.position, c->position);
    EXPECT_EQ(r.length, c->length);
  }
}

// Gives the tables a one-argument length reader in the compatible mode. Each call makes a fresh
// default formatter, under which a bare "12" is 12 inches.
auto DefaultLength() {
  return [](quorin_ustring const& t) {
    return typed::ReadLength(t, CLengthFormatter(), typed::ReadMode::kCompatible);
  };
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

// A leading sign covers the whole length: "-6'4-1/2\"" is -(72 + 4.5) = -76.5. A dash straight
// after feet only separates, so "10' - 3\"" is 120 + 3 = 123 and not 117.
TEST(TypedLengthRead, ReadsTheFormsPeopleType) {
  ExpectValues(DefaultLength(), std::begin(kTypedLengths), std::end(kTypedLengths));
}

// What the reader gives where Parse accepts, including its odd corners.
TEST(TypedLengthRead, KeepsParsesValueWhereParseAccepts) {
  // The same formatter goes to Parse and to the reader, so a bare number such as the one in "1 1/
  // 2" gets the same unit from both.
  const CLengthFormatter f;
  // These texts are half typed, lack digits or repeat marks, yet Parse takes them. "5'6'" is 60 +
  // 72 = 132, and a lone "mm" is read although it holds no number. The field mode refuses many of
  // them.
  for (const char* text :
       {"5' 6 1/2\"", "~ -5' 6 1/2\"", "3/", "6 1/", "1 1/ 2", "5'-", "mm", "\"", "", "~", "-",
        "   ", "5'6'", "6''", "/2\"", "5'6mm", "6 1/2 3\"", "+5'", "5'-.5\""}) {
    SCOPED_TRACE(text);
    // Starts at a value that none of these texts stands for, so a Parse that returned true without
    // writing its result would show up as a mismatch.
    double parsed = -999.0;
    // Fatal, since without Parse's value there is nothing to hold the reader to.
    ASSERT_TRUE(f.Parse(quorin_ustring(text), parsed));
    const typed::Reading r =
        typed::ReadLength(quorin_ustring(text), f, typed::ReadMode::kCompatible);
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
  // The unit argument counts in the decimal format only. In "5 ft 6" with millimetres the 5 ft
  // stay 60 inches and the bare 6 is 6 mm, while decimal feet make the same text 60 + 72 = 132.
  // The value 9, cast to a format or a unit, falls back to inches.
  const Case cases[] = {
      {kD, kMmUnit, "25.4", 1.0},             // Parse's own
      {kD, kMmUnit, "1-1/2", 1.5 * kMm},      // alone: the unit argument
      {kD, kMmUnit, "5 ft 6", 60 + 6 * kMm},  // after feet: as Parse reads "5'6"
      {kDF, kIn, "2½", 30.0},                 // decimal feet: feet
      {kDF, kIn, "5 ft 6", 132.0},            // as Parse reads "5'6" there
      {kDF, kIn, "5 ft 6 in", 66.0},
      {kFR, kMmUnit, "6½", 6.5},  // fractional: inches whatever the unit
      {static_cast<ELengthFormat>(9), kMmUnit, "6½", 6.5},
      {kD, static_cast<ELengthUnit>(9), "6½", 6.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const typed::Reading r =
        typed::ReadLength(quorin_ustring(c.text), c.format, c.unit, typed::ReadMode::kCompatible);
    EXPECT_TRUE(r.ok) << r.reason;
    // Compared within a few steps of the last place rather than by bits, because 25.4 mm comes out
    // one step below the 1.0 in the table.
    EXPECT_DOUBLE_EQ(r.value, c.value);
  }
  // The rows above pass format and unit as arguments; from here the overload that takes them from
  // a formatter is tried, where 1-1/2 is one and a half centimetres.
  CLengthFormatter decimal_cm;
  decimal_cm.set_length_format(kD);
  decimal_cm.set_length_unit(kLengthUnitCentimeters);
  EXPECT_DOUBLE_EQ(
      typed::ReadLength(quorin_ustring("1-1/2"), decimal_cm, typed::ReadMode::kCompatible).value,
      1.5 * 0.39370078740157477);
  CLengthFormatter fractional_cm;  // the unit is used in the decimal format only
  fractional_cm.set_length_format(kFR);
  fractional_cm.set_length_unit(kLengthUnitCentimeters);
  EXPECT_DOUBLE_EQ(
      typed::ReadLength(quorin_ustring("1-1/2"), fractional_cm, typed::ReadMode::kCompatible).value,
      1.5);
}

// The span covers the whole offending word or number, as Describe quotes it: "  5 fta" gives the
// three letters at 4. When several numbers lack a unit the first is blamed, so "5 6\"" points at
// the 5, but in "1' + 6" the foot term is closed and the 6 is at fault.
constexpr FailCase kLengthFailures[] = {
    {"5 fx", 2, 2, "unknown unit"},
    {"5 ft 6 fx", 7, 2, "unknown unit"},
    {"  5 fta", 4, 3, "unknown unit"},
    {"5 6\"", 0, 1, "number without a unit"},
    {"1 m 20", 4, 2, "number without a unit"},
    {"6\" + 3/4", 5, 3, "number without a unit"},
    {"5' 6 7\"", 3, 1, "number without a unit"},
    {"1' + 6", 5, 1, "number without a unit"},                  // '+' ends the foot term
    {"\t/2\"", 1, 1, "fraction without a whole or numerator"},  // Parse reads "/2\"" as 0
    {"1' ⁄2\"", 3, 1, "fraction without a whole or numerator"},
    {"3/0\"", 2, 1, "zero denominator"},
    {"6 1/00\"", 4, 2, "zero denominator"},
    {"\t6 1/\"", 5, 1, "denominator expected"},  // Parse reads "6 1/\"" as 6
    {"3/ft", 2, 2, "denominator expected"},
    {"1,5 ft", 1, 1, "not the decimal separator"},
    {"1.5.5 ft", 3, 1, "unexpected character"},
    {"1.5/2\"", 3, 1, "unexpected character"},
    {"1,5 m", 1, 1, "not the decimal separator"},
    {"5 6 in", 0, 1, "number without a unit"},
    {"6 - 1\"", 0, 1, "number without a unit"},  // a '-' subtracts after a unit only
    {"6 and 1/2\"", 2, 3, "unknown unit"},       // "and" joins after a unit only
    {"5 ft, , 6 in", 6, 1, "number expected"},
    {"+-5 ft", 1, 1, "number expected"},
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
  // This is 1e-601, far below the smallest positive double. Underflow counts as a valid reading of
  // zero and not as out of range.
  const typed::Reading tiny = typed::ReadLength(quorin_ustring("\t0." + zeros + zeros + "1 ft"),
                                                CLengthFormatter(), typed::ReadMode::kCompatible);
  EXPECT_TRUE(tiny.ok);
  EXPECT_EQ(tiny.value, 0.0);
  // Only the value counts, not the number of digits: three hundred zeros before and after leave
  // 1.5 ft, which is 18 inches.
  const typed::Reading many =
      typed::ReadLength(quorin_ustring("\t" + zeros + "1.5000" + zeros + " ft"), kFI, kIn,
                        typed::ReadMode::kCompatible);
  EXPECT_TRUE(many.ok);
  EXPECT_EQ(many.value, 18.0);
  // A one with 400 zeros is beyond the double range, which ends near 1.8e308.
  const std::string huge = "1" + std::string(400, '0');
  const quorin_ustring text("\t" + huge + " ft");
  const typed::Reading r =
      typed::ReadLength(text, CLengthFormatter(), typed::ReadMode::kCompatible);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(std::string_view(r.reason), "out of range");
  // Position 1 skips the tab. The length 404 is the 401 digits, the blank and the two letters of
  // the unit, so the span covers the whole term and not just its number.
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.length, 404);
  // 1.5e308 inches twice: each term is finite, their sum is not.
  const std::string big = "15" + std::string(307, '0');
  // The range therefore has to be checked on the running sum as well as on each number.
  const typed::Reading sum = typed::ReadLength(quorin_ustring(big + " in " + big + " in"),
                                               CLengthFormatter(), typed::ReadMode::kCompatible);
  EXPECT_FALSE(sum.ok);
  EXPECT_EQ(std::string_view(sum.reason), "out of range");
}

// Translations are set through static calls and outlive a test. Clearing them in TearDown, which
// also runs after a failed assertion, keeps a label such as "pi" from changing how later tests
// read.
class TypedLengthLabels : public testing::Test {
 protected:
  void TearDown() override { Localization::ClearTranslations(); }
};

// Suites that need ',' as the separator; they skip without it.
using TypedAngleAgreementComma = test_support::CommaSuite;
using TypedAreaAgreementComma = test_support::CommaSuite;
using TypedAreaComma = test_support::CommaSuite;
using TypedFieldModeComma = test_support::CommaSuite;
using TypedLengthAgreementComma = test_support::CommaSuite;
using TypedLengthComma = test_support::CommaSuite;
using TypedScaleAgreementComma = test_support::CommaSuite;
using TypedScaleComma = test_support::CommaSuite;

// The labels are looked up by their English description keys, and a translated label is added to
// the words the reader knows rather than replacing them.
TEST_F(TypedLengthLabels, ReadsTheLocalizedLabelsAsWords) {
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  Localization::SetTranslation("Abbreviation for inch", quorin_ustring("po"));
  Localization::SetTranslation("Abbreviation for meter", quorin_ustring("мтр"));
  const auto read = DefaultLength();
  EXPECT_EQ(read(quorin_ustring("5 pi 6 po")).value, 66.0);
  // Labels match without regard to case, and the bare number after a localized foot label is
  // inches, just as after "ft": 60 + 6.
  EXPECT_EQ(read(quorin_ustring("5 PI 6")).value, 66.0);
  EXPECT_DOUBLE_EQ(read(quorin_ustring("2 мтр")).value, 78.74015748031496);
  EXPECT_EQ(read(quorin_ustring("5 ft 6 in")).value, 66.0);  // the English words stay
  // One letter more than the label makes another word, so a label is matched whole and never as a
  // prefix.
  const typed::Reading r = read(quorin_ustring("2 мтра"));
  EXPECT_EQ(std::string_view(r.reason), "unknown unit");
  // Four UTF-16 units, one for each Cyrillic letter; in UTF-8 bytes it would be eight.
  EXPECT_EQ(r.length, 4);
}

// ---- Lengths: agreement with Parse -----------------------------------------------------

// Where the grammar and Parse both accept, they must agree bit for bit.
void ExpectAgreement(CLengthFormatter const& f, quorin_ustring const& text, ELengthFormat format,
                     ELengthUnit unit, bool grammar_must_read) {
  double parsed = 0.0;
  // A text Parse refuses has no reference value and passes without a word. Callers on random texts
  // therefore count how often Parse accepts.
  if (!f.Parse(text, parsed, format, unit)) return;
  const typed::Reading direct = typed::ReadLength(text, format, unit, typed::ReadMode::kCompatible);
  // The fatal checks here end this helper only, so loops that call it must ask HasFatalFailure
  // after each call.
  ASSERT_TRUE(direct.ok) << text.utf8();
  ASSERT_TRUE(SameBits(direct.value, parsed)) << text.utf8();

  const quorin_ustring tabbed = Tabbed(text);
  double ignored = 0.0;
  // Holds the trick the rest depends on. Were Parse to accept the tabbed text, the next reading
  // could be Parse's own value and would prove nothing about the grammar.
  ASSERT_FALSE(f.Parse(tabbed, ignored, format, unit)) << text.utf8();
  const typed::Reading grammar =
      typed::ReadLength(tabbed, format, unit, typed::ReadMode::kCompatible);
  // The grammar may refuse odd texts that Parse takes, such as "/2\"" behind a tab. Callers pass
  // true only for texts Format wrote, which it has to read.
  if (grammar_must_read) {
    ASSERT_TRUE(grammar.ok) << text.utf8() << ": " << grammar.reason << " at " << grammar.position;
  }
  // When it need not read the text, a refusal passes but a different value does not.
  if (grammar.ok) {
    ASSERT_TRUE(SameBits(grammar.value, parsed))
        << text.utf8() << ": " << Show(grammar.value) << " vs Parse " << Show(parsed);
  }
}

// Texts from pieces that Parse and the grammar both know, and some they do not.
quorin_ustring RandomLengthText(std::mt19937_64& rng) {
  // The pieces are joined without blanks, which are pieces themselves, so "5" and "12" can meet as
  // 512 and a mark can land anywhere.
  static const char* const kPieces[] = {
      "5", "12", "0", "6", "1/2", "3/4", "1/64", " ", "  ", "'", "\"", "-", "~", ".", ",", "/",
      "2.5", ".5", "ft", "in", "mm", "m", "cm", "yd", "MM", "+", "½", "′", "″", "x", "0/2", "10",
      "1.", "99999999999999999999", "0.1",
      // the notations Parse does not read, beside the ones it reads
      "km", "mi", "dm", ", ", " and ", "\u2009", "ʹ", "ʺ", "´", "‘", "“", "''", "+", " - "};
  std::uniform_int_distribution<int> count(1, 7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string text;
  for (int n = count(rng); n > 0; --n) text += kPieces[pick(rng)];
  return quorin_ustring(text);
}

void ExpectAgreementOnRandomTexts() {
  const CLengthFormatter f;
  // A fixed seed repeats the same texts with a given standard library, so a failure can be run
  // again. The distributions are not specified to the bit, so another library may draw other
  // texts.
  std::mt19937_64 rng(0x7e1d);
  const ELengthFormat formats[] = {kD, kFI, kDF, kFR};
  int both = 0;
  for (int i = 0; i < 20000; ++i) {
    const quorin_ustring text = RandomLengthText(rng);
    // The format changes with each text and the unit after each four, so every run of 24 texts
    // meets all 24 pairs of four formats and six units.
    const ELengthFormat format = formats[i % 4];
    const auto unit = static_cast<ELengthUnit>(i / 4 % 6);
    ExpectAgreement(f, text, format, unit, false);
    // An ASSERT inside the helper does not leave this loop; without this check one cause could
    // print thousands of failures.
    if (testing::Test::HasFatalFailure()) return;
    double v = 0.0;
    // Parses once more just to count, since ExpectAgreement returns silently both when Parse
    // refuses and when the values agree.
    both += f.Parse(text, v, format, unit) ? 1 : 0;
  }
  EXPECT_GT(both, 1000);  // the pieces do make texts Parse reads
}

TEST(TypedLengthAgreement, GrammarAndParseAgreeOnGeneratedTexts) { ExpectAgreementOnRandomTexts(); }
// Same body and same seed, but run under the suite that needs ',' as the decimal separator, so the
// numbers in the pieces are cut differently.
TEST_F(TypedLengthAgreementComma, GrammarAndParseAgreeOnGeneratedTexts) {
  ExpectAgreementOnRandomTexts();
}

// Every text Format writes, in every format, unit, precision and display
// flag, on sampled values: the reader gives Parse's value, and so does its
// grammar alone.
void ExpectAgreementOnFormatTexts() {
  std::mt19937_64 rng(0xf0a7);
  // Draws the exponent and not the value, so sizes from 0.001 to ten million inches are spread
  // evenly over the decades instead of crowding near the top.
  std::uniform_real_distribution<double> magnitude(-3.0, 7.0);
  int checked = 0;
  for (ELengthFormat format : {kD, kFI, kDF, kFR}) {
    const bool fraction = format == kFI || format == kFR;
    for (int unit = 0; unit < 6; ++unit) {
      // The two formats that write fractions take precisions 0 to 6 here, the two decimal ones 0
      // to 9.
      for (int precision = 0; precision <= (fraction ? 6 : 9); ++precision) {
        // The three low bits stand for the three display switches, so eight values cover their
        // combinations: 5 suppresses the units and shows the fraction but does not force inches.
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
            // ExpectAgreement passes the unit explicitly, while the formatter ignores its own unit
            // outside the decimal format. Inches keep both ways of asking alike.
            const ELengthUnit typed_unit = format == kD ? static_cast<ELengthUnit>(unit) : kIn;
            double parsed = 0.0;
            // The reference is what Parse makes of the text and not the value that was formatted,
            // because Format rounds to the chosen precision.
            ASSERT_TRUE(f.Parse(text, parsed)) << text.utf8();
            const typed::Reading r = typed::ReadLength(text, f, typed::ReadMode::kCompatible);
            ASSERT_TRUE(r.ok && SameBits(r.value, parsed)) << text.utf8();
            // This time the grammar has to read the text: a length the tool itself wrote must not
            // be refused when a tab stands before it.
            ExpectAgreement(f, text, format, typed_unit, true);
            if (testing::Test::HasFatalFailure()) return;
            ++checked;
          }
        }
      }
    }
  }
  // A full run checks 19584 texts: 2 * 6 * 7 * 8 * 12 for the fraction formats and 2 * 6 * 10 * 8
  // * 12 for the others. The lower bound only shows that the loops ran.
  EXPECT_GT(checked, 10000);
}

TEST(TypedLengthAgreement, GrammarReadsEveryTextFormatWrites) { ExpectAgreementOnFormatTexts(); }
TEST_F(TypedLengthAgreementComma, GrammarReadsEveryTextFormatWrites) {
  ExpectAgreementOnFormatTexts();
}

// ---- With ',' as the system decimal separator ---------------------------------------

TEST_F(TypedLengthComma, ReadsTheSystemSeparatorAndThePoint) {
  // With ',' as the system separator the point still works, and a number may start with either:
  // "6,5\" + ,5\"" is 6.5 + 0.5 = 7.
  const ValueCase cases[] = {
      {"1.20 m", 47.24409448818898}, {"1,20 m", 47.24409448818898},
      {"1,5 ft 6 in", 24},           {"2.5'", 30},
      {"6,5\" + ,5\"", 7},
  };
  ExpectValues(DefaultLength(), std::begin(cases), std::end(cases));
  // One number may not hold two separators; the second one is blamed, as at position 3 in "1,2.5
  // m".
  const FailCase failures[] = {
      {"1,2.5 m", 3, 1, "unexpected character"},
      {"1.5.5 m", 3, 1, "unexpected character"},
      {"1;5 m", 1, 1, "unexpected character"},
  };
  ExpectFailures(DefaultLength(), std::begin(failures), std::end(failures));
}

// ---- Areas and volumes --------------------------------------------------------------

auto DefaultArea() {
  // Areas come out in square inches, so "2 sq ft" is 2 * 144 = 288.
  return [](quorin_ustring const& t) {
    return typed::ReadArea(t, CLengthFormatter(), typed::ReadMode::kCompatible);
  };
}
// Volumes come out in cubic inches, so "3 cu ft" is 3 * 1728 = 5184.
auto DefaultVolume() {
  return [](quorin_ustring const& t) {
    return typed::ReadVolume(t, CLengthFormatter(), typed::ReadMode::kCompatible);
  };
}

// A plain length unit stands for its square, so "2ft" means the same as "2 sq ft", "2 ft²", "2
// ft^2" and "2ft2". A bare number takes the formatter's area unit, square inches here.
constexpr ValueCase kTypedAreas[] = {
    {"2 sq ft", 288},
    {"2 ft²", 288},
    {"2ft²", 288},
    {"2 ft^2", 288},
    {"2 square feet", 288},
    {"2 sqft", 288},
    {"2 sq. ft", 288},
    {"2 SQ FT", 288},
    {"2ft2", 288},
    {"2ft", 288},
    {"1 1/2 sq ft", 216},
    {"½ sq yd", 648},
    {"1.5 m2", 2325.0046500093003},
    {"100 square inches", 100},
    {"100", 100},
    {"  2 sq ft\t", 288},
    {"-2 sq ft", -288},
    {"3 sq yards", 3888},
    {"1 sq m", 1550.0031000062002},
    {"2 sq. ft.", 288},
    {"2 ft.", 288},
};

// The gallon is 231 cubic inches, hence 462 for two, and the litre is 1000 cubic centimetres. "1
// 1/2 gal" shows that mixed fractions work with units that are no cubed length: 1.5 * 231 = 346.5.
constexpr ValueCase kTypedVolumes[] = {
    {"3 cu ft", 5184},
    {"0.5 m3", 30511.872047366146},
    {"1.5 L", 91.53561614209843},
    {"2 gallons", 462},
    {"2 gal", 462},
    {"1 ft³", 1728},
    {"1 cubic foot", 1728},
    {"1 cu. ft", 1728},
    {"1 ft^3", 1728},
    {"2 litres", 122.04748818946457},
    {"2 liter", 122.04748818946457},
    {"1cuft", 1728},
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
  // A known unit of another dimension, as in "2 L" or "2 CY", gets a different reason from a word
  // that is no unit, as in "2 cups". "2 sq" points past the end, where the unit is missing, and "2
  // sq ft²" blames the exponent because the prefix has already squared the unit.
  const FailCase areas[] = {
      {"2 ft³", 2, 3, "not an area unit"},
      {"2 L", 2, 1, "not an area unit"},
      {"2 cu ft", 2, 5, "not an area unit"},
      {"2 sq fx", 5, 2, "unknown unit"},
      {"2 sq", 4, 0, "unknown unit"},
      {"2 cups", 2, 4, "unknown unit"},
      {"2 acress", 2, 6, "unknown unit"},
      {"2 CY", 2, 2, "not an area unit"},
      {"2 acres²", 7, 1, "unexpected character"},
      {"2 sq ft 3", 8, 1, "unexpected character"},
      {"2 sq ft²", 7, 1, "unexpected character"},
      {"2 '", 2, 1, "unknown unit"},
      {"sq ft", 0, 2, "number expected"},
      {"1,5 sq ft", 1, 1, "not the decimal separator"},
  };
  ExpectFailures(DefaultArea(), std::begin(areas), std::end(areas));
  // The same split for volumes: area units and squared units are named as such, while "2 pints" is
  // simply unknown.
  const FailCase volumes[] = {
      {"2 ft²", 2, 3, "not a volume unit"},   {"2 sq ft", 2, 5, "not a volume unit"},
      {"2L³", 2, 1, "unexpected character"},  // ParseVolume reads "2 L³" as litres
      {"2 pints", 2, 5, "unknown unit"},      {"2 SF", 2, 2, "not a volume unit"},
      {"2 acres", 2, 5, "not a volume unit"},
  };
  ExpectFailures(DefaultVolume(), std::begin(volumes), std::end(volumes));
}

TEST(TypedAreaRead, BareNumbersTakeTheUnitParseAreaGivesThem) {
  // In the decimal format a bare area or volume takes the formatter's own area and volume units,
  // so the two settings have to be made separately.
  CLengthFormatter decimal;
  decimal.set_length_format(kD);
  decimal.set_area_unit(kAreaUnitSquareMeters);
  decimal.set_volume_unit(kVolumeUnitLiters);
  EXPECT_DOUBLE_EQ(
      typed::ReadArea(quorin_ustring("1 1/2"), decimal, typed::ReadMode::kCompatible).value,
      1.5 * 1550.0031000062002);
  EXPECT_DOUBLE_EQ(
      typed::ReadVolume(quorin_ustring("½"), decimal, typed::ReadMode::kCompatible).value,
      30.511872047366143);
  // Decimal feet turn bare numbers into square and cubic feet: 1.5 * 144 = 216 and 0.5 * 1728 =
  // 864. The area and volume units are left at their defaults.
  CLengthFormatter feet;
  feet.set_length_format(kDF);
  EXPECT_EQ(typed::ReadArea(quorin_ustring("1 1/2"), feet, typed::ReadMode::kCompatible).value,
            216.0);
  EXPECT_EQ(typed::ReadVolume(quorin_ustring("½"), feet, typed::ReadMode::kCompatible).value,
            864.0);
  // With the default formatter the bare number is square inches and comes back unchanged.
  EXPECT_EQ(
      typed::ReadArea(quorin_ustring("1 1/2"), CLengthFormatter(), typed::ReadMode::kCompatible)
          .value,
      1.5);
}

// Inherits the clearing of translations; a name of its own gives the area tests their own suite.
class TypedAreaLabels : public TypedLengthLabels {};

TEST_F(TypedAreaLabels, ReadsTheLocalizedLabels) {
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  Localization::SetTranslation("Abbreviation for liter", quorin_ustring("ltr"));
  EXPECT_EQ(
      typed::ReadArea(quorin_ustring("2pi²"), CLengthFormatter(), typed::ReadMode::kCompatible)
          .value,
      288.0);
  EXPECT_EQ(
      typed::ReadArea(quorin_ustring("2 sq pi"), CLengthFormatter(), typed::ReadMode::kCompatible)
          .value,
      288.0);
  EXPECT_DOUBLE_EQ(
      typed::ReadVolume(quorin_ustring("2ltr"), CLengthFormatter(), typed::ReadMode::kCompatible)
          .value,
      122.04748818946457);
  // A translation that takes an English word means what it means to ParseArea.
  Localization::SetTranslation("Abbreviation for yard", quorin_ustring("feet"));
  double parsed = 0.0;
  ASSERT_TRUE(CLengthFormatter().ParseArea(quorin_ustring("2 feet"), parsed));
  // Two square yards: a yard is 36 inches, so each counts 36 * 36 = 1296. Two square feet would be
  // 288.
  EXPECT_EQ(parsed, 2 * 1296.0);
  EXPECT_EQ(
      typed::ReadArea(quorin_ustring("2feet²"), CLengthFormatter(), typed::ReadMode::kCompatible)
          .value,
      parsed);
  // Lengths follow the label too: 2 * 36 = 72, where the English word would have given 24.
  EXPECT_EQ(
      typed::ReadLength(quorin_ustring("2 feet"), CLengthFormatter(), typed::ReadMode::kCompatible)
          .value,
      72.0);
}

// A label translated to an English unit word is asked before the words, as
// the parsers ask the labels: blanks around the text never change the value,
// and where ParseArea or ParseVolume reads the text the reader agrees. (The
// grammar once asked the English length words before the litre and gallon
// labels: "2 inch" with "inch" as the litre label was 2 L, "\t2 inch" 2 in³.)
TEST_F(TypedAreaLabels, LabelsComeBeforeTheEnglishWords) {
  // Each key is paired with each word below, so a label collides in turn with words for its own
  // unit, for another length, for an area, for a volume, and with the bare prefixes "sq" and "cu".
  constexpr char const* kKeys[] = {"Abbreviation for inch",       "Abbreviation for feet",
                                   "Abbreviation for millimeter", "Abbreviation for centimeter",
                                   "Abbreviation for meter",      "Abbreviation for yard",
                                   "Abbreviation for liter",      "Abbreviation for gallon"};
  constexpr char const* kWords[] = {"in",    "inch",  "inches", "ft",  "foot",   "feet", "yd",
                                    "yards", "mm",    "cm",     "m",   "metre",  "km",   "mi",
                                    "l",     "liter", "litres", "gal", "gallon", "ml",   "sf",
                                    "cf",    "cy",    "acre",   "ha",  "sq",     "cu"};
  const CLengthFormatter f;
  for (char const* key : kKeys) {
    for (char const* word : kWords) {
      // Clears inside the loop so that just one label is translated at a time. TearDown runs only
      // after the last pair, and leftovers would mix the cases.
      Localization::ClearTranslations();
      Localization::SetTranslation(key, quorin_ustring(word));
      for (bool volume : {false, true}) {
        SCOPED_TRACE(std::string(key) + " = " + word + (volume ? ", volume" : ", area"));
        const auto read = [&](std::string const& text, typed::ReadMode mode) {
          const quorin_ustring t(text);
          return volume ? typed::ReadVolume(t, f, mode) : typed::ReadArea(t, f, mode);
        };
        const std::string plain = std::string("2 ") + word;
        // The text without extra blanks, read in the compatible mode, is the reference for the
        // four variants below. It may be a refusal: some pairs give no unit of the quantity asked
        // for.
        const typed::Reading reference = read(plain, typed::ReadMode::kCompatible);
        double parsed = 0.0;
        const quorin_ustring text(plain);
        // Parse accepts fewer texts than the reader, so its value is compared only where it has
        // one.
        if (volume ? f.ParseVolume(text, parsed) : f.ParseArea(text, parsed)) {
          ASSERT_TRUE(reference.ok);
          EXPECT_TRUE(SameBits(reference.value, parsed)) << reference.value << " " << parsed;
        }
        // The blanks go before and after the text and are tried in both modes; the tab in front
        // also takes the formatter's parser out of play.
        for (auto const& [variant, mode] : {std::pair{"\t" + plain, typed::ReadMode::kCompatible},
                                            std::pair{plain + " ", typed::ReadMode::kCompatible},
                                            std::pair{" " + plain, typed::ReadMode::kField},
                                            std::pair{plain + "\t", typed::ReadMode::kField}}) {
          const typed::Reading r = read(variant, mode);
          // A refusal has to stay a refusal as well. The value check after it still holds then,
          // since refused readings have the value 0.
          EXPECT_EQ(r.ok, reference.ok) << variant;
          EXPECT_TRUE(SameBits(r.value, reference.value)) << variant << ": " << r.value;
        }
      }
    }
  }
}

// Where ParseArea or ParseVolume accepts, the reader gives its value; FormatArea's
// texts, with a tab in front so that the grammar reads them, give the same.
void ExpectAreaVolumeAgreement() {
  std::mt19937_64 rng(0xa2ea);
  std::uniform_real_distribution<double> magnitude(-2.0, 7.0);
  for (ELengthFormat format : {kD, kFI, kDF, kFR}) {
    // Eight steps cover the volume units; the six area units wrap around, so steps 6 and 7 repeat
    // the first two.
    for (int unit = 0; unit < 8; ++unit) {
      for (int precision = 0; precision <= 4; ++precision) {
        CLengthFormatter f;
        f.set_length_format(format);
        f.set_area_unit(static_cast<EAreaUnit>(unit % 6));
        f.set_volume_unit(static_cast<EVolumeUnit>(unit));
        f.set_area_precision(precision);
        f.set_volume_precision(precision);
        for (int i = 0; i < 20; ++i) {
          // Each third value is negative, so the sign is tried in every combination of units and
          // precision.
          const double value = (i % 3 == 0 ? -1.0 : 1.0) * std::pow(10.0, magnitude(rng));
          for (bool volume : {false, true}) {
            // Without units the text is a bare number, and reader and parser must both give it the
            // formatter's unit or the values would part by the conversion factor.
            for (bool with_units : {true, false}) {
              const quorin_ustring text =
                  volume ? f.FormatVolume(value, with_units) : f.FormatArea(value, with_units);
              double parsed = 0.0;
              // Fatal, because a text the formatter wrote and its own parser refused would leave
              // no reference.
              ASSERT_TRUE(volume ? f.ParseVolume(text, parsed) : f.ParseArea(text, parsed))
                  << text.utf8();
              const quorin_ustring tabbed = Tabbed(text);
              // Unlike the length check, both readings must succeed: the grammar has to read
              // whatever FormatArea and FormatVolume write here.
              for (quorin_ustring const* t : {&text, &tabbed}) {
                const typed::Reading r =
                    volume ? typed::ReadVolume(*t, f, typed::ReadMode::kCompatible)
                           : typed::ReadArea(*t, f, typed::ReadMode::kCompatible);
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
  const ValueCase cases[] = {
      {"1.5 m2", 2325.0046500093003}, {"1,5 m²", 2325.0046500093003}, {"0,5 sq ft", 72}};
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

// A slope goes through the two-argument arctangent, so the signs choose the quadrant: "1:-1" is
// 2.356, three quarters of pi, where the arctangent of the quotient would give -0.785. Degrees,
// minutes and seconds are summed first and multiplied once, and the table does the same so that
// the last bit agrees.
TEST(TypedAngleRead, ReadsTheFormsPeopleType) {
  ExpectValues(
      [](quorin_ustring const& t) { return typed::ReadAngle(t, typed::ReadMode::kCompatible); },
      std::begin(kTypedAngles), std::end(kTypedAngles));
  // The degree constant is the formatter's: both read 90 alike.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("90°"), typed::ReadMode::kCompatible).value,
            1.570796326794897);
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("8%"), typed::ReadMode::kCompatible).value,
            std::atan(0.08));
}

TEST(TypedAngleRead, PointsAtWhatItCannotRead) {
  // Degrees, minutes and seconds must come in that order and at most once each, so a second minute
  // mark is out of order. A bare number after degrees is refused, unlike bare inches after feet. A
  // number missing before the colon is reported at 0 with an empty span.
  const FailCase cases[] = {
      {"30° 15", 4, 2, "number without a unit"}, {"15' 30°", 6, 1, "out of order"},
      {"30°15'15'", 8, 1, "out of order"},       {"30 grd", 3, 3, "unknown unit"},
      {"30° 1 rad", 6, 3, "out of order"},       {"1 rad 30°", 6, 1, "unexpected character"},
      {":12", 0, 0, "number expected"},          {"1:x", 2, 1, "number expected"},
      {"1:2:3", 3, 1, "unexpected character"},   {"°", 0, 1, "number expected"},
      {"8 %%", 2, 1, "unexpected character"},    {"1,5°", 1, 1, "not the decimal separator"},
  };
  ExpectFailures(
      [](quorin_ustring const& t) { return typed::ReadAngle(t, typed::ReadMode::kCompatible); },
      std::begin(cases), std::end(cases));
}

void ExpectAngleAgreement() {
  std::mt19937_64 rng(0xa41e);
  // Reaches a little beyond a full turn, about 6.28, in both directions.
  std::uniform_real_distribution<double> radians(-7.0, 7.0);
  // One parser with default settings reads everything; the precision is varied only on the
  // formatter that writes.
  const CAngleFormatter parser;
  for (int precision = 0; precision <= 9; ++precision) {
    CAngleFormatter f;
    f.set_precision(precision);
    for (int i = 0; i < 200; ++i) {
      const quorin_ustring written = f.Format(radians(rng));
      // Builds a slope text from two written degree numbers with a colon between, as the formatter
      // call itself gives only single angles.
      quorin_ustring slope = f.FormatDegrees(radians(rng));
      slope += static_cast<unsigned short>(':');
      slope += f.FormatDegrees(radians(rng) * 10.0);
      for (quorin_ustring const& text : {written, slope}) {
        double parsed = 0.0;
        // Some slopes put together this way are not read by the angle parser. They are skipped
        // because there is no value to compare with.
        if (!parser.Parse(text, parsed)) continue;  // "~ -1:2" has its sign after the blank
        const quorin_ustring tabbed = Tabbed(text);
        for (quorin_ustring const* t : {&text, &tabbed}) {
          const typed::Reading r = typed::ReadAngle(*t, typed::ReadMode::kCompatible);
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
    {"+50%", 0.5},
    {"+1:100", 0.01},
    {"0", 0.0},       // no scale, as Format writes it
    {"1,5", 1.0},     // ScaleFormatter's reading, which stands
    {" 1,5\t", 1.0},  // and blanks around it do not change
};

// A scale is the drawn side over the real side, both brought to inches: "1/4\" = 1'-0\"" is 0.25 /
// 12 = 1/48. That conversion is why "1 cm = 1 m" is 0.009999999999999998 and not exactly 0.01.
TEST(TypedScaleRead, ReadsArchitecturalAndEngineeringScales) {
  ExpectValues(
      [](quorin_ustring const& t) { return typed::ReadScale(t, typed::ReadMode::kCompatible); },
      std::begin(kTypedScales), std::end(kTypedScales));
}

TEST(TypedScaleRead, PointsAtWhatItCannotRead) {
  // Both sides need a unit or neither may have one, and the number without one is blamed: the
  // second 1 in "1 cm = 1". A zero on either side is refused, though a lone "0" is read as no
  // scale. For "1:-100" the span is the whole text.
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
  ExpectFailures(
      [](quorin_ustring const& t) { return typed::ReadScale(t, typed::ReadMode::kCompatible); },
      std::begin(cases), std::end(cases));
}

// What ScaleFormatter::Parse reads (a scale other than 0) the reader returns as it is.
void ExpectScaleAgreement() {
  std::mt19937_64 rng(0x5ca1e);
  std::uniform_real_distribution<double> exponent(-4.0, 4.0);
  // Exponents from -4 to 4 give scales from 0.0001 to 10000, enlargements as well as reductions.
  for (int i = 0; i < 3000; ++i) {
    const quorin_ustring text = ScaleFormatter::Format(std::pow(10.0, exponent(rng)));
    const double parsed = ScaleFormatter::Parse(text);
    // ScaleFormatter::Parse returns the scale itself and no flag. As 0 also stands for no scale, a
    // 0 here could not serve as a reference.
    ASSERT_NE(parsed, 0.0) << text.utf8();
    const quorin_ustring tabbed = Tabbed(text);
    for (quorin_ustring const* t : {&text, &tabbed}) {
      const typed::Reading r = typed::ReadScale(*t, typed::ReadMode::kCompatible);
      ASSERT_TRUE(r.ok) << t->utf8() << ": " << r.reason;
      ASSERT_TRUE(SameBits(r.value, parsed)) << t->utf8();
    }
  }
  // Forms that Format need not write but Parse reads as some nonzero scale. The reader must hand
  // that value on, even for "1.5.5", instead of judging the text by its own grammar.
  for (const char* text : {"1.5.5", "1\" = 8'", "1'6\" = 1'", "100"}) {
    const double parsed = ScaleFormatter::Parse(quorin_ustring(text));
    ASSERT_NE(parsed, 0.0) << text;
    EXPECT_TRUE(SameBits(typed::ReadScale(quorin_ustring(text), typed::ReadMode::kCompatible).value,
                         parsed))
        << text;
  }
}

TEST(TypedScaleAgreement, ReadsWhatScaleFormatterReadsAsItDoes) { ExpectScaleAgreement(); }
TEST_F(TypedScaleAgreementComma, ReadsWhatScaleFormatterReadsAsItDoes) { ExpectScaleAgreement(); }

TEST(TypedScaleWrite, WritesTheCommonScalesAndReadsThemBack) {
  struct Case {
    double scale;
    const char* text;
  };
  // The first group sets a paper size against one foot, the second one inch against whole feet:
  // 3/32 / 12 = 1/128 and 1 / (20 * 12) = 1/240.
  const Case cases[] = {
      {1.0 / 384, "1/32\" = 1'-0\""},
      {1.0 / 192, "1/16\" = 1'-0\""},
      {1.0 / 128, "3/32\" = 1'-0\""},
      {1.0 / 96, "1/8\" = 1'-0\""},
      {1.0 / 64, "3/16\" = 1'-0\""},
      {1.0 / 48, "1/4\" = 1'-0\""},
      {1.0 / 32, "3/8\" = 1'-0\""},
      {1.0 / 24, "1/2\" = 1'-0\""},
      {1.0 / 16, "3/4\" = 1'-0\""},
      {1.0 / 12, "1\" = 1'-0\""},
      {1.0 / 8, "1 1/2\" = 1'-0\""},
      {1.0 / 4, "3\" = 1'-0\""},
      {1.0 / 2, "6\" = 1'-0\""},
      {1.0 / 120, "1\" = 10'"},
      {1.0 / 240, "1\" = 20'"},
      {1.0 / 360, "1\" = 30'"},
      {1.0 / 480, "1\" = 40'"},
      {1.0 / 600, "1\" = 50'"},
      {1.0 / 720, "1\" = 60'"},
      {1.0 / 1200, "1\" = 100'"},
      {0.0208333333333, "1/4\" = 1'-0\""},  // within 1e-9 of 1/48
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const quorin_ustring text = typed::FormatArchitecturalScale(c.scale);
    EXPECT_EQ(text.utf8(), c.text);
    const typed::Reading back = typed::ReadScale(text, typed::ReadMode::kCompatible);
    EXPECT_TRUE(back.ok);
    // The bound is relative, because the last row passes a rounded scale: its text reads back as
    // 1/48, which differs from 0.0208333333333 by about 3e-14.
    EXPECT_NEAR(back.value, c.scale, 1e-9 * c.scale);
  }
  EXPECT_EQ(typed::ReadScale(quorin_ustring("1/4\" = 1'-0\""), typed::ReadMode::kCompatible).value,
            0.25 / 12.0);
  // A scale with no common form, a zero, a negative, a NaN and an infinity give an empty text.
  // 0.0208333 is about 1.6e-6 off 1/48 in relative terms, well outside the 1e-9 that still matched
  // above.
  for (double other :
       {0.01, 1.0, 2.0, 1.0 / 100, 0.0, -1.0 / 48, std::nan(""), HUGE_VAL, 0.0208333}) {
    EXPECT_TRUE(typed::FormatArchitecturalScale(other).empty()) << other;
  }
}

TEST_F(TypedScaleComma, ReadsBothSeparators) {
  // The mirror of the table for the point: there "1,5" is read as 1.0, here "1.5" is. With a colon
  // or a percent sign either separator is read as a decimal one.
  const ValueCase cases[] = {
      {"2,5:1", 2.5},    {"2.5:1", 2.5},
      {"12,5 %", 0.125}, {"0.5 cm = 1 m", 0.5 * 0.39370078740157477 / 39.37007874015748},
      {"12.5 %", 0.125}, {"1.5", 1.0},  // ScaleFormatter's reading, which stands
      {"\t1.5", 1.0},                   // and blanks around it do not change (a fuzz finding)
  };
  ExpectValues(
      [](quorin_ustring const& t) { return typed::ReadScale(t, typed::ReadMode::kCompatible); },
      std::begin(cases), std::end(cases));
}

// ---- Both modes: the notations beyond Parse -------------------------------------------

constexpr typed::ReadMode kCompatible = typed::ReadMode::kCompatible;
constexpr typed::ReadMode kField = typed::ReadMode::kField;
constexpr double kKm = 1e6 / 25.4;  // inches, from 1 in = 25.4 mm
constexpr double kMetre = 39.37007874015748;
constexpr double kCentimetre = 0.39370078740157477;

// `read(text, mode)` gives each value in both modes, with no caution.
template <typename Read>
void ExpectValuesInBothModes(Read read, ValueCase const* begin, ValueCase const* end) {
  // The mode goes into the trace, since the same text runs twice and a failure would not say in
  // which mode.
  for (typed::ReadMode mode : {kCompatible, kField}) {
    SCOPED_TRACE(mode == kField ? "field mode" : "compatible mode");
    // Binds the mode so that the two-argument reader fits the loop that takes one text.
    ExpectValues([&](quorin_ustring const& t) { return read(t, mode); }, begin, end);
    // Reads each text once more, because ExpectValues does not look at the caution.
    for (ValueCase const* c = begin; c != end; ++c) {
      EXPECT_EQ(read(quorin_ustring(c->text), mode).caution, typed::ReadCaution::kNone) << c->text;
    }
  }
}

// Like DefaultLength, but it leaves the mode to the caller so that one table can run in both.
auto LengthIn() {
  return [](quorin_ustring const& t, typed::ReadMode mode) {
    return typed::ReadLength(t, CLengthFormatter(), mode);
  };
}

constexpr ValueCase kNewLengths[] = {
    // subtraction after a term in any unit but feet; after feet the dash
    {"5' 6\" - 2\"", 64},
    {"1 m - 5 cm", kMetre - 5 * kCentimetre},
    {"6\" - 1/4\"", 5.75},
    {"6\"-1/2\"", 5.5},
    {"1 yd - 6 in", 30},
    {"10' 6\" - 1' 2\"", 112},  // the terms after a '-' up to the next join
    {"5' 6\" - 2\" + 1\"", 65},
    {"5' 6 - 2\"", 64},      // the bare inches after feet, then the '-'
    {"-5' 6\" - 2\"", -64},  // the leading sign negates the whole length
    {"10' - 6\"", 126},
    {"10' - 6\" - 1\"", 125},
    // more units
    {"1 km", kKm},
    {"2 kilometres", 2 * kKm},
    {"6 dm", 6 * (100 / 25.4)},
    {"5 mi", 316800},
    {"2 miles", 126720},
    {"1 mile 10 ft", 63480},
    // joined by a comma or "and" after a unit
    {"5 feet, 6 inches", 66},
    {"5 ft, 6 in", 66},
    {"5 ft,6 in", 66},
    {"5 feet and 6 inches", 66},
    {"5 FT AND 6 IN", 66},
    {"1 m, 20 cm", 47.24409448818898},
    {"5', 6\"", 66},
    // blanks
    {"5'\u20096\"", 66},
    {"5'\u200a6\"", 66},
    {"5'\u20076\"", 66},
    {"\u20095 ft\u2009", 60},
    {"5\u2009ft\u20096\u2009in", 66},
    // look-alike marks
    {"5ʹ 6ʺ", 66},
    {"5´ 6´´", 66},
    {"5‘ 6“", 66},
    {"5‘ 6‘‘", 66},
    {"5′ 6′′", 66},
    {"12´´", 12},
    // a leading '+'
    {"+3", 3},
    {"+3\"", 3},
    {"+5 ft", 60},
    {"+ 5 ft", 60},
    {"~ +5 ft", 60},
    {"+5'", 60},
};

// The same sign means two things by what stands before it. In "10' - 6\" - 1\"" the first dash
// follows feet and separates, giving 126, and the second follows inches and subtracts, giving 125.
// A '-' takes the whole run after it, so "10' 6\" - 1' 2\"" is 126 - 14 = 112.
TEST(TypedLengthModes, ReadsTheNewNotationsInBothModes) {
  ExpectValuesInBothModes(LengthIn(), std::begin(kNewLengths), std::end(kNewLengths));
}

// An acre is 43560 square feet, so 43560 * 144 = 6272640. A hectare is 1e10 square millimetres,
// divided by the 645.16 in a square inch. A square mile is 63360 squared.
constexpr ValueCase kNewAreas[] = {
    {"2 SF", 288},
    {"2 sf", 288},
    {"2 sq. ft.", 288},
    {"2 ft2", 288},
    {"2ft2", 288},
    {"3 SY", 3888},
    {"1 acre", 6272640},
    {"2 acres", 12545280},
    {"1.5 ha", 1.5 * (1e10 / 645.16)},
    {"2 sq mi", 8028979200},
    {"1 mi²", 4014489600},
    {"+2 sq ft", 288},
    {"1 sq km", 1e12 / 645.16},
};
// A cubic yard is 36 * 36 * 36 = 46656 cubic inches, three of them 139968. "CY" is a volume here,
// while the area reader refuses it.
constexpr ValueCase kNewVolumes[] = {
    {"3 CF", 5184},      {"3 cf", 5184},    {"1 cu. ft.", 1728},
    {"1 ft3", 1728},     {"1ft3", 1728},    {"3 CY", 139968},
    {"3 cu yd", 139968}, {"3 yd³", 139968}, {"3 cubic yards", 139968},
    {"+2 gal", 462},
};

TEST(TypedAreaModes, ReadsTheNewNotationsInBothModes) {
  ExpectValuesInBothModes(
      [](quorin_ustring const& t, typed::ReadMode mode) {
        return typed::ReadArea(t, CLengthFormatter(), mode);
      },
      std::begin(kNewAreas), std::end(kNewAreas));
  ExpectValuesInBothModes(
      [](quorin_ustring const& t, typed::ReadMode mode) {
        return typed::ReadVolume(t, CLengthFormatter(), mode);
      },
      std::begin(kNewVolumes), std::end(kNewVolumes));
}

auto AngleIn() {
  return [](quorin_ustring const& t, typed::ReadMode mode) { return typed::ReadAngle(t, mode); };
}

TEST(TypedAngleModes, ReadsTheNewNotationsInBothModes) {
  // Between two numbers "in" means rise in run and not inches, so "4 in 12" equals "4:12". A
  // degree mark keeps "1/2°" half a degree in both modes, although the field mode takes a bare
  // fraction as a pitch.
  const ValueCase cases[] = {
      {"4 in 12", std::atan2(4.0, 12.0)}, {"4:12", std::atan2(4.0, 12.0)},
      {"-1 in 2", -0.4636476090008061},   {"+30°", 30 * kPerDegree},
      {"30ʹ", 0.5 * kPerDegree},          {"1/2°", 0.5 * kPerDegree},
  };
  ExpectValuesInBothModes(AngleIn(), std::begin(cases), std::end(cases));
}

// ---- The field mode ---------------------------------------------------------------------

struct CodeCase {
  const char* text;
  // Compared by its enum value, so the table does not depend on the wording of the reason.
  typed::ReadCode code;
  int position;
};

// Checks code and position of each refusal. The length has no column here and is only held to the
// bounds in ExpectWellFormed.
template <typename Read>
void ExpectCodes(Read read, CodeCase const* begin, CodeCase const* end) {
  for (CodeCase const* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const quorin_ustring text(c->text);
    const typed::Reading r = read(text);
    ExpectWellFormed(r, text);
    EXPECT_FALSE(r.ok) << Show(r.value);
    EXPECT_EQ(r.code, c->code) << r.reason;
    // Ties the two ways of reporting together: the reason in the reading must be the text that
    // belongs to its code.
    EXPECT_EQ(std::string_view(r.reason), typed::ReasonText(c->code));
    EXPECT_EQ(r.position, c->position);
  }
}

constexpr typed::ReadCode kIncomplete = typed::ReadCode::kIncomplete;
constexpr typed::ReadCode kNumberExpected = typed::ReadCode::kNumberExpected;

// Half-typed and digit-less texts, most of which Parse reads as 0 or as the
// part before the gap: a number missing at the end is incomplete there, one
// missing before more text is expected where it is missing.
constexpr CodeCase kFieldRefusals[] = {
    {"", kIncomplete, 0},
    {"   ", kIncomplete, 3},
    {"~", kIncomplete, 1},
    {"-", kIncomplete, 1},
    {"~ -", kIncomplete, 3},
    {"+", kIncomplete, 1},
    {"3/", kIncomplete, 2},
    {"6 1/", kIncomplete, 4},
    {"5' -", kIncomplete, 4},
    {"1'-", kIncomplete, 3},
    {"5'-", kIncomplete, 3},
    {"5 ft +", kIncomplete, 6},
    {"5' 6\" +", kIncomplete, 7},
    {"5' 6\" + ", kIncomplete, 8},
    {"5\" -", kIncomplete, 4},
    {"5 ft,", kIncomplete, 5},
    {"5 ft and", kIncomplete, 8},
    {"5 +", kIncomplete, 3},  // a bare number waiting for its next term
    {"5-", kIncomplete, 2},
    {"5' 6 1/", kIncomplete, 7},
    {"'", kNumberExpected, 0},
    {"\"", kNumberExpected, 0},
    {".", kNumberExpected, 0},
    {"mm", kNumberExpected, 0},
    {"ft", kNumberExpected, 0},
    {"~ '", kNumberExpected, 2},
    {"/2\"", kNumberExpected, 0},
    {"3/\"", kNumberExpected, 2},
    {"6 1/\"", kNumberExpected, 4},
    {"--5'", kNumberExpected, 1},
    {"1 1/ 2", kNumberExpected, 4},
};

// Missing at the end and missing before more text are told apart. "6 1/" is incomplete at 4, its
// end, while in "1 1/ 2" the blank after the slash already means a number was expected at 4.
// Trailing blanks count, so "5' 6\" + " is incomplete at 8.
TEST(TypedFieldMode, RefusesHalfTypedAndDigitlessLengths) {
  ExpectCodes(
      [](quorin_ustring const& t) { return typed::ReadLength(t, CLengthFormatter(), kField); },
      std::begin(kFieldRefusals), std::end(kFieldRefusals));
  // Other failures keep their codes.
  const typed::Reading r = typed::ReadLength(quorin_ustring("5 fx"), CLengthFormatter(), kField);
  EXPECT_EQ(r.code, typed::ReadCode::kUnknownUnit);
  // Columns count from one and positions from zero, so position 2 is column 3.
  EXPECT_EQ(r.column, 3);
}

TEST(TypedFieldMode, RefusesHalfTypedAreasAnglesAndScales) {
  const CodeCase areas[] = {
      {"", kIncomplete, 0},
      {"ft", kNumberExpected, 0},
      {"3/", kIncomplete, 2},
      {"3/ sq ft", kNumberExpected, 2},
      {"-", kIncomplete, 1},
      // the unit after the prefix missing
      {"2 sq", kIncomplete, 4},
      {"2 sq. ", kIncomplete, 6},
      {"2 cu", kIncomplete, 4},
  };
  // Points at "2 sq", the third row from the end. The area reader takes the rows up to "2 sq. ";
  // the volume reader takes the common rows before this point and then "2 cu". The offsets depend
  // on the order of the last three rows, so a new row belongs before them.
  const auto common = std::end(areas) - 3;
  ExpectCodes(
      [](quorin_ustring const& t) { return typed::ReadArea(t, CLengthFormatter(), kField); },
      std::begin(areas), common + 2);
  ExpectCodes(
      [](quorin_ustring const& t) { return typed::ReadVolume(t, CLengthFormatter(), kField); },
      std::begin(areas), common);
  ExpectCodes(
      [](quorin_ustring const& t) { return typed::ReadVolume(t, CLengthFormatter(), kField); },
      common + 2, std::end(areas));
  // "4 in" waits for its run and is incomplete at 4. "30° 15" is no half-typed text but a number
  // without a unit, as in the compatible mode.
  const CodeCase angles[] = {
      {"", kIncomplete, 0},     {"°", kNumberExpected, 0},
      {"4/", kIncomplete, 2},   {"4:", kIncomplete, 2},
      {"4 in", kIncomplete, 4}, {"30° 15", typed::ReadCode::kNumberWithoutUnit, 4},
  };
  ExpectCodes([](quorin_ustring const& t) { return typed::ReadAngle(t, kField); },
              std::begin(angles), std::end(angles));
  // A sign may stand once. A second one, even after a blank, is a missing number at its own
  // position, as at 2 in "- -1:12". A well-formed negative such as "-1:100" gets the code for a
  // negative scale instead.
  const CodeCase scales[] = {
      {"", kIncomplete, 0},
      {"1 m =", kIncomplete, 5},
      {"= 1 m", kNumberExpected, 0},
      {"%", kNumberExpected, 0},
      {"-", kIncomplete, 1},
      {"~ -", kIncomplete, 3},
      {"--5", kNumberExpected, 1},
      {"- -1:12", kNumberExpected, 2},
      {"-+5", kNumberExpected, 1},
      {"-:", kNumberExpected, 1},
      {"-1:100", typed::ReadCode::kNegativeScale, 0},
      {"-½", typed::ReadCode::kNegativeScale, 0},
  };
  ExpectCodes([](quorin_ustring const& t) { return typed::ReadScale(t, kField); },
              std::begin(scales), std::end(scales));
}

TEST(TypedFieldMode, ReadsTwoApostrophesAsInchesAndAFractionAngleAsAPitch) {
  // In the field mode two apostrophes are one inch mark, so "5' 6''" is 60 + 6 = 66.
  const ValueCase lengths[] = {
      {"12''", 12}, {"5' 6''", 66}, {"5'6''", 66}, {"6 1/2''", 6.5}, {"~ -12''", -12},
  };
  ExpectValues(
      [](quorin_ustring const& t) { return typed::ReadLength(t, CLengthFormatter(), kField); },
      std::begin(lengths), std::end(lengths));
  // The inch reading holds inside scales as well: 3 inches to 12 give 0.25. Read as feet the same
  // text would be 3.
  EXPECT_EQ(typed::ReadScale(quorin_ustring("3'' = 1'"), kField).value, 0.25);
  // The compatible mode keeps Parse's reading and says so.
  const typed::Reading feet =
      typed::ReadLength(quorin_ustring("12''"), CLengthFormatter(), typed::ReadMode::kCompatible);
  // Twelve feet with a stray mark after them: 12 * 12 = 144. The caution is how a caller can tell
  // that 12 inches may have been meant.
  EXPECT_EQ(feet.value, 144.0);
  EXPECT_EQ(feet.caution, typed::ReadCaution::kDoubledFootMark);

  // A bare fraction is rise over run in the field mode. A whole number before the fraction keeps
  // degrees, so "1 1/2" is one and a half degrees and no pitch.
  const ValueCase angles[] = {
      {"4/12", std::atan2(4.0, 12.0)},   {"-4/12", std::atan2(-4.0, 12.0)},
      {"4 / 12", std::atan2(4.0, 12.0)}, {"6.5/12", std::atan2(6.5, 12.0)},
      {"~ 1/12", 0.08314123188844123},  // as "1:12"
      {"1/2°", 0.5 * kPerDegree},       // a mark keeps degrees
      {"1 1/2", 1.5 * kPerDegree},       {"45", 45 * kPerDegree},
  };
  ExpectValues([](quorin_ustring const& t) { return typed::ReadAngle(t, kField); },
               std::begin(angles), std::end(angles));
  // The arctangent of the rounded quotient may differ in the last place from the two-argument
  // form, so this comparison allows a few steps and the next one, against "4:12", none.
  EXPECT_DOUBLE_EQ(typed::ReadAngle(quorin_ustring("4/12"), kField).value, std::atan(4.0 / 12.0));
  EXPECT_TRUE(
      SameBits(typed::ReadAngle(quorin_ustring("4/12"), kField).value,
               typed::ReadAngle(quorin_ustring("4:12"), typed::ReadMode::kCompatible).value));
  // The compatible mode reads a third of a degree from the same text.
  EXPECT_TRUE(SameBits(typed::ReadAngle(quorin_ustring("4/12"), typed::ReadMode::kCompatible).value,
                       4.0 / 12.0 * kPerDegree));
  // A lone vulgar fraction is the pitch of its slash form (it was 0.75°).
  for (auto const& [vulgar, slash] : {std::pair{"¾", "3/4"}, std::pair{"-½", "-1/2"},
                                      std::pair{" ⅝ ", "5/8"}, std::pair{"1¾", "1 3/4"}}) {
    // Each glyph is held to its slash form read in the same mode, which also covers a sign,
    // surrounding blanks and a whole number before the fraction.
    SCOPED_TRACE(vulgar);
    const typed::Reading r = typed::ReadAngle(quorin_ustring(vulgar), kField);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(SameBits(r.value, typed::ReadAngle(quorin_ustring(slash), kField).value));
  }
}

// The field mode hands out no NaN or infinity: a value beyond the double
// range is out of range there, in every reader; a slope, pitch or grade of
// such numbers is out of range in both modes unless the angle parser reads
// the text (it makes a right angle of "9...9:12").
TEST(TypedFieldMode, RefusesValuesBeyondTheDoubleRange) {
  const std::string nines(400, '9');
  const CLengthFormatter f;
  // In the first text numerator and denominator both overflow, and infinity over infinity would be
  // a NaN. The others overflow as bare numbers, with blanks around, and with a unit.
  const std::string lengths[] = {"1 " + nines + "/" + nines + "\"", nines, " " + nines + " ",
                                 nines + "\"", nines + " ft"};
  for (std::string const& text : lengths) {
    SCOPED_TRACE(text.substr(0, 12));
    const typed::Reading r = typed::ReadLength(quorin_ustring(text), f, kField);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, typed::ReadCode::kOutOfRange);
  }
  for (typed::Reading const& r : {typed::ReadArea(quorin_ustring(nines), f, kField),
                                  typed::ReadVolume(quorin_ustring(nines), f, kField),
                                  typed::ReadAngle(quorin_ustring(nines), kField)}) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, typed::ReadCode::kOutOfRange);
  }
  // The compatible mode keeps the parser's value.
  const typed::Reading compatible =
      typed::ReadLength(quorin_ustring(nines), f, typed::ReadMode::kCompatible);
  // Infinity comes back as a success here, so a caller in the compatible mode has to check for it.
  EXPECT_TRUE(compatible.ok && std::isinf(compatible.value));
  for (typed::ReadMode mode : {kField, typed::ReadMode::kCompatible}) {
    // The arctangent would hide the overflow: an infinite grade gives a right angle and an
    // infinite run gives zero, both finite. The range therefore has to be judged on the numbers
    // and not on the resulting angle.
    for (std::string const& text : {nines + "%", "-" + nines + " %", "12 in " + nines}) {
      SCOPED_TRACE(text.substr(0, 12));
      const typed::Reading r = typed::ReadAngle(quorin_ustring(text), mode);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.code, typed::ReadCode::kOutOfRange);
    }
  }
  EXPECT_FALSE(typed::ReadAngle(quorin_ustring(nines + ":12"), kField).ok);
  EXPECT_FALSE(typed::ReadAngle(quorin_ustring(nines + "/12"), kField).ok);
  // Without a check on the run this would read as a plausible slope of zero.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("1/" + nines), kField).code,
            typed::ReadCode::kOutOfRange);
  // The two-argument arctangent of an infinite rise is a right angle, which the angle parser
  // returns for this text.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring(nines + ":12"), typed::ReadMode::kCompatible).value,
            std::atan2(HUGE_VAL, 12.0));
}

// ---- Cautions -----------------------------------------------------------------------------

TEST(TypedCautions, SayWhatIsDoubtful) {
  struct Case {
    const char* text;
    typed::ReadCaution caution;
    double value;
  };
  using C = typed::ReadCaution;
  // The caution starts at 12 inches after feet and weighs the whole amount: 11 15/16 stays below,
  // while 11 3/2 is 12.5. A '+' or '-' ends the foot term, so "5' + 13\"" is an ordinary sum of 73
  // and "5' 6\" - 13\"" is 66 - 13 = 53.
  const Case lengths[] = {
      {"5' 13\"", C::kInchesOverFoot, 73},
      {"\t5' 13\"", C::kInchesOverFoot, 73},
      {"5 ft 13 in", C::kInchesOverFoot, 73},
      {"5' 12", C::kInchesOverFoot, 72},
      {"5'-12 1/2\"", C::kInchesOverFoot, 72.5},
      {"5' 11 15/16\"", C::kNone, 71.9375},
      {"13\"", C::kNone, 13},
      {"5' + 13\"", C::kNone, 73},
      {"5' 6\" - 13\"", C::kNone, 53},
      {"5' 11 3/2\"", C::kInchesOverFoot, 72.5},
      {"5' 25/2\"", C::kInchesOverFoot, 72.5},
      {"5' 12.5", C::kInchesOverFoot, 72.5},
      {"5' 11.99\"", C::kNone, 71.99},
      {"5' 0000000000012\"", C::kInchesOverFoot, 72},
  };
  for (typed::ReadMode mode : {kCompatible, kField}) {
    for (Case const& c : lengths) {
      SCOPED_TRACE(c.text);
      // The value is read as usual; a caution never turns a reading into a refusal here.
      const typed::Reading r = typed::ReadLength(quorin_ustring(c.text), CLengthFormatter(), mode);
      EXPECT_TRUE(r.ok) << r.reason;
      EXPECT_EQ(r.caution, c.caution);
      EXPECT_EQ(r.value, c.value);
    }
  }
  // Only the compatible mode takes these from Parse.
  const Case compatible[] = {
      {"12''", C::kDoubledFootMark, 144},
      {"6''", C::kDoubledFootMark, 72},
      {"-", C::kNoDigit, -0.0},
      {"\"", C::kNoDigit, 0},
      {"", C::kNoDigit, 0},
      {"\t", C::kNoDigit, 0},
      // A unit no smaller than the one before it (the field mode refuses them).
      {"5'6'", C::kTermsOutOfOrder, 132},
      {"5' 6\" 7\"", C::kTermsOutOfOrder, 73},
  };
  for (Case const& c : compatible) {
    SCOPED_TRACE(c.text);
    const typed::Reading r =
        typed::ReadLength(quorin_ustring(c.text), CLengthFormatter(), typed::ReadMode::kCompatible);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.caution, c.caution);
    // The row for "-" expects -0.0, which a plain == would not tell from 0.0.
    EXPECT_TRUE(SameBits(r.value, c.value));
    const typed::Reading field =
        typed::ReadLength(quorin_ustring(c.text), CLengthFormatter(), kField);
    // Texts without a digit and terms out of order are only doubted in the compatible mode but
    // refused in the field mode.
    if (c.caution == C::kNoDigit || c.caution == C::kTermsOutOfOrder) {
      EXPECT_FALSE(field.ok);
    } else {
      // What is left are the doubled apostrophes, feet in one mode and inches in the other: 144 /
      // 12 = 12.
      EXPECT_EQ(field.value, c.value / 12);  // inches there
    }
  }
  // The limit is 60, for minutes after degrees and for seconds too, as in "30° 15' 60\"". Minutes
  // that stand alone may exceed it: "90'" is one and a half degrees without a caution.
  const Case angles[] = {
      {"30°75'", C::kMinutesOverDegree, (30 + 75 / 60.0) * kPerDegree},
      {"30° 15' 60\"", C::kMinutesOverDegree, (30 + 15 / 60.0 + 60 / 3600.0) * kPerDegree},
      {"30° 59' 59\"", C::kNone, (30 + 59 / 60.0 + 59 / 3600.0) * kPerDegree},
      {"90'", C::kNone, 1.5 * kPerDegree},
  };
  for (typed::ReadMode mode : {kCompatible, kField}) {
    for (Case const& c : angles) {
      SCOPED_TRACE(c.text);
      const typed::Reading r = typed::ReadAngle(quorin_ustring(c.text), mode);
      EXPECT_TRUE(r.ok) << r.reason;
      EXPECT_EQ(r.caution, c.caution);
      EXPECT_EQ(r.value, c.value);
    }
  }
  EXPECT_STREQ(typed::CautionText(C::kInchesOverFoot), "12 inches or more after feet");
  // A value outside the enum gives an empty string, so the result can be printed without a check.
  EXPECT_STREQ(typed::CautionText(static_cast<C>(99)), "");
}

// ---- Columns and faults -----------------------------------------------------------------

TEST_F(TypedLengthLabels, ColumnsCountCodePoints) {
  // Columns count from one: the unit at position 2 is in column 3, the one at position 7 in column
  // 8.
  EXPECT_EQ(
      typed::ReadLength(quorin_ustring("5 fx"), CLengthFormatter(), typed::ReadMode::kCompatible)
          .column,
      3);
  EXPECT_EQ(typed::ReadLength(quorin_ustring("5 ft 6 fx"), CLengthFormatter(),
                              typed::ReadMode::kCompatible)
                .column,
            8);
  // A label outside the BMP: its surrogate pair counts as one column.
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("\U0001D453"));
  const quorin_ustring text("5 \U0001D453 6 fx");
  const typed::Reading r =
      typed::ReadLength(text, CLengthFormatter(), typed::ReadMode::kCompatible);
  EXPECT_EQ(r.code, typed::ReadCode::kUnknownUnit);
  // The position counts the surrogate pair as two units, so the "fx" starts at 7. Six code points
  // stand before it, which makes its column 7 as well.
  EXPECT_EQ(r.position, 7);
  EXPECT_EQ(r.column, 7);
  EXPECT_EQ(typed::ReadLength(quorin_ustring("5 \U0001D453"), CLengthFormatter(),
                              typed::ReadMode::kCompatible)
                .value,
            60.0);
}

TEST_F(TypedLengthLabels, BlanksAroundATextNeverChangeItsValue) {
  // "m" as the millimetre label: Parse reads "2 m" as metres, and so does
  // the grammar; the areas read it as ParseArea does, square millimetres.
  Localization::SetTranslation("Abbreviation for millimeter", quorin_ustring("m"));
  for (const char* text : {"2 m", "\t2 m", " 2 m ", "2 m\t"}) {
    SCOPED_TRACE(text);
    for (typed::ReadMode mode : {kCompatible, kField}) {
      EXPECT_EQ(typed::ReadLength(quorin_ustring(text), CLengthFormatter(), mode).value,
                78.74015748031496);
      EXPECT_EQ(typed::ReadArea(quorin_ustring(text), CLengthFormatter(), mode).value,
                2 * 0.0015500031000062);
    }
  }
}

TEST(TypedAngleRead, HugeRadiansAreOutOfRange) {
  // Both spellings of the unit are tried with a number of 401 digits, past the double range.
  const std::string huge = "1" + std::string(400, '0');
  for (const char* unit : {" rad", " radians"}) {
    const typed::Reading r =
        typed::ReadAngle(quorin_ustring(huge + unit), typed::ReadMode::kCompatible);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, typed::ReadCode::kOutOfRange);
    // The span starts at the number and not at the unit after it.
    EXPECT_EQ(r.position, 0);
  }
  // The tab brings the degree text to the grammar, which refuses the number instead of handing out
  // an infinity.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("\t" + huge + "°"), typed::ReadMode::kCompatible).code,
            typed::ReadCode::kOutOfRange);
}

// ---- The field mode against the compatible mode -------------------------------------------

// A digit, or a number word of the pieces below, which stands for one.
bool HoldsDigit(quorin_ustring const& text) {
  for (int i = 0; i < text.length(); ++i) {
    const unsigned short u = text[i];
    // The three hexadecimal values are the vulgar fractions ½, ¼ and ¾; a text with one of them
    // holds a quantity though it has no decimal digit.
    if ((u >= '0' && u <= '9') || u == 0x00BD || u == 0x00BC || u == 0x00BE) return true;
  }
  // A number word added to the pieces below must be added here as well, or the sweep would report
  // an accepted text as having no digit.
  const std::string utf8 = text.utf8();
  return utf8.find("nine") != std::string::npos || utf8.find("half") != std::string::npos;
}

bool HoldsPair(quorin_ustring const& text, unsigned short unit) {
  // Starting at 1 lets each unit look back at its neighbour; an empty text or one of a single unit
  // never enters the loop.
  for (int i = 1; i < text.length(); ++i) {
    if (text[i] == unit && text[i - 1] == unit) return true;
  }
  return false;
}

// Texts from the pieces of every notation, the half-typed ones included.
quorin_ustring RandomTypedText(std::mt19937_64& rng) {
  // Pieces from lengths, areas, angles and scales are mixed on purpose of coverage: each text goes
  // to all five readers, so most readers also see notations that are not theirs.
  static const char* const kPieces[] = {
      "5", "12", "0", "6", "1/2", "3/4", " ", "'", "\"", "-", "~", ".", ",", "/", "2.5", "ft", "in",
      "mm", "m", "cm", "yd", "km", "mi", "+", "½", "′", "″", "ʹ", "´", "‘", "“", "\u2009", " and ",
      ", ", "°", ":", "=", "%", "sq", "cu", "SF", "CY", "acres", "ha", "rad", "x", "10", "1.", "\t",
      // the forms of construction documents, spreadsheets and survey data
      "nine", "half", " a ", "-inch", "-foot", "e3", "E-2", "±", "µm", "LF", " 500", ",500", "ch",
      "NM", "lin. ", "\u202F", "1 000"};
  // The count may be 0, so the empty text is drawn as well.
  std::uniform_int_distribution<int> count(0, 7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string text;
  for (int n = count(rng); n > 0; --n) text += kPieces[pick(rng)];
  return quorin_ustring(text);
}

void ExpectFieldWithinCompatible() {
  // The property is one-sided: whatever the field mode accepts, the compatible mode must accept
  // with the same value and caution, apart from the readings the field mode documents as its own.
  // A refusal in the field mode says nothing about the other.
  std::mt19937_64 rng(0xf1e1d);
  const ELengthFormat formats[] = {kD, kFI, kDF, kFR};
  int accepted = 0;
  for (int n = 0; n < 20000 * test_support::kSweepScale; ++n) {
    const quorin_ustring text = RandomTypedText(rng);
    CLengthFormatter f;
    f.set_length_format(formats[n % 4]);
    f.set_length_unit(static_cast<ELengthUnit>(n / 4 % 6));
    // The flags are worked out from the raw text, apart from the reader, and mark where the two
    // modes are allowed to differ.
    const bool doubled = HoldsPair(text, '\'');
    bool slash = false;
    for (int i = 0; i < text.length(); ++i) slash = slash || text[i] == '/';
    // A lone vulgar fraction, after blanks, a marker and a sign: a pitch.
    int first = 0;
    // Steps over blanks, the marker and signs so that a vulgar fraction is recognised as lone in a
    // text such as "~ -½". The blanks listed are the kinds the pieces can produce.
    while (first < text.length() &&
           (text[first] == ' ' || text[first] == '\t' || text[first] == 0x2009 ||
            text[first] == 0x202F || text[first] == '~' || text[first] == '-' ||
            text[first] == '+')) {
      ++first;
    }
    int last = text.length();
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' ||
                            text[last - 1] == 0x2009 || text[last - 1] == 0x202F)) {
      --last;
    }
    // Exactly one unit left between the trimmed ends, and it is ½, the one vulgar fraction among
    // the pieces. It then counts like a slash.
    slash = slash || (last == first + 1 && text[first] == 0x00BD);
    // The row order matters: the exceptions below name lengths as 0, angles as 3 and scales as 4.
    const typed::Reading pairs[][2] = {
        {typed::ReadLength(text, f, typed::ReadMode::kCompatible),
         typed::ReadLength(text, f, kField)},
        {typed::ReadArea(text, f, typed::ReadMode::kCompatible), typed::ReadArea(text, f, kField)},
        {typed::ReadVolume(text, f, typed::ReadMode::kCompatible),
         typed::ReadVolume(text, f, kField)},
        {typed::ReadAngle(text, typed::ReadMode::kCompatible), typed::ReadAngle(text, kField)},
        {typed::ReadScale(text, typed::ReadMode::kCompatible), typed::ReadScale(text, kField)},
    };
    for (int kind = 0; kind < 5; ++kind) {
      typed::Reading const& compatible = pairs[kind][0];
      typed::Reading const& field = pairs[kind][1];
      ExpectWellFormed(field, text);
      // Nothing to compare after a refusal, but its code must not claim success.
      if (!field.ok) {
        EXPECT_NE(field.code, typed::ReadCode::kOk);
        continue;
      }
      ++accepted;
      // Holds for every accepted reading, the exempted ones too, which is why it comes before the
      // exceptions are skipped.
      ASSERT_TRUE(HoldsDigit(text)) << kind << ": " << text.utf8();
      // The documented field readings: '' as inches, a fraction angle (a lone
      // vulgar one too) as a pitch.
      if (((kind == 0 || kind == 4) && doubled) || (kind == 3 && slash)) continue;
      ASSERT_TRUE(compatible.ok) << kind << ": " << text.utf8();
      ASSERT_TRUE(SameBits(field.value, compatible.value))
          << kind << ": " << text.utf8() << ": " << Show(field.value) << " vs "
          << Show(compatible.value);
      // The modes must also agree on the doubt, so a caution cannot appear in one of them alone.
      ASSERT_EQ(field.caution, compatible.caution) << kind << ": " << text.utf8();
    }
  }
  // Keeps the sweep from passing because nearly everything was refused.
  EXPECT_GT(accepted, 2000);
}

TEST(TypedFieldMode, AcceptsOnlyTextsWithADigitAsTheCompatibleModeReadsThem) {
  ExpectFieldWithinCompatible();
}
TEST_F(TypedFieldModeComma, AcceptsOnlyTextsWithADigitAsTheCompatibleModeReadsThem) {
  ExpectFieldWithinCompatible();
}

TEST_F(TypedLengthComma, TheCommaIsTheSeparatorAndNeverJoins) {
  // In "5 ft,6 in" the comma belongs to the number: 60 + 0.6 = 60.6. Under the point the same text
  // joins two terms and is 66. The word "and" joins under both.
  const ValueCase cases[] = {
      {"1,5 m", 1.5 * kMetre},  {"5 ft,6 in", 60.6},   {"5 feet and 6 inches", 66},
      {"5' 6,5\" - 2\"", 64.5}, {"1,5 km", 1.5 * kKm},
  };
  ExpectValuesInBothModes(LengthIn(), std::begin(cases), std::end(cases));
  // A comma followed by a blank can neither start a decimal nor join here, so it is refused where
  // it stands.
  const FailCase failures[] = {
      {"5 ft, 6 in", 4, 1, "number expected"},
      {"5 feet, 6 inches", 6, 1, "number expected"},
  };
  ExpectFailures(DefaultLength(), std::begin(failures), std::end(failures));
}

TEST_F(TypedAreaComma, ReadsTheNewUnitsWithTheComma) {
  // The first two rows are areas and the last is a volume, 0.5 * 46656 = 23328. The calls below
  // split the table after the second row, so the order has to stay.
  const ValueCase cases[] = {{"1,5 ha", 1.5 * (1e10 / 645.16)}, {"2,5 SF", 360}, {"0,5 CY", 23328}};
  ExpectValues(
      [](quorin_ustring const& t) {
        return typed::ReadArea(t, CLengthFormatter(), typed::ReadMode::kCompatible);
      },
      std::begin(cases), std::begin(cases) + 2);
  ExpectValues(
      [](quorin_ustring const& t) { return typed::ReadVolume(t, CLengthFormatter(), kField); },
      std::begin(cases) + 2, std::end(cases));
}

// ---- Describe --------------------------------------------------------------------------

TEST(TypedDescribe, QuotesTheOffendingText) {
  const quorin_ustring text("5 fx");
  // The message is the reason followed by the quoted span. With an empty span, as for the missing
  // number in "5 ft +", no quotes follow, and a successful reading gives an empty text.
  EXPECT_EQ(typed::Describe(
                typed::ReadLength(text, CLengthFormatter(), typed::ReadMode::kCompatible), text)
                .utf8(),
            "unknown unit \"fx\"");
  const quorin_ustring plus("5 ft +");
  EXPECT_EQ(typed::Describe(
                typed::ReadLength(plus, CLengthFormatter(), typed::ReadMode::kCompatible), plus)
                .utf8(),
            "number expected");
  EXPECT_EQ(typed::Describe(typed::ReadLength(quorin_ustring("5"), CLengthFormatter(),
                                              typed::ReadMode::kCompatible),
                            quorin_ustring("5"))
                .utf8(),
            "");
  typed::Reading stray;  // a reading of some other, longer text
  stray.reason = "unknown unit";
  stray.position = 3;
  stray.length = 50;
  // The span is cut to the given text: fifty units from position 3 of "5 fx" leave just the "x". A
  // start beyond the end, as with 9, leaves the bare reason.
  EXPECT_EQ(typed::Describe(stray, text).utf8(), "unknown unit \"x\"");
  stray.position = 9;
  EXPECT_EQ(typed::Describe(stray, text).utf8(), "unknown unit");
}

}  // namespace

// ---- What construction documents, spreadsheets and survey data write ----------------------------

namespace {

// The expected value is whatever the plain text reads as, so a row needs no conversion factor but
// does need a plain form that is itself accepted.
struct SameAs {
  const char* text;
  const char* plain;  // the same length in the forms read before
};

// Each new form reads, in both modes and without a caution, as its plain form does.
constexpr SameAs kSpelledLengths[] = {
    // compound adjectives
    {"5/8-inch", "5/8 in"},
    {"10-foot", "10 ft"},
    {"1 1/2-inch", "1 1/2 in"},
    {"300-millimetre", "300 mm"},
    {"2-ft", "2 ft"},
    {"½-inch", "½ in"},
    {"6-1/2-inch", "6 1/2 in"},
    {"10-foot 6-inch", "10 ft 6 in"},
    {"3\u2011inch", "3 in"},
    // plurals and trade abbreviations
    {"6 ins", "6 in"},
    {"3 yds", "3 yd"},
    {"2 mtrs", "2 m"},
    {"2 mtr", "2 m"},
    {"5 cms", "5 cm"},
    {"5 mms", "5 mm"},
    {"5 kms", "5 km"},
    {"12 lin. ft", "12 ft"},
    {"12 lin ft", "12 ft"},
    {"12 linear feet", "12 ft"},
    {"12 LF", "12 ft"},
    {"12 lf", "12 ft"},
    // exponents, as spreadsheets write them
    {"2.5E+02 mm", "250 mm"},
    {"2.5e2 mm", "250 mm"},
    // thousands groups: a blank of four kinds, or both separators
    {"12 500 mm", "12500 mm"},
    {"12\u2009500 mm", "12500 mm"},
    {"12\u202F500 mm", "12500 mm"},
    {"12\u00A0500 mm", "12500 mm"},
    {"1 234 567 mm", "1234567 mm"},
    {"12 500.5 mm", "12500.5 mm"},
    {"1 000", "1000"},
    {"-12 500 mm", "-12500 mm"},
    {"~ 1 500", "~ 1500"},
    {"12,500.5 mm", "12500.5 mm"},
    {"1,234,567.25 mm", "1234567.25 mm"},
    {"1,500.0", "1500.0"},
    {"1 m 12 500 mm", "1 m 12500 mm"},
    // a datum's plus-minus zero
    {"±0.00", "0"},
    {"±0'-0\"", "0"},
    {"± 0 mm", "0"},
    // number words for small counts
    {"nine inches", "9 in"},
    {"Twelve Feet", "12 ft"},
    {"a quarter inch", "0.25 in"},
    {"a half inch", "0.5 in"},
    {"half an inch", "0.5 in"},
    {"half a foot", "0.5 ft"},
    {"a quarter of an inch", "0.25 in"},
    {"three quarters of an inch", "0.75 in"},
    {"two and a half feet", "2.5 ft"},
    {"one and a quarter inches", "1.25 in"},
    {"five feet and six inches", "5 feet and 6 inches"},
    {"two feet six inches", "2 ft 6 in"},
    {"one-inch", "1 in"},
    // out of order only without a '+' or '-' between
    {"3\" + 2'", "27"},
    {"2' 3\" + 2' 3\"", "54"},
    {"5 in + 6 ft", "77"},
    {"1 m - 20 cm + 1 m", "1 m - 20 cm + 100 cm"},
};

// Looks at a single char, so it can be given a pointer to the last one of a string. The terminator
// of an empty string and the bytes of a non-ASCII sign such as "½" or "µ" count as no letter.
bool IsAsciiLetterAt(const char* text) {
  return (text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z');
}

}  // namespace

TEST(TypedSpelledLengths, ReadAsTheirPlainForms) {
  for (typed::ReadMode mode : {kCompatible, kField}) {
    for (SameAs const& c : kSpelledLengths) {
      SCOPED_TRACE(c.text);
      // Read in the same mode as the spelled form, since the two modes can give one text different
      // values.
      const typed::Reading plain =
          typed::ReadLength(quorin_ustring(c.plain), CLengthFormatter(), mode);
      // Fatal, because two refusals would agree on the value 0 and the row would prove nothing.
      ASSERT_TRUE(plain.ok) << c.plain;
      const typed::Reading r = typed::ReadLength(quorin_ustring(c.text), CLengthFormatter(), mode);
      ExpectWellFormed(r, quorin_ustring(c.text));
      EXPECT_TRUE(r.ok) << r.reason << " at " << r.position;
      EXPECT_TRUE(SameBits(r.value, plain.value)) << Show(r.value) << " vs " << Show(plain.value);
      EXPECT_EQ(r.caution, typed::ReadCaution::kNone);
    }
  }
}

TEST(TypedSpelledLengths, ReadTheSurveyAndMetricUnits) {
  // A nautical mile is 1852 metres, written in millimetres before dividing by the 25.4 in an inch.
  constexpr double kNauticalMile = 1852e3 / 25.4;
  constexpr double kMicrometre = 1e-3 / 25.4;
  // A chain is 66 feet or 792 inches, a link a hundredth of it, and a rod 16.5 feet or 198 inches.
  // Both code points that look like the micro sign are tried. Case matters for "NM": the small
  // "nm" is refused in the next test.
  const ValueCase cases[] = {
      {"2 chains", 1584},
      {"1 ch", 792},
      {"3 links", 3 * 7.92},
      {"1 chain 10 links", 792 + 10 * 7.92},
      {"1 rod", 198},
      {"2 rods", 396},
      {"1 nmi", kNauticalMile},
      {"1 NM", kNauticalMile},
      {"2 nautical miles", 2 * kNauticalMile},
      {"5 µm", 5 * kMicrometre},
      {"5 μm", 5 * kMicrometre},
      {"5 um", 5 * kMicrometre},
      {"5 microns", 5 * kMicrometre},
      {"1 mm 5 µm", kMm + 5 * kMicrometre},
  };
  ExpectValuesInBothModes(LengthIn(), std::begin(cases), std::end(cases));
  // Areas and volumes of them; linear feet are no area.
  EXPECT_EQ(typed::ReadArea(quorin_ustring("2 sq chains"), CLengthFormatter()).value,
            2 * 792.0 * 792.0);
  EXPECT_EQ(typed::ReadArea(quorin_ustring("2 LF"), CLengthFormatter()).code,
            typed::ReadCode::kUnknownUnit);
}

TEST(TypedSpelledLengths, RefuseWhatCannotBeToldApart) {
  // A comma with exactly three digits after each one may group thousands or mark decimals, so
  // "1,500" is ambiguous. "1,5" and "1,5000" cannot be groups and only have the wrong separator. A
  // group with both separators, as in "1,500.0", is accepted above, because the point settles
  // which is which.
  const CodeCase cases[] = {
      {"1,500", typed::ReadCode::kAmbiguousSeparator, 1},
      {"1,500 mm", typed::ReadCode::kAmbiguousSeparator, 1},
      {"1,500,000", typed::ReadCode::kAmbiguousSeparator, 1},
      {"1,5", typed::ReadCode::kNotDecimalSeparator, 1},
      {"1,5000", typed::ReadCode::kNotDecimalSeparator, 1},
      {"12.500,5 mm", typed::ReadCode::kNotDecimalSeparator, 6},
      {"1 500 1/2\"", typed::ReadCode::kNumberWithoutUnit, 0},  // a whole and a fraction?
      {"12 50 mm", typed::ReadCode::kNumberWithoutUnit, 0},     // groups are of three
      {"12 5000 mm", typed::ReadCode::kNumberWithoutUnit, 0},
      {"5' 6 500", typed::ReadCode::kNumberWithoutUnit, 3},  // no unit after the groups
      {"±5", typed::ReadCode::kUnexpectedCharacter, 0},
      {"±0.01 m", typed::ReadCode::kUnexpectedCharacter, 0},
      {"1 nm", typed::ReadCode::kUnknownUnit, 2},  // a nanometre?
      {"nine", typed::ReadCode::kNumberWithoutUnit, 0},
      {"thirteen inches", typed::ReadCode::kNumberExpected, 0},
      {"5-fx", typed::ReadCode::kUnknownUnit, 2},
      {"5 lin", typed::ReadCode::kUnknownUnit, 2},
  };
  for (typed::ReadMode mode : {kCompatible, kField}) {
    ExpectCodes(
        [mode](quorin_ustring const& t) { return typed::ReadLength(t, CLengthFormatter(), mode); },
        std::begin(cases), std::end(cases));
  }
  const quorin_ustring text("1,500");
  // The quoted span is the comma itself, the character that can be read in two ways.
  EXPECT_EQ(typed::Describe(typed::ReadLength(text, CLengthFormatter()), text).utf8(),
            "',' may group thousands or mark decimals \",\"");
}

TEST_F(TypedLengthComma, GroupsWithThePointOrABlank) {
  // The mirror of the rule for the point: "12.500,5" holds both separators, so the point can only
  // group, and the value is 12500.5.
  const SameAs cases[] = {
      {"12.500,5 mm", "12500,5 mm"},
      {"1.234.567,25 mm", "1234567,25 mm"},
      {"12 500,5 mm", "12500,5 mm"},
      {"1.500", "1,5"},  // '.' is a separator here too: no group without the ','
  };
  for (typed::ReadMode mode : {kCompatible, kField}) {
    for (SameAs const& c : cases) {
      SCOPED_TRACE(c.text);
      const typed::Reading r = typed::ReadLength(quorin_ustring(c.text), CLengthFormatter(), mode);
      ASSERT_TRUE(r.ok) << r.reason;
      EXPECT_TRUE(SameBits(
          r.value, typed::ReadLength(quorin_ustring(c.plain), CLengthFormatter(), mode).value));
    }
  }
  // Grouped numbers reach the area reader too: 1250.5 square feet of 144 square inches.
  EXPECT_EQ(typed::ReadArea(quorin_ustring("1.250,5 sq ft"), CLengthFormatter()).value,
            1250.5 * 144);
}

// Terms in the wrong order, which used to add up in silence: the field mode
// refuses them at the term, the compatible mode reads them with a caution,
// as the same terms joined by '+'.
TEST(TypedTermsOrder, OutOfOrderRefusedInTheFieldModeAndDoubtedInTheCompatibleOne) {
  struct Case {
    const char* text;
    int position;        // of the offending term
    const char* summed;  // the terms joined by '+'
  };
  // A unit of the same size counts as out of order too, as in "1'2'". The position is that of the
  // later term's number: in "1' 3' 4\"" the 3 at position 3, not the 4 that follows in good order.
  const Case cases[] = {
      {"3\" 2'", 3, "3\" + 2'"},
      {"1' 3' 4\"", 3, "1' + 3' 4\""},
      {"2'3\"2'3\"", 4, "2'3\" + 2'3\""},
      {"3''2'", 3,
       nullptr},  // two apostrophes: inches in the field mode, feet and a stray mark else
      {"5 in 6 ft", 5, "5 in + 6 ft"},
      {"20 cm 1 m", 6, "20 cm + 1 m"},
      {"1'2'", 2, "1' + 2'"},
      {"1' 2yd", 3, "1' + 2yd"},
      {"1'2m", 2, "1' + 2m"},
      {"5' 6\" 7\"", 6, "5' 6\" + 7\""},
      {"5 ft, 6 ft", 6, "5 ft + 6 ft"},
      {"5 feet and 6 feet", 11, "5 feet + 6 feet"},
      {"10-foot 12-foot", 8, "10-foot + 12-foot"},
      {"six inches two feet", 11, "six inches + two feet"},
      {"1 m 20 cm 30 cm", 10, "1 m 20 cm + 30 cm"},
      {"5' 6\" - 1' 2\" 3'", 14, nullptr},
      {"1 ft 2 usft", 5, "1 ft + 2 usft"},
      {"1\" = 1' 3'", 8, nullptr},  // a scale's side
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    const quorin_ustring text(c.text);
    // Rows with an '=' are scales, read whole by the scale reader; the order rule applies within
    // each side.
    const bool scale = std::string_view(c.text).find('=') != std::string_view::npos;
    const typed::Reading field = scale ? typed::ReadScale(text, kField)
                                       : typed::ReadLength(text, CLengthFormatter(), kField);
    ExpectWellFormed(field, text);
    EXPECT_FALSE(field.ok) << Show(field.value);
    EXPECT_EQ(field.code, typed::ReadCode::kOutOfOrder);
    EXPECT_EQ(field.position, c.position);
    // Rows without a summed form are checked in the field mode only.
    if (c.summed == nullptr) continue;
    const typed::Reading compatible = typed::ReadLength(text, CLengthFormatter(), kCompatible);
    ASSERT_TRUE(compatible.ok) << compatible.reason;
    EXPECT_EQ(compatible.caution, typed::ReadCaution::kTermsOutOfOrder);
    // The value must equal the field mode's reading of the joined text. This also shows that a '+'
    // lifts the order rule: "2'3\"2'3\"" and "2'3\" + 2'3\"" both give 27 + 27 = 54.
    EXPECT_EQ(compatible.value,
              typed::ReadLength(quorin_ustring(c.summed), CLengthFormatter(), kField).value);
  }
  EXPECT_EQ(std::string_view(typed::CautionText(typed::ReadCaution::kTermsOutOfOrder)),
            "terms out of order");
}

// The property: a length whose terms, with no '+' or '-' between them, go
// from a unit to one no smaller (inches then feet, centimetres then metres,
// a unit twice) is never accepted in the field mode, and the compatible mode
// doubts it; terms from larger units to smaller ones read as their sum.
TEST(TypedTermsOrder, NoTermOfANoSmallerUnitFollowsWithoutAJoin) {
  // The size in inches serves twice, for the expected sum and for deciding whether a term is
  // smaller than the one before.
  struct Unit {
    const char* text;
    double inches;
  };
  const Unit units[] = {
      {"\"", 1},
      {" in", 1},
      {"in", 1},
      {" inches", 1},
      {"'", 12},
      {" ft", 12},
      {"ft", 12},
      {" feet", 12},
      {" yd", 36},
      {" yds", 36},
      {" mm", kMm},
      {"mm", kMm},
      {" cm", 10 * kMm},
      {" m", 1000 * kMm},
      {"m", 1000 * kMm},
      {" km", 1e6 / 25.4},
      {" mi", 63360},
      {" rod", 198},
      {" chains", 792},
      {" µm", 1e-3 / 25.4},
      {" nmi", 1852e3 / 25.4},
      {"-inch", 1},
      {"-foot", 12},
      {" LF", 12},
  };
  // The two arrays run in parallel: the text and the amount of a quantity share an index, so a
  // change to one needs the same change in the other.
  const char* const quantities[] = {"1", "2", "7", "12", "3 1/2", "1/4", "0.5", "½", "two"};
  const double amounts[] = {1, 2, 7, 12, 3.5, 0.25, 0.5, 0.5, 2};
  // None of these is a '+' or '-', which would close the term and allow any unit after it. The
  // empty join lets terms touch, as in "5'6\"".
  const char* const joins[] = {" ", "", ", ", " and ", "\u2009"};
  std::mt19937_64 rng(0x0de5);
  std::uniform_int_distribution<std::size_t> pick_unit(0, std::size(units) - 1);
  std::uniform_int_distribution<std::size_t> pick_quantity(0, std::size(quantities) - 1);
  std::uniform_int_distribution<std::size_t> pick_join(0, std::size(joins) - 1);
  std::uniform_int_distribution<int> count(2, 5);
  int refused = 0;
  int read = 0;
  for (int n = 0; n < 20000 * test_support::kSweepScale; ++n) {
    std::string text;
    double sum = 0.0;
    // Stays false once a term breaks the order, even when later terms descend again.
    bool ordered = true;
    double last = 0.0;
    const int terms = count(rng);
    for (int t = 0; t < terms; ++t) {
      const std::size_t q = pick_quantity(rng);
      Unit const& unit = units[pick_unit(rng)];
      if (t > 0) {
        text += joins[pick_join(rng)];
        // Strictly smaller is required, so feet after feet, or "LF" after "ft", breaks the order.
        // The first term is left out because nothing stands before it.
        ordered = ordered && unit.inches < last;
      }
      // A number word is a word: blanks between it and letters.
      const bool word = std::string_view(quantities[q]) == "two";
      // The emptiness check has to come first, since back() on an empty string is undefined.
      // Without the blank, a unit and the word would run together, as in "fttwo".
      if (word && !text.empty() && IsAsciiLetterAt(&text.back())) text += ' ';
      text += quantities[q];
      // Keeps "two" and "ft" apart; before a mark such as the foot sign no blank is needed.
      if (word && IsAsciiLetterAt(unit.text)) text += ' ';
      text += unit.text;
      const double inches = unit.inches;
      sum += amounts[q] * inches;
      last = inches;
    }
    SCOPED_TRACE(text);
    const quorin_ustring typed_text(text);
    const typed::Reading field = typed::ReadLength(typed_text, CLengthFormatter(), kField);
    const typed::Reading compatible =
        typed::ReadLength(typed_text, CLengthFormatter(), kCompatible);
    if (!ordered) {
      // Out-of-order terms must be refused for that very reason, and the compatible mode must
      // accept them with the matching caution, so both halves of the rule are checked on one text.
      ASSERT_FALSE(field.ok) << Show(field.value);
      ASSERT_EQ(field.code, typed::ReadCode::kOutOfOrder) << field.reason;
      ASSERT_TRUE(compatible.ok) << compatible.reason;
      ASSERT_EQ(compatible.caution, typed::ReadCaution::kTermsOutOfOrder);
      ++refused;
    } else {
      ASSERT_TRUE(field.ok) << field.reason << " at " << field.position;
      // The bound is relative to the sum, because the factors and the order of the additions here
      // may round differently from the reader's.
      ASSERT_NEAR(field.value, sum, 1e-12 * sum);
      // Other cautions are allowed: a foot term followed by 12 inches is in order and still gives
      // the one for too many inches.
      ASSERT_NE(field.caution, typed::ReadCaution::kTermsOutOfOrder);
      ++read;
    }
  }
  // Both branches need enough texts. Two to five terms drawn at random are seldom in order, hence
  // the lower bound for those that are read.
  EXPECT_GT(refused, 1000);
  EXPECT_GT(read, 100);
}

TEST(TypedPitch, AZeroOrNegativeRunIsRefusedInTheFieldMode) {
  // The position is that of the run, sign included: 2 in "4/-12" and 5 in "4 in 0". A zero rise
  // does not help, as "0/0" shows, and a negative zero counts as zero.
  const CodeCase refused[] = {
      {"4/0", typed::ReadCode::kOutOfRange, 2},    {"4/-12", typed::ReadCode::kOutOfRange, 2},
      {"0:0", typed::ReadCode::kOutOfRange, 2},    {"4:-12", typed::ReadCode::kOutOfRange, 2},
      {"4 in 0", typed::ReadCode::kOutOfRange, 5}, {"-4/-12", typed::ReadCode::kOutOfRange, 3},
      {"0/0", typed::ReadCode::kOutOfRange, 2},    {"4:-0", typed::ReadCode::kOutOfRange, 2},
  };
  ExpectCodes([](quorin_ustring const& t) { return typed::ReadAngle(t, kField); },
              std::begin(refused), std::end(refused));
  // The verticals the pitch writers write, and the slopes people type, read.
  const double up = std::atan2(1.0, 0.0);
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("12/0")).value, up);
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("1:0")).value, up);
  // No mode is passed, and the fraction comes back as a pitch, as it does in the field mode; the
  // compatible mode would read it as degrees.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("-4/12")).value, std::atan2(-4.0, 12.0));
  // A zero rise over a positive run is simply level; it is the run that decides whether a pitch is
  // refused.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("0/12")).value, 0.0);
  // The compatible mode keeps the slope parser's value.
  for (const char* text : {"4:0", "0:0", "4:-12"}) {
    SCOPED_TRACE(text);
    double parsed = 0.0;
    // Texts the field mode refuses above but the slope parser accepts, so its value is the
    // reference here.
    ASSERT_TRUE(CAngleFormatter().Parse(quorin_ustring(text), parsed));
    const typed::Reading r = typed::ReadAngle(quorin_ustring(text), kCompatible);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(SameBits(r.value, parsed));
  }
}

// Every reader takes the numbers the tool prints, the exponent forms
// ("1.5e-7", "1e+21") included, back to the same double.
TEST(TypedExponents, EveryReaderReadsBackShortestNumbers) {
  std::mt19937_64 rng(0xe1e);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  const CLengthFormatter f;
  for (int n = 0; n < 5000 * test_support::kSweepScale; ++n) {
    // Spreads the values over some sixty decades, so the shortest form comes out both as plain
    // digits and with an exponent.
    const double value = mantissa(rng) * std::pow(10.0, exponent(rng));
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that still give back the same double.
    // It adds no terminator, so the string is built from the returned end pointer.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string shortest(buffer, written.ptr);
    char upper[64];
    // The other style of exponent: a capital E, a signed exponent of at least two digits, and
    // seventeen significant digits in all.
    std::snprintf(upper, sizeof upper, "%.16E", value);
    for (const std::string& text : {shortest, std::string(upper)}) {
      SCOPED_TRACE(text);
      const quorin_ustring t(text);
      if (std::strtod(text.c_str(), nullptr) != value) continue;  // "%.16E" may round
      for (typed::ReadMode mode : {kCompatible, kField}) {
        // Compared with the value itself and not with a parser's: a bare number is inches, square
        // inches or cubic inches here, so no factor may touch it.
        EXPECT_EQ(typed::ReadLength(t, f, mode).value, value);
        EXPECT_EQ(typed::ReadArea(t, f, mode).value, value);
        EXPECT_EQ(typed::ReadVolume(t, f, mode).value, value);
        EXPECT_EQ(typed::ReadAngle(quorin_ustring(text + " rad"), mode).value, value);
        EXPECT_EQ(typed::ReadScale(t, mode).value, value);
        // A bare angle is in degrees, so here the value is multiplied once, and the expected side
        // does the same multiplication to match exactly.
        EXPECT_EQ(typed::ReadAngle(t, mode).value, value * kPerDegree);
      }
    }
  }
  // A bearing's E after digits is its letter, no exponent.
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("N45E")).value,
            typed::ReadAngle(quorin_ustring("N 45° E")).value);
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("S45E")).value,
            typed::ReadAngle(quorin_ustring("S 45° E")).value);
  EXPECT_EQ(typed::ReadAngle(quorin_ustring("N 1e1 E")).value,
            typed::ReadAngle(quorin_ustring("N 10° E")).value);
  EXPECT_EQ(typed::ReadArea(quorin_ustring("2.5E+02 sq ft"), f).value, 250.0 * 144);
  EXPECT_EQ(typed::ReadVolume(quorin_ustring("1.5e1 L"), f).value,
            typed::ReadVolume(quorin_ustring("15 L"), f).value);
  // The exponent is taken on the second side of a scale as well: 1 over 1000.
  EXPECT_EQ(typed::ReadScale(quorin_ustring("1:1e3")).value, 0.001);
  // A station's rest takes no exponent.
  EXPECT_FALSE(typed::ReadLength(quorin_ustring("Sta 12+3e1"), f).ok);
}
