/*
 * Checks the writers that turn a length in inches into engineering, scientific, decimal,
 * survey-foot and station text, and the typed-input reader that turns such text back into inches.
 * Fixed tables pin exact strings for the writers and exact values with result codes for the
 * reader, which CheckReads runs in both read modes. Random sweeps then compare the writers with
 * CLengthFormatter and printf. AllRoundTrips joins the two sides by feeding each writer's output
 * to ReadLength and bounding the error by half of the last written digit. The header examples and
 * the round trips run a second time under a comma separator.
 */
#include "common/units/lengthnotations.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "common/units/lengthformatter.h"
#include "common/units/typedinput.h"
#include "platform/osutils.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace quorin::units::lengthnotations;
using namespace test_support;
namespace typedinput = quorin::units::typedinput;
using typedinput::LengthReadOptions;
using typedinput::ReadMode;

namespace {

using U = NotationUnit;
using S = StationLength;

// The library's text with every system separator shown as '.', so that one
// table of expected texts serves both separators.
std::string Dotted(quorin_ustring const& text) {
  std::string s = text.utf8();
  // The separator is asked for on each call, so the result follows whatever the running suite has
  // set. The loop compares UTF-8 bytes, which needs a separator of one byte, such as '.' or ','.
  const auto point = static_cast<char>(quorin::osutils::GetDecimalSeparator());
  for (char& c : s) {
    if (c == point) c = '.';
  }
  return s;
}

// ---- The header's examples ---------------------------------------------------

struct Example {
  // Already formatted when the row is built, so the separator in force at that moment is fixed in
  // the text.
  quorin_ustring text;
  char const* want;
};

// A function rather than a constant table, because the writers must run again after the comma
// suite has changed the separator.
std::vector<Example> HeaderExamples() {
  // Inputs are inches: 14814.72 is 1234.56 ft and gives 12+34.56, while 48605 is 1234.567 m and
  // gives 1+234.567 in 1000-metre stations. A leading '~' marks text that rounding moved off the
  // value, as when 143.999 rounds to 144 and carries into the next foot. Left-out settings take
  // defaults, seen here as two decimals for engineering and four decimals in inches for
  // scientific. -600 is -50 ft and keeps its sign although its station number is 0.
  return {
      {FormatEngineering(66.5), "5' 6.50\""},
      {FormatEngineering(-144.25), "-12' 0.25\""},
      {FormatEngineering(66.5, {2, true}), "5'-6.50\""},
      {FormatEngineering(6.5), "0' 6.50\""},
      {FormatEngineering(60.0), "5' 0.00\""},
      {FormatEngineering(60.0, {2, false, false}), "5'"},
      {FormatEngineering(0.0, {2, false, false}), "0'"},
      {FormatEngineering(143.999), "~ 12' 0.00\""},
      {FormatEngineering(66.5, {0}), "~ 5' 7\""},
      {FormatEngineering(-0.001), "~ 0' 0.00\""},
      {FormatEngineering(1e15), "83333333333333' 4.00\""},
      {FormatScientific(66.5, {4, U::kMillimeters}), "1.6891E+03 mm"},
      {FormatScientific(66.5, {2}), "6.65E+01\""},
      {FormatScientific(-0.5, {1, U::kFeet}), "~ -4.2E-02'"},
      {FormatScientific(12000.024000048, {2, U::kSurveyFeet}), "1.00E+03 ft (US)"},
      {FormatScientific(0.0), "0.0000E+00\""},
      {FormatScientific(1e300, {0}), "1E+300\""},
      {FormatScientific(99.996, {3}), "~ 1.000E+02\""},
      {FormatDecimal(12.5, 1, U::kMillimeters), "317.5 mm"},
      {FormatDecimal(12000.024000048, 2, U::kSurveyFeet), "1000.00 ft (US)"},
      {FormatDecimal(12.0, 3, U::kSurveyFeet), "~ 1.000 ft (US)"},
      {FormatSurveyFeet(12000.024000048), "1000.00 ft (US)"},
      {FormatSurveyFeet(-6.000012000024, 1), "-0.5 ft (US)"},
      {FormatStation(14814.72), "12+34.56"},
      {FormatStation(48605.0, {3, S::kMeters1000}), "1+234.567"},
      {FormatStation(12.0 * 1204.5), "12+04.50"},
      {FormatStation(0.0), "0+00.00"},
      {FormatStation(12.0 * 1299.999), "~ 13+00.00"},
      {FormatStation(-600.0), "-0+50.00"},
      {FormatStation(-12.0 * 150.0, {0}), "-1+50"},
  };
}

TEST(LengthNotationsHeader, ExamplesHold) {
  for (Example const& e : HeaderExamples()) EXPECT_EQ(Dotted(e.text), e.want);
  EXPECT_EQ(NotationUnitOf(kLengthUnitMeters), U::kMeters);
  // Numbers outside the enumerations fall back to a fixed choice: inches for a unit, with factor 1
  // and the inch mark as text, and feet for a station length.
  EXPECT_EQ(NotationUnitOf(static_cast<ELengthUnit>(9)), U::kInches);
  EXPECT_EQ(InchesPer(U::kMillimeters), 0.03937007874015748);
  EXPECT_EQ(InchesPer(U::kSurveyFeet), 12.000024000048);
  EXPECT_EQ(InchesPer(static_cast<U>(42)), 1.0);
  EXPECT_STREQ(UnitText(U::kSurveyFeet), "ft (US)");
  EXPECT_STREQ(UnitText(static_cast<U>(-1)), "\"");
  // The survey foot from its definition, 1200/3937 m, in inches of 25.4 mm.
  EXPECT_DOUBLE_EQ(kInchesPerSurveyFoot, 1200.0 / 3937.0 / 0.0254);
  // 3937 times 0.0254 is 99.9998, and 1200 / 99.9998 scaled by 5000 is 6000000 / 499999. This form
  // divides once, so it can be compared exactly, whereas the two roundings of the definition above
  // need a tolerance.
  EXPECT_EQ(kInchesPerSurveyFoot, 6000000.0 / 499999.0);
  EXPECT_EQ(StationUnit(S::kMeters20), U::kMeters);
  EXPECT_EQ(StationUnit(static_cast<S>(99)), U::kFeet);
  // The size is counted in the unit StationUnit returns, so these are 1000 m and 20 m, not inches.
  EXPECT_EQ(StationSize(S::kMeters1000), 1000);
  EXPECT_EQ(StationSize(S::kMeters20), 20);
}
using LengthNotationsHeaderComma = CommaSuite;
TEST_F(LengthNotationsHeaderComma, ExamplesHold) {
  // These raw comparisons prove that a comma is written. The table below cannot, because Dotted
  // leaves a '.' as it is and would accept text with the wrong separator.
  EXPECT_EQ(FormatEngineering(66.5).utf8(), "5' 6,50\"");
  EXPECT_EQ(FormatScientific(66.5, {4, U::kMillimeters}).utf8(), "1,6891E+03 mm");
  EXPECT_EQ(FormatStation(14814.72).utf8(), "12+34,56");
  EXPECT_EQ(FormatSurveyFeet(12000.024000048).utf8(), "1000,00 ft (US)");
  for (Example const& e : HeaderExamples()) EXPECT_EQ(Dotted(e.text), e.want);
}

// ---- Writers: the edges -------------------------------------------------------

TEST(LengthNotationsWrite, EdgesOfTheDomain) {
  // The largest finite double in inches; multiplying it by 25.4 for millimetres leaves the double
  // range.
  const double kHuge = std::numeric_limits<double>::max();
  // Decimals are capped at 9 for engineering, stations and survey feet and at 16 for scientific,
  // and negative counts act as 0. Ties depend on the writer: engineering turns 0.5 into 1 and 6.5
  // into 7, but scientific turns 8.5 into 8. The part after the plus is padded to the station's
  // width, so 60 in, or 1.524 m, is 0+001.52 in 1000-metre stations. A difference as small as that
  // of 11.9999999999 at nine decimals gets no '~'.
  const Example cases[] = {
      // Non-finite values, as the library's formatters write them.
      {FormatEngineering(kNaN), "nan"},
      {FormatEngineering(-kInf), "-inf"},
      {FormatScientific(kNaN, {2, U::kMillimeters}), "nan mm"},
      {FormatScientific(kHuge, {2, U::kMillimeters}), "inf mm"},  // the conversion overflows
      {FormatStation(kInf), "inf"},
      {FormatSurveyFeet(-kInf), "-inf ft (US)"},
      {FormatDecimal(kNaN, 2, U::kMeters), "nan"},
      // Decimals out of range are clamped.
      {FormatEngineering(66.5, {-3}), "~ 5' 7\""},
      {FormatEngineering(66.5, {40}), "5' 6.500000000\""},
      {FormatScientific(66.5, {-1}), "~ 7E+01\""},
      {FormatScientific(0.1, {99}), "1.0000000000000001E-01\""},
      {FormatStation(600.0, {12}), "0+50.000000000"},
      {FormatSurveyFeet(0.0, 30), "0.000000000 ft (US)"},
      // Other enumerators count as the first.
      {FormatScientific(66.5, {2, static_cast<U>(77)}), "6.65E+01\""},
      {FormatStation(14814.72, {2, static_cast<S>(-4)}), "12+34.56"},
      // Settings of stations.
      {FormatStation(48605.0 / 1234.567 * 72.34, {2, S::kMeters20}), "3+12.34"},
      {FormatStation(48605.0, {2, S::kMeters100}), "~ 12+34.57"},
      {FormatStation(1000.0 * kInchesPerSurveyFoot, {2, S::kSurveyFeet100}), "10+00.00"},
      {FormatStation(-0.001), "~ 0+00.00"},
      {FormatStation(12.0 * 5.0, {2, S::kMeters1000}), "~ 0+001.52"},
      // Every unit of scientific text, and the exponent's forms.
      {FormatScientific(36.0, {1, U::kYards}), "1.0E+00 yd"},
      {FormatScientific(1.0, {3, U::kCentimeters}), "2.540E+00 cm"},
      {FormatScientific(1.0, {3, U::kMeters}), "2.540E-02 m"},
      {FormatScientific(-1e-200, {2}), "-1.00E-200\""},
      {FormatScientific(-0.0, {2}), "0.00E+00\""},
      {FormatScientific(5e-324, {2}), "4.94E-324\""},
      {FormatScientific(kHuge, {3}), "~ 1.798E+308\""},
      {FormatScientific(9.5, {0}), "~ 1E+01\""},  // printf: 9.5 is a tie, to even
      {FormatScientific(8.5, {0}), "~ 8E+00\""},
      // Engineering: the carry at every precision, negative and huge values.
      {FormatEngineering(11.9999999999, {9}), "1' 0.000000000\""},
      {FormatEngineering(11.99, {1}), "~ 1' 0.0\""},
      {FormatEngineering(-11.999), "~ -1' 0.00\""},
      {FormatEngineering(1e9, {2, true}), "83333333'-4.00\""},
      {FormatEngineering(0.5, {0, false, false}), "~ 0' 1\""},
  };
  for (Example const& e : cases) EXPECT_EQ(Dotted(e.text), e.want);
  // A value far beyond 2^53 steps: its feet are the double's own digits.
  const std::string huge = Dotted(FormatEngineering(1e300));
  EXPECT_GE(huge.size(), 299u + std::string("' 0.00\"").size()) << huge;
  // 1e300 / 12 is about 8.33e298, a number of 299 digits, so the foot mark must stand at index
  // 299.
  EXPECT_EQ(huge.find('\''), 299u) << huge;
  EXPECT_EQ(huge.substr(0, 6), "833333") << huge;
  // The largest double is about 1.498e307 ft, or 1.498e305 stations of 100 ft, so the text must
  // open with the sign and a 1.
  const std::string stations = Dotted(FormatStation(-kHuge));
  EXPECT_EQ(stations.substr(0, 2), "-1") << stations;
}

// FormatDecimal of the six units is CLengthFormatter's decimal format.
TEST(LengthNotationsWrite, DecimalIsTheFormattersDecimal) {
  std::mt19937_64 rng(0xdec1);
  std::uniform_real_distribution<double> inches(-1e7, 1e7);
  const CLengthFormatter formatter;
  for (int i = 0; i < 2000 * kSweepScale; ++i) {
    const double value = inches(rng);
    // The same integer is cast to both enumerations, so the test depends on 0 to 5 naming the same
    // units in each. Whole strings are compared, including any '~' and unit text.
    for (int unit = 0; unit <= 5; ++unit) {
      const int decimals = i % 10;
      ASSERT_EQ(
          FormatDecimal(value, decimals, static_cast<U>(unit)),
          formatter.Format(value, kLengthFormatDecimal, decimals, static_cast<ELengthUnit>(unit)))
          << Show(value);
    }
  }
}

// The mantissa and exponent are printf's "%.*E", digit for digit.
TEST(LengthNotationsWrite, ScientificIsPrintfs) {
  std::mt19937_64 rng(0x5c1e);
  // The lower end reaches below the smallest normal double, about 2.2e-308, so subnormal values
  // with few significant bits are covered as well.
  std::uniform_real_distribution<double> exponent(-320.0, 308.0);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  for (int i = 0; i < 20000 * kSweepScale; ++i) {
    const double value = unit(rng) * std::pow(10.0, std::floor(exponent(rng)));
    // An infinite product has no digits to compare, and printf's %E would write INF in capitals
    // where the writer uses lower case.
    if (!std::isfinite(value)) continue;
    const int decimals = i % 17;
    std::string text = Dotted(FormatScientific(value, {decimals}));
    // printf has no inexact marker, so it is removed first. This sweep therefore checks the digits
    // and the exponent, not whether '~' was set correctly.
    if (text.starts_with("~ ")) text = text.substr(2);
    ASSERT_EQ(text, Printf("%.*E\"", decimals, value)) << Show(value);
  }
  // Values near ties and carries, where the fast path must give way.
  for (double value : {0.125, 0.375, 2.5, 9.995, 9.9995, 99.5, 999.95, 1.0 / 3, 0.1, 1e22, 1e23}) {
    // The values meet their tie or carry at different precisions, hence the full range. 0.125 at
    // one decimal is a tie and gives 1.2E-01; 99.5 at one decimal is a tie that also carries,
    // giving 1.0E+02.
    for (int decimals = 0; decimals <= 16; ++decimals) {
      std::string text = Dotted(FormatScientific(value, {decimals}));
      if (text.starts_with("~ ")) text = text.substr(2);
      ASSERT_EQ(text, Printf("%.*E\"", decimals, value)) << Show(value);
    }
  }
}

// ---- Reading ------------------------------------------------------------------

constexpr ReadMode kModes[] = {ReadMode::kCompatible, ReadMode::kField};

// One input with its expected outcome in each read mode. Both codes default to kOk, so a row that
// should be read needs only text and value. Where the modes differ in the tables, the text is
// unfinished: field mode reports kIncomplete, while compatible mode gives an ordinary error such
// as kNumberExpected.
struct ReadCase {
  char const* text;
  double inches;  // when read
  typedinput::ReadCode compatible = typedinput::ReadCode::kOk;
  typedinput::ReadCode field = typedinput::ReadCode::kOk;
};

using typedinput::ReadCode;
constexpr double kMmIn = 1.0 / 25.4;
constexpr double kUsft = kInchesPerSurveyFoot;

void CheckReads(ReadCase const& c, LengthReadOptions const& options) {
  SCOPED_TRACE(c.text);
  for (ReadMode mode : kModes) {
    // Reading with a feet-and-inches format in inches is what makes a bare "1e3" come out as 1000
    // inches.
    const typedinput::Reading r = typedinput::ReadLength(Text(c.text), kLengthFormatFeetInches,
                                                         kLengthUnitInches, mode, options);
    const ReadCode want = mode == ReadMode::kField ? c.field : c.compatible;
    EXPECT_EQ(r.code, want) << (mode == ReadMode::kField ? "field" : "compatible");
    if (want == ReadCode::kOk) {
      // The comparison is exact, so the expected values in the tables must be computed in a way
      // that rounds to the same double as the reader's result.
      EXPECT_EQ(r.value, c.inches) << Show(r.value);
    } else {
      // A failed reading must carry 0 and not a partly read number.
      EXPECT_EQ(r.value, 0.0);
    }
  }
}

TEST(LengthNotationsRead, EngineeringScientificAndSurveyFeet) {
  // Overflow and underflow are treated differently: 1E+400 is out of range, but 1e-400 is read as
  // 0. The 30-digit number with e-29 checks that digits and exponent are combined, since the
  // digits alone exceed any 64-bit integer yet the value is about 1.23. An exponent cut off at the
  // end of the text is unfinished, but one followed by a unit, as in "1.5e+ mm", is an unknown
  // unit in both modes. Compound lengths still add up: 5 ft and 1e1 in make 70.
  const ReadCase cases[] = {
      {"5' 6.50\"", 66.5},
      {"-12' 0.25\"", -144.25},
      {"5'-6.50\"", 66.5},
      {"~ -5'-6.50\"", -66.5},
      {"~ 12' 0.00\"", 144.0},
      {"0' 6.50\"", 6.5},
      {"5'", 60.0},
      {"1.6891E+03 mm", 1.6891E+03 * kMmIn},
      {"6.65E+01\"", 66.5},
      {"~ -4.2E-02'", -4.2E-02 * 12.0},
      {"1.00E+03 ft (US)", 1000.0 * kUsft},
      {"1e3", 1000.0},  // a bare number in the format's unit
      {"2.5e-1 ft", 3.0},
      {"1.5E-07", 1.5e-7},
      {"1E+308 mm", 1e308 * kMmIn},
      {"123456789012345678901234567890e-29 in", 1.2345678901234567890},
      {"0.000e+999 in", 0.0},
      {"5 ft 1e1 in", 70.0},
      {"1E+400 mm", 0.0, ReadCode::kOutOfRange, ReadCode::kOutOfRange},
      {"1e-400 mm", 0.0},
      {"1.5E", 0.0, ReadCode::kNumberExpected, ReadCode::kIncomplete},
      {"1.5e+", 0.0, ReadCode::kNumberExpected, ReadCode::kIncomplete},
      {"1.5e+ mm", 0.0, ReadCode::kUnknownUnit, ReadCode::kUnknownUnit},
      {"5 e", 0.0, ReadCode::kUnknownUnit, ReadCode::kUnknownUnit},
      {"1e3/4", 0.0, ReadCode::kUnexpectedCharacter, ReadCode::kUnexpectedCharacter},
      {"1000.00 ft (US)", 1000.0 * kUsft},
      {"3 usft", 3.0 * kUsft},
      {"3 USFT", 3.0 * kUsft},
      {"3 US ft", 3.0 * kUsft},
      {"3 survey feet", 3.0 * kUsft},
      {"3 survey ft", 3.0 * kUsft},
      {"3 US survey foot", 3.0 * kUsft},
      {"3 feet(us)", 3.0 * kUsft},
      {"5 ft (US) 6 in", 5.0 * kUsft + 6.0},
      {"-1000.00 ft (US)", -1000.0 * kUsft},
      {"3 survey", 0.0, ReadCode::kUnknownUnit, ReadCode::kUnknownUnit},
      {"3 US", 0.0, ReadCode::kUnknownUnit, ReadCode::kUnknownUnit},
      {"3 ft (UK)", 0.0, ReadCode::kNumberExpected, ReadCode::kNumberExpected},
  };
  for (ReadCase const& c : cases) CheckReads(c, {});
  // Every reader takes exponents, as the tool writes numbers.
  EXPECT_EQ(typedinput::ReadArea(Text("1e3 sq ft"), CLengthFormatter()).value, 144000.0);
  // A bare angle is taken as degrees and returned in radians, so 1e1 is ten times pi/180.
  EXPECT_EQ(typedinput::ReadAngle(Text("1e1")).value, 10 * 0.0174532925199433);
  // Areas and volumes know the one-word survey foot, as every length word.
  EXPECT_EQ(typedinput::ReadArea(Text("2 sq usft"), CLengthFormatter()).value, 2.0 * kUsft * kUsft);
}

TEST(LengthNotationsRead, Stations) {
  const double kFt = 12.0;
  const double kM = 1.0 / 0.0254;
  LengthReadOptions stations;
  // Lets a bare "12+34.56" count as a station. The station length stays at its default of 100 ft.
  stations.stations = true;
  // The part after the plus must be smaller than the station: 12+99.99 is read, 12+100 is out of
  // range. It needs no padding, so 1+2 is 102 ft. The sign covers the whole station, so -0+50.00
  // is -50 ft although the number carrying the minus is zero. After "Sta" the rules are strict: a
  // unit, a space before the plus or an exponent is rejected.
  const ReadCase read_as_stations[] = {
      {"12+34.56", (12 * 100.0 + 34.56) * kFt},
      {"Sta 12+34.56", (12 * 100.0 + 34.56) * kFt},
      {"-0+50.00", -50.0 * kFt},
      {"~ -0+50.00", -50.0 * kFt},
      {"Sta -0+50.00", -50.0 * kFt},
      {"-Sta 1+50", -150.0 * kFt},
      {"~ 13+00.00", 1300.0 * kFt},
      {"  12+00  ", 1200.0 * kFt},
      {"1+2", 102.0 * kFt},
      {"12+99.99", 1299.99 * kFt},
      {"12+", 0.0, ReadCode::kNumberExpected, ReadCode::kIncomplete},
      {"Sta 12+", 0.0, ReadCode::kNumberExpected, ReadCode::kIncomplete},
      {"Sta 12", 0.0, ReadCode::kNumberExpected, ReadCode::kIncomplete},
      {"Sta", 0.0, ReadCode::kNumberExpected, ReadCode::kIncomplete},
      {"Sta x", 0.0, ReadCode::kNumberExpected, ReadCode::kNumberExpected},
      {"12+134.56", 0.0, ReadCode::kOutOfRange, ReadCode::kOutOfRange},
      {"12+100", 0.0, ReadCode::kOutOfRange, ReadCode::kOutOfRange},
      {"Sta 12+34.56 ft", 0.0, ReadCode::kUnexpectedCharacter, ReadCode::kUnexpectedCharacter},
      {"Sta 12 +34", 0.0, ReadCode::kUnexpectedCharacter, ReadCode::kUnexpectedCharacter},
      {"Sta 12+3e1", 0.0, ReadCode::kUnexpectedCharacter, ReadCode::kUnexpectedCharacter},
      // Texts that are no station stay lengths.
      {"5' 6\"", 66.0},
      {"1' + 2\"", 14.0},
      {"12", 12.0},
  };
  for (ReadCase const& c : read_as_stations) CheckReads(c, stations);
  // Whole stations beyond the double range.
  const std::string digits(400, '9');
  CheckReads({(digits + "+00").c_str(), 0.0, ReadCode::kOutOfRange, ReadCode::kOutOfRange},
             stations);

  // Without the option only "Sta" makes a station; "12+34.56" is what it was.
  const ReadCase without[] = {
      {"Sta 12+34.56", (12 * 100.0 + 34.56) * kFt},
      {"STA 12+34.56", (12 * 100.0 + 34.56) * kFt},
      {"sta. 12+34.56", (12 * 100.0 + 34.56) * kFt},
      {"12+34.56", 0.0, ReadCode::kNumberWithoutUnit, ReadCode::kNumberWithoutUnit},
      {"12+", 0.0, ReadCode::kNumberWithoutUnit, ReadCode::kIncomplete},
      {"-0+50.00", 0.0, ReadCode::kNumberWithoutUnit, ReadCode::kNumberWithoutUnit},
  };
  for (ReadCase const& c : without) CheckReads(c, {});
  // The short call must behave like field mode with default options. The row "12+" tells the modes
  // apart, since compatible mode would return kNumberWithoutUnit instead of kIncomplete.
  for (ReadCase const& c : without) {
    SCOPED_TRACE(c.text);
    const typedinput::Reading a = typedinput::ReadLength(Text(c.text), CLengthFormatter());
    const typedinput::Reading b =
        typedinput::ReadLength(Text(c.text), CLengthFormatter(), ReadMode::kField, {});
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.value, b.value);
  }

  // Every station length.
  struct Metric {
    S length;
    char const* text;
    double inches;
  };
  const Metric metric[] = {
      {S::kMeters1000, "1+234.567", 1234.567 * kM},
      {S::kMeters100, "12+34.56", 1234.56 * kM},
      {S::kMeters20, "3+12.34", (3 * 20.0 + 12.34) * kM},
      {S::kSurveyFeet100, "10+00.00", 1000.0 * kUsft},
  };
  for (Metric const& m : metric) {
    SCOPED_TRACE(m.text);
    LengthReadOptions options;
    options.stations = true;
    options.station_length = m.length;
    const typedinput::Reading r =
        typedinput::ReadLength(Text(m.text), CLengthFormatter(), ReadMode::kField, options);
    ASSERT_TRUE(r.ok) << r.reason;
    // A relative tolerance is used because the expected products may round differently from the
    // reader's own conversion.
    EXPECT_NEAR(r.value, m.inches, 1e-9 * m.inches);
  }
  LengthReadOptions chains;
  // The station length applies even when only the word "Sta" marks the station. In 20-metre
  // stations the largest plus part is just under 20, so 3+20 is refused, though it would be 320 ft
  // by default.
  chains.station_length = S::kMeters20;
  CheckReads({"Sta 3+20", 0.0, ReadCode::kOutOfRange, ReadCode::kOutOfRange}, chains);
}

// ---- Round trips ----------------------------------------------------------------

// Values a writer meets: the edges, then random ones over many magnitudes.
std::vector<double> RoundTripValues() {
  // These cover carries into the next foot (11.999, 143.999), values that can round to zero
  // (0.004, -1e-300), a station number of zero with a minus sign (-600) and magnitudes where
  // doubles are spaced wider than the last written digit (1e300).
  std::vector<double> values = {0.0,   -0.0,   11.999, -11.999, 143.999, 0.004,  -0.004,
                                0.005, -600.0, 1e9,    -1e9,    1e12,    1e15,   -1e15,
                                1e100, 1e300,  -1e300, 66.5,    1e-9,    -1e-300};
  // The fixed seed yields the same values on each call, so every writer and setting meets the same
  // list.
  std::mt19937_64 rng(0x70a57);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-4, 10);
  for (int i = 0; i < 400 * kSweepScale; ++i) {
    values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
  }
  return values;
}

// Whatever `write` writes, ReadLength reads back in both modes within
// `tolerance` of the value.
template <typename Write, typename Tolerance>
void RoundTrip(char const* name, Write write, Tolerance tolerance,
               LengthReadOptions const& options = {}) {
  for (double value : RoundTripValues()) {
    const quorin_ustring text = write(value);
    for (ReadMode mode : kModes) {
      const typedinput::Reading r = typedinput::ReadLength(text, CLengthFormatter(), mode, options);
      // A failed ASSERT leaves only this call of RoundTrip; AllRoundTrips carries on with the next
      // writer or setting.
      ASSERT_TRUE(r.ok) << name << ": " << text.utf8() << " " << r.reason << " at " << r.position;
      // The second term allows for a few roundings of a double, which outweigh the text's own
      // error at large values. For 143.999 at two decimals the engineering text reads back as 144,
      // an error of 0.001 against an allowed 0.005.
      const double allowed = tolerance(value) + 1e-15 * std::fabs(value);
      ASSERT_LE(std::fabs(r.value - value), allowed)
          << name << ": " << Show(value) << " -> " << text.utf8() << " -> " << Show(r.value);
    }
  }
}

void AllRoundTrips() {
  for (int decimals = 0; decimals <= 9; ++decimals) {
    // One unit of the last written decimal. Correct rounding is off by at most half of it, which
    // is the tolerance used below after conversion to inches.
    const double step = std::pow(10.0, -decimals);
    SCOPED_TRACE(decimals);
    for (bool dash : {false, true}) {
      for (bool zero_inches : {false, true}) {
        RoundTrip(
            "engineering",
            [&](double v) {
              return FormatEngineering(v, {decimals, dash, zero_inches});
            },
            [&](double) { return step / 2; });
      }
    }
    RoundTrip(
        "survey feet", [&](double v) { return FormatSurveyFeet(v, decimals); },
        [&](double) { return step / 2 * kInchesPerSurveyFoot; });
    for (int length = 0; length <= 4; ++length) {
      const auto station = static_cast<S>(length);
      LengthReadOptions options;
      options.stations = true;
      options.station_length = station;
      // The step is in feet, metres or survey feet, while errors are measured in inches. In metres
      // at two decimals, half a step is 0.005 m, or about 0.197 in.
      const double inches = InchesPer(StationUnit(station));
      RoundTrip(
          "station",
          [&](double v) {
            return FormatStation(v, {decimals, station});
          },
          [&](double) { return step / 2 * inches; }, options);
      // "Sta" before the text makes it a station without the option.
      LengthReadOptions marked;
      // Only the option that accepts bare stations stays off; the length must still match the
      // writer's, or the number before the plus would be multiplied by the wrong station size.
      marked.station_length = station;
      RoundTrip(
          "marked station",
          [&](double v) {
            // After the marker, where the reader looks for the word.
            const quorin_ustring station_text = FormatStation(v, {decimals, station});
            // The marker is '~' and a space, hence two characters: "~ 13+00.00" becomes "~ Sta
            // 13+00.00". Without a marker, Left(0) is empty and the word goes first.
            const int marker = station_text[0] == '~' ? 2 : 0;
            quorin_ustring text = station_text.Left(marker);
            text += quorin_ustring("Sta ");
            text += station_text.Mid(marker);
            return text;
          },
          [&](double) { return step / 2 * inches; }, marked);
    }
  }
  for (int decimals = 0; decimals <= 16; ++decimals) {
    for (int unit = 0; unit <= 6; ++unit) {
      SCOPED_TRACE(unit);
      RoundTrip(
          "scientific",
          [&](double v) {
            return FormatScientific(v, {decimals, static_cast<U>(unit)});
          },
          [&](double v) {
            // The mantissa is at least 1, so half a unit of its last digit is never more than this
            // share of the value: 66.5 at no decimals reads back as 70, off by 3.5 where 33.25 is
            // allowed. The factor just above 1 absorbs rounding in the bound itself, and 1e-300
            // keeps it above zero for a value of 0.
            return std::pow(10.0, -decimals) / 2 * std::fabs(v) * (1 + 1e-12) + 1e-300;
          });
    }
  }
}

TEST(LengthNotationsRoundTrip, ReadLengthReadsBackWhatEveryWriterWrites) { AllRoundTrips(); }
using LengthNotationsRoundTripComma = CommaSuite;
// Repeats the round trips with a comma as the decimal separator, so the reader has to accept the
// comma that the writers now produce.
TEST_F(LengthNotationsRoundTripComma, ReadLengthReadsBackWhatEveryWriterWrites) { AllRoundTrips(); }

}  // namespace
