/*
 * Checks how CLengthFormatter writes areas and volumes as text and reads such text back, with
 * values held in square or cubic inches. Tables of settings and expected results go through
 * ExpectTexts and ExpectReads, which build a new formatter for each case. Two further tests
 * compare the formatter with a second computation written here on the standard library, and a
 * third writes values and reads them back within a rounding bound. Translations are state shared
 * by the whole process, so the tests that set them use a fixture that clears them afterwards. The
 * suites at the end expect ',' as the decimal separator and cannot share a process with those that
 * expect '.'.
 */
#include "common/units/lengthformatter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/localization.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace test_support;

namespace {

// The settings that areas and volumes read; the rest stay at their defaults.
struct Settings {
  // These initial values have to agree with a newly built CLengthFormatter, because the tests use
  // kDefault and a plain formatter interchangeably: both show 216 as "1.5 ft²".
  ELengthFormat format = kLengthFormatFeetInches;
  // Kept as an int so that a case can hold a number outside the enumerations. Only the decimal
  // format reads it; the other formats choose their unit themselves.
  int unit = 0;  // the area or the volume unit, whichever the case is about
  int precision = 2;
};

constexpr Settings kDefault{};
// Takes any int, also one that names no unit: Decimal(6) for areas and Decimal(-1) are used on
// purpose to reach the texts without a label.
constexpr Settings Decimal(int unit, int precision = 2) {
  return {kLengthFormatDecimal, unit, precision};
}
// Leaves the unit at 0, which has no effect as long as the format is not decimal.
constexpr Settings InFormat(ELengthFormat format, int precision = 2) {
  return {format, 0, precision};
}

// Lets one table runner and one expected computation serve both kinds, which differ in the
// thresholds (144 and 1728), the exponent and the number of units.
enum class Quantity { kArea, kVolume };
using enum Quantity;

// Sets the unit and precision of one quantity only; those of the other stay at the formatter's
// defaults. A test that uses one formatter for both has to call the other setters itself.
CLengthFormatter For(Quantity quantity, Settings s) {
  CLengthFormatter formatter;
  formatter.set_length_format(s.format);
  if (quantity == kArea) {
    formatter.set_area_unit(static_cast<EAreaUnit>(s.unit));
    formatter.set_area_precision(s.precision);
  } else {
    formatter.set_volume_unit(static_cast<EVolumeUnit>(s.unit));
    formatter.set_volume_precision(s.precision);
  }
  return formatter;
}
CLengthFormatter ForAreas(Settings s) { return For(kArea, s); }
CLengthFormatter ForVolumes(Settings s) { return For(kVolume, s); }

// Asks for the unit text each time, so that the result can go straight into Read. Tests of the
// bare number call FormatArea or FormatVolume with false instead.
quorin_ustring Write(Quantity quantity, CLengthFormatter const& formatter, double value) {
  return quantity == kArea ? formatter.FormatArea(value, true)
                           : formatter.FormatVolume(value, true);
}

// Passes on the parser's success flag, while the number in square or cubic inches comes back
// through value.
bool Read(Quantity quantity, CLengthFormatter const& formatter, quorin_ustring const& text,
          double& value) {
  return quantity == kArea ? formatter.ParseArea(text, value) : formatter.ParseVolume(text, value);
}

struct FormatCase {
  Settings settings;
  double value;
  const char* text;  // with units
};

// One text to parse and what must come of it. The text is only pointed to, so a string built for a
// case has to live until ExpectReads returns.
struct ParseCase {
  Settings settings;
  const char* text;
  bool ok;
  // In square or cubic inches, whatever unit the text names. Failing cases put 0.0 here, because
  // the parsers set the output to zero when they reject a text.
  double value;
};

// Builds the formatter anew for each case, so no setting carries over to the next row. A mismatch
// does not stop the loop, and one run reports every wrong row.
void ExpectTexts(Quantity quantity, std::vector<FormatCase> const& cases) {
  for (const FormatCase& c : cases) {
    // Seventeen significant digits identify a double exactly; with fewer, 143.99999999999997 would
    // be reported as 144, which falls on the other side of the feet threshold.
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value << " -> " << c.text);
    EXPECT_EQ(Write(quantity, For(quantity, c.settings), c.value).utf8(), c.text);
  }
}

void ExpectReads(Quantity quantity, std::vector<ParseCase> const& cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    double value = kSentinel;  // must be overwritten, also on failure
    EXPECT_EQ(Read(quantity, For(quantity, c.settings), quorin_ustring(c.text), value), c.ok);
    // The comparison is exact, without a tolerance. Expected values therefore have to be the
    // double that number times factor gives, which is why some rows spell out a product such as 4
    // * 0.15500031000062.
    EXPECT_EQ(value, c.value);
  }
}

// ---- The header's examples ----------------------------------------------------

TEST(AreaVolumeHeader, ExamplesHold) {
  // A plain formatter shows feet from 144 in² on and two decimals at most. 1000 / 144 is 6.944...,
  // shown as 6.94, while 288 / 144 gives 2.00 and loses its zeros and its point. With precision 0,
  // 360 / 144 = 2.5 is a tie and goes to the even 2.
  const CLengthFormatter d;
  EXPECT_EQ(d.FormatArea(288.0, true).utf8(), "2 ft²");
  EXPECT_EQ(d.FormatArea(288.0, false).utf8(), "2");
  EXPECT_EQ(d.FormatArea(143.99, true).utf8(), "143.99 in²");
  EXPECT_EQ(d.FormatArea(1000.0, true).utf8(), "6.94 ft²");
  EXPECT_EQ(d.FormatArea(216.0, true).utf8(), "1.5 ft²");
  EXPECT_EQ(ForAreas(InFormat(kLengthFormatFeetInches, 0)).FormatArea(360.0, true).utf8(), "2 ft²");
  EXPECT_EQ(ForAreas(Decimal(kAreaUnitSquareMeters)).FormatArea(10000.0, true).utf8(), "6.45 m²");

  // Volumes switch at 1728, the cubic inches in a cubic foot: 1000 stays in inches, and 5000 /
  // 1728 = 2.893... becomes 2.89. Litres and gallons get no exponent, as their labels already name
  // a volume.
  EXPECT_EQ(d.FormatVolume(3456.0, true).utf8(), "2 ft³");
  EXPECT_EQ(d.FormatVolume(1000.0, true).utf8(), "1000 in³");
  EXPECT_EQ(d.FormatVolume(5000.0, true).utf8(), "2.89 ft³");
  EXPECT_EQ(ForVolumes(Decimal(kVolumeUnitLiters)).FormatVolume(100.0, true).utf8(), "1.64 L");
  EXPECT_EQ(ForVolumes(Decimal(kVolumeUnitGallons)).FormatVolume(462.0, true).utf8(), "2 gal");

  // The value passed here decides the unit only in the feet-and-inches format. With the decimal
  // format the chosen unit is named even for 0.0.
  EXPECT_EQ(d.GetAreaUnitsString(100.0).utf8(), "in²");
  EXPECT_EQ(d.GetAreaUnitsString(144.0).utf8(), "ft²");
  EXPECT_EQ(ForAreas(Decimal(kAreaUnitSquareMeters)).GetAreaUnitsString(0.0).utf8(), "m²");
  EXPECT_EQ(d.GetVolumeUnitsString(1728.0).utf8(), "ft³");
  // Keeps litres set while the format varies, to show that the volume unit counts in the decimal
  // format alone.
  auto liters = [](ELengthFormat format) {
    return ForVolumes({format, kVolumeUnitLiters, 2}).GetVolumeUnitsString(0.0).utf8();
  };
  EXPECT_EQ(liters(kLengthFormatDecimal), "L");
  EXPECT_EQ(liters(kLengthFormatFeetInches), "in³");
  EXPECT_EQ(liters(kLengthFormatDecimalFeet), "ft³");

  // In the inch formats a precision p is named as the fraction 1/2^p: 2 gives 1/4 and 4 gives
  // 1/16. Precision 0 is written as "0" rather than "1/1". Decimal formats show a zero with p
  // decimals instead.
  EXPECT_EQ(d.FormatAreaPrecisionString(2).utf8(), "1/4 in²");
  EXPECT_EQ(d.FormatAreaPrecisionString(0).utf8(), "0 in²");
  EXPECT_EQ(d.FormatVolumePrecisionString(4).utf8(), "1/16 in³");
  EXPECT_EQ(ForAreas(Decimal(kAreaUnitSquareMeters)).FormatAreaPrecisionString(2).utf8(),
            "0.00 m²");
  EXPECT_EQ(ForVolumes(Decimal(kVolumeUnitLiters)).FormatVolumePrecisionString(2).utf8(), "0.00 L");

  // A label has to be parted from the number by a blank, so "3ft" fails, while a number alone is
  // taken in the unit of the format. For feet and inches that is inches, although the formatter
  // shows larger areas in feet.
  ExpectReads(kArea, {
                         {kDefault, "2 ft²", true, 288.0},
                         {kDefault, "2 FT2", true, 288.0},
                         {kDefault, "1.5 m2", true, 2325.0046500093003},
                         {kDefault, "1.5", true, 1.5},
                         {kDefault, "5²", true, 5.0},
                         {kDefault, "12", true, 12.0},
                         {kDefault, "3ft", false, 0.0},
                         {kDefault, "3 sq ft", false, 0.0},
                         {kDefault, "10 sq", false, 0.0},
                         {kDefault, " ft", false, 0.0},
                         {kDefault, "", false, 0.0},
                     });
  ExpectReads(kVolume, {
                           {kDefault, "2 L", true, 122.04748818946457},
                           {kDefault, "2 gal", true, 462.0},
                           {kDefault, "1 ft3", true, 1728.0},
                           {kDefault, "13", true, 13.0},
                       });
}

// ---- Formatting ---------------------------------------------------------------

TEST(AreaVolumeFormat, ShowsAreasInTheUnitOfTheLengthFormat) {
  // The unit is chosen from the raw value before rounding, so 143.99 stays in inches. Zeros are
  // stripped only behind a decimal point: 1 in² is 0.000645 m², rounds to 0.00 and shows as 0,
  // while 100 keeps both its zeros.
  ExpectTexts(
      kArea,
      {
          {kDefault, 144.0, "1 ft²"},    // the threshold itself is feet
          {kDefault, 100.0, "100 in²"},  // zeros before the point stay
          {kDefault, 0.0, "0 in²"},
          {kDefault, -500.0, "-500 in²"},  // the signed value is compared: inches
          {InFormat(kLengthFormatFeetInches, 0), 216.0, "2 ft²"},   // 1.5 to the even 2
          {InFormat(kLengthFormatFeetInches, 0), 1000.0, "7 ft²"},  // no point: nothing stripped
          {Decimal(kAreaUnitSquareMeters), 1550.0031000062002, "1 m²"},
          {Decimal(kAreaUnitSquareMeters), 1.0, "0 m²"},
          {Decimal(kAreaUnitSquareMillimeters), 1.0, "645.16 mm²"},
          {Decimal(kAreaUnitSquareCentimeters), 1.0, "6.45 cm²"},
          {Decimal(kAreaUnitSquareYards), 2916.0, "2.25 yd²"},
          {Decimal(kAreaUnitSquareFeet), 100.0, "0.69 ft²"},
          {Decimal(kAreaUnitSquareInches), 100.0, "100 in²"},
          {InFormat(kLengthFormatDecimalFeet), 72.0, "0.5 ft²"},
          {InFormat(kLengthFormatFractional), 12.5, "12.5 in²"},
          {InFormat(kLengthFormatFractional), 1000.0, "1000 in²"},  // never feet
          {InFormat(kLengthFormatFeetInches, 5), 1000.0, "6.94444 ft²"},
          // Joined from a second table of worked cases; repeats are kept.
          {{kLengthFormatFeetInches, 0, 2}, 288.0, "2 ft²"},
          {{kLengthFormatFeetInches, 0, 2}, 144.0, "1 ft²"},
          {{kLengthFormatFeetInches, 0, 2}, 143.99, "143.99 in²"},
          {{kLengthFormatFeetInches, 0, 2}, 100.0, "100 in²"},
          {{kLengthFormatFeetInches, 0, 2}, 216.0, "1.5 ft²"},
          {{kLengthFormatFeetInches, 0, 2}, 1000.0, "6.94 ft²"},
          {{kLengthFormatFeetInches, 0, 2}, 0.0, "0 in²"},
          {{kLengthFormatFeetInches, 0, 0}, 216.0, "2 ft²"},
          {{kLengthFormatFeetInches, 0, 0}, 360.0, "2 ft²"},
          {{kLengthFormatFeetInches, 0, 2},
           -500.0,
           "-500 in²"},  // below the threshold, sign included
          {{kLengthFormatDecimal, kAreaUnitSquareMeters, 2}, 1550.0031000062002, "1 m²"},
          {{kLengthFormatDecimal, kAreaUnitSquareMeters, 2}, 10000.0, "6.45 m²"},
          {{kLengthFormatDecimal, kAreaUnitSquareMeters, 2}, 1.0, "0 m²"},
          {{kLengthFormatDecimal, kAreaUnitSquareMillimeters, 2}, 1.0, "645.16 mm²"},
          {{kLengthFormatDecimal, kAreaUnitSquareYards, 2}, 2916.0, "2.25 yd²"},
          {{kLengthFormatDecimalFeet, 0, 2}, 72.0, "0.5 ft²"},
          {{kLengthFormatFractional, 0, 2}, 12.5, "12.5 in²"},
      });
}

TEST(AreaVolumeFormat, ShowsVolumesInTheUnitOfTheLengthFormat) {
  // The factors can be followed by hand: 1 in³ is 16.387064 cm³, shown as 16.39, and 46656 is 27 *
  // 1728, one cubic yard. The fractional format keeps 5000 in inches, where feet and inches would
  // switch to feet.
  ExpectTexts(kVolume,
              {
                  {kDefault, 1728.0, "1 ft³"},
                  {kDefault, 1727.0, "1727 in³"},
                  {InFormat(kLengthFormatDecimalFeet), 864.0, "0.5 ft³"},
                  {InFormat(kLengthFormatFractional), 5000.0, "5000 in³"},
                  {Decimal(kVolumeUnitLiters), 61.02374409473229, "1 L"},
                  {Decimal(kVolumeUnitCubicMeters), 61023.74409473229, "1 m³"},
                  {Decimal(kVolumeUnitCubicCentimeters), 1.0, "16.39 cm³"},
                  {Decimal(kVolumeUnitCubicMillimeters), 1.0, "16387.06 mm³"},
                  {Decimal(kVolumeUnitCubicYards), 46656.0, "1 yd³"},
                  {Decimal(kVolumeUnitCubicFeet), 864.0, "0.5 ft³"},
                  // Joined from a second table of worked cases; repeats are kept.
                  {{kLengthFormatFeetInches, 0, 2}, 3456.0, "2 ft³"},
                  {{kLengthFormatFeetInches, 0, 2}, 1728.0, "1 ft³"},
                  {{kLengthFormatFeetInches, 0, 2}, 1000.0, "1000 in³"},
                  {{kLengthFormatFeetInches, 0, 2}, 5000.0, "2.89 ft³"},
                  {{kLengthFormatDecimalFeet, 0, 2}, 864.0, "0.5 ft³"},
                  {{kLengthFormatDecimal, kVolumeUnitLiters, 2}, 61.02374409473229, "1 L"},
                  {{kLengthFormatDecimal, kVolumeUnitLiters, 2}, 100.0, "1.64 L"},
                  {{kLengthFormatDecimal, kVolumeUnitGallons, 2}, 462.0, "2 gal"},
                  {{kLengthFormatDecimal, kVolumeUnitCubicMeters, 2}, 61023.74409473229, "1 m³"},
                  {{kLengthFormatDecimal, kVolumeUnitCubicCentimeters, 2}, 1.0, "16.39 cm³"},
              });
}

TEST(AreaVolumeFormat, LeavesTheUnitTextOffOnRequest) {
  // Leaving the unit text off does not change the choice of unit: 216 still turns into 1.5 square
  // feet. The bare number alone cannot tell a reader which unit it is in.
  const CLengthFormatter d;
  EXPECT_EQ(d.FormatArea(216.0, false).utf8(), "1.5");
  EXPECT_EQ(d.FormatVolume(5000.0, false).utf8(), "2.89");
  EXPECT_EQ(ForVolumes(Decimal(kVolumeUnitLiters)).FormatVolume(100.0, false).utf8(), "1.64");
  EXPECT_EQ(d.FormatArea(288.0, false).utf8(), "2");
}

TEST(AreaVolumeFormat, NamesPrecisionsInTheLengthFormat) {
  // The precision named is the argument, not the one stored in the formatter. This formatter is
  // set to 2 decimals and still names three for the argument 3.
  EXPECT_EQ(ForAreas(InFormat(kLengthFormatDecimalFeet)).FormatAreaPrecisionString(3).utf8(),
            "0.000 ft²");
  EXPECT_EQ(ForAreas(InFormat(kLengthFormatFractional)).FormatAreaPrecisionString(3).utf8(),
            "1/8 in²");
  EXPECT_EQ(ForVolumes(InFormat(kLengthFormatDecimalFeet)).FormatVolumePrecisionString(1).utf8(),
            "0.0 ft³");
  EXPECT_EQ(ForVolumes(Decimal(kVolumeUnitGallons)).FormatVolumePrecisionString(0).utf8(), "0 gal");
  // A negative precision is named like 0.
  EXPECT_EQ(CLengthFormatter().FormatVolumePrecisionString(-3).utf8(), "0 in³");
}

TEST(AreaVolumeFormat, NamesTheUnitsAndPrecisionsOfEveryLengthFormat) {
  // One formatter is carried through the whole test to show that changing the length format leaves
  // the stored volume unit alone. The order of the steps matters, as each expectation depends on
  // the last format set.
  CLengthFormatter liters = ForVolumes(Decimal(kVolumeUnitLiters));
  EXPECT_EQ(Utf8(liters.GetVolumeUnitsString(0.0)), "L");
  liters.set_length_format(kLengthFormatFeetInches);
  EXPECT_EQ(Utf8(liters.GetVolumeUnitsString(0.0)), "in³");
  liters.set_length_format(kLengthFormatDecimalFeet);
  EXPECT_EQ(Utf8(liters.GetVolumeUnitsString(0.0)), "ft³");

  CLengthFormatter def;
  // Values on both sides of each threshold; the threshold itself already counts as feet.
  EXPECT_EQ(Utf8(def.GetAreaUnitsString(143.99)), "in²");
  EXPECT_EQ(Utf8(def.GetAreaUnitsString(144.0)), "ft²");
  EXPECT_EQ(Utf8(def.GetVolumeUnitsString(1727.99)), "in³");
  EXPECT_EQ(Utf8(def.GetVolumeUnitsString(1728.0)), "ft³");

  EXPECT_EQ(Utf8(def.FormatAreaPrecisionString(2)), "1/4 in²");
  EXPECT_EQ(Utf8(def.FormatAreaPrecisionString(0)), "0 in²");
  EXPECT_EQ(Utf8(def.FormatVolumePrecisionString(4)), "1/16 in³");
  EXPECT_EQ(Utf8(ForAreas(Decimal(kAreaUnitSquareMeters)).FormatAreaPrecisionString(2)), "0.00 m²");
  EXPECT_EQ(Utf8(ForAreas(InFormat(kLengthFormatDecimalFeet)).FormatAreaPrecisionString(3)),
            "0.000 ft²");
  // The format is still decimal feet from the last change above, so the litres stay unused here.
  EXPECT_EQ(Utf8(liters.FormatVolumePrecisionString(2)), "0.00 ft³");
  // Back in the decimal format the litres set at the start show again, without being set a second
  // time.
  liters.set_length_format(kLengthFormatDecimal);
  EXPECT_EQ(Utf8(liters.FormatVolumePrecisionString(2)), "0.00 L");
}

// Each clamp and each value outside an enumeration gives the text the header names.
TEST(AreaVolumeFormat, HasDefinedTextsOutsideTheDomain) {
  // Negative precisions act as 0, down to the smallest int. NaN is shown in feet and minus
  // infinity in inches. A small negative value keeps its sign when it rounds to zero. An unknown
  // unit or format leaves the value undivided and writes the exponent without a label.
  ExpectTexts(kArea, {
                         {InFormat(kLengthFormatFeetInches, -3), 216.0, "2 ft²"},  // precision 0
                         {InFormat(kLengthFormatFeetInches, std::numeric_limits<int>::min()), 216.0,
                          "2 ft²"},
                         {kDefault, kNaN, "nan ft²"},
                         {kDefault, -kNaN, "-nan ft²"},
                         {kDefault, kInf, "inf ft²"},
                         {kDefault, -kInf, "-inf in²"},
                         {kDefault, -0.001, "-0 in²"},
                         {kDefault, -0.0, "-0 in²"},
                         {Decimal(6), 5.0, "5 ²"},
                         {Decimal(-1), 5.0, "5 ²"},
                         {{static_cast<ELengthFormat>(4), 0, 2}, 500.0, "500 ²"},
                         {{static_cast<ELengthFormat>(-7), 0, 2}, 500.0, "500 ²"},
                     });
  // 8 is the first number past the eight volume units. An unknown format gives the bare exponent
  // too, even where the unit itself is a valid one.
  ExpectTexts(kVolume, {
                           {Decimal(8), 5.0, "5 ³"},
                           {Decimal(std::numeric_limits<int>::max()), 5.0, "5 ³"},
                           {{static_cast<ELengthFormat>(9), kVolumeUnitLiters, 2}, 5.0, "5 ³"},
                           {kDefault, kNaN, "nan ft³"},
                       });
  // Above 64 decimals the text stops at 64 (1e-30 has no zero in its 64th).
  char sixty_four[100];
  // The library's printf gives the expected digits. The result needs 66 characters and a
  // terminator, which fit the 100 of the buffer.
  std::snprintf(sixty_four, sizeof sixty_four, "%.64f", 1e-30);
  EXPECT_EQ(ForAreas(InFormat(kLengthFormatFractional, 1000)).FormatArea(1e-30, false).utf8(),
            sixty_four);
  // The 2 counts the leading "0.". The length shows that no trailing zero was stripped, which
  // would otherwise hide a limit other than kMaxFixedPrecision.
  EXPECT_EQ(std::string(sixty_four).size(), 2u + quorin_ustring::kMaxFixedPrecision);
  // A huge value keeps all its digits.
  char exact[400];
  // 1e300 has 301 digits before the point, so the buffer has room for them and the unit. "%.0f"
  // matches a precision of 2 here because the formatter strips the two zero decimals and the
  // point.
  std::snprintf(exact, sizeof exact, "%.0f in²", 1e300);
  EXPECT_EQ(ForAreas(InFormat(kLengthFormatFractional)).FormatArea(1e300, true).utf8(), exact);
  // The unit query has to agree with FormatArea, which also puts NaN in feet.
  EXPECT_EQ(CLengthFormatter().GetAreaUnitsString(kNaN).utf8(), "ft²");
}

TEST(AreaVolumeFormat, HasDocumentedTextsForNanInfinitiesAndOtherUnits) {
  CLengthFormatter def;
  EXPECT_EQ(Utf8(def.FormatArea(kNaN, true)), "nan ft²");
  EXPECT_EQ(Utf8(def.FormatArea(kInf, true)), "inf ft²");
  EXPECT_EQ(Utf8(def.FormatArea(-kInf, true)), "-inf in²");
  EXPECT_EQ(Utf8(def.FormatArea(-0.001, false)), "-0");
  CLengthFormatter negative;
  // Both setters accept the negative number, and formatting then acts as with precision 0: 216 /
  // 144 = 1.5 becomes 2 and 100.5 becomes 100, both ties going to the even digit.
  negative.set_area_precision(-3);
  negative.set_volume_precision(-3);
  EXPECT_EQ(Utf8(negative.FormatArea(216.0, true)), "2 ft²");
  EXPECT_EQ(Utf8(negative.FormatVolume(100.5, true)), "100 in³");
  CLengthFormatter odd_unit = ForAreas(Decimal(9));
  // ForAreas set only the area unit, so the volume unit needs its own call to be outside the
  // enumeration as well.
  odd_unit.set_volume_unit(static_cast<EVolumeUnit>(9));
  EXPECT_EQ(Utf8(odd_unit.FormatArea(5.0, true)), "5 ²");
  EXPECT_EQ(Utf8(odd_unit.FormatVolume(5.0, true)), "5 ³");
  CLengthFormatter odd_format = ForAreas({static_cast<ELengthFormat>(7), 0, 2});
  EXPECT_EQ(Utf8(odd_format.FormatArea(500.0, true)), "500 ²");
  double v = 1.0;
  // With a unit outside the enumeration a bare number is taken as square inches, so 5 stays 5. The
  // variable starts at 1.0 so that an untouched output would show.
  EXPECT_TRUE(odd_unit.ParseArea(Text("5"), v));
  EXPECT_EQ(v, 5.0);
}

// ---- Parsing ------------------------------------------------------------------

TEST(AreaVolumeParse, ReadsTypedAreas) {
  // The exponent may be left out after a label, and letter case does not matter, so "2 ft", "2
  // FT2" and "2 ft²" all give 2 * 144 = 288. A label overrides the unit of the format; without
  // one, decimal square metres turn 10 into 15500.031000062001 square inches.
  ExpectReads(
      kArea, {
                 {kDefault, "2 ft", true, 288.0},
                 {kDefault, "2 ft2", true, 288.0},
                 {kDefault, "3 yd²", true, 3888.0},
                 {kDefault, "5 mm", true, 0.007750015500031},
                 {kDefault, "2.5 in", true, 2.5},
                 {kDefault, "4 Cm2", true, 4 * 0.15500031000062},
                 {kDefault, "100", true, 100.0},
                 {kDefault, "-2 ft", true, -288.0},
                 {kDefault, "  2  ft", true, 288.0},  // blanks before and after the number
                 {Decimal(kAreaUnitSquareMeters), "10", true, 15500.031000062001},
                 {Decimal(kAreaUnitSquareMeters), "10 in", true, 10.0},  // a label wins
                 {InFormat(kLengthFormatDecimalFeet), "3", true, 432.0},
                 {InFormat(kLengthFormatFractional), "3", true, 3.0},
                 // Joined from a second table of worked cases; repeats are kept.
                 {{kLengthFormatFeetInches, 0, 2}, "2 ft", true, 288.0},
                 {{kLengthFormatFeetInches, 0, 2}, "2 ft2", true, 288.0},
                 {{kLengthFormatFeetInches, 0, 2}, "2 ft²", true, 288.0},
                 {{kLengthFormatFeetInches, 0, 2}, "2 FT", true, 288.0},
                 {{kLengthFormatFeetInches, 0, 2}, "2 FT2", true, 288.0},
                 {{kLengthFormatFeetInches, 0, 2}, "1.5 m2", true, 2325.0046500093003},
                 {{kLengthFormatFeetInches, 0, 2}, "3 yd²", true, 3888.0},
                 {{kLengthFormatFeetInches, 0, 2}, "5 mm", true, 0.007750015500031},
                 {{kLengthFormatFeetInches, 0, 2}, "2.5 in", true, 2.5},
                 {{kLengthFormatFeetInches, 0, 2}, "12.5 ft²", true, 1800.0},
                 {{kLengthFormatFeetInches, 0, 2}, "3 m2", true, 3.0 * 1550.0031000062002},
                 {{kLengthFormatFeetInches, 0, 2}, "100", true, 100.0},
                 {{kLengthFormatFeetInches, 0, 2}, "1.5", true, 1.5},
                 {{kLengthFormatDecimal, kAreaUnitSquareMeters, 2}, "10", true, 15500.031000062001},
                 {{kLengthFormatDecimalFeet, 0, 2}, "3", true, 432.0},
                 {{kLengthFormatFeetInches, 0, 2}, "10 sq", false, 0.0},
                 {{kLengthFormatFeetInches, 0, 2}, "", false, 0.0},
                 {{kLengthFormatFeetInches, 0, 2}, " ft", false, 0.0},
                 {{kLengthFormatFeetInches, 0, 2}, "²", false, 0.0},
                 {{kLengthFormatFeetInches, 0, 2}, "12", true, 12.0},
                 {{kLengthFormatFeetInches, 0, 2}, "2", true, 2.0},
                 {{kLengthFormatDecimalFeet, 0, 2}, "12", true, 1728.0},
                 {{kLengthFormatFeetInches, 0, 2}, "abc ft", false, 0.0},
                 {{kLengthFormatFeetInches, 0, 2}, "3 sq ft", false, 0.0},
                 {{kLengthFormatFeetInches, 0, 2}, "3ft", false, 0.0},
                 {{kLengthFormatFeetInches, 0, 2}, "3ft2", false, 0.0},
             });
}

// The final digit is an exponent only where a label stands before it.
TEST(AreaVolumeParse, TellsAnExponentDigitFromADigitOfTheNumber) {
  // Without a blank there is no place for a label, so "22" is the number 22. In "2 ft22" the text
  // before the last digit is "ft2", which is no label, and neither is "ft22", so the whole text
  // fails.
  ExpectReads(kArea, {
                         {kDefault, "2", true, 2.0},
                         {kDefault, "22", true, 22.0},
                         {kDefault, "-1.2", true, -1.2},
                         {kDefault, "2²", true, 2.0},
                         {kDefault, "2 2", false, 0.0},  // "" is no label, and "2" is none either
                         {kDefault, "2 ft22", false, 0.0},  // one exponent at most
                         {kDefault, "2 ft2²", false, 0.0},
                         {kDefault, "2 ft3", false, 0.0},  // the volume exponent
                         {kDefault, "2 ft³", false, 0.0},
                     });
  // For volumes the exponent digit is 3, and a bare "3" remains a number. The exponent is also
  // accepted after a litre label, although the formatter does not write one there.
  ExpectReads(kVolume, {
                           {kDefault, "3", true, 3.0},
                           {kDefault, "1 ft³", true, 1728.0},
                           {kDefault, "1 ft2", false, 0.0},
                           {kDefault, "2 L3", true, 122.04748818946457},
                       });
}

TEST(AreaVolumeParse, RejectsWhatIsNotANumberAndALabel) {
  // Failures here come from either half: the part behind the last blank is no label, as in "2 ft."
  // or "2 L", or the part before it is no plain decimal number, as in "1e3 in" or "nan ft". The
  // last row is a text the formatter itself writes for an unknown unit, and it is not read back.
  ExpectReads(kArea, {
                         {kDefault, "²", false, 0.0},  // only the exponent
                         {kDefault, " ²", false, 0.0},
                         {kDefault, "2 ft ", false, 0.0},  // nothing after the last blank
                         {kDefault, "2 ft.", false, 0.0},
                         {kDefault, "2 L", false, 0.0},     // litres are volumes
                         {kDefault, "abc ft", false, 0.0},  // the number must be one
                         {kDefault, "2ft²", false, 0.0},
                         {kDefault, "1e3 in", false, 0.0},
                         {kDefault, "~ 2 ft", false, 0.0},  // areas carry no marker
                         {kDefault, "nan ft", false, 0.0},
                         {kDefault, "inf", false, 0.0},
                         {kDefault, "1,5 m2", false, 0.0},  // ',' is no decimal separator here
                         {kDefault, "\t2 ft", false, 0.0},  // only U+0020 is a blank
                         {kDefault, "5 ²", false, 0.0},     // the unit text of a unit without label
                     });
  ExpectReads(kVolume, {
                           {kDefault, "", false, 0.0},
                           {kDefault, "3", true, 3.0},
                           {kDefault, "3 cc", false, 0.0},
                           {kDefault, "3 L ", false, 0.0},
                       });
}

TEST(AreaVolumeParse, ReadsTypedVolumes) {
  // Volumes follow the rules of areas with cubic factors: 2 gal is 2 * 231 = 462 and 1 yd is
  // 46656. A bare number counts as cubic inches in the default format and as cubic feet in the
  // decimal feet format, where 0.5 gives 864.
  ExpectReads(kVolume,
              {
                  {kDefault, "2 l", true, 122.04748818946457},
                  {kDefault, "2 GAL", true, 462.0},
                  {kDefault, "1 m3", true, 61023.74409473229},
                  {kDefault, "100", true, 100.0},
                  {kDefault, "1 yd", true, 46656.0},
                  {kDefault, "1000 mm³", true, 1000 * 6.102374409473229e-05},
                  {Decimal(kVolumeUnitLiters), "2", true, 122.04748818946457},
                  {Decimal(kVolumeUnitGallons), "2", true, 462.0},
                  {InFormat(kLengthFormatDecimalFeet), "0.5", true, 864.0},
                  // Joined from a second table of worked cases; repeats are kept.
                  {{kLengthFormatFeetInches, 0, 2}, "2 L", true, 122.04748818946457},
                  {{kLengthFormatFeetInches, 0, 2}, "2 l", true, 122.04748818946457},
                  {{kLengthFormatFeetInches, 0, 2}, "2 gal", true, 462.0},
                  {{kLengthFormatFeetInches, 0, 2}, "1 ft3", true, 1728.0},
                  {{kLengthFormatFeetInches, 0, 2}, "1 ft³", true, 1728.0},
                  {{kLengthFormatFeetInches, 0, 2}, "1 m3", true, 61023.74409473229},
                  {{kLengthFormatFeetInches, 0, 2}, "100", true, 100.0},
                  {{kLengthFormatFeetInches, 0, 2}, "13", true, 13.0},
                  {{kLengthFormatFeetInches, 0, 2}, "3", true, 3.0},
                  {{kLengthFormatDecimal, kVolumeUnitLiters, 2}, "2", true, 122.04748818946457},
                  {{kLengthFormatDecimalFeet, 0, 2}, "2", true, 3456.0},
                  {{kLengthFormatFeetInches, 0, 2}, "2 sq", false, 0.0},
                  {{kLengthFormatFeetInches, 0, 2}, "³", false, 0.0},
                  {{kLengthFormatFeetInches, 0, 2}, "abc L", false, 0.0},
              });
}

TEST(AreaVolumeParse, HasDefinedResultsOutsideTheDomain) {
  // 400 nines exceed the range of a double. The parser still reports success and gives an infinity
  // with the sign of the text.
  const std::string huge(400, '9');
  const std::string padded = std::string(100, ' ') + "2 ft²";  // beyond the inline buffer
  // The strings joined inside the table are temporaries. Their c_str() pointers stay valid because
  // temporaries live to the end of the whole call statement; moving the table into a variable of
  // its own would leave them dangling.
  ExpectReads(kArea,
              {
                  {Decimal(42), "10", true, 10.0},  // square inches for a unit outside EAreaUnit
                  {Decimal(42), "10 m2", true, 15500.031000062001},
                  {{static_cast<ELengthFormat>(12), 0, 2}, "10", true, 10.0},
                  {kDefault, (huge + " yd").c_str(), true, kInf},
                  {kDefault, ("-" + huge).c_str(), true, -kInf},
                  {kDefault, padded.c_str(), true, 288.0},
              });
  // A volume unit outside the enumeration makes a bare number count as cubic inches.
  ExpectReads(kVolume, {
                           {Decimal(-5), "10", true, 10.0},
                       });
  // Texts of any units: lone surrogates, NULs, the superscripts of the other kind.
  const unsigned short odd[] = {'2', ' ', 0xD800, 0, 'f', 't', 0x00B3, 0x00B2};
  double value = kSentinel;
  // The length has to be passed because the array holds a zero unit in the middle. The last unit
  // is the square exponent and may be taken off, but what then remains behind the blank is no
  // label, so the text is rejected.
  EXPECT_FALSE(CLengthFormatter().ParseArea(quorin_ustring(odd, 8), value));
  EXPECT_EQ(value, 0.0);
}

// ---- Translated labels --------------------------------------------------------

class AreaVolumeTranslated : public testing::Test {
 protected:
  // Runs after a failed assertion too. Without it a translated label would stay set for later
  // tests in the same process, which expect the English ones.
  void TearDown() override { Localization::ClearTranslations(); }
};

TEST_F(AreaVolumeTranslated, ATranslatedFootReplacesFtEverywhere) {
  // The first argument is the key of the label, the second the text shown for it. One entry serves
  // both areas and volumes, in writing as well as in reading.
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  const CLengthFormatter d;
  EXPECT_EQ(d.FormatArea(288.0, true).utf8(), "2 pi²");
  EXPECT_EQ(d.FormatVolume(3456.0, true).utf8(), "2 pi³");
  EXPECT_EQ(d.GetAreaUnitsString(144.0).utf8(), "pi²");
  EXPECT_EQ(d.FormatArea(100.0, true).utf8(), "100 in²");
  EXPECT_EQ(ForAreas(InFormat(kLengthFormatDecimalFeet)).FormatAreaPrecisionString(2).utf8(),
            "0.00 pi²");
  // The translation replaces the English label instead of adding a second one. Letter case is
  // still ignored for it, since "pi" consists of ASCII letters.
  ExpectReads(kArea, {
                         {kDefault, "2 pi2", true, 288.0},
                         {kDefault, "2 PI²", true, 288.0},
                         {kDefault, "2 ft", false, 0.0},  // the English label is no longer one
                     });
  ExpectReads(kVolume, {
                           {kDefault, "1 pi3", true, 1728.0},
                           {kDefault, "1 ft3", false, 0.0},
                       });
}

TEST_F(AreaVolumeTranslated, ChangesShowInTheNextCall) {
  // Built before the translation is set and used again after it. The changed text shows that the
  // formatter looks the label up in each call and keeps no copy from its construction.
  const CLengthFormatter litres = ForVolumes(Decimal(kVolumeUnitLiters));
  EXPECT_EQ(litres.FormatVolume(61.02374409473229, true).utf8(), "1 L");
  Localization::SetTranslation("Abbreviation for liter", quorin_ustring("ℓ"));
  EXPECT_EQ(litres.FormatVolume(61.02374409473229, true).utf8(), "1 ℓ");
  ExpectReads(kVolume, {
                           {kDefault, "2 ℓ", true, 122.04748818946457},
                           {kDefault, "2 L", false, 0.0},
                       });
  // Cleared in the middle of the test, not just in TearDown, to show that the same formatter goes
  // back to the English label.
  Localization::ClearTranslations();
  EXPECT_EQ(litres.FormatVolume(61.02374409473229, true).utf8(), "1 L");
  ExpectReads(kVolume, {{kDefault, "2 L", true, 122.04748818946457}});
}

TEST_F(AreaVolumeTranslated, MatchesOnlyAsciiLettersIgnoringCase) {
  // The label is a Cyrillic letter that looks like the Latin one. Reading it back needs an exact
  // match, as its capital is not folded to it.
  Localization::SetTranslation("Abbreviation for meter", quorin_ustring("м"));
  EXPECT_EQ(ForAreas(Decimal(kAreaUnitSquareMeters)).FormatArea(1550.0031000062002, true).utf8(),
            "1 м²");
  ExpectReads(kArea,
              {
                  {kDefault, "1 м²", true, 1550.0031000062002},
                  {kDefault, "1 М²", false, 0.0},  // Cyrillic capital: only ASCII letters fold
              });
}

// A label that itself ends in the exponent digit: the digit is taken as the
// exponent only when what stands before it is a label.
TEST_F(AreaVolumeTranslated, ALabelEndingInTheExponentDigitStillReads) {
  // In "1 m22" the last digit comes off because "m2" is a label. In "1 m2" it stays, because the
  // "m" before it is no longer one, and "m2" as a whole then matches. Taking the digit off
  // regardless would make the second text fail.
  Localization::SetTranslation("Abbreviation for meter", quorin_ustring("m2"));
  EXPECT_EQ(ForAreas(Decimal(kAreaUnitSquareMeters)).FormatArea(1550.0031000062002, true).utf8(),
            "1 m2²");
  ExpectReads(kArea, {
                         {kDefault, "1 m2²", true, 1550.0031000062002},
                         {kDefault, "1 m22", true, 1550.0031000062002},
                         {kDefault, "1 m2", true, 1550.0031000062002},
                         {kDefault, "1 m", false, 0.0},
                     });
}

// Only the last blank parts number and label, so such a label is not read back.
TEST_F(AreaVolumeTranslated, ALabelWithABlankIsWrittenButNotRead) {
  // Splitting "2 sq ft²" at the last blank leaves "2 sq" as the number and "ft" as the label once
  // the exponent is off. The label in force is "sq ft", so "ft" matches nothing.
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("sq ft"));
  EXPECT_EQ(CLengthFormatter().FormatArea(288.0, true).utf8(), "2 sq ft²");
  ExpectReads(kArea, {{kDefault, "2 sq ft²", false, 0.0}});
}

TEST_F(AreaVolumeTranslated, AFootAndALitreTranslateInEveryTextAndReading) {
  // Both labels are translated at once, to show that they do not disturb each other or the inch
  // label, which still reads as "2 in" further down.
  Localization::SetTranslation("Abbreviation for feet", Text("pi"));
  Localization::SetTranslation("Abbreviation for liter", Text("\u2113"));  // script small l
  CLengthFormatter def;
  EXPECT_EQ(Utf8(def.FormatArea(288.0, true)), "2 pi²");
  EXPECT_EQ(Utf8(def.FormatVolume(3456.0, true)), "2 pi³");
  EXPECT_EQ(Utf8(def.GetAreaUnitsString(144.0)), "pi²");
  EXPECT_EQ(Utf8(ForAreas(InFormat(kLengthFormatDecimalFeet, 3)).FormatAreaPrecisionString(3)),
            "0.000 pi²");
  CLengthFormatter liters = ForVolumes(Decimal(kVolumeUnitLiters));
  EXPECT_EQ(Utf8(liters.FormatVolume(100.0, true)), "1.64 \u2113");
  // The static label functions also give the translated text, so a caller without a formatter sees
  // the same label.
  EXPECT_EQ(Utf8(CLengthFormatter::GetFeetString()), "pi");

  ExpectReads(kArea, {
                         {{kLengthFormatFeetInches, 0, 2}, "2 pi", true, 288.0},
                         {{kLengthFormatFeetInches, 0, 2}, "2 PI2", true, 288.0},
                         {{kLengthFormatFeetInches, 0, 2}, "2 pi²", true, 288.0},
                         {{kLengthFormatFeetInches, 0, 2}, "2 ft", false, 0.0},
                         {{kLengthFormatFeetInches, 0, 2}, "2 in", true, 2.0},
                     });
  ExpectReads(kVolume, {
                           {{kLengthFormatFeetInches, 0, 2}, "2 \u2113", true, 122.04748818946457},
                           {{kLengthFormatFeetInches, 0, 2}, "2 L", false, 0.0},
                       });

  // The next text sees a translation change at once.
  Localization::SetTranslation("Abbreviation for feet", Text("ft"));
  // The same formatter as above, built while the other label was in force.
  EXPECT_EQ(Utf8(def.FormatArea(288.0, true)), "2 ft²");
  Localization::ClearTranslations();
  // After clearing, a label that was translated and one that never was both come out in English.
  EXPECT_EQ(Utf8(CLengthFormatter::GetLitersString()), "L");
  EXPECT_EQ(Utf8(CLengthFormatter::GetGallonsString()), "gal");
}

// ---- Against an independent computation ----------------------------------------

// The display units written out from their definitions, with the English labels.
using factors::kCubicInchesPer;
using factors::kSquareInchesPer;
// Indexed by the numeric value of the unit, in the same order as the factor tables. Areas use the
// first six entries; the last two exist for volumes only. A unit added to an enumeration needs its
// entry at the same index here, and the counts 6 and 8 below must follow.
const char* const kEnglishLabels[] = {"in", "ft", "mm", "cm", "m", "yd", "L", "gal"};

struct Display {
  // Square or cubic inches in one display unit: dividing by it gives the shown number, multiplying
  // by it reads the number back.
  double divisor = 1.0;
  std::string units;  // label and exponent
};

// Works out the unit a value should appear in. The value matters in the feet-and-inches format
// alone, which lets ExpectedRead pass 0.0 to get the unit of a number without a label.
Display ExpectedDisplay(Quantity quantity, Settings s, double value) {
  const int count = quantity == kVolume ? 8 : 6;
  const double foot = quantity == kVolume ? 1728.0 : 144.0;
  const char* exponent = quantity == kVolume ? "³" : "²";
  // Stays -1 when the format or the decimal unit is outside its enumeration, which leads to
  // divisor 1 and an exponent without a label.
  int unit = -1;
  if (s.format == kLengthFormatDecimal && s.unit >= 0 && s.unit < count) unit = s.unit;
  // Holds for ordinary numbers. NaN would come out in inches here but in feet from the formatter,
  // so NaN has to stay out of the values compared and is tested by hand in the tables.
  if (s.format == kLengthFormatFeetInches) unit = value >= foot ? 1 : 0;
  if (s.format == kLengthFormatDecimalFeet) unit = 1;
  if (s.format == kLengthFormatFractional) unit = 0;
  if (unit < 0) return {1.0, exponent};
  // Litres and gallons, the entries from 6 on, are units of volume already and carry no exponent.
  const bool alone = quantity == kVolume && unit >= 6;
  return {quantity == kVolume ? kCubicInchesPer[unit] : kSquareInchesPer[unit],
          std::string(kEnglishLabels[unit]) + (alone ? "" : exponent)};
}

// Builds the full text with printf, to be compared character by character. The precision is used
// as it is, without the formatter's limits, so callers have to stay between 0 and 64. The search
// for '.' makes it unfit for the tests with a comma.
std::string ExpectedText(Quantity quantity, Settings s, double value) {
  const Display display = ExpectedDisplay(quantity, s, value);
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", s.precision, value / display.divisor);
  std::string text = buffer;
  // Without this check, precision 0 would turn "100" into "1". When there is a point, the search
  // for the last other character stops there at the latest, so digits before it are never removed.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    // 2.00 has become "2." by now, and the point must go as well.
    if (text.back() == '.') text.pop_back();
  }
  return text + " " + display.units;
}

// Magnitudes over many decades, either sign, and exact halves of the last
// shown digit in square and cubic feet, where printf's tie rule decides.
std::vector<double> SampleValues(std::mt19937_64& rng, int count) {
  // Drawn as an exponent of ten so that small and large magnitudes are equally frequent. Drawing
  // the value itself would put nearly all of them near the upper end.
  std::uniform_real_distribution<double> decades(-4.0, 10.0);
  // The first entries sit on and just below the two thresholds: 143.99999999999997 is still inches
  // although it prints as 144. The others give ties, such as 360 = 2.5 ft², 4320 = 2.5 ft³ and
  // 0.125 at two decimals.
  std::vector<double> values = {0.0,    143.99999999999997,
                                144.0,  1727.9999999999998,
                                1728.0, 360.0,
                                216.0,  5.0 * 1728.0 / 2.0,
                                0.125,  2.5};
  for (int i = 0; i < count; ++i) {
    double v = std::pow(10.0, decades(rng));
    if (rng() % 4 == 0) v = -v;
    // About one value in eight is rounded to an exact eighth and multiplied by 144, so that it is
    // a whole number of eighths of a square foot. These are exact in binary and give true ties,
    // for instance at two decimals. Small values become zero here.
    if (rng() % 8 == 0) v = std::ldexp(std::round(std::ldexp(v, 3)), -3) * 144.0;
    values.push_back(v);
  }
  return values;
}

// Lists each valid combination once: per precision three formats and then the decimal format with
// each of its units. That makes 9 settings for areas and 11 for volumes. Units outside the
// enumerations are left out, as their texts cannot be read back.
std::vector<Settings> AllSettings(Quantity quantity, int max_precision) {
  std::vector<Settings> all;
  for (int precision = 0; precision <= max_precision; ++precision) {
    // Counts through the enumeration by number, so it depends on the non-decimal formats having
    // the values 1 to 3. They need a single entry each, since they ignore the unit.
    for (int format = 1; format <= 3; ++format) {
      all.push_back({static_cast<ELengthFormat>(format), 0, precision});
    }
    for (int unit = 0; unit < (quantity == kVolume ? 8 : 6); ++unit) {
      all.push_back(Decimal(unit, precision));
    }
  }
  return all;
}

TEST(AreaVolumeFormat, MatchesAnIndependentComputation) {
  // The seed fixes the engine's output. The distribution built on it may give other values with
  // another standard library.
  std::mt19937_64 rng(0xa5ea);  // fixed, so a failure reproduces
  const std::vector<double> values = SampleValues(rng, 300);
  for (Quantity quantity : {kArea, kVolume}) {
    // Precisions 0 to 9 give 90 settings for areas and 110 for volumes, each tried with 310
    // values.
    for (const Settings& s : AllSettings(quantity, 9)) {
      const CLengthFormatter formatter = For(quantity, s);
      for (double v : values) {
        // Stops at the first mismatch, since one wrong rule could otherwise report thousands of
        // failures. The message gives the settings needed to repeat the case in one of the tables.
        ASSERT_EQ(Write(quantity, formatter, v).utf8(), ExpectedText(quantity, s, v))
            << std::setprecision(17) << v << " format " << s.format << " unit " << s.unit
            << " precision " << s.precision;
      }
    }
  }
}

// Parsing as the rules read, on UTF-8 with the standard library.
struct Expected {
  bool ok;
  // 0.0 when ok is false, as the parsers leave it.
  double value;
};

bool EqualsIgnoringAsciiCase(std::string const& a, std::string const& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z by hand because std::tolower depends on the C locale. The bytes of a multi-byte
    // UTF-8 character lie outside that range and are compared unchanged.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Returns the index of the unit, or -1 for no label. For areas the search ends before the litres
// and gallons, so "L" is unknown there. It knows the English labels only and must not be used
// while a translation is set.
int ExpectedLabel(Quantity quantity, std::string const& typed) {
  for (int unit = 0; unit < (quantity == kVolume ? 8 : 6); ++unit) {
    if (EqualsIgnoringAsciiCase(typed, kEnglishLabels[unit])) return unit;
  }
  return -1;
}

// Takes the text by value because it is cut down step by step: first the exponent, then the label,
// then the number is checked. "2 ft²" becomes "2 ft", then unit 1 with factor 144 and number "2",
// which gives 288.
Expected ExpectedRead(Quantity quantity, Settings s, std::string text) {
  const std::string superscript = quantity == kVolume ? "³" : "²";
  const char digit = quantity == kVolume ? '3' : '2';
  // Found before the exponent is removed and still valid afterwards, since neither the superscript
  // nor the digit contains a blank.
  const std::size_t blank = text.rfind(' ');
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, superscript) == 0) {
    // The superscript takes two bytes in UTF-8, so two are cut, not one.
    text.resize(text.size() - 2);
  } else if (blank != std::string::npos && !text.empty() && text.back() == digit &&
             ExpectedLabel(quantity, text.substr(blank + 1, text.size() - blank - 2)) >= 0) {
    // Reached only if the part between the last blank and the digit is a label: "2 ft2" has "ft"
    // there and loses its digit, while "2 2" has nothing there and keeps it.
    text.pop_back();
  }
  // The factor for a number without a label. The value 0.0 lies below the feet threshold, so feet
  // and inches read as inches.
  double factor = ExpectedDisplay(quantity, s, 0.0).divisor;
  std::string number = text;
  if (blank != std::string::npos) {
    // Once there is a blank, what follows the last one must be a label. A bare " 0.5" is therefore
    // rejected: its leading blank makes "0.5" the supposed label.
    const int unit = ExpectedLabel(quantity, text.substr(blank + 1));
    if (unit < 0) return {false, 0.0};
    factor = quantity == kVolume ? kCubicInchesPer[unit] : kSquareInchesPer[unit];
    number = text.substr(0, blank);
  }
  // Decides what counts as a number before strtod sees it, because strtod alone would also take
  // "1e3", "inf" and "nan". Digits are needed on at least one side of the point. Static, so that
  // the pattern is compiled once for the many texts.
  static const std::regex kNumber("^ *[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+) *$");
  if (!std::regex_match(number, kNumber)) return {false, 0.0};
  // The blanks still around the number do no harm: strtod skips the leading ones and stops at the
  // trailing ones. The product must be formed the same way as in the formatter, as the results are
  // compared exactly.
  return {true, std::strtod(number.c_str(), nullptr) * factor};
}

// Every text put together from these pieces, read under a few settings.
TEST(AreaVolumeParse, MatchesAnIndependentReading) {
  // The pieces are chosen to clash where they join: "3 sq" and "~ 2" bring a blank of their own,
  // and "ft2" or "2" as a label runs into the exponents. They give 8640 texts, each read for both
  // quantities under five settings.
  const char* const numbers[] = {"12",  "-3.25", "+7",          " 0.5", "5.", ".25",
                                 "",    "abc",   "1e3",         "3 sq", "2",  "-0",
                                 "1,5", "~ 2",   "1234567.875", "."};
  const char* const blanks[] = {"", " ", "  "};
  const char* const labels[] = {"",    "in", "FT",  "Mm",   "cm",  "M", "yd", "l",
                                "GAL", "sq", "ft.", "inch", "ft2", "²", "2"};
  const char* const exponents[] = {"", "²", "³", "2", "3", "22"};
  const char* const endings[] = {"", " "};
  // The same settings serve areas and volumes, so a unit number can change its meaning: the one
  // for litres is past the last area unit, and bare numbers then count as square inches. 9 is
  // outside both enumerations.
  const Settings settings[] = {kDefault, Decimal(kAreaUnitSquareMeters), Decimal(kVolumeUnitLiters),
                               InFormat(kLengthFormatDecimalFeet), Decimal(9)};
  for (Quantity quantity : {kArea, kVolume}) {
    for (const Settings& s : settings) {
      const CLengthFormatter formatter = For(quantity, s);
      for (const char* n : numbers)
        for (const char* b : blanks)
          for (const char* l : labels)
            for (const char* e : exponents)
              for (const char* end : endings) {
                const std::string text = std::string(n) + b + l + e + end;
                const Expected want = ExpectedRead(quantity, s, text);
                // Set again for each text, so that a parser that leaves its output untouched
                // cannot pass on the result of the text before.
                double got = kSentinel;
                const bool ok = Read(quantity, formatter, quorin_ustring(text), got);
                // The text is quoted in the message because many of them differ only in blanks at
                // either end.
                ASSERT_EQ(ok, want.ok) << '"' << text << "\" volume " << (quantity == kVolume);
                ASSERT_EQ(got, want.value) << '"' << text << "\" volume " << (quantity == kVolume);
              }
    }
  }
}

// ---- Round trips ---------------------------------------------------------------

// Whatever FormatArea and FormatVolume write with units, the parsers read back
// to the shown decimals: within half the last shown digit in the display unit,
// plus the few ulps of the division and the multiplication.
void ExpectRoundTrips() {
  // Has a seed of its own, so its values differ from those of the format comparison. Nothing here
  // looks inside the text, which is why the same function also runs in the suite with the comma.
  std::mt19937_64 rng(0x70dd);
  const std::vector<double> values = SampleValues(rng, 200);
  for (Quantity quantity : {kArea, kVolume}) {
    for (const Settings& s : AllSettings(quantity, 6)) {
      const CLengthFormatter formatter = For(quantity, s);
      for (double v : values) {
        // Written with its label, so the reading does not depend on the format: a value shown in
        // feet is read as feet although a bare number would count as inches.
        const quorin_ustring text = Write(quantity, formatter, v);
        double back = kSentinel;
        const bool ok = Read(quantity, formatter, text, back);
        // The loss allowed by rounding, in square or cubic inches. 1000 in² at precision 2 shows
        // as 6.94 ft² and reads back as 999.36; the error of 0.64 is below 0.5 * 0.01 * 144 =
        // 0.72.
        const double half_digit =
            0.5 * std::pow(10.0, -s.precision) * ExpectedDisplay(quantity, s, v).divisor;
        ASSERT_TRUE(ok) << text.utf8();
        // The first small addition covers exact ties, where the error equals the whole bound. The
        // second grows with the value, because for large values at high precision the rounding of
        // the double outweighs half a digit.
        ASSERT_LE(std::fabs(back - v), half_digit * (1 + 1e-9) + std::fabs(v) * 1e-15)
            << std::setprecision(17) << v << " -> " << text.utf8() << " -> " << back;
      }
    }
  }
}

TEST(AreaVolumeRoundTrip, ParseReadsBackWhatFormatWrites) { ExpectRoundTrips(); }

// ---- With ',' as the system decimal separator (a process of its own) ------------

using AreaVolumeComma = CommaSuite;
using AreaVolumeRoundTripComma = CommaSuite;

TEST_F(AreaVolumeComma, WritesAndReadsTheComma) {
  // The separator applies to each number written, including the zeros of a precision text. In
  // reading it replaces '.', which is then rejected instead of accepted as a second form.
  const CLengthFormatter d;
  EXPECT_EQ(d.FormatArea(216.0, true).utf8(), "1,5 ft²");
  EXPECT_EQ(d.FormatVolume(5000.0, false).utf8(), "2,89");
  EXPECT_EQ(ForAreas(Decimal(kAreaUnitSquareMeters)).FormatAreaPrecisionString(2).utf8(),
            "0,00 m²");
  ExpectReads(kArea, {
                         {kDefault, "1,5 m2", true, 2325.0046500093003},
                         {kDefault, "1.5 m2", false, 0.0},  // '.' is no decimal separator here
                         {kDefault, "1,5", true, 1.5},
                     });
  ExpectReads(kVolume, {{kDefault, "0,5 ft³", true, 864.0}});
}

// Checks that writer and parser agree on the separator; if only one of them used the comma, texts
// with decimals would fail to parse.
TEST_F(AreaVolumeRoundTripComma, ParseReadsBackWhatFormatWrites) { ExpectRoundTrips(); }

TEST_F(AreaVolumeComma, WritesAndReadsTheCommaInEveryLengthFormat) {
  // Adds a unit without an exponent, three decimals in a precision text and the digit 3 as
  // exponent next to a comma.
  CLengthFormatter def;
  EXPECT_EQ(Utf8(def.FormatArea(216.0, true)), "1,5 ft²");
  EXPECT_EQ(Utf8(ForVolumes(Decimal(kVolumeUnitLiters)).FormatVolume(100.0, true)), "1,64 L");
  EXPECT_EQ(Utf8(ForAreas(InFormat(kLengthFormatDecimalFeet)).FormatAreaPrecisionString(3)),
            "0,000 ft²");
  ExpectReads(
      kArea,
      {
          {{kLengthFormatFeetInches, 0, 2}, "1,5 m2", true, 2325.0046500093003},
          {{kLengthFormatFeetInches, 0, 2}, "1,5", true, 1.5},
          {{kLengthFormatFeetInches, 0, 2}, "1.5 m2", false, 0.0},  // '.' is no separator here
      });
  ExpectReads(kVolume, {{{kLengthFormatFeetInches, 0, 2}, "0,5 ft3", true, 864.0}});
}

}  // namespace
