/*
 * Checks how stored unit settings become text. A LengthInfo or AngleInfo goes through
 * MakeLengthFormatter or MakeAngleFormatter, which settle the format, the unit written and the
 * number of decimals or the fraction step, and the resulting formatter writes a value given in
 * inches or radians. FormatLength and FormatAngle go straight from settings to text and also obey
 * the option that drops the leading "~ " of a rounded value, which the formatters themselves
 * ignore. Tables of rows pin exact texts and precisions, while sweeps over formats, units and
 * precisions compare the formatter's step with the settings' step and read the texts back.
 */
#include "common/units/settingsformatters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>

#include "common/units/typedinput.h"
#include "tests/support/test_support.h"

using quorin::units::AngleInfo;
using quorin::units::FormatAngle;
using quorin::units::FormatLength;
using quorin::units::LengthInfo;
using quorin::units::MakeAngleFormatter;
using quorin::units::MakeLengthFormatter;
using quorin::units::UnitsInfo;
using quorin::utils::quorin_ustring;

using namespace test_support;

namespace {

// The sweeps below run over this list, so a unit added to UnitsInfo is covered by them only once
// it is added here too. It includes units that have no length text of their own; the length
// formatter falls back to inches for those.
constexpr UnitsInfo::Units kAllUnits[] = {
    UnitsInfo::kUnitsInches,      UnitsInfo::kUnitsFeet,     UnitsInfo::kUnitsMillimeters,
    UnitsInfo::kUnitsCentimeters, UnitsInfo::kUnitsMeters,   UnitsInfo::kUnitsPoints,
    UnitsInfo::kUnits6,           UnitsInfo::kUnits7,        UnitsInfo::kUnitsRadians,
    UnitsInfo::kUnitsDegrees,     UnitsInfo::kUnitsGradians, UnitsInfo::kUnitsYards,
    UnitsInfo::kUnits12};
constexpr UnitsInfo::Format kAllFormats[] = {
    UnitsInfo::kFormatDecimal, UnitsInfo::kFormatFeetInches, UnitsInfo::kFormatDecimalFeet,
    UnitsInfo::kFormatFractional};

TEST(SettingsFormattersHeader, ExamplesHold) {
  EXPECT_EQ(
      Utf8(MakeLengthFormatter(LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsYards, 2))
               .Format(36.0)),
      "1.00 yd");
  EXPECT_EQ(Utf8(MakeLengthFormatter(
                     LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMillimeters, 1))
                     .Format(12.5)),
            "317.5 mm");
  // Precision 4 means sixteenths in the fraction formats. 66.5 is 5 * 12 + 6 8/16, and the
  // fraction is written reduced, as 1/2.
  EXPECT_EQ(Utf8(MakeLengthFormatter(
                     LengthSettings(UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsInches, 4))
                     .Format(66.5)),
            "5' 6 1/2\"");
  EXPECT_EQ(Utf8(MakeLengthFormatter(
                     LengthSettings(UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsInches, 2))
                     .Format(30.0)),
            "2.50'");
  EXPECT_EQ(Utf8(MakeLengthFormatter(
                     LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, 1))
                     .Format(1.0)),
            "1.000\"");
  EXPECT_EQ(Utf8(MakeAngleFormatter(AngleInfo()).Format(std::numbers::pi / 4)), "45.000");

  // The same settings object is formatted before and after the option is set, so the marker is the
  // only difference: 3.14159 loses digits at two decimals and counts as approximate.
  LengthInfo decimal = LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsInches, 2);
  EXPECT_EQ(Utf8(FormatLength(decimal, 3.14159)), "~ 3.14\"");
  decimal.SetSuppressApproximateDisplay(true);
  EXPECT_EQ(Utf8(FormatLength(decimal, 3.14159)), "3.14\"");
  LengthInfo feet = LengthSettings(UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsInches, 4);
  feet.SetSuppressApproximateDisplay(true);
  // 11.97 * 16 = 191.52 rounds to 192 sixteenths, which is 12 inches. The carry turns it into one
  // whole foot, and the zero inches are left out.
  EXPECT_EQ(Utf8(FormatLength(feet, -11.97)), "-1'");
}

// Every settings unit in the decimal format, at precision 2 (capped where the
// unit allows less): the unit it is written in and the text of one yard.
struct UnitRow {
  UnitsInfo::Units units;
  // Also the number expected from area_unit() and volume_unit(), which have to follow the length
  // unit.
  ELengthUnit written_in;
  int precision;  // of the formatter
  // Text of 36 inches. One yard comes out exact in most of the units, but 0.9144 m loses digits at
  // two decimals and so carries the marker.
  char const* yard;
};

TEST(MakeLengthFormatter, WritesEveryUnitInItsOwnUnitOrInInches) {
  constexpr UnitRow kRows[] = {
      {UnitsInfo::kUnitsInches, kLengthUnitInches, 2, "36.00\""},
      {UnitsInfo::kUnitsFeet, kLengthUnitFeet, 2, "3.00'"},
      {UnitsInfo::kUnitsMillimeters, kLengthUnitMillimeters, 2, "914.40 mm"},
      {UnitsInfo::kUnitsCentimeters, kLengthUnitCentimeters, 2, "91.44 cm"},
      {UnitsInfo::kUnitsMeters, kLengthUnitMeters, 2, "~ 0.91 m"},
      // No point text: inches, the capped precision 1 and 2 decimals more.
      {UnitsInfo::kUnitsPoints, kLengthUnitInches, 3, "36.000\""},
      // Sized as the inch by the settings: inches, the same decimals.
      {UnitsInfo::kUnits6, kLengthUnitInches, 2, "36.00\""},
      {UnitsInfo::kUnits7, kLengthUnitInches, 2, "36.00\""},
      {UnitsInfo::kUnitsRadians, kLengthUnitInches, 2, "36.00\""},
      {UnitsInfo::kUnitsDegrees, kLengthUnitInches, 2, "36.00\""},
      {UnitsInfo::kUnitsGradians, kLengthUnitInches, 2, "36.00\""},
      {UnitsInfo::kUnitsYards, kLengthUnitYards, 2, "1.00 yd"},
      {UnitsInfo::kUnits12, kLengthUnitInches, 2, "36.00\""},
      {static_cast<UnitsInfo::Units>(40), kLengthUnitInches, 2, "36.00\""},
  };
  for (UnitRow const& row : kRows) {
    const CLengthFormatter formatter =
        MakeLengthFormatter(LengthSettings(UnitsInfo::kFormatDecimal, row.units, 2));
    // Names the row in a failure message, since the checks below share one loop.
    SCOPED_TRACE(row.units);
    EXPECT_EQ(formatter.length_format(), kLengthFormatDecimal);
    EXPECT_EQ(formatter.length_unit(), row.written_in);
    EXPECT_EQ(formatter.length_precision(), row.precision);
    // The three units are separate enum types, so they are compared by number. This holds only
    // while the area and volume enums number their units in the same order as ELengthUnit.
    EXPECT_EQ(static_cast<int>(formatter.area_unit()), static_cast<int>(row.written_in));
    EXPECT_EQ(static_cast<int>(formatter.volume_unit()), static_cast<int>(row.written_in));
    EXPECT_EQ(Utf8(formatter.Format(36.0)), row.yard);
  }
}

// Every format, with millimetres stored: the fraction formats and decimal
// feet put their own unit in effect, as LengthInfo does.
struct FormatRow {
  UnitsInfo::Format format;
  ELengthFormat written_as;
  // The unit in effect, which differs from the stored millimetres wherever the format dictates its
  // own.
  ELengthUnit written_in;
  char const* text;  // of 66.5 inches at precision 4
};

TEST(MakeLengthFormatter, WritesEveryFormatInItsEffectiveUnit) {
  // 66.5 * 25.4 = 1689.1 is exact at four decimals, while 66.5 / 12 = 5.541666... is rounded to
  // 5.5417 and gets the marker.
  constexpr FormatRow kRows[] = {
      {UnitsInfo::kFormatDecimal, kLengthFormatDecimal, kLengthUnitMillimeters, "1689.1000 mm"},
      {UnitsInfo::kFormatFeetInches, kLengthFormatFeetInches, kLengthUnitInches, "5' 6 1/2\""},
      {UnitsInfo::kFormatDecimalFeet, kLengthFormatDecimalFeet, kLengthUnitFeet, "~ 5.5417'"},
      {UnitsInfo::kFormatFractional, kLengthFormatFractional, kLengthUnitInches, "66 1/2\""},
      // LengthInfo counts any other value as a decimal format.
      {static_cast<UnitsInfo::Format>(7), kLengthFormatDecimal, kLengthUnitMillimeters,
       "1689.1000 mm"},
  };
  for (FormatRow const& row : kRows) {
    const CLengthFormatter formatter =
        MakeLengthFormatter(LengthSettings(row.format, UnitsInfo::kUnitsMillimeters, 4));
    SCOPED_TRACE(row.format);
    EXPECT_EQ(formatter.length_format(), row.written_as);
    EXPECT_EQ(formatter.length_unit(), row.written_in);
    EXPECT_EQ(formatter.length_precision(), 4);
    EXPECT_EQ(Utf8(formatter.Format(66.5)), row.text);
  }
}

// The order of the steps matters: the cap comes first, then the two extra decimals for points, and
// the clamp at zero last. A stored -1 in points gives -1 + 2 = 1, and -5 gives -3, which becomes
// 0; clamping before the addition would give 2 for both.
TEST(MakeLengthFormatter, TakesTheCappedPrecisionAndNeverANegativeOne) {
  struct Row {
    UnitsInfo::Format format;
    UnitsInfo::Units units;
    int stored;
    int precision;
  };
  // The cap goes by the unit in effect: stored yards limit the decimal format to 4, but the same
  // yards under decimal feet keep 6.
  constexpr Row kRows[] = {
      {UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsInches, 9, 6},  // 1/64 at most
      {UnitsInfo::kFormatFractional, UnitsInfo::kUnitsMeters, 0, 0},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsYards, 6, 4},  // yards allow 4
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMeters, 6, 6},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, 0, 2},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, -1, 1},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, -5, 0},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsInches, -1, 0},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsInches, INT_MIN, 0},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, INT_MIN, 0},
      {UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsYards, 6, 6},  // feet in effect
  };
  for (Row const& row : kRows) {
    SCOPED_TRACE(::testing::Message() << row.format << " " << row.units << " " << row.stored);
    EXPECT_EQ(
        MakeLengthFormatter(LengthSettings(row.format, row.units, row.stored)).length_precision(),
        row.precision);
  }
}

// A derived class may lift the cap as far as INT_MAX; points add two
// decimals to that without overflowing (UBSan catches the overflow).
TEST(MakeLengthFormatter, SaturatesAPrecisionAtTheTopOfInt) {
  // Lifting the cap lets the stored precision reach the addition for points unchanged; with the
  // usual cap the sum could never come near INT_MAX.
  struct Uncapped : LengthInfo {
    int GetMaxPrecision() const noexcept override { return INT_MAX; }
  };
  Uncapped info;
  info.SetFormat(UnitsInfo::kFormatDecimal, false);
  info.SetUnits(UnitsInfo::kUnitsPoints, false);
  info.SetPrecision(INT_MAX, false);
  // INT_MAX + 2 does not fit in an int, so the result has to stay at INT_MAX.
  EXPECT_EQ(MakeLengthFormatter(info).length_precision(), INT_MAX);
  // The boundary: INT_MAX - 2 + 2 is exactly INT_MAX. The next case, one lower, shows that the
  // plain sum is still used below it.
  info.SetPrecision(INT_MAX - 2, false);
  EXPECT_EQ(MakeLengthFormatter(info).length_precision(), INT_MAX);
  info.SetPrecision(INT_MAX - 3, false);
  EXPECT_EQ(MakeLengthFormatter(info).length_precision(), INT_MAX - 1);
}

// The formatter's step, in inches, is never coarser than the settings' step,
// and where the formatter writes another unit it is the coarsest decimal step
// that is not (one decimal fewer would be coarser).
TEST(MakeLengthFormatter, StepIsTheSettingsStepOrTheCoarsestFinerOne) {
  for (UnitsInfo::Format format : kAllFormats) {
    for (UnitsInfo::Units units : kAllUnits) {
      // Running to 7 goes past the caps, so capped precisions are compared as well. The settings
      // must report the step of the capped precision, not of the stored one.
      for (int stored = 0; stored <= 7; ++stored) {
        const LengthInfo info = LengthSettings(format, units, stored);
        const CLengthFormatter formatter = MakeLengthFormatter(info);
        // In the decimal format the formatter gives its step in its own unit, so it is converted
        // to inches here. In the other formats the step is in inches already, hence the factor
        // 1.0.
        const double step = formatter.GetLengthPrecisionAsLength() *
                            (formatter.length_format() == kLengthFormatDecimal
                                 ? factors::kInchesPer[formatter.length_unit()]
                                 : 1.0);
        const double wanted = info.PrecisionAsUnit();
        SCOPED_TRACE(::testing::Message() << format << " " << units << " p" << stored);
        // The tiny relative slack absorbs rounding in the unit factors; it is far too small to
        // hide a step that is off by a whole decimal.
        EXPECT_LE(step, wanted * (1 + 1e-12));
        // Only decimal points are written in a unit other than their own size. A whole point is
        // about 0.0139 inch, so two decimals (0.01) are fine enough and one (0.1) would be too
        // coarse. In the other formats points have no effect, and the steps must agree.
        if (units == UnitsInfo::kUnitsPoints && format == UnitsInfo::kFormatDecimal) {
          EXPECT_GT(step * 10, wanted);
        } else {
          EXPECT_NEAR(step, wanted, wanted * 1e-12);
        }
      }
    }
  }
}

// Each option is switched on alone and off again before the next, so a changed text can be traced
// to one option.
TEST(MakeLengthFormatter, CarriesEveryDisplayOption) {
  LengthInfo info = LengthSettings(UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsInches, 4);
  // Taken before any option is set and kept as the reference for the comparison at the end of the
  // test.
  CLengthFormatter plain = MakeLengthFormatter(info);
  EXPECT_FALSE(plain.suppress_units_display());
  EXPECT_FALSE(plain.force_inch_display());
  EXPECT_FALSE(plain.show_fraction());
  EXPECT_EQ(Utf8(plain.Format(60.0)), "5'");
  EXPECT_EQ(Utf8(plain.Format(66.0)), "5' 6\"");

  info.SetForceUnitsDisplay(true);
  EXPECT_TRUE(MakeLengthFormatter(info).force_inch_display());
  // Without the option a length of whole feet ends after the feet, as in 5' above; with it the
  // zero inches are written out.
  EXPECT_EQ(Utf8(MakeLengthFormatter(info).Format(60.0)), "5' 0\"");
  info.SetForceUnitsDisplay(false);

  info.SetShowFraction(true);
  EXPECT_TRUE(MakeLengthFormatter(info).show_fraction());
  // A whole number of inches still shows a fraction here, with a numerator of zero over 2.
  EXPECT_EQ(Utf8(MakeLengthFormatter(info).Format(66.0)), "5' 6 0/2\"");
  info.SetShowFraction(false);

  info.SetFormat(UnitsInfo::kFormatFractional, false);
  info.SetSuppressUnitsDisplay(true);
  EXPECT_TRUE(MakeLengthFormatter(info).suppress_units_display());
  EXPECT_EQ(Utf8(MakeLengthFormatter(info).Format(66.5)), "66 1/2");
  info.SetSuppressUnitsDisplay(false);

  // No dash to suppress, and the formatter keeps its marker: both options
  // leave its settings and texts as they were.
  info.SetFormat(UnitsInfo::kFormatFeetInches, false);
  info.SetSuppressDashesDisplay(true);
  info.SetSuppressApproximateDisplay(true);
  // Apart from the two options just set, the settings are back to those of the plain formatter, so
  // any difference in the texts would come from these two.
  const CLengthFormatter options = MakeLengthFormatter(info);
  for (double inches : {66.5, 11.97, -0.01, 60.0, 0.3}) {
    EXPECT_EQ(Utf8(options.Format(inches)), Utf8(plain.Format(inches))) << inches;
  }
  // The marker stays even though the settings suppress it. Dropping it is the work of
  // FormatLength, so code that calls Format directly has to remove it itself.
  EXPECT_EQ(Utf8(options.Format(11.97)), "~ 1'");
}

TEST(FormatLength, DropsTheMarkerOnlyWhenTheSettingsSaySo) {
  for (UnitsInfo::Format format : kAllFormats) {
    for (UnitsInfo::Units units : kAllUnits) {
      LengthInfo info = LengthSettings(format, units, 3);
      // One formatter serves both settings of the marker option, since that option does not reach
      // it.
      const CLengthFormatter formatter = MakeLengthFormatter(info);
      // The values mix zero, exact lengths, rounded ones, a large one and a negative one small
      // enough to round to zero in coarse steps.
      for (double inches : {0.0, 66.5, -66.5, 11.97, -0.3, 1.0 / 3, 1e6 + 0.01, -0.0001}) {
        const std::string marked = Utf8(formatter.Format(inches));
        SCOPED_TRACE(::testing::Message() << format << " " << units << " " << inches);
        // Needed on each pass, because the previous value left the option on.
        info.SetSuppressApproximateDisplay(false);
        EXPECT_EQ(Utf8(FormatLength(info, inches)), marked);
        info.SetSuppressApproximateDisplay(true);
        const std::string unmarked = Utf8(FormatLength(info, inches));
        EXPECT_EQ(marked.starts_with("~ ") ? marked.substr(2) : marked, unmarked);
      }
    }
  }
}

// Whatever the settings, the text reads back, in both reading modes, as the
// rounded value the formatter meant.
TEST(MakeLengthFormatter, TextsReadBackInTheSettingsUnit) {
  using quorin::units::typedinput::ReadLength;
  using quorin::units::typedinput::ReadMode;
  for (UnitsInfo::Format format : kAllFormats) {
    for (UnitsInfo::Units units : kAllUnits) {
      LengthInfo info = LengthSettings(format, units, 2);
      for (bool bare : {false, true}) {
        // Without unit marks the text is a bare number, so the reader can learn the unit only from
        // the formatter passed to it.
        info.SetSuppressUnitsDisplay(bare);
        const CLengthFormatter formatter = MakeLengthFormatter(info);
        for (double inches : {66.5, 36.0, -12.25, 0.5, 1234.0}) {
          const quorin_ustring text = FormatLength(info, inches);
          SCOPED_TRACE(::testing::Message()
                       << format << " " << units << " " << inches << " " << Utf8(text));
          for (ReadMode mode : {ReadMode::kCompatible, ReadMode::kField}) {
            const auto reading = ReadLength(text, formatter, mode);
            // Stops here on a failed reading, so the value below is compared only when there is
            // one.
            ASSERT_TRUE(reading.ok) << reading.reason;
            const double step = info.PrecisionAsUnit();
            // Rounding moves a value by at most half a step. At two decimals 66.5 inches become
            // 1.85 yd, which is 66.6 inches: 0.1 off, within half of the 0.36 inch step.
            EXPECT_NEAR(reading.value, inches, step / 2 * (1 + 1e-9));
          }
        }
      }
    }
  }
}

// ---- Angles -------------------------------------------------------------------------

TEST(MakeAngleFormatter, WritesDegreesAsFineAsTheSettingsStep) {
  struct Row {
    UnitsInfo::Units units;
    int stored;
    int precision;
    char const* text;  // of pi/7 radians, 25.714285714... degrees
  };
  // The settings step is turned into degrees and the decimals are chosen to be no coarser. 0.0001
  // radian is about 0.0057 degree, which needs 3 decimals; one gradian is 0.9 degree, which needs
  // 1. A step above one degree, such as 0.1 radian, would ask for fewer than no decimals and stays
  // at 0.
  constexpr Row kRows[] = {
      {UnitsInfo::kUnitsDegrees, 2, 2, "~ 25.71"},
      {UnitsInfo::kUnitsDegrees, 0, 0, "~ 26"},
      {UnitsInfo::kUnitsDegrees, 4, 2, "~ 25.71"},  // degrees allow 2
      {UnitsInfo::kUnitsRadians, 4, 3, "~ 25.714"},
      {UnitsInfo::kUnitsRadians, 1, 0, "~ 26"},
      {UnitsInfo::kUnitsRadians, 0, 0, "~ 26"},
      {UnitsInfo::kUnitsGradians, 2, 3, "~ 25.714"},
      {UnitsInfo::kUnitsGradians, 0, 1, "~ 25.7"},
      {UnitsInfo::kUnitsRadians, -3, 0, "~ 26"},
      {UnitsInfo::kUnitsRadians, INT_MIN, 0, "~ 26"},
      // Units of no angle size: the precision as it is (capped at 4).
      {UnitsInfo::kUnitsInches, 3, 3, "~ 25.714"},
      {UnitsInfo::kUnitsYards, 6, 4, "~ 25.7143"},
  };
  for (Row const& row : kRows) {
    SCOPED_TRACE(::testing::Message() << row.units << " p" << row.stored);
    const CAngleFormatter formatter = MakeAngleFormatter(AngleSettings(row.units, row.stored));
    EXPECT_EQ(formatter.precision(), row.precision);
    EXPECT_EQ(Utf8(formatter.Format(std::numbers::pi / 7)), row.text);
  }
}

TEST(MakeAngleFormatter, StepIsTheCoarsestDegreeStepNoCoarserThanTheSettings) {
  for (UnitsInfo::Units units :
       {UnitsInfo::kUnitsRadians, UnitsInfo::kUnitsDegrees, UnitsInfo::kUnitsGradians}) {
    // Starts at 1 because a whole radian is about 57 degrees, while the formatter cannot go
    // coarser than one degree, so the lower bound below would fail for it. At 0.1 radian, about
    // 5.7 degrees, ten steps of one degree are already enough.
    for (int stored = 1; stored <= 7; ++stored) {
      const AngleInfo info = AngleSettings(units, stored);
      const int precision = MakeAngleFormatter(info).precision();
      // The formatter counts decimals of a degree, but the settings give their step in radians.
      const double step = std::pow(10.0, -precision) * factors::kRadiansPerDegree;
      SCOPED_TRACE(::testing::Message() << units << " p" << stored);
      EXPECT_LE(step, info.PrecisionAsUnit() * (1 + 1e-12));
      EXPECT_GT(step * 10, info.PrecisionAsUnit());
    }
  }
}

TEST(FormatAngle, HonoursTheApproximateOption) {
  AngleInfo info = AngleSettings(UnitsInfo::kUnitsDegrees, 1);
  info.SetFormat(UnitsInfo::kFormatFeetInches);  // no counterpart: changes nothing
  // Angle texts have neither a unit mark nor a fraction, so these two options must leave them
  // unchanged.
  info.SetSuppressUnitsDisplay(true);
  info.SetShowFraction(true);
  EXPECT_EQ(Utf8(FormatAngle(info, 1.0)), "~ 57.3");
  EXPECT_EQ(Utf8(FormatAngle(info, -0.5)), "~ -28.6");
  // 45 degrees is exact at one decimal, so the text is the same with the option off and on.
  EXPECT_EQ(Utf8(FormatAngle(info, std::numbers::pi / 4)), "45.0");
  info.SetSuppressApproximateDisplay(true);
  EXPECT_EQ(Utf8(FormatAngle(info, 1.0)), "57.3");
  EXPECT_EQ(Utf8(FormatAngle(info, -0.5)), "-28.6");
  EXPECT_EQ(Utf8(FormatAngle(info, std::numbers::pi / 4)), "45.0");
  // The option is still set here, yet the formatter writes the marker; only FormatAngle takes it
  // away.
  EXPECT_EQ(Utf8(MakeAngleFormatter(info).Format(1.0)), "~ 57.3");
}

TEST(DropApproximateMarker, RemovesOnlyALeadingTildeAndBlank) {
  struct Row {
    char const* text;
    char const* left;
    // The expected return value, which tells whether anything was removed. It is true even when
    // nothing is left of the text.
    bool dropped;
  };
  // Both characters are needed, in this order and at the very start: "~5" lacks the blank and " ~
  // 5" begins with one, so both stay whole.
  constexpr Row kRows[] = {
      {"~ 5' 6 1/2\"", "5' 6 1/2\"", true},
      {"~ -3\"", "-3\"", true},
      {"~ ", "", true},
      {"12.50\"", "12.50\"", false},
      {"~", "~", false},
      {"~5", "~5", false},
      {" ~ 5", " ~ 5", false},
      {"", "", false},
      {"5 ~ ", "5 ~ ", false},
  };
  for (Row const& row : kRows) {
    // The marker is removed in place, so each row works on its own string and checks it after the
    // call.
    quorin_ustring text(row.text);
    EXPECT_EQ(quorin::units::DropApproximateMarker(text), row.dropped) << row.text;
    EXPECT_EQ(Utf8(text), row.left);
  }
  // A long text, beyond the inline buffer.
  const std::string digits(60, '7');
  quorin_ustring text(("~ " + digits).c_str());
  EXPECT_TRUE(quorin::units::DropApproximateMarker(text));
  EXPECT_EQ(Utf8(text), digits);
}

// ',' as the decimal separator: the formatter writes it, as every formatter
// does, and the marker goes the same way.
TEST(SettingsFormattersComma, WriteTheSystemSeparator) {
  LengthInfo info = LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsYards, 2);
  EXPECT_EQ(Utf8(FormatLength(info, 36.0)), "1,00 yd");
  info.SetSuppressApproximateDisplay(true);
  EXPECT_EQ(Utf8(FormatLength(info, 37.0)), "1,03 yd");
  EXPECT_EQ(Utf8(FormatAngle(AngleSettings(UnitsInfo::kUnitsDegrees, 1), 1.0)), "~ 57,3");
}

}  // namespace
