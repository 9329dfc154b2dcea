/*
 * Checks the writers of angle notations (degrees with minutes and seconds, grads, radians,
 * azimuths, bearings, grades and pitches) against the reader ReadAngle. Angles are radians
 * counter-clockwise from east; a writer turns them into text, and the reader turns text back in a
 * field mode and a compatible mode. The first tests pin exact texts and doubles, the next cover
 * refusals, odd settings, carries and agreement with independent arithmetic. The round trips at
 * the end share one list of angles and one tolerance rule, and run once plainly and once with a
 * decimal comma. Random angles come from fixed seeds, so a failure can be repeated.
 */
#include "common/units/anglenotations.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/numericformatter.h"
#include "common/units/typedinput.h"
#include "tests/support/test_support.h"

using quorin::utils::quorin_ustring;
using namespace test_support;
using namespace quorin::units::angles;
namespace typed = quorin::units::typedinput;

namespace {

using enum SexagesimalUnit;
using enum PitchForm;
using enum PitchSeparator;
using typed::ReadMode;

constexpr double kDegreesPerRadian = 57.29577951308232;     // the writers'
// Rounded to 15 digits, so it is not the exact inverse of the writers' constant: 45 times it gives
// 0.7853981633974485, while pi / 4 is 0.7853981633974483. Exact comparisons with values read from
// degrees have to use this constant.
constexpr double kRadiansPerDegree = 0.0174532925199433;    // the readers'
constexpr double kRadiansPerGrad = std::numbers::pi / 200;  // the readers'

std::string Dms(double radians, SexagesimalSettings s = {}) { return FormatDms(radians, s).utf8(); }
typed::Reading Read(std::string const& text, ReadMode mode = ReadMode::kField,
                    typed::AngleReadOptions options = {}) {
  return typed::ReadAngle(quorin_ustring(text), mode, options);
}
double ReadValue(std::string const& text, ReadMode mode = ReadMode::kField) {
  const typed::Reading r = Read(text, mode);
  EXPECT_TRUE(r.ok) << text << ": " << r.reason << " at " << r.position;
  return r.value;
}
typed::AngleReadOptions Azimuths() { return {typed::AngleReference::kAzimuth}; }

// ---- The header's examples ------------------------------------------------------------

TEST(AngleNotationsHeader, ExamplesHold) {
  EXPECT_EQ(Dms(0.5281075428326175), "30°15'30\"");
  EXPECT_EQ(Dms(0.7853981633974483, {kMinutes, 0}), "45°00'");
  EXPECT_EQ(Dms(-0.008729070328377196, {kSeconds, 1}), "-0°30'00.5\"");
  // This angle is 1.19 seconds short of 30°, so it rounds to 29°59'59" and gets the ~ that marks a
  // rounded text. The next one is only 0.1 seconds short: its seconds round up to 60, carry into
  // the minutes and from there into the degrees.
  EXPECT_EQ(Dms(0.523593), "~ 29°59'59\"");
  EXPECT_EQ(Dms(0.5235983), "~ 30°00'00\"");
  EXPECT_EQ(Dms(0.7941248096574199, {kDegrees, 1}), "45.5°");
  // So close to zero that the text drops both the minus and the marker. Compare -0°30'00.5" above,
  // where the sign stays although the degrees are 0.
  EXPECT_EQ(Dms(-1e-9), "0°00'00\"");
  EXPECT_EQ(Dms(1e9), "~ 57295779513°04'56\"");

  EXPECT_EQ(FormatGrads(0.7853981633974483).utf8(), "50.0000g");
  EXPECT_EQ(FormatGrads(-1.0, 2).utf8(), "~ -63.66g");
  EXPECT_EQ(FormatRadians(0.7853981633974483).utf8(), "~ 0.7854 rad");
  EXPECT_EQ(FormatRadians(1.5, 1).utf8(), "1.5 rad");

  EXPECT_EQ(AzimuthDegrees(1.5707963267948966), 0.0);
  EXPECT_EQ(AzimuthDegrees(0.0), 90.0);
  EXPECT_EQ(AzimuthDegrees(-0.5235987755982988), 120.0);
  EXPECT_EQ(AzimuthDegrees(3.141592653589793), 270.0);
  // 8.63937979737193 rad is 495°; 90 - 495 = -405, and two turns more give 315. The stray last
  // digits are pinned too, so a change in the order of the arithmetic can show up here.
  EXPECT_EQ(AzimuthDegrees(8.63937979737193), 315.00000000000006);
  EXPECT_EQ(AzimuthDegrees(1e300), 274.0);
  // Azimuths run clockwise from north and directions counter-clockwise from east, so the direction
  // is 90 minus the azimuth, brought into one turn: 0 gives 90°, 135 gives 315° and -45 gives
  // 135°. The results use the readers' constant, hence 1.570796326794897 and not the double
  // nearest pi / 2.
  EXPECT_EQ(DirectionFromAzimuth(0), 1.570796326794897);
  EXPECT_EQ(DirectionFromAzimuth(135), 5.497787143782139);
  EXPECT_EQ(DirectionFromAzimuth(-45), 2.3561944901923453);
  EXPECT_EQ(DirectionFromAzimuth(450), 0.0);

  const Bearing ne = BearingOf(0.7853981633974483);
  EXPECT_EQ(ne.from, 'N');
  EXPECT_EQ(ne.degrees, 45.0);
  EXPECT_EQ(ne.toward, 'E');
  // -30° is azimuth 120, in the south-east quarter, and is counted from the south: 180 - 120 = 60.
  // The angle of a bearing lies between 0 and 90.
  const Bearing se = BearingOf(-0.5235987755982988);
  EXPECT_EQ(se.from, 'S');
  EXPECT_EQ(se.degrees, 60.0);
  EXPECT_EQ(se.toward, 'E');
  const Bearing w = BearingOf(3.141592653589793);
  EXPECT_EQ(w.from, 'N');
  EXPECT_EQ(w.degrees, 90.0);
  EXPECT_EQ(w.toward, 'W');
  EXPECT_EQ(DirectionFromBearing({'N', 45, 'E'}), 0.7853981633974485);
  EXPECT_EQ(DirectionFromBearing({'N', 45, 'E'}), ReadValue("45"));
  EXPECT_EQ(DirectionFromBearing({'S', 90, 'E'}), 0.0);

  EXPECT_EQ(FormatAzimuth(-0.7853981633974483).utf8(), "135°00'00\"");
  EXPECT_EQ(FormatAzimuth(1.5707963267948966).utf8(), "0°00'00\"");
  EXPECT_EQ(FormatAzimuth(0.0, {{kMinutes, 0}, true}).utf8(), "Az 90°00'");
  // This angle is 0.015 seconds past north, so its azimuth is just under 360° and rounds up to it.
  // The text shows that as a marked 0°, and the bearing of the same angle below likewise becomes N
  // 0° E although it lies a trace to the west.
  EXPECT_EQ(FormatAzimuth(1.5707964).utf8(), "~ 0°00'00\"");

  EXPECT_EQ(FormatBearing(0.7941248096574199).utf8(), "N 44°30'00\" E");
  EXPECT_EQ(FormatBearing(-1.784599160164202, {kMinutes, 0}).utf8(), "S 12°15' W");
  EXPECT_EQ(FormatBearing(1.5707963267948966).utf8(), "N 0°00'00\" E");
  EXPECT_EQ(FormatBearing(1.5707964).utf8(), "~ N 0°00'00\" E");
  EXPECT_EQ(FormatBearing(3.141592653589793).utf8(), "N 90°00'00\" W");

  EXPECT_EQ(FormatGrade(0.08314123188844123).utf8(), "~ 8.33%");
  EXPECT_EQ(FormatGrade(-0.7853981633974483).utf8(), "-100.00%");
  EXPECT_EQ(FormatGrade(0.0, 0).utf8(), "0%");
  EXPECT_EQ(FormatGrade(1.5707963267948966).utf8(), "~ 100000000000000.00%");

  // The tangent is 1/3, and a third of a run of 12 is 4. In the kRunPerRise form below the rise is
  // fixed at 1 and the run is computed, so a slope of 1/12 gives a run of 12.
  EXPECT_EQ(FormatPitch(0.3217505543966422).utf8(), "4/12");
  EXPECT_EQ(FormatPitch(0.3217505543966422, {.separator = kColon}).utf8(), "4:12");
  EXPECT_EQ(FormatPitch(-0.5, {.precision = 2}).utf8(), "~ -6.56/12");
  EXPECT_EQ(FormatPitch(0.08314123188844123, {.form = kRunPerRise}).utf8(), "1/12");
  EXPECT_EQ(FormatPitch(0.08314123188844123, {kRunPerRise, kColon}).utf8(), "1:12");
  EXPECT_EQ(FormatPitch(0.0).utf8(), "0/12");
  // Verticals up and down share 12/0, because a pitch describes a line and an upright line neither
  // rises nor falls. For the same reason 135° below is written as the line that falls at 45°.
  EXPECT_EQ(FormatPitch(1.5707963267948966).utf8(), "12/0");
  EXPECT_EQ(FormatPitch(-1.5707963267948966).utf8(), "12/0");
  EXPECT_EQ(FormatPitch(2.356194490192345).utf8(), "-12/12");
  EXPECT_EQ(FormatPitch(0.0, {kRunPerRise, kColon}).utf8(), "0:1");
  EXPECT_EQ(FormatPitch(1.5707963267948966, {kRunPerRise, kColon}).utf8(), "1:0");
}

// The reading examples of typedinput.h for the angle notations.
TEST(AngleNotationsHeader, ReadingExamplesHold) {
  struct Case {
    const char* text;
    double degrees;  // the direction or angle, times the readers' radians per degree
  };
  // How the degrees come about: N 45°30' E is 90 - 45.5 = 44.5, S 12°15' W is 270 - 12.25 =
  // 257.75, Az 135° is 90 - 135 + 360 = 315, and 50 grads are 50 * 0.9 = 45.
  const Case cases[] = {
      {"-0°30'00.5\"", -(0.5 + 0.5 / 3600)},
      {"45°00'", 45},
      {"50g", 45},
      {"50.0000 gon", 45},
      {"50 grad", 45},
      {"-50 grads", -45},
      {"N 45°30'00\" E", 44.5},
      {"S 12°15' W", 257.75},
      {"N45-30-00E", 44.5},
      {"n 45.5 w", 135.5},
      {"Az 135°", 315},
      {"az 90°00'", 0},
      {"Azimuth -45", 135},
  };
  for (ReadMode mode : {ReadMode::kField, ReadMode::kCompatible}) {
    for (Case const& c : cases) {
      SCOPED_TRACE(c.text);
      const typed::Reading r = Read(c.text, mode);
      ASSERT_TRUE(r.ok) << r.reason;
      EXPECT_NEAR(r.value, c.degrees * kRadiansPerDegree, 1e-15);
    }
  }
  // Grads are pi / 200 radians each.
  EXPECT_EQ(ReadValue("50g"), 50 * kRadiansPerGrad);
  // A bearing is its direction as the conversion gives it, bit for bit.
  EXPECT_EQ(ReadValue("N 45° E"), ReadValue("45"));
  EXPECT_EQ(ReadValue("S 12°15' W"), DirectionFromBearing({'S', 12.25, 'W'}));
  EXPECT_EQ(ReadValue("Az 135°"), DirectionFromAzimuth(135));

  EXPECT_EQ(Read("135°00'00\"", ReadMode::kField, Azimuths()).value, 5.497787143782139);
  EXPECT_EQ(Read("0", ReadMode::kField, Azimuths()).value, 1.570796326794897);
  EXPECT_EQ(Read("4:12", ReadMode::kField, Azimuths()).value, std::atan2(4.0, 12.0));
}

// ---- Reading: what each mode takes and refuses ----------------------------------------

TEST(AngleNotationsRead, ReadsTheAxesAndBothFormsOfNorth) {
  for (ReadMode mode : {ReadMode::kField, ReadMode::kCompatible}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const double north = 90 * kRadiansPerDegree;
    EXPECT_EQ(ReadValue("N 0°00'00\" E", mode), north);
    EXPECT_EQ(ReadValue("N 0°00'00\" W", mode), north);
    EXPECT_EQ(ReadValue("N 90°00'00\" E", mode), 0.0);
    EXPECT_EQ(ReadValue("S 90°00'00\" E", mode), 0.0);  // 360° normalized
    EXPECT_EQ(ReadValue("N 90°00'00\" W", mode), 180 * kRadiansPerDegree);
    EXPECT_EQ(ReadValue("S 0°00'00\" E", mode), 270 * kRadiansPerDegree);
    EXPECT_EQ(ReadValue("S 0°00'00\" W", mode), 270 * kRadiansPerDegree);
    EXPECT_EQ(ReadValue("~ n45e", mode), 45 * kRadiansPerDegree);  // the marker, small letters
  }
  // The letters alone: their axis in the compatible mode, with a caution;
  // half-typed in the field mode.
  const struct {
    const char* text;
    double degrees;
  } axes[] = {{"N", 90}, {"E", 0}, {"S", 270}, {"W", 180}, {" w ", 180}};
  for (auto const& axis : axes) {
    SCOPED_TRACE(axis.text);
    const typed::Reading compatible = Read(axis.text, ReadMode::kCompatible);
    ASSERT_TRUE(compatible.ok);
    EXPECT_EQ(compatible.value, axis.degrees * kRadiansPerDegree);
    EXPECT_EQ(compatible.caution, typed::ReadCaution::kNoDigit);
    EXPECT_EQ(Read(axis.text).code, typed::ReadCode::kIncomplete);
  }
}

// Gives each text to both modes. The field mode tells a text that may still become valid
// (kIncomplete) from one that is already wrong; the compatible mode takes the text as finished and
// names what is amiss. For texts that are already wrong the two modes give the same code.
TEST(AngleNotationsRead, RefusesHalfTypedAndWrongBearings) {
  using typed::ReadCode;
  struct Case {
    const char* text;
    ReadCode field;
    ReadCode compatible;
    int position;  // of the compatible mode's failure; the field mode's kIncomplete is at the end
  };
  // Positions count UTF-16 units from 0, with the degree sign as one: in N 45°30 the 30 starts at
  // 5. A bearing's number may have up to three parts joined by hyphens, with a fraction in the
  // last only, so N 45-30.5-10 E fails at its second hyphen, 9, and N 1-2-3-4 E at its third, 7.
  const Case cases[] = {
      {"N 45°", ReadCode::kIncomplete, ReadCode::kUnknownUnit, 5},
      {"N 45° ", ReadCode::kIncomplete, ReadCode::kUnknownUnit, 5},
      {"N 45", ReadCode::kIncomplete, ReadCode::kUnknownUnit, 4},
      {"N45-", ReadCode::kIncomplete, ReadCode::kNumberExpected, 4},
      {"N 45°30", ReadCode::kNumberWithoutUnit, ReadCode::kNumberWithoutUnit, 5},
      {"N 95° E", ReadCode::kOutOfRange, ReadCode::kOutOfRange, 2},
      {"N 90.0001 E", ReadCode::kOutOfRange, ReadCode::kOutOfRange, 2},
      {"N E", ReadCode::kNumberExpected, ReadCode::kNumberExpected, 2},
      {"N -45 E", ReadCode::kNumberExpected, ReadCode::kNumberExpected, 2},
      {"-N 45 E", ReadCode::kNumberExpected, ReadCode::kNumberExpected, 1},
      {"N 45°30'00\" X", ReadCode::kNumberExpected, ReadCode::kNumberExpected, 12},
      {"N 45-30.5-10 E", ReadCode::kUnexpectedCharacter, ReadCode::kUnexpectedCharacter, 9},
      {"N 1-2-3-4 E", ReadCode::kUnexpectedCharacter, ReadCode::kUnexpectedCharacter, 7},
      {"Az", ReadCode::kIncomplete, ReadCode::kNumberExpected, 2},
      {"Az ", ReadCode::kIncomplete, ReadCode::kNumberExpected, 2},
      {"30° 5g", ReadCode::kOutOfOrder, ReadCode::kOutOfOrder, 5},
      {"5g 30°", ReadCode::kUnexpectedCharacter, ReadCode::kUnexpectedCharacter, 3},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    const typed::Reading field = Read(text);
    EXPECT_FALSE(field.ok);
    EXPECT_EQ(field.code, c.field);
    if (c.field == ReadCode::kIncomplete) {
      // Measured on the converted text and not on the std::string, whose length is in bytes: N 45°
      // has 6 bytes but 5 units. The length of 0 below means that no typed character is singled
      // out as wrong.
      EXPECT_EQ(field.position, quorin_ustring(text).length());
      EXPECT_EQ(field.length, 0);
    }
    const typed::Reading compatible = Read(text, ReadMode::kCompatible);
    EXPECT_FALSE(compatible.ok);
    EXPECT_EQ(compatible.code, c.compatible);
    EXPECT_EQ(compatible.position, c.position);
  }
  // Beyond the double range: out of range in both modes.
  const std::string nines(400, '9');
  for (std::string const& text : {nines + "g", "Az " + nines, "N " + nines + " E"}) {
    for (ReadMode mode : {ReadMode::kField, ReadMode::kCompatible}) {
      EXPECT_EQ(Read(text, mode).code, ReadCode::kOutOfRange) << text.substr(0, 8);
    }
  }
  EXPECT_EQ(Read(nines, ReadMode::kField, Azimuths()).code, ReadCode::kOutOfRange);
}

// The option decides how to take an angle that does not state its own reference: as an azimuth,
// turned into a direction. Slopes, percentages, bearings and Az texts state what they mean, so
// their values must be the same with and without it.
TEST(AngleNotationsRead, TheAzimuthOptionTurnsOnlyPlainAnglesIntoDirections) {
  const typed::AngleReadOptions azimuths = Azimuths();
  for (ReadMode mode : {ReadMode::kField, ReadMode::kCompatible}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Plain angles: degrees (the parser's texts too), minutes and seconds, radians, grads.
    EXPECT_EQ(Read("135", mode, azimuths).value, DirectionFromAzimuth(135));
    EXPECT_EQ(Read("~ 135", mode, azimuths).value, DirectionFromAzimuth(135));
    EXPECT_EQ(Read("-45°", mode, azimuths).value, DirectionFromAzimuth(-45));
    EXPECT_EQ(Read("450°00'00\"", mode, azimuths).value, 0.0);
    EXPECT_EQ(Read("100g", mode, azimuths).value, 0.0);
    EXPECT_NEAR(Read("3.141592653589793 rad", mode, azimuths).value, 270 * kRadiansPerDegree,
                1e-15);
    // What carries its own meaning keeps it.
    for (char const* text : {"4:12", "8%", "N 45° E", "Az 135°"}) {
      EXPECT_EQ(Read(text, mode, azimuths).value, Read(text, mode).value) << text;
    }
    // The default options read as today.
    for (char const* text : {"135", "30°15'30\"", "4:12", "1.5 rad"}) {
      const typed::Reading today = typed::ReadAngle(quorin_ustring(text), mode);
      EXPECT_TRUE(SameBits(Read(text, mode).value, today.value)) << text;
    }
  }
  EXPECT_EQ(Read("4/12", ReadMode::kField, azimuths).value, std::atan2(4.0, 12.0));
  // A reference outside the enumeration reads as counter-clockwise.
  const typed::AngleReadOptions odd{static_cast<typed::AngleReference>(7)};
  EXPECT_EQ(Read("135", ReadMode::kField, odd).value, ReadValue("135"));
}

// ---- Writing: edges and the domain ----------------------------------------------------

TEST(AngleNotationsWrite, NonFiniteAnglesWriteNothing) {
  for (double v : {kNaN, -kNaN, kInf, -kInf}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(FormatDms(v).length(), 0);
    EXPECT_EQ(FormatGrads(v).length(), 0);
    EXPECT_EQ(FormatRadians(v).length(), 0);
    EXPECT_EQ(FormatAzimuth(v).length(), 0);
    EXPECT_EQ(FormatBearing(v).length(), 0);
    EXPECT_EQ(FormatGrade(v).length(), 0);
    EXPECT_EQ(FormatPitch(v).length(), 0);
    EXPECT_TRUE(std::isnan(AzimuthDegrees(v)));
    EXPECT_TRUE(std::isnan(BearingOf(v).degrees));
    EXPECT_TRUE(std::isnan(DirectionFromBearing({'N', v, 'E'})));
    // This conversion hands such an argument back: an infinity stays that infinity, where the
    // three above answer NaN. SameValue is used because EXPECT_EQ fails for NaN, which is unequal
    // to itself.
    EXPECT_TRUE(SameValue(DirectionFromAzimuth(v), v));
  }
  // Degrees or grads that overflow: nothing; directions are reduced first.
  EXPECT_EQ(FormatDms(1e308).length(), 0);
  EXPECT_EQ(FormatGrads(-1e308).length(), 0);
  EXPECT_EQ(FormatRadians(1e308, 0).length(), 309 + 4);  // the digits and " rad"
  EXPECT_FALSE(FormatAzimuth(1e308).length() == 0);
  EXPECT_FALSE(FormatBearing(-1e308).length() == 0);
  EXPECT_GE(AzimuthDegrees(1e308), 0.0);
  EXPECT_LT(AzimuthDegrees(1e308), 360.0);
}

TEST(AngleNotationsWrite, ClampsPrecisionsAndSettings) {
  const double a = 0.5281075428326175;  // 30°15'30"
  EXPECT_EQ(Dms(a, {kSeconds, -3}), Dms(a, {kSeconds, 0}));
  EXPECT_EQ(Dms(a, {kSeconds, 40}), Dms(a, {kSeconds, 9}));
  EXPECT_EQ(Dms(a, {static_cast<SexagesimalUnit>(9), 0}), Dms(a));
  EXPECT_EQ(FormatGrads(1.0, 99).utf8(), FormatGrads(1.0, 9).utf8());
  EXPECT_EQ(FormatRadians(1.4, -1).utf8(), "~ 1 rad");
  // These runs fall back to 12, so a slope of 1/3 is written as 4/12. A run of 1 is taken as given
  // below, and 1/3 then rounds to a marked 0 unless decimals are asked for.
  for (int run : {0, -12, 1000001}) {
    EXPECT_EQ(FormatPitch(0.3217505543966422, {.run = run}).utf8(), "4/12");
  }
  EXPECT_EQ(FormatPitch(0.3217505543966422, {.run = 1}).utf8(), "~ 0/1");
  EXPECT_EQ(FormatPitch(0.3217505543966422, {.run = 1, .precision = 3}).utf8(), "~ 0.333/1");
  EXPECT_EQ(FormatPitch(0.5, {.form = static_cast<PitchForm>(5)}).utf8(), FormatPitch(0.5).utf8());
}

// Seconds never show 60, minutes never 60, whatever the carry.
TEST(AngleNotationsWrite, CarriesExactly) {
  std::mt19937_64 rng(0xd35);
  std::uniform_int_distribution<int> degrees(-400, 400);
  // Finds a 60 that ends in a minute or second mark, with or without decimals. The character
  // before it must not be a digit or a separator, so 12.60" is allowed, and so is 60°, since the
  // degree sign is not among the marks.
  const std::regex sixty("(^|[^0-9.,])60(['\"]|[.,][0-9]*['\"])");
  for (int decimals = 0; decimals <= 4; ++decimals) {
    for (int i = 0; i < 2000; ++i) {
      // Just below a whole degree, minute or second: the worst carries.
      const double whole = degrees(rng);
      // The offset is 1 less 1e-9 to 7e-9, up and down by turns. For 30 it gives 30.999999999,
      // only 0.0000036 seconds short of 31°, so rounding has to carry through seconds and minutes
      // into the degrees.
      const double below = whole + (i % 2 == 0 ? 1 : -1) * (1 - 1e-9 * (i % 7 + 1));
      for (SexagesimalUnit last : {kMinutes, kSeconds}) {
        const std::string text = Dms(below / kDegreesPerRadian, {last, decimals});
        ASSERT_FALSE(std::regex_search(text, sixty)) << text;
        const std::string azimuth =
            FormatAzimuth(below / kDegreesPerRadian, {{last, decimals}}).utf8();
        ASSERT_FALSE(std::regex_search(azimuth, sixty)) << azimuth;
        ASSERT_EQ(azimuth.find("360°"), std::string::npos) << azimuth;
      }
    }
  }
}

// The decimal writers write CNumericFormatter's number, bit for bit.
TEST(AngleNotationsWrite, NumbersAreTheNumericFormattersOwn) {
  std::mt19937_64 rng(0x9ad5);
  std::uniform_real_distribution<double> radians(-10.0, 10.0);
  for (int precision = 0; precision <= 9; ++precision) {
    for (int i = 0; i < 300; ++i) {
      const double v = i == 0 ? 0.0 : i == 1 ? -0.0 : radians(rng);
      ASSERT_EQ(FormatGrads(v, precision).utf8(),
                CNumericFormatter::Format(v * 63.66197723675814, precision).utf8() + "g");
      ASSERT_EQ(FormatRadians(v, precision).utf8(),
                CNumericFormatter::Format(v, precision).utf8() + " rad");
      if (std::fabs(std::cos(v)) > 1e-3) {
        double s = std::sin(v);
        double c = std::cos(v);
        if (c < 0) {
          s = -s;
          c = -c;
        }
        ASSERT_EQ(FormatGrade(v, precision).utf8(),
                  CNumericFormatter::Format(100 * s / c, precision).utf8() + "%");
      }
    }
  }
  // Beyond 2^31 steps too, where the numeric formatter rounds exactly (a
  // copy of its former rounding wrote FormatRadians(436204362799484.125, 1)
  // as "~ 436204362799484.2 rad").
  std::uniform_real_distribution<double> exponent(6.0, 15.0);
  for (int precision = 1; precision <= 9; ++precision) {
    for (int i = 0; i < 300; ++i) {
      const double v = i == 0 ? 436204362799484.125 : std::pow(10.0, exponent(rng));
      ASSERT_EQ(FormatRadians(v, precision).utf8(),
                CNumericFormatter::Format(v, precision).utf8() + " rad")
          << precision << " " << v;
    }
  }
}

// FormatDms against the degrees split into whole seconds in integers, from
// the exact value of the double.
TEST(AngleNotationsWrite, SecondsAgreeWithAnIntegerSplit) {
  std::mt19937_64 rng(0x5ec);
  std::uniform_real_distribution<double> degrees(-1e5, 1e5);
  for (int i = 0; i < 5000; ++i) {
    const double d = degrees(rng);
    const double radians = d / kDegreesPerRadian;
    // Starts from radians, the double the writer is given, and not from d, because the division
    // has already rounded. The product is taken in long double so that it adds as little rounding
    // of its own as the platform allows.
    const long double exact = std::fabs(static_cast<long double>(radians) * kDegreesPerRadian);
    const auto seconds = static_cast<std::int64_t>(std::floor(exact * 3600 + 0.5L));
    const long double fraction = exact * 3600 - std::floor(exact * 3600);
    if (std::fabs(fraction - 0.5L) < 1e-6L) continue;  // a tie the two may round apart
    // For example, 30.258333° is 108930 seconds: 108930 / 3600 = 30, 108930 / 60 % 60 = 15 and
    // 108930 % 60 = 30. The minus is expected only when something is left after rounding, so a
    // tiny negative angle gives a plain zero.
    const std::string want =
        Printf("%s%lld°%02lld'%02lld\"", radians < 0 && seconds > 0 ? "-" : "",
               static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
               static_cast<long long>(seconds % 60));
    std::string got = Dms(radians);
    if (got.starts_with("~ ")) got = got.substr(2);
    ASSERT_EQ(got, want) << Show(radians);
  }
}

// ---- Round trips -------------------------------------------------------------------------

// Angles to write: random ones, the quadrant boundaries and their
// neighbours, 359.9999°, 1e9 radians, zeros.
std::vector<double> AnglesToWrite() {
  std::vector<double> angles = {
      0.0, -0.0, 1e9, -1e9, 359.9999 / kDegreesPerRadian, -359.9999 / kDegreesPerRadian};
  for (double degrees : {0.0, 90.0, 180.0, 270.0, 360.0, -90.0, -180.0, 450.0}) {
    const double r = degrees / kDegreesPerRadian;
    // nextafter towards 10 and -10 gives the next double on either side, as each r here lies
    // between them (450° is 7.85 rad). One such step is enough to cross north or to move a bearing
    // into the next quarter.
    angles.insert(angles.end(), {r, std::nextafter(r, 10.0), std::nextafter(r, -10.0), r + 1e-9,
                                 r - 1e-9, r + 1e-5, r - 1e-5});
  }
  // The seed depends on kSweepScale, so a longer sweep draws other angles and not just more of
  // them, while the same scale repeats the same ones. One angle in ten is large, to try the
  // reduction over many turns.
  std::mt19937_64 rng(0x7a11 + kSweepScale);
  std::uniform_real_distribution<double> radians(-20.0, 20.0);
  std::uniform_real_distribution<double> huge(-1e7, 1e7);
  for (int i = 0; i < 400 * kSweepScale; ++i)
    angles.push_back(i % 10 == 0 ? huge(rng) : radians(rng));
  return angles;
}

// The difference of two directions in degrees, folded into [-180, 180].
double TurnDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// What a text reads back to, in the unit it is written in, against the
// value in that unit: within half a step, and within the tolerance where
// the text carries no marker. `slack` absorbs the conversions' rounding.
void ExpectWithin(std::string const& text, double back, double value, double step, double slack) {
  // For ~ 8.33% with a step of 0.01 the limit is 0.005, and the true 8.3333 is 0.0033 away.
  // Without the marker the text claims to be the value itself, so just 1e-7 is allowed however
  // coarse the step.
  const double limit = (text.starts_with("~ ") ? step / 2 : 1e-7) + slack;
  ASSERT_LE(std::fabs(back - value), limit)
      << text << ": read " << Show(back) << ", written from " << Show(value);
}

std::vector<ReadMode> BothModes() { return {ReadMode::kField, ReadMode::kCompatible}; }

void ExpectSexagesimalRoundTrips() {
  for (SexagesimalUnit last : {kDegrees, kMinutes, kSeconds}) {
    for (int decimals : {0, 1, 2, 4}) {
      const SexagesimalSettings settings{last, decimals};
      // Steps of the last unit in one degree: seconds with one decimal give 3600 * 10 = 36000, so
      // a step is 1/36000 of a degree.
      const double per_degree = (last == kDegrees   ? 1
                                 : last == kMinutes ? 60
                                                    : 3600) *
                                std::pow(10.0, decimals);
      const double step = 1 / per_degree;
      for (double radians : AnglesToWrite()) {
        const double degrees = radians * kDegreesPerRadian;
        const double slack = std::fabs(degrees) * 4e-16 + 1e-12;
        const std::string dms = FormatDms(radians, settings).utf8();
        const std::string azimuth = FormatAzimuth(radians, {settings}).utf8();
        const std::string marked = FormatAzimuth(radians, {settings, true}).utf8();
        const std::string bearing = FormatBearing(radians, settings).utf8();
        const double direction = std::fmod(degrees, 360.0);
        for (ReadMode mode : BothModes()) {
          SCOPED_TRACE(
              Printf("%d %d mode %d", static_cast<int>(last), decimals, static_cast<int>(mode)));
          const typed::Reading d = Read(dms, mode);
          ASSERT_TRUE(d.ok) << dms << ": " << d.reason;
          // FormatDms keeps whole turns, so its value is compared directly. The directions below
          // lose them and are compared through TurnDifference, as a distance from 0, so that
          // 359.9999° and 0° count as close.
          ExpectWithin(dms, d.value / kRadiansPerDegree, degrees, step, slack);
          // Directions, compared in degrees modulo a turn.
          for (auto const& [text, options] :
               {std::pair{azimuth, Azimuths()}, std::pair{marked, typed::AngleReadOptions{}},
                std::pair{bearing, typed::AngleReadOptions{}}}) {
            // Of the three texts only the plain azimuth is read with the azimuth option; Az and
            // the bearing's letters already say how the angle is meant.
            const typed::Reading r = Read(text, mode, options);
            ASSERT_TRUE(r.ok) << text << ": " << r.reason;
            ASSERT_GE(r.value, 0.0) << text;
            ASSERT_LT(r.value, 360 * kRadiansPerDegree) << text;
            ExpectWithin(text, TurnDifference(r.value / kRadiansPerDegree, direction), 0.0, step,
                         1e-9);
          }
        }
      }
    }
  }
}

void ExpectDecimalRoundTrips() {
  for (int precision : {0, 1, 2, 4, 6}) {
    const double step = std::pow(10.0, -precision);
    for (double radians : AnglesToWrite()) {
      const std::string grads = FormatGrads(radians, precision).utf8();
      const std::string rad = FormatRadians(radians, precision).utf8();
      for (ReadMode mode : BothModes()) {
        SCOPED_TRACE(Printf("precision %d mode %d", precision, static_cast<int>(mode)));
        const double in_grads = radians * 63.66197723675814;
        const typed::Reading g = Read(grads, mode);
        ASSERT_TRUE(g.ok) << grads << ": " << g.reason;
        ExpectWithin(grads, g.value / kRadiansPerGrad, in_grads, step, std::fabs(in_grads) * 4e-16);
        const typed::Reading r = Read(rad, mode);
        ASSERT_TRUE(r.ok) << rad << ": " << r.reason;
        ExpectWithin(rad, r.value, radians, step, 0.0);
      }
    }
  }
}

// The slope of the line of `radians`: tan, with 135° as -45°.
double Slope(double radians) {
  double s = std::sin(radians);
  double c = std::cos(radians);
  if (c < 0) {
    s = -s;
    c = -c;
  }
  return s / c;
}

void ExpectSlopeRoundTrips() {
  for (int precision : {0, 1, 2, 4}) {
    const double step = std::pow(10.0, -precision);
    for (double radians : AnglesToWrite()) {
      const double slope = Slope(radians);
      // Written as a negated less-than, so a NaN would be skipped too. The cosine of a double near
      // a vertical is tiny but not zero, so Slope gives a huge number there and this test catches
      // it.
      if (!(std::fabs(slope) < 1e6)) continue;  // the verticals: below
      // The tangent changes by 1 + slope * slope per radian, so a small error in the angle grows
      // by that factor when it is turned back into a slope. The 100 allows for the percent scale.
      const double slack = 1e-9 * (1 + slope * slope) * 100;
      const std::string grade = FormatGrade(radians, precision).utf8();
      const std::string rise = FormatPitch(radians, {.precision = precision}).utf8();
      const std::string colon =
          FormatPitch(radians, {.separator = kColon, .run = 10, .precision = precision}).utf8();
      const std::string ramp = FormatPitch(radians, {kRunPerRise, kColon, 12, precision}).utf8();
      for (ReadMode mode : BothModes()) {
        SCOPED_TRACE(Printf("precision %d mode %d", precision, static_cast<int>(mode)));
        const typed::Reading g = Read(grade, mode);
        ASSERT_TRUE(g.ok) << grade << ": " << g.reason;
        ExpectWithin(grade, 100 * std::tan(g.value), 100 * slope, step, slack);
        const typed::Reading c = Read(colon, mode);
        ASSERT_TRUE(c.ok) << colon << ": " << c.reason;
        ExpectWithin(colon, 10 * std::tan(c.value), 10 * slope, step, slack);
        const typed::Reading p = Read(ramp, mode);
        ASSERT_TRUE(p.ok) << ramp << ": " << p.reason;
        // What follows compares run over rise, so slopes near 0 are left out, as their inverse
        // would be enormous. Signs are removed for that comparison and checked on their own after
        // it.
        if (std::fabs(slope) > 1e-6) {
          ExpectWithin(ramp, 1 / std::fabs(std::tan(p.value)), 1 / std::fabs(slope), step,
                       1e-9 / (slope * slope));
          // The sign is the rise's, save on a vertical ("1:0"), which has none.
          if (1 / std::fabs(slope) >= step) {
            // For a slope of -50 without decimals the run is 0.02, which rounds to 0 and writes
            // 1:0. That reads as the upright line, with no sign to compare, so the condition above
            // leaves it out.
            ASSERT_EQ(std::signbit(p.value), std::signbit(slope)) << ramp;
          }
        }
      }
      // The slash form is a pitch in the field mode.
      const typed::Reading r = Read(rise);
      ASSERT_TRUE(r.ok) << rise << ": " << r.reason;
      ExpectWithin(rise, 12 * std::tan(r.value), 12 * slope, step, slack);
    }
  }
  // A pitch of 0 and of a vertical, both ways.
  const double up = std::atan2(1.0, 0.0);
  for (double vertical : {up, -up, 3 * up, up + 1e-13}) {
    // Whether the vertical was given as down, after a further half turn or 1e-13 off, it reads
    // back as the same upward pi / 2.
    EXPECT_EQ(ReadValue(FormatPitch(vertical).utf8()), up);
    EXPECT_EQ(ReadValue(FormatPitch(vertical, {kRunPerRise, kColon, 12, 2}).utf8()), up);
    EXPECT_EQ(ReadValue(FormatPitch(vertical, {kRisePerRun, kColon, 12, 0}).utf8(),
                        ReadMode::kCompatible),
              up);
    // A vertical is written as 1e14 percent, a slope of 1e12, whose angle is about 1e-12 short of
    // pi / 2, so equality is not asked for here.
    EXPECT_NEAR(ReadValue(FormatGrade(vertical).utf8()), up, 1e-12);
  }
  for (double flat : {0.0, -0.0, 2 * up, 1e-14}) {
    EXPECT_EQ(ReadValue(FormatPitch(flat).utf8()), 0.0);
    EXPECT_EQ(ReadValue(FormatPitch(flat, {kRunPerRise, kColon, 12, 2}).utf8()), 0.0);
    EXPECT_EQ(std::fabs(ReadValue(FormatGrade(flat).utf8())), 0.0);
  }
}

TEST(AngleNotationsRoundTrip, SexagesimalTextsReadBack) { ExpectSexagesimalRoundTrips(); }
TEST(AngleNotationsRoundTrip, GradsAndRadiansReadBack) { ExpectDecimalRoundTrips(); }
TEST(AngleNotationsRoundTrip, GradesAndPitchesReadBack) { ExpectSlopeRoundTrips(); }

using AngleNotationsRoundTripComma = CommaSuite;
TEST_F(AngleNotationsRoundTripComma, SexagesimalTextsReadBack) {
  // Shows that the comma is really in force. The sweep after it compares texts with what is read
  // back from them, and would pass just as well with a point.
  EXPECT_EQ(Dms(-0.008729070328377196, {kSeconds, 1}), "-0°30'00,5\"");
  ExpectSexagesimalRoundTrips();
}
TEST_F(AngleNotationsRoundTripComma, GradsAndRadiansReadBack) {
  EXPECT_EQ(FormatGrads(0.7853981633974483).utf8(), "50,0000g");
  ExpectDecimalRoundTrips();
}
TEST_F(AngleNotationsRoundTripComma, GradesAndPitchesReadBack) {
  EXPECT_EQ(FormatGrade(0.08314123188844123).utf8(), "~ 8,33%");
  ExpectSlopeRoundTrips();
}

}  // namespace
