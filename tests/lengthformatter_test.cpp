/*
 * Checks the length formatter in both directions: settings to text, text to inches, and text back
 * to the value it was written from. Tables of worked cases run through Expect helpers, which call
 * the formatter and, where ReferenceCovers allows, the second implementation in length_reference,
 * so one expected value tests both. Cases outside that range are held to their literal results. An
 * integer split of feet and inches and a format-and-parse sweep add independent checks, and the
 * last tests repeat parts of this with ',' as the decimal separator. Translations are shared
 * state, so a test that sets them has to clear them.
 */
#include "common/units/lengthformatter.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "common/units/numericformatter.h"
#include "platform/localization.h"
#include "tests/lengthformatter_reference.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace test_support;
namespace ref = length_reference;

namespace {

// Expected values such as 317.5 * kMm repeat the product that the reference forms, number times
// factor, so they can be compared exactly; a plain 12.5 might differ in the last place.
constexpr double kMm = factors::kInchesPerMillimeter;

constexpr ELengthFormat kD = kLengthFormatDecimal;
constexpr ELengthFormat kFI = kLengthFormatFeetInches;
constexpr ELengthFormat kDF = kLengthFormatDecimalFeet;
constexpr ELengthFormat kFR = kLengthFormatFractional;
constexpr ELengthUnit kIn = kLengthUnitInches;
constexpr ELengthUnit kFt = kLengthUnitFeet;
constexpr ELengthUnit kMmUnit = kLengthUnitMillimeters;
constexpr ELengthUnit kCmUnit = kLengthUnitCentimeters;

// Sets only the display flags. The stored length settings stay at their defaults, feet and inches
// at sixteenths, so a call that passes its own format is seen to use the passed one.
CLengthFormatter WithFlags(int flags) {
  CLengthFormatter f;
  f.set_suppress_units_display((flags & kSuppress) != 0);
  f.set_force_inch_display((flags & kForce) != 0);
  f.set_show_fraction((flags & kShow) != 0);
  return f;
}

// Sets only the length settings and leaves the display flags off, for operations that read format,
// unit or precision from the formatter itself.
CLengthFormatter WithFormat(ELengthFormat format, ELengthUnit unit = kIn, int precision = 4) {
  CLengthFormatter f;
  f.set_length_format(format);
  f.set_length_unit(unit);
  f.set_length_precision(precision);
  return f;
}

// Inside the domain of the reference in lengthformatter_reference.h.
bool ReferenceCovers(double inches, ELengthFormat format, int precision, int unit) {
  // The fraction search in the reference ends at sixty-fourths, which is precision 6, and its
  // power of ten fits an int up to precision 9. It also looks up factors by unit number, so a unit
  // of 9 or -1 must be kept away from it.
  bool const fraction = format == kFI || format == kFR;
  return std::isfinite(inches) && std::fabs(inches) < 1e9 && format >= 0 && format <= 3 &&
         precision >= 0 && precision <= (fraction ? 6 : 9) && unit >= 0 && unit <= 5;
}

// ---- Settings and labels ------------------------------------------------------

static_assert(std::is_trivially_copyable_v<CLengthFormatter>);
static_assert(std::is_trivially_destructible_v<CLengthFormatter>);
static_assert(std::is_standard_layout_v<CLengthFormatter>);
static_assert(!std::is_polymorphic_v<CLengthFormatter>);
// Equal size shows that the formatter holds its settings record and no further state.
static_assert(sizeof(CLengthFormatter) == sizeof(LengthFormatterData));
static_assert(std::is_trivially_copyable_v<LengthFormatterData>);

// Reads the settings back through the getters, one line per field. A new field in
// LengthFormatterData needs a line here, or the copy tests would pass without looking at it.
void ExpectSettings(CLengthFormatter const& f, LengthFormatterData const& d) {
  EXPECT_EQ(f.length_precision(), d.length_precision);
  EXPECT_EQ(f.length_format(), d.length_format);
  EXPECT_EQ(f.length_unit(), d.length_unit);
  EXPECT_EQ(f.area_precision(), d.area_precision);
  EXPECT_EQ(f.area_unit(), d.area_unit);
  EXPECT_EQ(f.volume_precision(), d.volume_precision);
  EXPECT_EQ(f.volume_unit(), d.volume_unit);
  EXPECT_EQ(f.suppress_units_display(), d.suppress_units_display);
  EXPECT_EQ(f.force_inch_display(), d.force_inch_display);
  EXPECT_EQ(f.show_fraction(), d.show_fraction);
}

TEST(LengthFormatterSettings, StartWithTheDefaults) {
  // The list fills the record by position: precision, format and unit of lengths, then precision
  // and unit of areas, the same for volumes, then the three flags. Changing the order of the
  // fields changes what such lists mean.
  ExpectSettings(CLengthFormatter(), {4, kFI, kIn, 2, kAreaUnitSquareInches, 2,
                                      kVolumeUnitCubicInches, false, false, false});
}

TEST(LengthFormatterSettings, SetFormatterDataCopiesEveryFieldAndSettersOnlyTheirOwn) {
  // The values differ from the defaults except for the one flag left false, so a field that
  // SetFormatterData missed would show in the comparison.
  LengthFormatterData data = {
      7, kDF, kLengthUnitYards, 3, kAreaUnitSquareMeters, 5, kVolumeUnitGallons, true, false, true};
  CLengthFormatter f;
  f.SetFormatterData(data);
  ExpectSettings(f, data);
  // The same flag is changed in the formatter and in the record, and then the whole record is
  // compared, which shows that the setter touched no other field.
  f.set_force_inch_display(true);
  data.force_inch_display = true;
  ExpectSettings(f, data);
  // Setters store out-of-range values unchanged.
  f.set_length_precision(-3);
  f.set_length_format(static_cast<ELengthFormat>(9));
  EXPECT_EQ(f.length_precision(), -3);
  EXPECT_EQ(f.length_format(), 9);
  // Still the 3 from SetFormatterData: the length setters must not reach the area settings.
  EXPECT_EQ(f.area_precision(), 3);
}

// The stored unit is millimetres in each case, so an answer of inches or feet can only come from
// the format, while millimetres mean that the stored unit was passed through.
TEST(LengthFormatterSettings, CorrectedUnitFollowsTheFormat) {
  const struct {
    ELengthFormat format;
    ELengthUnit expected;
  } cases[] = {
      {kFI, kIn},
      {kDF, kFt},
      {kFR, kMmUnit},
      {kD, kMmUnit},
      {static_cast<ELengthFormat>(7), kMmUnit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(WithFormat(c.format, kMmUnit).GetCorrectedLengthUnit(), c.expected);
  }
}

TEST(LengthFormatterSettings, AccessorsReadBackEveryFieldAndTheLabelsAreEnglish) {
  CLengthFormatter f;
  EXPECT_EQ(f.length_precision(), 4);
  EXPECT_EQ(f.length_format(), kFI);
  EXPECT_EQ(f.length_unit(), kIn);
  EXPECT_EQ(f.area_precision(), 2);
  EXPECT_EQ(f.area_unit(), kAreaUnitSquareInches);
  EXPECT_EQ(f.volume_precision(), 2);
  EXPECT_EQ(f.volume_unit(), kVolumeUnitCubicInches);
  EXPECT_FALSE(f.suppress_units_display());
  EXPECT_FALSE(f.force_inch_display());
  EXPECT_FALSE(f.show_fraction());

  // This record differs from the defaults in every field, the flags included, so each getter is
  // seen to return two different values in this test.
  LengthFormatterData const data{
      6, kFR, kMmUnit, 3, kAreaUnitSquareMeters, 1, kVolumeUnitLiters, true, true, true};
  f.SetFormatterData(data);
  EXPECT_EQ(f.length_precision(), 6);
  EXPECT_EQ(f.length_format(), kFR);
  EXPECT_EQ(f.length_unit(), kMmUnit);
  EXPECT_EQ(f.area_precision(), 3);
  EXPECT_EQ(f.area_unit(), kAreaUnitSquareMeters);
  EXPECT_EQ(f.volume_precision(), 1);
  EXPECT_EQ(f.volume_unit(), kVolumeUnitLiters);
  EXPECT_TRUE(f.suppress_units_display());
  EXPECT_TRUE(f.force_inch_display());
  EXPECT_TRUE(f.show_fraction());
  // The three precisions now hold 6, 3 and 1, so a setter that wrote to the wrong one would show
  // in the lines below.
  f.set_area_precision(5);
  EXPECT_EQ(f.area_precision(), 5);
  EXPECT_EQ(f.volume_precision(), 1);
  EXPECT_EQ(f.length_precision(), 6);

  // The corrected unit: inches in feet and inches, feet in decimal feet, the
  // stored unit otherwise (fractional included).
  f.set_length_unit(kMmUnit);
  f.set_length_format(kFI);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kIn);
  f.set_length_format(kDF);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kFt);
  f.set_length_format(kFR);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kMmUnit);
  f.set_length_format(kD);
  EXPECT_EQ(f.GetCorrectedLengthUnit(), kMmUnit);

  // The labels are separate from the marks in length text: the label of inches is in, while
  // GetUnitsString gives the double quote.
  EXPECT_EQ(Utf8(CLengthFormatter::GetInchesString()), "in");
  EXPECT_EQ(Utf8(CLengthFormatter::GetFeetString()), "ft");
  EXPECT_EQ(Utf8(CLengthFormatter::GetMillimetersString()), "mm");
  EXPECT_EQ(Utf8(CLengthFormatter::GetCentimetersString()), "cm");
  EXPECT_EQ(Utf8(CLengthFormatter::GetMetersString()), "m");
  EXPECT_EQ(Utf8(CLengthFormatter::GetYardsString()), "yd");
  EXPECT_EQ(Utf8(CLengthFormatter::GetLitersString()), "L");
  EXPECT_EQ(Utf8(CLengthFormatter::GetGallonsString()), "gal");
}

// The unit is an int in the table, so that 6 and -1, outside the range 0 to 5, can be cast and
// passed; both fall back to the inch mark.
TEST(LengthFormatterLabels, UnitMarksArePlainAscii) {
  const struct {
    int unit;
    const char* text;
  } cases[] = {
      {0, "\""},
      {1, "'"},
      {2, "mm"},
      {3, "cm"},
      {4, "m"},
      {5, "yd"},
      {6, "\""},
      {-1, "\""},
      // Joined from a second table of worked cases; repeats are kept.
      {0, "\""},
      {1, "'"},
      {2, "mm"},
      {3, "cm"},
      {4, "m"},
      {5, "yd"},
      {6, "\""},
      {-1, "\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(CLengthFormatter::GetUnitsString(static_cast<ELengthUnit>(c.unit))), c.text)
        << c.unit;
  }
}

TEST(LengthFormatterLabels, AreTranslatedByKeyWithEnglishDefaults) {
  EXPECT_EQ(Utf8(CLengthFormatter::GetInchesString()), "in");
  EXPECT_EQ(Utf8(CLengthFormatter::GetFeetString()), "ft");
  EXPECT_EQ(Utf8(CLengthFormatter::GetMillimetersString()), "mm");
  EXPECT_EQ(Utf8(CLengthFormatter::GetCentimetersString()), "cm");
  EXPECT_EQ(Utf8(CLengthFormatter::GetMetersString()), "m");
  EXPECT_EQ(Utf8(CLengthFormatter::GetYardsString()), "yd");
  EXPECT_EQ(Utf8(CLengthFormatter::GetLitersString()), "L");
  EXPECT_EQ(Utf8(CLengthFormatter::GetGallonsString()), "gal");
  // Only liter and feet get a translation here. Gallons has none and must still answer with its
  // English default.
  Localization::SetTranslation("Abbreviation for liter", quorin_ustring("l"));
  Localization::SetTranslation("Abbreviation for feet", quorin_ustring("pi"));
  EXPECT_EQ(Utf8(CLengthFormatter::GetLitersString()), "l");
  EXPECT_EQ(Utf8(CLengthFormatter::GetFeetString()), "pi");
  EXPECT_EQ(Utf8(CLengthFormatter::GetGallonsString()), "gal");
  // Without this the translations would outlive the test, and other tests that expect the English
  // labels would read them.
  Localization::ClearTranslations();
  // Length text uses the plain marks, never the labels.
  Localization::SetTranslation("Abbreviation for millimeter", quorin_ustring("MM"));
  // 12.5 * 25.4 = 317.5, and the mark stays in lower case although the label now reads MM.
  EXPECT_EQ(Utf8(CLengthFormatter().Format(12.5, kD, 1, kMmUnit)), "317.5 mm");
  Localization::ClearTranslations();
}

// ---- Length text ----------------------------------------------------------------

struct InchesCase {
  // Given in the unit the text shows: feet for decimal feet, the case's own unit for decimals,
  // inches for the fraction formats. FormatInches converts nothing, so 2.5 in decimal feet is
  // written as 2.50'.
  double value;
  ELengthFormat format;
  int precision;
  int unit;
  int flags;
  const char* text;
};

// The number part of each case, and the reference's where it covers the
// case and the value is in the contract (not negative, rounded to the step).
void ExpectInchesTexts(const InchesCase* begin, const InchesCase* end, bool reference) {
  for (const InchesCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << c->text << " from " << Show(c->value) << " format "
                                    << c->format << " precision " << c->precision);
    // The formatter keeps its default format and precision, so the text has to follow from the
    // arguments; the flags are the one setting that comes from the object.
    EXPECT_EQ(Utf8(WithFlags(c->flags).FormatInches(c->value, c->format, c->precision,
                                                    static_cast<ELengthUnit>(c->unit))),
              c->text);
    // Callers pass false for tables that break the contract, such as -1.5 or 0.3 at sixteenths,
    // which ReferenceCovers by itself would let through.
    if (reference && ReferenceCovers(c->value, c->format, c->precision, c->unit)) {
      EXPECT_EQ(ref::FormatInches(c->value, c->format, c->precision, c->unit, c->flags), c->text);
    }
  }
}

TEST(LengthFormatterFormatInches, WritesTheNumberPart) {
  // How some of the texts come about: 6.4375 leaves 7/16, found after halves, quarters and eighths
  // do not fit; 6.40625 leaves 26/64, written reduced as 13/32; 0.999999999 feet at nine decimals
  // is one full step below a foot and must not be taken for the foot.
  const InchesCase cases[] = {
      {6.5, kFI, 4, 0, kNone, "6 1/2\""},
      {0.75, kFI, 4, 3, kNone, "3/4\""},
      {6.0, kFI, 4, 0, kNone, "6\""},
      {0.0625, kFI, 4, 0, kNone, "1/16\""},
      {6.0, kFI, 4, 0, kShow, "6 0/2\""},
      {6.5, kFI, 4, 0, kShow, "6 1/2\""},
      {6.5, kFI, 4, 0, kSuppress, "6 1/2\""},  // the inch mark stays
      {6.4375, kFI, 4, 0, kNone, "6 7/16\""},
      {6.40625, kFI, 6, 0, kNone, "6 13/32\""},
      {66.5, kFR, 4, 0, kNone, "66 1/2\""},
      {66.5, kFR, 4, 0, kSuppress, "66 1/2"},
      {5.0, kFR, 4, 0, kNone, "5\""},
      {5.0, kFR, 4, 0, kShow, "5\""},  // no zero fraction in this format
      {0.0, kFR, 4, 0, kNone, "0\""},
      {0.25, kFR, 4, 0, kNone, "1/4\""},
      {5.9999995, kFR, 4, 0, kNone, "6\""},  // a hair below counts as the whole
      {2.5, kDF, 2, 0, kNone, "2.50'"},
      {2.5, kDF, 2, 0, kSuppress, "2.50'"},
      {2.0, kDF, 2, 0, kNone, "2'"},
      {2.0, kDF, 2, 0, kShow, "2.00'"},
      {0.0, kDF, 2, 0, kNone, "0'"},
      {1.9999999999999998, kDF, 9, 0, kNone, "2'"},     // noise below a whole foot
      {0.999999999, kDF, 9, 0, kNone, "0.999999999'"},  // a step below it is no noise
      {2.999999, kDF, 6, 0, kNone, "2.999999'"},
      {317.5, kD, 1, 2, kNone, "317.5 mm"},
      {12.5, kD, 2, 0, kNone, "12.50\""},
      {12.5, kD, 2, 0, kSuppress, "12.50"},
      {1.04, kD, 2, 1, kNone, "1.04'"},
      {2540.0, kD, 0, 2, kNone, "2540 mm"},
      {1.0, kD, 2, 5, kNone, "1.00 yd"},
      {2.54, kD, 2, 3, kNone, "2.54 cm"},
      {2.54, kD, 2, 4, kNone, "2.54 m"},
      // Joined from a second table of worked cases; repeats are kept.
      {6.5, kFI, 4, 2, kNone, "6 1/2\""},
      {0.75, kFI, 4, 0, kNone, "3/4\""},
      {6.0, kFI, 4, 0, kNone, "6\""},
      {0.0625, kFI, 4, 0, kNone, "1/16\""},
      {6.0, kFI, 4, 0, kShow, "6 0/2\""},
      {6.5, kFI, 4, 0, kShow, "6 1/2\""},
      {6.4375, kFI, 4, 0, kNone, "6 7/16\""},
      {6.40625, kFI, 6, 0, kNone, "6 13/32\""},
      {6.5, kFI, 4, 0, kSuppress, "6 1/2\""},
      {66.5, kFR, 4, 0, kNone, "66 1/2\""},
      {66.5, kFR, 4, 0, kSuppress, "66 1/2"},
      {5.0, kFR, 4, 0, kNone, "5\""},
      {5.0, kFR, 4, 0, kShow, "5\""},
      {0.0, kFR, 4, 0, kNone, "0\""},
      {5.9999995, kFR, 4, 0, kNone, "6\""},
      {2.5, kDF, 2, 0, kNone, "2.50'"},
      {2.0, kDF, 2, 0, kNone, "2'"},
      {2.0, kDF, 2, 0, kShow, "2.00'"},
      {0.0, kDF, 2, 0, kNone, "0'"},
      {2.0, kDF, 0, 0, kShow, "2'"},
      {2.5, kDF, 2, 0, kSuppress, "2.50'"},
      {317.5, kD, 1, 2, kNone, "317.5 mm"},
      {12.5, kD, 2, 0, kNone, "12.50\""},
      {12.5, kD, 2, 0, kSuppress, "12.50"},
      {1.04, kD, 2, 1, kNone, "1.04'"},
      {2540.0, kD, 0, 2, kNone, "2540 mm"},
      {1.0, kD, 2, 5, kNone, "1.00 yd"},
  };
  ExpectInchesTexts(std::begin(cases), std::end(cases), true);
}

// Covers values that are negative, not rounded, not finite or beyond 32 bits, and settings out of
// range. The literal texts are the only check here, since the reference is not asked.
TEST(LengthFormatterFormatInches, HasDefinedTextsOutsideItsContract) {
  const InchesCase cases[] = {
      {0.3, kFI, 4, 0, kNone, ""},    // not rounded to the step: no fraction fits
      {0.3, kFR, 4, 0, kNone, "\""},  // the same, with the mark of the format
      {-1.5, kFR, 4, 0, kNone, "-1 1/2\""},
      {-12.5, kD, 2, 0, kNone, "-12.50\""},
      {kNaN, kFI, 4, 0, kNone, "nan"},
      {-kInf, kDF, 2, 0, kNone, "-inf"},
      {kInf, kD, 2, 2, kNone, "inf"},
      {6.5, static_cast<ELengthFormat>(7), 2, 0, kNone, "6.50\""},  // written as decimal
      {3e9 + 0.5, kFR, 4, 0, kNone, "3000000000 1/2\""},            // beyond 32 bits
      {2.5e9, kDF, 1, 0, kNone, "2500000000'"},
      {0.0078125, kFR, 7, 0, kNone, "0\""},  // precision 7 counts as 6
      {6.0, kD, -2, 0, kNone, "6\""},        // a negative precision counts as 0
      {6.0, kFI, -1, 0, kShow, "6 0/2\""},
      {12.5, kD, 2, 9, kNone, "12.50\""},  // units outside the enumeration are inches
      {12.5, kD, 2, -1, kNone, "12.50\""},
  };
  ExpectInchesTexts(std::begin(cases), std::end(cases), false);
  // Decimals stop at 64: "1." is 2 characters, then come 64 decimals and the inch mark, 67 in all.
  EXPECT_EQ(CLengthFormatter().FormatInches(1.5, kD, 100, kIn).length(), 2 + 64 + 1);
}

// At sixteenths 11.97 is 191.52 steps and rounds to 192, which is 12 inches, so it carries into
// the foot, and the change of 0.03 brings the marker. 0.03125 is half a step and goes up to 1/16.
// 11.99999995 also becomes 1', but its change of 0.00000005 is too small for a marker.
TEST(LengthFormatterFormat, WritesFeetAndInchesBySixteenths) {
  const struct {
    double inches;
    const char* text;
  } cases[] = {
      {66.5, "5' 6 1/2\""},     {12.5, "1' 1/2\""}, {30.0, "2' 6\""},      {100.0, "8' 4\""},
      {144.0625, "12' 1/16\""}, {12.0, "1'"},       {60.0, "5'"},          {6.0, "6\""},
      {0.75, "3/4\""},          {0.5, "1/2\""},     {0.0, "0\""},          {11.97, "~ 1'"},
      {143.97, "~ 12'"},        {0.3, "~ 5/16\""},  {0.03125, "~ 1/16\""}, {-66.5, "-5' 6 1/2\""},
      {-3.0, "-3\""},           {-0.01, "~ 0\""},   {-0.0, "0\""},         {11.99999995, "1'"},
  };
  const CLengthFormatter f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inches);
    EXPECT_EQ(Utf8(f.Format(c.inches)), c.text);
  }
}

struct FormatCase {
  // In inches whatever the format and unit, unlike the value of InchesCase, because Format does
  // the conversion itself.
  double inches;
  ELengthFormat format;
  int precision;
  int unit;
  int flags;
  const char* text;
};

// Each case through both forms of Format, and through the reference where
// it covers it.
void ExpectFormats(const FormatCase* begin, const FormatCase* end) {
  for (const FormatCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(::testing::Message()
                 << std::setprecision(17) << c->inches << " format " << c->format << " precision "
                 << c->precision << " unit " << c->unit);
    const auto unit = static_cast<ELengthUnit>(c->unit);
    // The four-argument form ignores the stored length settings.
    EXPECT_EQ(Utf8(WithFlags(c->flags).Format(c->inches, c->format, c->precision, unit)), c->text);
    // With the settings of the case stored, the one-argument form has to give the same text as the
    // four-argument one.
    const CLengthFormatter f = MakeLengthFormatter(c->format, c->precision, unit, c->flags);
    EXPECT_EQ(Utf8(f.Format(c->inches, c->format, c->precision, unit)), c->text);
    EXPECT_EQ(Utf8(f.Format(c->inches)), c->text);
    if (ReferenceCovers(c->inches, c->format, c->precision, c->unit)) {
      // Only the text is compared; the rounded length that the reference also returns is not used
      // here.
      EXPECT_EQ(ref::Format(c->inches, c->format, c->precision, c->unit, c->flags).text, c->text);
    }
  }
}

// Some of the sums: 35 inches at whole feet is 2.92 steps of 12, rounds to 36 and shows as ~ 3'.
// 13 inches at two decimals is 108.33 steps of 0.12, so 108 steps, 12.96 inches or 1.08'. At
// precision 6, 66.4 leaves 0.4 * 64 = 25.6, so 26/64, written as 13/32.
TEST(LengthFormatterFormat, WritesEveryFormat) {
  const FormatCase cases[] = {
      {60.0, kFI, 4, 0, kForce, "5' 0\""},
      {66.0, kFI, 4, 0, kShow, "5' 6 0/2\""},
      {60.0, kFI, 4, 0, kShow, "5'"},
      {66.4, kFI, 0, 0, kNone, "~ 5' 6\""},
      {66.5, kFI, 0, 0, kNone, "~ 5' 7\""},
      {66.4, kFI, 6, 0, kNone, "~ 5' 6 13/32\""},
      {66.5, kFI, 4, 2, kSuppress, "5' 6 1/2\""},  // the unit plays no part
      {66.5, kFR, 4, 0, kNone, "66 1/2\""},
      {66.5, kFR, 4, 0, kSuppress, "66 1/2"},
      {-0.75, kFR, 4, 0, kNone, "-3/4\""},
      {0.03, kFR, 4, 0, kNone, "~ 0\""},
      {12.5, kD, 1, 2, kNone, "317.5 mm"},
      {-12.5, kD, 1, 2, kNone, "-317.5 mm"},
      {12.5, kD, 2, 0, kNone, "12.50\""},
      {12.5, kD, 2, 1, kNone, "~ 1.04'"},
      {36.0, kD, 2, 5, kNone, "1.00 yd"},
      {1.0, kD, 0, 2, kNone, "~ 25 mm"},
      {100.0, kD, 2, 4, kNone, "2.54 m"},
      {1.0, kD, 2, 3, kNone, "2.54 cm"},
      {-0.001, kD, 2, 0, kNone, "~ 0.00\""},
      {30.0, kDF, 2, 0, kNone, "2.50'"},
      {24.0, kDF, 2, 0, kNone, "2'"},
      {24.0, kDF, 2, 0, kShow, "2.00'"},
      {-30.0, kDF, 2, 0, kNone, "-2.50'"},
      {13.0, kDF, 2, 0, kNone, "~ 1.08'"},
      {30.0, kDF, 1, 0, kNone, "2.5'"},
      {30.0, kDF, 0, 0, kNone, "~ 3'"},
      {35.0, kDF, 0, 0, kNone, "~ 3'"},
      {11.99999999, kDF, 9, 0, kNone, "0.999999999'"},
      // Joined from a second table of worked cases; repeats are kept.
      {66.5, kFI, 4, 0, kNone, "5' 6 1/2\""},
      {12.5, kFI, 4, 0, kNone, "1' 1/2\""},
      {30.0, kFI, 4, 0, kNone, "2' 6\""},
      {100.0, kFI, 4, 0, kNone, "8' 4\""},
      {144.0625, kFI, 4, 0, kNone, "12' 1/16\""},
      {12.0, kFI, 4, 0, kNone, "1'"},
      {60.0, kFI, 4, 0, kNone, "5'"},
      {60.0, kFI, 4, 0, kForce, "5' 0\""},
      {6.0, kFI, 4, 0, kNone, "6\""},
      {0.75, kFI, 4, 0, kNone, "3/4\""},
      {0.5, kFI, 4, 0, kNone, "1/2\""},
      {0.0, kFI, 4, 0, kNone, "0\""},
      {11.97, kFI, 4, 0, kNone, "~ 1'"},
      {143.97, kFI, 4, 0, kNone, "~ 12'"},
      {0.3, kFI, 4, 0, kNone, "~ 5/16\""},
      {0.03125, kFI, 4, 0, kNone, "~ 1/16\""},
      {-66.5, kFI, 4, 0, kNone, "-5' 6 1/2\""},
      {-66.49, kFI, 4, 0, kNone, "~ -5' 6 1/2\""},
      {-3.0, kFI, 4, 0, kNone, "-3\""},
      {-0.01, kFI, 4, 0, kNone, "~ 0\""},
      {66.0, kFI, 4, 0, kShow, "5' 6 0/2\""},
      {60.0, kFI, 4, 0, kShow, "5'"},
      {66.4, kFI, 0, 0, kNone, "~ 5' 6\""},
      {66.5, kFI, 0, 0, kNone, "~ 5' 7\""},
      {66.4, kFI, 6, 0, kNone, "~ 5' 6 13/32\""},
      {66.5, kFR, 4, 0, kNone, "66 1/2\""},
      {66.5, kFR, 4, 0, kSuppress, "66 1/2"},
      {-0.75, kFR, 4, 0, kNone, "-3/4\""},
      {0.03, kFR, 4, 0, kNone, "~ 0\""},
      {12.5, kD, 1, 2, kNone, "317.5 mm"},
      {-12.5, kD, 1, 2, kNone, "-317.5 mm"},
      {12.5, kD, 2, 0, kNone, "12.50\""},
      {12.5, kD, 2, 1, kNone, "~ 1.04'"},
      {36.0, kD, 2, 5, kNone, "1.00 yd"},
      {1.0, kD, 0, 2, kNone, "~ 25 mm"},
      {100.0, kD, 2, 4, kNone, "2.54 m"},
      {30.0, kDF, 2, 0, kNone, "2.50'"},
      {24.0, kDF, 2, 0, kNone, "2'"},
      {24.0, kDF, 2, 0, kShow, "2.00'"},
      {-30.0, kDF, 2, 0, kNone, "-2.50'"},
      {13.0, kDF, 2, 0, kNone, "~ 1.08'"},
      {30.0, kDF, 1, 0, kNone, "2.5'"},
      {30.0, kDF, 0, 0, kNone, "~ 3'"},
      {35.0, kDF, 0, 0, kNone, "~ 3'"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST(LengthFormatterFormat, HasDefinedTextsOutsideTheDomain) {
  const auto kOther = static_cast<ELengthFormat>(7);
  // A fraction precision of 30 counts as 6, so 0.3 * 64 = 19.2 gives 19/64. 1e308 inches times
  // 25.4 exceeds the largest double, about 1.8e308, and is written as inf although the input was
  // finite. 3e10 + 6.5 inches has 2500000000 whole feet, more than a signed 32-bit integer holds.
  const FormatCase cases[] = {
      {66.5, kOther, 4, 0, kNone, "5' 6 1/2\""},  // other formats are feet and inches
      {0.3, static_cast<ELengthFormat>(-1), 4, 0, kNone, "~ 5/16\""},
      {66.5, kFI, 9, 0, kNone, "5' 6 1/2\""},  // fraction precisions above 6 count as 6
      {0.3, kFR, 30, 0, kNone, "~ 19/64\""},
      {66.4, kFI, -3, 0, kNone, "~ 5' 6\""},  // negative precisions count as 0
      {2.4, kD, -1, 0, kNone, "~ 2\""},
      // Decimals beyond 9 are written; a change below EqualTol carries no marker.
      {1.0 / 3.0, kD, 12, 0, kNone, "0.333333333333\""},
      {3e9, kFR, 4, 0, kNone, "3000000000\""},  // whole parts beyond 32 bits
      {-3e9 - 0.25, kFR, 4, 0, kNone, "-3000000000 1/4\""},
      {3e10 + 6.5, kFI, 4, 0, kNone, "2500000000' 6 1/2\""},
      {3e10, kDF, 2, 0, kNone, "2500000000'"},
      {5e9, kD, 0, 0, kNone, "5000000000\""},
      {12.5, kD, 2, 9, kNone, "12.50\""},  // other units are inches
      {12.5, kD, 2, -1, kNone, "12.50\""},
      {kNaN, kFI, 4, 0, kNone, "nan"},
      {-kNaN, kD, 2, 2, kNone, "nan"},
      {kInf, kFR, 4, 0, kNone, "inf"},
      {-kInf, kDF, 2, 0, kNone, "-inf"},
      {1e308, kD, 2, 2, kNone, "inf"},  // overflows in millimetres
      {-1e308, kD, 2, 2, kNone, "-inf"},
      // Joined from a second table of worked cases; repeats are kept.
      {66.5, kFI, 9, 0, kNone, "5' 6 1/2\""},       // sixty-fourths at most
      {66.4, kFI, -3, 0, kNone, "~ 5' 6\""},        // a negative precision is 0
      {0.1, kD, 12, 0, kNone, "0.100000000000\""},  // decimals beyond 9
      {3e9, kFR, 4, 0, kNone, "3000000000\""},      // beyond 32 bits
      {12.5, kD, 2, 9, kNone, "12.50\""},
      {kNaN, kFI, 4, 0, kNone, "nan"},
      {kInf, kD, 2, 2, kNone, "inf"},
      {-kInf, kDF, 2, 0, kNone, "-inf"},
  };
  ExpectFormats(std::begin(cases), std::end(cases));
  // The largest doubles have nothing below their step to round away.
  EXPECT_EQ(CLengthFormatter().Format(1e300, kD, 9, kIn).length(), 301 + 10 + 1);
  // The limit of 64 decimals holds through Format as it does in FormatInches.
  EXPECT_EQ(CLengthFormatter().Format(1.5, kD, 100, kIn).length(), 2 + 64 + 1);
}

// Differential: the feet-and-inches text built from an integer count of
// steps, split and reduced with integer arithmetic.
TEST(LengthFormatterFormat, FeetAndInchesMatchAnIntegerSplit) {
  // The fixed seed makes the engine deliver the same sequence on each run, so a value that fails
  // once can be met again.
  std::mt19937_64 rng(0xfee7);
  std::uniform_real_distribution<double> inches(-2000.0, 2000.0);
  std::uniform_int_distribution<int> feet(-150, 150);
  const CLengthFormatter f;
  for (int precision = 0; precision <= 6; ++precision) {
    // Steps per inch, 2 to the power of the precision. Counting in integers makes the split and
    // the reduction below exact.
    const long long per_inch = 1LL << precision;
    for (int i = 0; i < 4000 * kSweepScale; ++i) {
      // Random values, values on a fine grid, and values near whole feet.
      double v = inches(rng);
      // A grid of 1/256 inch holds the steps of the seven precisions, 1/64 at the finest, and the
      // midpoints between them, so exact values and ties turn up often.
      if (i % 3 == 1) v = std::round(v * 256.0) / 256.0;
      // Just off a whole foot: a change of 1e-9 is too small to bring the marker, 1e-4 is large
      // enough. Both must still land on the whole foot, or on zero.
      if (i % 3 == 2) v = feet(rng) * 12.0 + (i % 2 ? -1e-9 : 1e-4);
      const double m = std::fabs(v);
      // Rounds the magnitude with ties going up, as Format does; the sign comes back when the text
      // is put together.
      const auto steps =
          static_cast<long long>(std::floor(m * static_cast<double>(per_inch) + 0.5));
      const long long per_foot = 12 * per_inch;
      // Example: 66.5 at precision 4 is 1064 steps with 192 to the foot, so 5 feet and a rest of
      // 104 steps, which is 6 inches and 8 sixteenths.
      const long long whole_feet = steps / per_foot;
      const long long rest = steps % per_foot;
      long long numerator = rest % per_inch;
      long long denominator = per_inch;
      // Turns 8/16 into 1/2. Halving is enough because the denominator is a power of two. The test
      // for zero is needed: 0 is even, so without it the loop would not end.
      while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
      }
      char inch_text[64];
      // Whole inches, a fraction alone without a leading 0, or both. The text is used below only
      // when rest is not 0, so a plain 0" from here never follows a foot mark.
      if (numerator == 0) {
        std::snprintf(inch_text, sizeof inch_text, "%lld\"", rest / per_inch);
      } else if (rest / per_inch == 0) {
        std::snprintf(inch_text, sizeof inch_text, "%lld/%lld\"", numerator, denominator);
      } else {
        std::snprintf(inch_text, sizeof inch_text, "%lld %lld/%lld\"", rest / per_inch, numerator,
                      denominator);
      }
      std::string expected;
      // Dividing by a power of two is exact here, so the difference is just what rounding moved. A
      // move of 1e-7 inches or more brings the marker.
      if (std::fabs(m - static_cast<double>(steps) / static_cast<double>(per_inch)) >= 1e-7) {
        expected += "~ ";
      }
      // A negative length that rounds to no steps is written without a sign.
      if (v < 0 && steps != 0) expected += "-";
      // Whole feet end at the foot mark with no 0" after them, because the default formatter does
      // not force the inch display.
      if (whole_feet != 0) {
        expected += std::to_string(whole_feet) + "'";
        if (rest != 0) expected += std::string(" ") + inch_text;
      } else {
        expected += rest != 0 ? inch_text : "0\"";
      }
      // ASSERT ends the test at the first mismatch instead of reporting thousands of them. 17
      // digits are enough to restore the exact double that was formatted.
      ASSERT_EQ(Utf8(f.Format(v, kFI, precision, kIn)), expected)
          << std::setprecision(17) << v << " precision " << precision;
    }
  }
}

// Each value is stripped twice, without and with its unit text. 3.937007874015748 inches is
// written as 100.00 mm and loses its zeros, then the separator; 2540 has no separator, so its zero
// belongs to the number. The foot mark of 5' counts as unit text, but in 5' 6 1/2" it lies before
// the last digit and stays.
TEST(LengthFormatterFormatAndStrip, DropsMarkerZerosAndUnits) {
  const struct {
    double inches;
    ELengthFormat format;
    int precision;
    ELengthUnit unit;
    const char* stripped;
    const char* with_units;
  } cases[] = {
      {3.937007874015748, kD, 2, kMmUnit, "100", "100 mm"},
      {12.5, kD, 2, kFt, " 1.04", " 1.04'"},  // the blank after the tilde stays
      {12.5, kD, 2, kIn, "12.5", "12.5\""},
      {100.0, kD, 0, kMmUnit, "2540", "2540 mm"},  // whole zeros stay
      {66.5, kFI, 4, kIn, "5' 6 1/2", "5' 6 1/2\""},
      {60.0, kFI, 4, kIn, "5", "5'"},
      {30.0, kDF, 2, kIn, "2.5", "2.5'"},
      {1.0, kD, 2, kIn, "1", "1\""},  // a separator with nothing after it goes
      {0.0, kD, 3, kIn, "0", "0\""},
      {-12.5, kD, 2, kIn, "-12.5", "-12.5\""},
      {-0.01, kFI, 4, kIn, " 0", " 0\""},
      {kNaN, kD, 2, kIn, "", "nan"},  // no digits: all unit text
      {-kInf, kFI, 4, kIn, "", "-inf"},
      // Joined from a second table of worked cases; repeats are kept.
      {3.937007874015748, kD, 2, kMmUnit, "100", "100 mm"},
      {12.5, kD, 2, kFt, " 1.04", " 1.04'"},
      {12.5, kD, 2, kIn, "12.5", "12.5\""},
      {100.0, kD, 0, kMmUnit, "2540", "2540 mm"},
      {66.5, kFI, 4, kIn, "5' 6 1/2", "5' 6 1/2\""},
      {66.5, kFI, 4, kMmUnit, "5' 6 1/2", "5' 6 1/2\""},
      {60.0, kFI, 4, kIn, "5", "5'"},
      {30.0, kDF, 2, kIn, "2.5", "2.5'"},
  };
  const CLengthFormatter f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.with_units);
    EXPECT_EQ(Utf8(f.FormatAndStrip(c.inches, c.format, c.precision, c.unit, false)), c.stripped);
    EXPECT_EQ(Utf8(f.FormatAndStrip(c.inches, c.format, c.precision, c.unit, true)), c.with_units);
    // The reference is compared in the form without units; the rows with NaN and infinity do not
    // reach it.
    if (ReferenceCovers(c.inches, c.format, c.precision, c.unit)) {
      EXPECT_EQ(ref::FormatAndStrip(c.inches, c.format, c.precision, c.unit, false, kNone),
                c.stripped);
    }
  }
}

TEST(LengthFormatterFormat, JoinsCoordinatesSoTheListParserReadsThem) {
  const CLengthFormatter f;
  const quorin_ustring text = f.FormatCoordinates(14.0, 3.0, 0.0);
  EXPECT_EQ(Utf8(text), "1' 2\", 3\", 0\"");
  double v[3] = {};
  // 2.97 rounds to 3 and is written as ~ 3", so the middle field starts with a blank and a marker,
  // which the list parser has to skip. What comes back is the rounded value.
  EXPECT_EQ(f.Parse(f.FormatCoordinates(-14.0, 2.97, 0.5), 3, v), 3);
  EXPECT_EQ(v[0], -14.0);
  EXPECT_EQ(v[1], 3.0);
  EXPECT_EQ(v[2], 0.5);
}

// Each row gives the step as a text and as a number. For decimal feet the number is in inches:
// four decimals are named 0.0000 but step by 12 / 10000 = 0.0012.
TEST(LengthFormatterPrecision, NamesStepsAndRounds) {
  const struct {
    ELengthFormat format;
    int precision;
    const char* text;
    double step;
  } cases[] = {
      {kFI, 4, "1/16", 0.0625},
      {kFR, 4, "1/16", 0.0625},
      {kD, 4, "0.0000", 0.0001},
      {kDF, 4, "0.0000", 0.0012},
      {kFI, 0, "0", 1.0},
      {kD, 0, "0", 1.0},
      {kDF, 0, "0", 12.0},
      {kFR, 0, "0", 1.0},
      {kFI, 6, "1/64", 0.015625},
      {kFI, 1, "1/2", 0.5},
      {kD, 1, "0.0", 0.1},
      {kDF, 1, "0.0", 1.2},
      {kDF, 2, "0.00", 0.12},
      {kD, 3, "0.000", 0.001},
      {kFI, 9, "1/64", 0.015625},
      {kD, -2, "0", 1.0},
      {kFR, -1, "0", 1.0},
      {kD, 12, "0.000000000000", 1e-12},
      // Other formats: "0" as a precision text, a step only at precision 0.
      {static_cast<ELengthFormat>(7), 4, "0", 0.0},
      {static_cast<ELengthFormat>(-2), 0, "0", 1.0},
      // Joined from a second table of worked cases; repeats are kept.
      {kFI, 4, "1/16", 0.0625},
      {kFR, 4, "1/16", 0.0625},
      {kD, 4, "0.0000", 0.0001},
      {kDF, 4, "0.0000", 0.0012},
      {kFI, 0, "0", 1.0},
      {kFR, 0, "0", 1.0},
      {kD, 0, "0", 1.0},
      {kDF, 0, "0", 12.0},
      {kFI, 6, "1/64", 0.015625},
      {kFR, 6, "1/64", 0.015625},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const CLengthFormatter f = WithFormat(c.format, kIn, c.precision);
    EXPECT_EQ(Utf8(f.FormatPrecisionString(c.precision)), c.text);
    // The exact comparison holds as long as a step comes from a single division of exact numbers,
    // which rounds to the same double as the literal. Repeated multiplication by 0.1 could miss it
    // in the last place.
    EXPECT_EQ(f.GetLengthPrecisionAsLength(c.format, c.precision), c.step);
    EXPECT_EQ(f.GetLengthPrecisionAsLength(), c.step);
  }
  // "0." and then 64 zeros, far fewer than the precision asked for.
  EXPECT_EQ(WithFormat(kD).FormatPrecisionString(1000).length(), 2 + 64);

  const CLengthFormatter f;
  // The results follow floor(x / step + 0.5) * step: 2.5 becomes floor(3.0) = 3 and -2.5 becomes
  // floor(-2.0) = -2. Format does not show this difference between the signs, because it rounds
  // the magnitude.
  EXPECT_EQ(f.Round(2.5, kFI, 0), 3.0);
  EXPECT_EQ(f.Round(-2.5, kFI, 0), -2.0);  // halves toward positive infinity
  // Decimal feet at precision 0 step by 12 inches: 30 is 2.5 steps, goes up to 3 steps and gives
  // 36.
  EXPECT_EQ(f.Round(30.0, kDF, 0), 36.0);
  EXPECT_EQ(f.Round(0.3, kFI, 4), 0.3125);
  EXPECT_EQ(f.Round(0.3, static_cast<ELengthFormat>(7), 4), 0.3);  // no step: unchanged
  EXPECT_EQ(f.Round(0.3, static_cast<ELengthFormat>(7), 0), 0.0);
  EXPECT_EQ(f.Round(1e300, kD, 9), 1e300);  // the quotient would overflow
  EXPECT_EQ(f.Round(-kInf, kFR, 4), -kInf);
  EXPECT_TRUE(std::isnan(f.Round(kNaN, kD, 2)));
}

TEST(LengthFormatterPrecision, StepsAreExactFractionsAndRoundingGoesToTheNearestStep) {
  CLengthFormatter f;
  EXPECT_EQ(f.Round(2.5, kFI, 0), 3.0);
  EXPECT_EQ(f.Round(-2.5, kFI, 0), -2.0);
  EXPECT_EQ(f.Round(30.0, kDF, 0), 36.0);

  // The step is held once to the exact quotient and once to the decimal literal, the second with
  // the small tolerance of EXPECT_DOUBLE_EQ.
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kDF, 2), 12.0 / 100);
  EXPECT_DOUBLE_EQ(f.GetLengthPrecisionAsLength(kDF, 2), 0.12);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kD, 3), 1.0 / 1000);
  EXPECT_DOUBLE_EQ(f.GetLengthPrecisionAsLength(kD, 3), 0.001);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kFR, 4), 0.0625);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kDF, 0), 12.0);
  // Without arguments the stored settings apply, by default feet and inches at precision 4, so
  // 1/16 inch.
  EXPECT_EQ(f.GetLengthPrecisionAsLength(), 0.0625);
}

TEST(LengthFormatterFormat, JoinsCoordinatesWithTheListSeparatorAndABlank) {
  CLengthFormatter f;
  // The three coordinates are written in the stored format, here the default feet and inches, so
  // 14 splits into 1 foot and 2 inches.
  EXPECT_EQ(Utf8(f.FormatCoordinates(14.0, 3.0, 0.0)), "1' 2\", 3\", 0\"");
}

// The choices the header documents outside the domain, operation by operation.
TEST(LengthFormatterFormat, EveryOperationHasDefinedResultsOutsideTheDomain) {
  CLengthFormatter f;
  EXPECT_EQ(Utf8(f.FormatInches(0.3, kFI, 4, kIn)), "");
  EXPECT_EQ(Utf8(f.FormatInches(-1.5, kFR, 4, kIn)), "-1 1/2\"");
  EXPECT_EQ(Utf8(f.FormatInches(6.5, static_cast<ELengthFormat>(7), 2, kIn)), "6.50\"");
  EXPECT_EQ(Utf8(f.FormatInches(kNaN, kFR, 4, kIn)), "nan");
  EXPECT_EQ(Utf8(f.FormatAndStrip(kNaN, kFI, 4, kIn, false)), "");
  EXPECT_EQ(Utf8(f.FormatAndStrip(kNaN, kFI, 4, kIn, true)), "nan");
  EXPECT_TRUE(std::isnan(f.Round(kNaN, kFI, 4)));
  EXPECT_EQ(f.Round(1e300, kFI, 6), 1e300);
  EXPECT_EQ(f.Round(66.3, static_cast<ELengthFormat>(7), 4), 66.3);
  // Precision 40 counts as 6: 0.3 is 19.2 sixty-fourths, so the result is 19 / 64 = 0.296875.
  EXPECT_EQ(f.Round(0.3, kFI, 40), 0.296875);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(static_cast<ELengthFormat>(7), 4), 0.0);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(static_cast<ELengthFormat>(7), 0), 1.0);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kFR, 31), 1.0 / 64);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kFR, -1), 1.0);
  // FormatPrecisionString takes the precision as an argument but the format from the formatter,
  // which is why the format is changed between the checks that follow.
  EXPECT_EQ(Utf8(f.FormatPrecisionString(31)), "1/64");
  EXPECT_EQ(Utf8(f.FormatPrecisionString(-2)), "0");
  f.set_length_format(kD);
  EXPECT_EQ(Utf8(f.FormatPrecisionString(70)), "0." + std::string(64, '0'));
  // An unknown format has no name for its steps and gives a plain 0, even at precision 3.
  f.set_length_format(static_cast<ELengthFormat>(-1));
  EXPECT_EQ(Utf8(f.FormatPrecisionString(3)), "0");

  // The plain number formatter is held to the same choices: 3e9 is written in full beyond 32 bits,
  // a precision of -1 counts as 0 so that 2.5 gives ~ 3, and a text that holds no number reads as
  // 0.
  EXPECT_EQ(Utf8(CNumericFormatter::Format(3e9, 0)), "3000000000");
  EXPECT_EQ(Utf8(CNumericFormatter::Format(2.5, -1)), "~ 3");
  EXPECT_EQ(Utf8(CNumericFormatter::Format(kNaN, 2)), "nan");
  EXPECT_TRUE(std::isnan(CNumericFormatter::Round(kNaN, 2)));
  EXPECT_EQ(CNumericFormatter::TTOF(Text("abc")), 0.0);
}

// ---- Length parsing ---------------------------------------------------------------

struct ParseCase {
  const char* text;
  bool ok;
  // For a failing case this is what Parse must leave behind, so it is checked as strictly as a
  // success.
  double inches;
};

// Each case, to the bit, through Parse and through the reference.
void ExpectParses(CLengthFormatter const& f, const ParseCase* begin, const ParseCase* end) {
  // The reference takes the unit as an argument, while the two-argument Parse finds it in the
  // formatter and uses it for decimals only. Passing inches for the other formats gives both the
  // same input.
  const int unit = f.length_format() == kD ? f.length_unit() : kIn;
  for (const ParseCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    double inches = kSentinel;  // Parse must overwrite it
    EXPECT_EQ(f.Parse(quorin_ustring(c->text), inches), c->ok);
    // Comparing bits tells -0.0 from 0.0, which == does not.
    EXPECT_TRUE(SameBits(inches, c->inches)) << std::setprecision(17) << inches;
    double reference = kSentinel;
    EXPECT_EQ(ref::Parse(c->text, reference, f.length_format(), unit), c->ok);
    EXPECT_TRUE(SameBits(reference, c->inches))
        << "reference " << std::setprecision(17) << reference;
  }
}

TEST(LengthFormatterParse, ReadsTypedLengths) {
  // Some of the sums: 5'6mm is 60 + 6 / 25.4 inches; 5'6' reads the 6 as feet, so 60 + 72 = 132;
  // -5' 6 in fails at the unknown unit text but still has the sign applied to what was read, so
  // -66 is stored. An empty text, blanks alone or a lone marker are a valid 0.
  const ParseCase cases[] = {
      {"5' 6 1/2\"", true, 66.5},
      {"5'6\"", true, 66.0},
      {"5'", true, 60.0},
      {"5' 0\"", true, 60.0},
      {"1' 1/2\"", true, 12.5},
      {"6\"", true, 6.0},
      {"3/4\"", true, 0.75},
      {"0\"", true, 0.0},
      {"5' 6 0/2\"", true, 66.0},
      {"-5' 6 1/2\"", true, -66.5},
      {"~ 5' 6 1/2\"", true, 66.5},
      {"~ -5' 6 1/2\"", true, -66.5},
      {"~ -6 1/2\"", true, -6.5},
      {"~ 1'", true, 12.0},
      {"-3/4\"", true, -0.75},
      {" -5' 6\"", true, -66.0},
      {"1.5'", true, 18.0},
      {"2.50'", true, 30.0},
      {"~ 1.04'", true, 1.04 * 12.0},
      {"~ -1.04'", true, -1.04 * 12.0},
      {"12.50\"", true, 12.5},
      {"317.5 mm", true, 317.5 * kMm},
      {"2540 mm", true, 2540 * kMm},
      {"", true, 0.0},
      {"~", true, 0.0},
      {"   ", true, 0.0},
      {"5'6", true, 66.0},
      {"5'6mm", true, 60.23622047244095},
      {"5'6'", true, 132.0},  // a second foot mark is the unit of the 6
      // A dash right after the foot mark joins feet and inches.
      {"5'-6\"", true, 66.0},
      {"5' - 6 1/2\"", true, 66.5},
      {"-5'-6\"", true, -66.0},
      {"5'-\"", true, 60.0},
      {"5'-.5\"", true, 59.5},  // no digit after it: a sign
      // Failures store the value read so far.
      {"12 ft", false, 12.0},
      {"5' 6 in", false, 66.0},
      {"-5' 6 in", false, -66.0},
      {"'6", false, 0.0},
      {"5' 6 1/0\"", false, 66.0},
      // The text before the foot mark must be a number.
      {"abc'6", false, 0.0},
      {"5x'6", false, 0.0},
      {" '6", false, 0.0},
      // Joined from a second table of worked cases; repeats are kept.
      {"5' 6 1/2\"", true, 66.5},
      {"5'6\"", true, 66.0},
      {"5'", true, 60.0},
      {"5' 0\"", true, 60.0},
      {"1' 1/2\"", true, 12.5},
      {"6\"", true, 6.0},
      {"3/4\"", true, 0.75},
      {"0\"", true, 0.0},
      {"5' 6 0/2\"", true, 66.0},
      {"-5' 6 1/2\"", true, -66.5},
      {"~ 5' 6 1/2\"", true, 66.5},
      {"~ -5' 6 1/2\"", true, -66.5},
      {" -5' 6\"", true, -66.0},
      {"~ -6 1/2\"", true, -6.5},
      {"~ 1'", true, 12.0},
      {"-3/4\"", true, -0.75},
      {"1.5'", true, 18.0},
      {"2.50'", true, 30.0},
      {"~ 1.04'", true, 1.04 * 12.0},
      {"~ -1.04'", true, -(1.04 * 12.0)},
      {"12.50\"", true, 12.5},
      {"317.5 mm", true, 317.5 * kMm},
      {"2540 mm", true, 2540 * kMm},
      {"", true, 0.0},
      {"~", true, 0.0},
      {"   ", true, 0.0},
      {"-", true, -0.0},
      {"5'6", true, 66.0},
      {"5'6mm", true, 60.23622047244095},
      {"5'6'", true, 132.0},
      {"5'-6\"", true, 66.0},
      {"5' - 6 1/2\"", true, 66.5},
      {"-5'-6\"", true, -66.0},
      {"5'-\"", true, 60.0},
      {"abc'6", false, 0.0},
      {"5x'6", false, 0.0},
      {"12 ft", false, 12.0},
      {"5' 6 in", false, 66.0},
      {"'6", false, 0.0},
  };
  ExpectParses(CLengthFormatter(), std::begin(cases), std::end(cases));
  double inches = 1.0;
  // A lone sign is accepted. Applied to 0 it gives -0.0, which the comparison with 0.0 alone would
  // not tell from a positive zero.
  EXPECT_TRUE(CLengthFormatter().Parse(quorin_ustring("-"), inches));
  EXPECT_TRUE(std::signbit(inches) && inches == 0.0);
}

TEST(LengthFormatterParse, ReadsBareNumbersInTheFormatsUnit) {
  // After a foot mark a bare number is still in the unit of the format: in decimal feet 5'6 is 60
  // + 72 = 132, and the inch mark brings it back to 66.
  const ParseCase decimal_feet[] = {
      {"5'6", true, 132.0},
      {"5'6\"", true, 66.0},
      {"2", true, 24.0},
      // Joined from a second table of worked cases; repeats are kept.
      {"5'6", true, 132.0},
      {"5'6\"", true, 66.0},
  };
  ExpectParses(WithFormat(kDF), std::begin(decimal_feet), std::end(decimal_feet));
  // Each part is converted on its own: 1' 10 is 12 inches plus 10 millimetres, and an inch mark
  // overrides the stored unit.
  const ParseCase millimetres[] = {
      {"25.4", true, 25.4 * kMm}, {"1\"", true, 1.0}, {"1' 10", true, 12.0 + 10 * kMm}};
  ExpectParses(WithFormat(kD, kMmUnit), std::begin(millimetres), std::end(millimetres));
  // The fractional format reads inches whatever its unit.
  const ParseCase fractional[] = {{"12", true, 12.0}, {"66 1/2", true, 66.5}};
  ExpectParses(WithFormat(kFR, kMmUnit), std::begin(fractional), std::end(fractional));

  double inches = 0.0;
  // The default formatter stores feet and inches, so millimetres can only come from the arguments
  // of this call.
  EXPECT_TRUE(CLengthFormatter().Parse(quorin_ustring("25.4"), inches, kD, kMmUnit));
  EXPECT_EQ(inches, 25.4 * kMm);
  EXPECT_TRUE(CLengthFormatter().Parse(quorin_ustring("1"), inches, static_cast<ELengthFormat>(9),
                                       kMmUnit));
  EXPECT_EQ(inches, 1.0);  // other formats read inches
}

TEST(LengthFormatterParse, TakesTheUnitOnlyInTheDecimalFormat) {
  // The parse tables expect products such as 317.5 * kMm; these two lines tie the products to the
  // round lengths behind them, 12.5 and 100 inches.
  EXPECT_NEAR(317.5 * kMm, 12.5, 1e-12);
  EXPECT_NEAR(2540 * kMm, 100.0, 1e-12);
  CLengthFormatter const f;
  double v = 0;
  EXPECT_TRUE(f.Parse(Text("25.4"), v, kD, kMmUnit));
  EXPECT_EQ(v, 25.4 * kMm);
  // Millimetres apply to a bare number only; the inch mark in the text wins over the unit passed
  // in.
  EXPECT_TRUE(f.Parse(Text("1\""), v, kD, kMmUnit));
  EXPECT_EQ(v, 1.0);
  // The two-argument form takes the unit only in the decimal format.
  EXPECT_TRUE(MakeLengthFormatter(kD, 2, kCmUnit, kNone).Parse(Text("10"), v));
  EXPECT_EQ(v, 10 * factors::kInchesPerCentimeter);
  // The same unit and text as before, but the fractional format leaves the centimetres unused and
  // reads 10 inches.
  EXPECT_TRUE(MakeLengthFormatter(kFR, 2, kCmUnit, kNone).Parse(Text("10"), v));
  EXPECT_EQ(v, 10.0);
}

TEST(LengthFormatterParse, ListsAndUnitTextsHaveDefinedResultsOutsideTheDomain) {
  CLengthFormatter const f;
  // With a count of -1 or 0 no slot may be written, so the -1 has to survive; the final separator
  // in "5," is still counted and gives 1.
  double values[2] = {-1, -1};
  EXPECT_EQ(f.Parse(Text("5,"), -1, values), 1);
  EXPECT_EQ(f.Parse(Text("5"), 0, values), 0);
  EXPECT_EQ(values[0], -1);
  // A position before the text is moved to 0 and then passes the digits and the blank to reach 3.
  // A position past the end is pulled back to the length, 2, where having no unit text is a
  // success.
  int position = -5;
  ELengthUnit unit = kIn;
  EXPECT_TRUE(f.GetUnitsFromTextIfAny(Text("12 mm"), position, unit));
  EXPECT_EQ(position, 3);
  EXPECT_EQ(unit, kMmUnit);
  position = 99;
  EXPECT_TRUE(f.GetUnitsFromTextIfAny(Text("12"), position, unit));
  EXPECT_EQ(position, 2);
}

// Carries its own format and unit, as they go to ParseInches as arguments. With ok false, inches
// is the number read before the failure, in the unit it was typed in.
struct InchesParseCase {
  ELengthFormat format;
  ELengthUnit unit;
  const char* text;
  bool ok;
  double inches;
};

TEST(LengthFormatterParseInches, ReadsNumbersFractionsAndUnitTexts) {
  // ParseInches knows neither feet parts nor the marker, so ~ 3/4" fails: Parse is the one that
  // takes the marker off. 6 1/ passes with 6, as a fraction without a denominator is left out,
  // while 6 1 fails, as a second number needs a slash. A blank after mm fails because the unit
  // text must match up to the end.
  const InchesParseCase cases[] = {
      {kFI, kIn, "12", true, 12.0},
      {kFI, kIn, "12.5", true, 12.5},
      {kFI, kIn, ".5", true, 0.5},
      {kFI, kIn, "3/4", true, 0.75},
      {kFI, kIn, "1/64", true, 0.015625},
      {kFI, kIn, "6 1/2", true, 6.5},
      {kFI, kIn, "6  1/2\"", true, 6.5},
      {kFI, kIn, "  -2", true, -2.0},
      {kFI, kIn, "-6 1/2", true, -6.5},
      {kFI, kIn, "-3/4", true, -0.75},
      {kFI, kIn, "12mm", true, 0.47244094488188976},
      {kFI, kIn, "12 mm", true, 0.47244094488188976},
      {kFI, kIn, "12 MM", true, 0.47244094488188976},
      {kFI, kIn, "12.5 mm", true, 0.4921259842519685},
      {kFI, kIn, "1 cm", true, 0.39370078740157477},
      {kFI, kIn, "2 m", true, 78.74015748031496},
      {kFI, kIn, "3 yd", true, 108.0},
      {kFI, kIn, "1/2 yd", true, 18.0},
      {kFI, kIn, "2 1/2'", true, 30.0},
      {kFI, kIn, "2.50'", true, 30.0},
      {kFI, kIn, "6\"", true, 6.0},
      {kFI, kIn, "1 1/ 2", true, 1.0},
      {kDF, kIn, "12", true, 144.0},
      {kDF, kIn, "12.5", true, 150.0},
      {kDF, kIn, "6\"", true, 6.0},
      {kD, kMmUnit, "25.4", true, 25.4 * kMm},
      {kD, kMmUnit, "1 1/2", true, 0.05905511811023622},
      {kD, kMmUnit, "6\"", true, 6.0},
      {kFR, kMmUnit, "12", true, 12.0},
      {static_cast<ELengthFormat>(-4), kMmUnit, "12", true, 12.0},
      {kD, static_cast<ELengthUnit>(17), "12", true, 12.0},  // other units are inches
      {kFI, kIn, "   ", true, 0.0},
      {kFI, kIn, "\"", true, 0.0},
      {kFI, kIn, "mm", true, 0.0},
      {kFI, kIn, "12 ", true, 12.0},
      {kFI, kIn, "3/", true, 0.0},
      {kFI, kIn, "6 1/", true, 6.0},
      {kFI, kIn, "-", true, 0.0},
      // Failures, with the value read so far, not converted.
      {kFI, kIn, "", false, 0.0},
      {kFI, kIn, "12in", false, 12.0},
      {kFI, kIn, "12 ft", false, 12.0},
      {kFI, kIn, "12.5 ft", false, 12.5},
      {kFI, kIn, "3/4 ft", false, 0.75},
      {kFI, kIn, "6 1/2 in", false, 6.5},
      {kFI, kIn, "-6 1/2 in", false, -6.5},
      {kFI, kIn, "3/ in", false, 0.0},
      {kFI, kIn, "6 1/ in", false, 6.0},
      {kFI, kIn, "3/0", false, 0.0},
      {kFI, kIn, "6 1/0", false, 6.0},
      {kFI, kIn, "6 1", false, 6.0},
      {kFI, kIn, "6 1 2", false, 6.0},
      {kFI, kIn, "12 mm ", false, 12.0},
      {kFI, kIn, "12\"\"", false, 12.0},
      {kFI, kIn, "~ 3/4\"", false, 0.0},
      {kFI, kIn, "1.5.5", false, 1.5},
      {kFI, kIn, "+2", false, 0.0},
      {kDF, kIn, "2 ft", false, 2.0},
      {kD, kMmUnit, "2.5 in", false, 2.5},
      // Joined from a second table of worked cases; repeats are kept.
      {kFI, kIn, "12", true, 12},
      {kFI, kIn, "12.5", true, 12.5},
      {kFI, kIn, ".5", true, 0.5},
      {kFI, kIn, "3/4", true, 0.75},
      {kFI, kIn, "1/64", true, 0.015625},
      {kFI, kIn, "6 1/2", true, 6.5},
      {kFI, kIn, "6  1/2\"", true, 6.5},
      {kFI, kIn, "  -2", true, -2},
      {kFI, kIn, "-6 1/2", true, -6.5},
      {kFI, kIn, "-3/4", true, -0.75},
      {kFI, kIn, "12mm", true, 0.47244094488188976},
      {kFI, kIn, "12 mm", true, 0.47244094488188976},
      {kFI, kIn, "12 MM", true, 0.47244094488188976},
      {kFI, kIn, "12.5 mm", true, 0.4921259842519685},
      {kFI, kIn, "1 cm", true, 0.39370078740157477},
      {kFI, kIn, "2 m", true, 78.74015748031496},
      {kFI, kIn, "3 yd", true, 108},
      {kFI, kIn, "1/2 yd", true, 18},
      {kFI, kIn, "2 1/2'", true, 30},
      {kFI, kIn, "2.50'", true, 30},
      {kFI, kIn, "6\"", true, 6},
      {kFI, kIn, "6 1/2\"", true, 6.5},
      {kFI, kIn, "66 1/2", true, 66.5},
      {kFI, kIn, "1.00 yd", true, 36},
      {kFI, kIn, "   ", true, 0},
      {kFI, kIn, "\"", true, 0},
      {kFI, kIn, "mm", true, 0},
      {kFI, kIn, "12 ", true, 12},
      {kFI, kIn, "3/", true, 0},
      {kFI, kIn, "6 1/", true, 6},
      {kFI, kIn, "1 1/ 2", true, 1},
      {kFI, kIn, "", false, 0},
      {kFI, kIn, "3/0", false, 0},
      {kFI, kIn, "6 1/0", false, 6},
      {kFI, kIn, "6 1", false, 6},
      {kFI, kIn, "6 1/2 in", false, 6.5},
      {kFI, kIn, "12in", false, 12},
      {kFI, kIn, "12 ft", false, 12},
      {kFI, kIn, "12.5 ft", false, 12.5},
      {kFI, kIn, "12 mm ", false, 12},
      {kFI, kIn, "12\"\"", false, 12},
      {kFI, kIn, "3/4 ft", false, 0.75},
      {kFI, kIn, "~ 3/4\"", false, 0},
      {kDF, kIn, "12", true, 144},
      {kDF, kIn, "12.5", true, 150},
      {kDF, kIn, "6\"", true, 6},
      {kD, kMmUnit, "25.4", true, 25.4 * kMm},
      {kD, kMmUnit, "1 1/2", true, 0.05905511811023622},
      {kD, kMmUnit, "6\"", true, 6},
      {kFR, kMmUnit, "12", true, 12},
  };
  const CLengthFormatter f;
  for (const InchesParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    double inches = kSentinel;
    EXPECT_EQ(f.ParseInches(quorin_ustring(c.text), inches, c.format, c.unit), c.ok);
    // Compared with ==, so a zero of either sign passes for the formatter, while the reference
    // below is held to the bit.
    EXPECT_EQ(inches, c.inches) << std::setprecision(17) << inches;
    // The reference finds its factor by unit number, so the row with unit 17 must not reach it;
    // the row with format -4 is left to the formatter as well.
    if (c.format >= 0 && c.format <= 3 && c.unit >= 0 && c.unit <= 5) {
      double reference = kSentinel;
      EXPECT_EQ(ref::ParseInches(c.text, reference, c.format, c.unit), c.ok);
      EXPECT_TRUE(SameBits(reference, c.inches)) << "reference " << reference;
    }
  }
  double inches = 0.0;
  EXPECT_TRUE(f.ParseInches(quorin_ustring("6 1/2\""), inches));
  EXPECT_EQ(inches, 6.5);
  EXPECT_TRUE(WithFormat(kD, kLengthUnitCentimeters).ParseInches(quorin_ustring("10"), inches));
  EXPECT_EQ(inches, 10 * factors::kInchesPerCentimeter);
  EXPECT_TRUE(CLengthFormatter().ParseInches(Text("6 1/2\""), inches));
  EXPECT_EQ(inches, 6.5);
  EXPECT_TRUE(MakeLengthFormatter(kD, 2, kCmUnit, kNone).ParseInches(Text("10"), inches));
  EXPECT_EQ(inches, 10 * factors::kInchesPerCentimeter);
}

TEST(LengthFormatterParseInches, FindsTheUnitTextAfterDigitsAndBlanks) {
  // The position is both input and output: it moves over digits and blanks and stops at the unit
  // text or at the end. In "1 2 CM", starting at 1, it passes the blank, the 2 and the next blank
  // to 4. It has moved after a failure too, as "12 ft" shows with 3.
  const struct {
    const char* text;
    int position;
    bool ok;
    int at;
    ELengthUnit unit;
  } cases[] = {
      {"12 mm", 2, true, 3, kMmUnit},
      {"12", 2, true, 2, kLengthUnitYards},
      {"12 ft", 2, false, 3, kLengthUnitYards},
      {"1 2 CM", 1, true, 4, kLengthUnitCentimeters},
      {"5'", 0, true, 1, kFt},
      {"12", -5, true, 2, kLengthUnitYards},  // moved to 0
      {"12", 99, true, 2, kLengthUnitYards},
      {"", 0, true, 0, kLengthUnitYards},
      {"1 m ", 0, false, 2, kLengthUnitYards},
      // Joined from a second table of worked cases; repeats are kept.
      {"12 mm", 2, true, 3, kMmUnit},
      {"12", 2, true, 2, kLengthUnitYards},
      {"12 ft", 2, false, 3, kLengthUnitYards},
      {"12 CM", 0, true, 3, kLengthUnitCentimeters},
      {"12 'x", 0, false, 3, kLengthUnitYards},
  };
  const CLengthFormatter f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int position = c.position;
    // No row has yards in its text, so a unit that is still yards after the call shows that
    // nothing was written to it.
    ELengthUnit unit = kLengthUnitYards;
    EXPECT_EQ(f.GetUnitsFromTextIfAny(quorin_ustring(c.text), position, unit), c.ok);
    EXPECT_EQ(position, c.at);
    EXPECT_EQ(unit, c.unit);
  }
}

constexpr double kUntouched = kSentinel;

// The result counts the fields passed plus a final separator, so it can exceed count by one.
// values holds the sentinel where a slot must stay as it was.
struct ListCase {
  const char* text;
  int count;
  int result;
  double values[4];
};

// Guard slots on both sides catch a write outside [0, count).
void ExpectLists(CLengthFormatter const& f, const ListCase* begin, const ListCase* end) {
  for (const ListCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(::testing::Message() << c->text << " count " << c->count);
    // Slots 1 to 4 are usable and slots 0 and 5 are the guards, so a case may ask for at most 4
    // values.
    double slots[6];
    std::fill(std::begin(slots), std::end(slots), kUntouched);
    EXPECT_EQ(f.Parse(quorin_ustring(c->text), c->count, slots + 1), c->result);
    EXPECT_EQ(slots[0], kUntouched);
    for (int i = 0; i < 4; ++i) {
      // At and beyond count the slot must be untouched, whatever the table says. With a count of 0
      // or below this holds for the four of them.
      const double expected = i < c->count ? c->values[i] : kUntouched;
      EXPECT_EQ(slots[i + 1], expected) << "slot " << i;
    }
    EXPECT_EQ(slots[5], kUntouched);
    // The reference writes into an array laid out in the same way, so comparing all six entries
    // checks its guards as well.
    double reference[6];
    std::fill(std::begin(reference), std::end(reference), kUntouched);
    EXPECT_EQ(ref::ParseList(c->text, c->count, reference + 1, f.length_format(), f.length_unit()),
              c->result);
    EXPECT_TRUE(std::equal(std::begin(reference), std::end(reference), std::begin(slots)));
  }
}

TEST(LengthFormatterParse, ReadsListsWithinTheirCount) {
  const double U = kUntouched;
  // An empty field, as in 5,,7, leaves its slot alone and counts. In 5,x,7 the x ends the list, so
  // the result is 1 and the 7 is not read. A lone separator is one empty field plus the final
  // separator, 2 in all. 5,~ stores 0, since a marker without a number is a valid length.
  const ListCase cases[] = {
      {"1',2',3'", 3, 3, {12, 24, 36, U}},
      {"1' 2\", 3\", 0\"", 3, 3, {14, 3, 0, U}},
      {"1' 2\", ~ 3\", 0\"", 3, 3, {14, 3, 0, U}},  // blanks before a field's marker
      {"~ 1' 2\", ~ -3\", 1/2\"", 3, 3, {14, -3, 0.5, U}},
      {"5,6", 3, 2, {5, 6, U, U}},
      {"5,6,", 3, 3, {5, 6, U, U}},
      {"5,,7", 3, 3, {5, U, 7, U}},
      {"5,x,7", 3, 1, {5, U, U, U}},
      {"1,2,3,4", 2, 2, {1, 2, U, U}},
      {"1,2,3,", 3, 4, {1, 2, 3, U}},
      {"1,2,3,", 2, 3, {1, 2, U, U}},  // the final separator counts
      {"", 3, 0, {U, U, U, U}},
      {"5,", 0, 1, {U, U, U, U}},
      {"5,", -2, 1, {U, U, U, U}},
      {"5", -2, 0, {U, U, U, U}},
      {"~5,6", 2, 2, {5, 6, U, U}},
      {",", 4, 2, {U, U, U, U}},
      {"5,~", 4, 2, {5, 0, U, U}},
      // Joined from a second table of worked cases; repeats are kept.
      {"1',2',3'", 3, 3, {12, 24, 36, U}},
      {"1' 2\", 3\", 0\"", 3, 3, {14, 3, 0, U}},
      {"1' 2\", ~ 3\", 0\"", 3, 3, {14, 3, 0, U}},
      {"5,6", 3, 2, {5, 6, U, U}},
      {"5,6,", 3, 3, {5, 6, U, U}},
      {"5,,7", 3, 3, {5, U, 7, U}},
      {"5,x,7", 3, 1, {5, U, U, U}},
      {"1,2,3,4", 2, 2, {1, 2, U, U}},
      {"1,2,3,", 3, 4, {1, 2, 3, U}},
      {"1,2,3,", 2, 3, {1, 2, U, U}},
      {"", 3, 0, {U, U, U, U}},
      {"5,", 0, 1, {U, U, U, U}},
      {"~5,6", 2, 2, {5, 6, U, U}},
  };
  ExpectLists(CLengthFormatter(), std::begin(cases), std::end(cases));
}

// ---- Round trip ---------------------------------------------------------------------

// Whatever Format writes, Parse reads back (same format and unit) to the value
// Format rounded to: exactly for the fraction formats, within 1e-12 for the
// decimal ones.
void ExpectRoundTrips() {
  // The values include a length that rounds to zero at the coarser steps, a tie at sixteenths
  // (0.03125), two lengths just below a foot, whole feet and a large whole part with a quarter.
  constexpr double kValues[] = {1e-9, 0.5,    0.03125,   11.999,     11.99999999, 12.0,
                                66.5, 143.97, 1234.5678, 98765.4321, 1e6 + 0.25};
  for (int format = 0; format <= 3; ++format) {
    const auto fmt = static_cast<ELengthFormat>(format);
    const bool fraction = fmt == kFI || fmt == kFR;
    for (int precision = 0; precision <= (fraction ? 6 : 9); ++precision) {
      for (int unit = 0; unit <= 5; ++unit) {
        const auto u = static_cast<ELengthUnit>(unit);
        // 0 to 7 runs through the combinations of the three flag bits, because a missing unit, a
        // forced 0" and a 0/2 must read back as well.
        for (int flags = 0; flags < 8; ++flags) {
          const CLengthFormatter f = WithFlags(flags);
          for (double magnitude : kValues) {
            for (double value : {magnitude, -magnitude}) {
              // The formatter stores only default length settings, so format and unit are passed
              // to both calls. A decimal text written with kSuppress carries no unit and is read
              // correctly only because Parse gets the same one.
              const quorin_ustring text = f.Format(value, fmt, precision, u);
              double back = kUntouched;
              const bool ok = f.Parse(text, back, fmt, u);
              double expected;
              if (fmt == kD) {
                // Decimals are rounded in the display unit, so the expected value is converted,
                // rounded there and converted back. Rounding the inches instead would use a
                // different grid.
                const double display = value * quorin::units::conversion::fromInchesTo(u);
                const double shown = f.Round(std::fabs(display), fmt, precision);
                expected = shown * quorin::units::conversion::toInchesFrom(u);
              } else {
                // The unit plays no part in these formats, and the rounding step is already in
                // inches.
                expected = f.Round(std::fabs(value), fmt, precision);
              }
              // The magnitude is rounded and the sign put back, as Format does it. Rounding
              // -0.03125 itself at sixteenths would give 0, while Format goes to -1/16.
              expected = std::copysign(expected, value);
              // Steps from 1 down to 1/64 are exact in binary, so the fraction formats must return
              // the very same double. Decimal steps and unit factors are not, and get a tolerance
              // relative to the length.
              const double tolerance = fraction ? 0.0 : std::fabs(expected) * 1e-12;
              // A NaN in back makes the comparison false and so fails the check. ASSERT leaves the
              // function at the first mismatch, so later combinations are not run.
              ASSERT_TRUE(ok && std::fabs(back - expected) <= tolerance)
                  << std::setprecision(17) << value << " format " << format << " precision "
                  << precision << " unit " << unit << " flags " << flags << ": \"" << text.utf8()
                  << "\" read as " << back << ", expected " << expected;
            }
          }
        }
      }
    }
  }
}

// The sweep builds and reads its texts with whatever separator the system setting gives, so the
// comma suite at the end can run the same function.
TEST(LengthFormatterRoundTrip, ParseReadsBackWhatFormatWrites) { ExpectRoundTrips(); }

// ---- Header ---------------------------------------------------------------------------

TEST(LengthFormatterHeader, ExamplesHold) {
  // One formatter with default settings serves the whole test, so Parse and ParseInches without
  // further arguments read bare numbers as inches.
  const CLengthFormatter f;
  // Each call starts from the sentinel, so a parse that stored nothing would be noticed, on
  // success as well as on failure.
  auto parse = [&f](const char* text, bool ok, double inches) {
    double v = kSentinel;
    EXPECT_EQ(f.Parse(quorin_ustring(text), v), ok) << text;
    EXPECT_EQ(v, inches) << text;
  };
  auto parse_inches = [&f](const char* text, bool ok, double inches) {
    double v = kSentinel;
    EXPECT_EQ(f.ParseInches(quorin_ustring(text), v), ok) << text;
    EXPECT_EQ(v, inches) << text;
  };
  auto text = [](quorin_ustring const& s) { return s.utf8(); };

  EXPECT_EQ(text(CLengthFormatter::GetUnitsString(kFt)), "'");
  EXPECT_EQ(text(CLengthFormatter::GetUnitsString(kMmUnit)), "mm");
  EXPECT_EQ(text(CLengthFormatter::GetUnitsString(kIn)), "\"");
  EXPECT_EQ(text(CLengthFormatter::GetInchesString()), "in");
  EXPECT_EQ(text(CLengthFormatter::GetGallonsString()), "gal");

  EXPECT_EQ(text(f.FormatInches(6.5, kFI, 4, kIn)), "6 1/2\"");
  EXPECT_EQ(text(f.FormatInches(0.75, kFI, 4, kIn)), "3/4\"");
  EXPECT_EQ(text(f.FormatInches(66.5, kFR, 4, kIn)), "66 1/2\"");
  EXPECT_EQ(text(f.FormatInches(2.5, kDF, 2, kIn)), "2.50'");
  EXPECT_EQ(text(f.FormatInches(2.0, kDF, 2, kIn)), "2'");
  EXPECT_EQ(text(f.FormatInches(317.5, kD, 1, kMmUnit)), "317.5 mm");
  EXPECT_EQ(text(f.FormatInches(12.5, kD, 2, kIn)), "12.50\"");
  EXPECT_EQ(text(f.FormatInches(5.9999995, kFR, 4, kIn)), "6\"");
  EXPECT_EQ(text(f.FormatInches(0.999999999, kDF, 9, kIn)), "0.999999999'");
  EXPECT_EQ(text(f.FormatInches(0.3, kFI, 4, kIn)), "");
  EXPECT_EQ(text(f.FormatInches(-1.5, kFR, 4, kIn)), "-1 1/2\"");

  EXPECT_EQ(text(f.Format(66.5, kFI, 4, kIn)), "5' 6 1/2\"");
  EXPECT_EQ(text(f.Format(11.97, kFI, 4, kIn)), "~ 1'");
  // The split uses the magnitude, 66.5 - 60 = 6.5, and one sign stands in front of both parts.
  EXPECT_EQ(text(f.Format(-66.5, kFI, 4, kIn)), "-5' 6 1/2\"");
  EXPECT_EQ(text(f.Format(-0.01, kFI, 4, kIn)), "~ 0\"");
  EXPECT_EQ(text(f.Format(66.5, kFR, 4, kIn)), "66 1/2\"");
  EXPECT_EQ(text(f.Format(30.0, kDF, 2, kIn)), "2.50'");
  EXPECT_EQ(text(f.Format(12.5, kD, 1, kMmUnit)), "317.5 mm");
  // 12.5 / 12 is 1.0416..., shown as 1.04, and that difference is what brings the marker.
  EXPECT_EQ(text(f.Format(12.5, kD, 2, kFt)), "~ 1.04'");
  EXPECT_EQ(text(f.Format(66.5, kFI, 9, kIn)), "5' 6 1/2\"");

  EXPECT_EQ(text(f.FormatAndStrip(3.937007874015748, kD, 2, kMmUnit, false)), "100");
  EXPECT_EQ(text(f.FormatAndStrip(3.937007874015748, kD, 2, kMmUnit, true)), "100 mm");
  EXPECT_EQ(text(f.FormatAndStrip(12.5, kD, 2, kFt, false)), " 1.04");
  EXPECT_EQ(text(f.FormatAndStrip(100.0, kD, 0, kMmUnit, false)), "2540");
  EXPECT_EQ(text(f.FormatAndStrip(66.5, kFI, 4, kIn, false)), "5' 6 1/2");
  EXPECT_EQ(text(f.FormatCoordinates(14.0, 3.0, 0.0)), "1' 2\", 3\", 0\"");

  EXPECT_EQ(f.Round(2.5, kFI, 0), 3.0);
  EXPECT_EQ(f.Round(-2.5, kFI, 0), -2.0);
  EXPECT_EQ(f.Round(0.3, kFI, 4), 0.3125);
  EXPECT_EQ(f.Round(30.0, kDF, 0), 36.0);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kD, 3), 0.001);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kFR, 4), 0.0625);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kDF, 2), 0.12);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(kDF, 0), 12.0);
  EXPECT_EQ(f.GetLengthPrecisionAsLength(static_cast<ELengthFormat>(7), 4), 0.0);
  // The default format is feet and inches, so the step is named as a fraction; the line after it
  // stores the decimal format and gets zeros for the same precision.
  EXPECT_EQ(text(f.FormatPrecisionString(4)), "1/16");
  EXPECT_EQ(text(WithFormat(kD).FormatPrecisionString(4)), "0.0000");
  EXPECT_EQ(text(f.FormatPrecisionString(0)), "0");

  // Successes come first, then failures with the value each leaves: "12 ft" keeps 12, "5' 6 in"
  // keeps 60 + 6, and "abc'6" stores 0 because the text before the foot mark is no number.
  parse("5' 6 1/2\"", true, 66.5);
  parse("~ -5' 6 1/2\"", true, -66.5);
  parse("2.50'", true, 30.0);
  parse("5'6mm", true, 60.23622047244095);
  parse("5'6'", true, 132.0);
  parse("5'-6\"", true, 66.0);
  parse("", true, 0.0);
  parse("12 ft", false, 12.0);
  parse("5' 6 in", false, 66.0);
  parse("abc'6", false, 0.0);

  double v[3] = {kUntouched, kUntouched, kUntouched};
  EXPECT_EQ(f.Parse(quorin_ustring("1',2',3'"), 3, v), 3);
  EXPECT_EQ(v[2], 36.0);
  EXPECT_EQ(f.Parse(quorin_ustring("1' 2\", ~ 3\", 0\""), 3, v), 3);
  EXPECT_EQ(v[1], 3.0);
  // The call before wrote 3 to this slot. Without the reset, a slot passed over for an empty field
  // could not be told from one that was written.
  v[1] = kUntouched;
  EXPECT_EQ(f.Parse(quorin_ustring("5,,7"), 3, v), 3);
  EXPECT_EQ(v[1], kUntouched);
  EXPECT_EQ(f.Parse(quorin_ustring("5,x,7"), 3, v), 1);
  // Two values are read, and the separator at the very end of the text adds the third to the
  // count.
  EXPECT_EQ(f.Parse(quorin_ustring("1,2,3,"), 2, v), 3);

  // "3/" and "6 1/" have no denominator and pass, the first with 0 and the second with 6. A
  // denominator of 0 leaves the same values but fails.
  parse_inches("6 1/2", true, 6.5);
  parse_inches("-3/4", true, -0.75);
  parse_inches("12.5 mm", true, 0.4921259842519685);
  parse_inches("1/2 yd", true, 18.0);
  parse_inches("12 ", true, 12.0);
  parse_inches("", false, 0.0);
  parse_inches("12.5 ft", false, 12.5);
  parse_inches("6 1/2 in", false, 6.5);
  parse_inches("3/0", false, 0.0);
  parse_inches("6 1/0", false, 6.0);
  parse_inches("6 1", false, 6.0);
  parse_inches("3/", true, 0.0);
  parse_inches("6 1/", true, 6.0);

  // Starting behind the digits, the position only has to pass the blank to reach the unit text at
  // 3.
  int position = 2;
  ELengthUnit unit = kIn;
  EXPECT_TRUE(f.GetUnitsFromTextIfAny(quorin_ustring("12 mm"), position, unit));
  EXPECT_EQ(position, 3);
  EXPECT_EQ(unit, kMmUnit);
}

// ---- With ',' as the system decimal separator ----------------------------------------

using LengthFormatterComma = CommaSuite;
using LengthFormatterFormatInchesComma = CommaSuite;
using LengthFormatterRoundTripComma = CommaSuite;

TEST_F(LengthFormatterFormatInchesComma, WritesTheComma) {
  const InchesCase cases[] = {
      {12.5, kD, 2, 0, kNone, "12,50\""},
      {2.5, kDF, 2, 0, kNone, "2,50'"},
  };
  // Passing true has the reference checked under the comma as well, so both implementations must
  // pick up the changed separator.
  ExpectInchesTexts(std::begin(cases), std::end(cases), true);
}

TEST_F(LengthFormatterComma, FormattingWritesTheCommaAndJoinsWithSemicolons) {
  CLengthFormatter f;
  EXPECT_EQ(Utf8(f.FormatAndStrip(12.5, kD, 2, kIn, false)), "12,5");
  EXPECT_EQ(ref::FormatAndStrip(12.5, kD, 2, kIn, false, kNone), "12,5");
  EXPECT_EQ(Utf8(f.FormatAndStrip(12.5, kD, 2, kIn, true)), "12,5\"");
  EXPECT_EQ(Utf8(f.FormatCoordinates(14.0, 3.0, 0.0)), "1' 2\"; 3\"; 0\"");
  // Decimal coordinates show why the list separator has to change: with commas between the fields,
  // 14,00 could be read as two of them.
  CLengthFormatter const decimal = MakeLengthFormatter(kD, 2, kIn, kNone);
  EXPECT_EQ(Utf8(decimal.FormatCoordinates(14.0, 3.0, 0.5)), "14,00\"; 3,00\"; 0,50\"");
  // The names of the precisions carry the system separator too, in both decimal formats.
  f.set_length_format(kD);
  EXPECT_EQ(Utf8(f.FormatPrecisionString(4)), "0,0000");
  f.set_length_format(kDF);
  EXPECT_EQ(Utf8(f.FormatPrecisionString(4)), "0,0000");
  const FormatCase cases[] = {{12.5, kD, 2, 0, kNone, "12,50\""},
                              {30.0, kDF, 2, 0, kNone, "2,50'"}};
  // Runs these cases through the three Format calls and the reference, so the comma is checked in
  // each of them.
  ExpectFormats(std::begin(cases), std::end(cases));
}

TEST_F(LengthFormatterComma, ReadingTakesTheCommaAndSplitsAtSemicolons) {
  const CLengthFormatter f;
  // Under the comma a point separates nothing: "12.5" stops after 12, finds .5 where a unit text
  // should be, and fails with 12.
  const InchesParseCase inches[] = {{kFI, kIn, "12,5", true, 12.5}, {kFI, kIn, "12.5", false, 12}};
  for (const InchesParseCase& c : inches) {
    SCOPED_TRACE(c.text);
    double value = kSentinel;
    EXPECT_EQ(f.ParseInches(Text(c.text), value, c.format, c.unit), c.ok);
    EXPECT_EQ(value, c.inches);
    double reference = kSentinel;
    EXPECT_EQ(ref::ParseInches(c.text, reference, c.format, c.unit), c.ok);
    EXPECT_EQ(reference, c.inches);
  }
  const double U = kUntouched;
  // The text is split at the semicolon first, so each comma is left to the number reader as a
  // decimal separator.
  const ListCase lists[] = {
      {"1,5;2,5", 2, 2, {1.5, 2.5, U, U}},
      {"1' 2\"; 3\"; 0\"", 3, 3, {14, 3, 0, U}},
      {"1' 2\"; ~ 3\"; 0\"", 3, 3, {14, 3, 0, U}},
  };
  ExpectLists(f, std::begin(lists), std::end(lists));
  CLengthFormatter const decimal = MakeLengthFormatter(kD, 2, kIn, kNone);
  double v[3] = {0, 0, 0};
  // This is the text that the formatting test expects from the same settings, so the two tests
  // together cover the way out and back for decimal coordinates.
  EXPECT_EQ(decimal.Parse(Text("14,00\"; 3,00\"; 0,50\""), 3, v), 3);
  EXPECT_EQ(v[0], 14.0);
  EXPECT_EQ(v[1], 3.0);
  EXPECT_EQ(v[2], 0.5);
}

TEST_F(LengthFormatterComma, WritesAndReadsTheCommaAndSplitsListsAtSemicolons) {
  const CLengthFormatter f;
  EXPECT_EQ(Utf8(f.FormatInches(12.5, kD, 2, kIn)), "12,50\"");
  EXPECT_EQ(Utf8(f.FormatInches(2.5, kDF, 2, kIn)), "2,50'");
  EXPECT_EQ(Utf8(f.Format(12.5, kD, 2, kFt)), "~ 1,04'");
  EXPECT_EQ(Utf8(f.FormatAndStrip(12.5, kD, 2, kIn, false)), "12,5");
  // 1,00" loses its zeros and then the comma left at the end, and keeps its inch mark.
  EXPECT_EQ(Utf8(f.FormatAndStrip(1.0, kD, 2, kIn, true)), "1\"");
  EXPECT_EQ(Utf8(WithFormat(kD).FormatPrecisionString(4)), "0,0000");
  EXPECT_EQ(Utf8(f.FormatCoordinates(14.0, 3.0, 0.0)), "1' 2\"; 3\"; 0\"");
  const CLengthFormatter decimal = WithFormat(kD, kIn, 2);
  EXPECT_EQ(Utf8(decimal.FormatCoordinates(14.0, 3.0, 0.5)), "14,00\"; 3,00\"; 0,50\"");

  // ",5 mm" has no digit before the separator; the number is still read, as 0.5, and then
  // converted from millimetres.
  const InchesParseCase inches[] = {
      {kFI, kIn, "12,5", true, 12.5},
      {kFI, kIn, "12.5", false, 12.0},
      {kFI, kIn, ",5 mm", true, 0.5 * kMm},
  };
  for (const InchesParseCase& c : inches) {
    SCOPED_TRACE(c.text);
    double value = kSentinel;
    EXPECT_EQ(f.ParseInches(quorin_ustring(c.text), value, c.format, c.unit), c.ok);
    EXPECT_EQ(value, c.inches);
  }
  // In 1,5'6 the comma belongs to the feet: 1.5 * 12 = 18, plus 6 inches gives 24. In ~ -1,5' the
  // marker goes first and then the sign, which turns 18 into -18.
  const ParseCase lengths[] = {
      {"2,50'", true, 30.0}, {"~ -1,5'", true, -18.0}, {"1,5'6", true, 24.0}};
  ExpectParses(f, std::begin(lengths), std::end(lengths));

  const double U = kUntouched;
  // "1,5,2" has no semicolon and is one field. After 1,5 the rest ,2 is no unit text, so the field
  // fails, the result is 0 and neither slot is written.
  const ListCase lists[] = {
      {"1,5;2,5", 2, 2, {1.5, 2.5, U, U}},
      {"14,00\"; 3,00\"; 0,50\"", 3, 3, {14, 3, 0.5, U}},
      {"1' 2\"; ~ 3\"; 0\"", 3, 3, {14, 3, 0, U}},
      {"1,5,2", 2, 0, {U, U, U, U}},  // one field, and not a number
  };
  ExpectLists(f, std::begin(lists), std::end(lists));
}

// Writing and reading must agree on the separator in use: a point written by one side or expected
// by the other would stop this sweep at its first text with decimals.
TEST_F(LengthFormatterRoundTripComma, ParseReadsBackWhatFormatWrites) { ExpectRoundTrips(); }

}  // namespace
