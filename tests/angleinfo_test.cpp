/*
 * Checks an angle settings object against fixed numbers: its unit, its precision, the size in
 * radians of one rounding step, rounding to that step, and what a copy carries over. Angles go in
 * and come out in radians; the unit sets the scale, so a step is 10^-precision times the radians
 * per unit. The precision is stored as given and capped on reading, at 2 for degrees and gradians
 * and at 4 for radians, and several tests switch the unit afterwards to see which of the two
 * numbers an object holds. A recorder has to exist before the calls it should observe, since its
 * content is compared with an exact list.
 */
#include "common/units/angleinfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/support/test_support.h"

using quorin::units::AngleInfo;
using quorin::units::UnitsInfo;

using namespace test_support;

namespace {

TEST(AngleInfoHeader, ExamplesHold) {
  const AngleInfo degrees = AngleSettings(UnitsInfo::kUnitsDegrees, 4);
  AngleInfo copy(degrees);
  // Radians allow precision 4, so an object that held the stored 4 would answer 4 after this
  // switch. In degrees both cases read 2 and could not be told apart. Passing false keeps the
  // change silent.
  copy.SetUnits(UnitsInfo::kUnitsRadians, false);
  EXPECT_EQ(copy.GetPrecision(), 2);  // the clamped 2 was copied, not the stored 4

  const AngleInfo info;
  EXPECT_EQ(info.GetUnitsScale(UnitsInfo::kUnitsRadians), 1.0);
  EXPECT_EQ(info.GetUnitsScale(UnitsInfo::kUnitsDegrees), 0.017453292519943295);
  EXPECT_EQ(info.GetUnitsScale(UnitsInfo::kUnitsGradians), 0.015707963267948967);
  EXPECT_EQ(info.GetUnitsScale(UnitsInfo::kUnitsGradians), std::numbers::pi / 200);
  EXPECT_EQ(info.GetUnitsScale(UnitsInfo::kUnitsInches), 0.0);

  struct Closest {
    double degrees;
    int closest;
    int capped;
  };
  // The first row names Closest because the element type of the braced list is deduced from it;
  // the bare rows cannot supply one. In these rows the answer is the first precision whose step is
  // no larger than the amount: 0.05 degrees is below 0.1 but above 0.01, so 2. An amount of 0.004
  // needs the step 0.001, so 3, which GetPrecision caps at 2.
  for (const Closest& c : {Closest{5, 0, 0}, {0.3, 1, 1}, {0.05, 2, 2}, {0.004, 3, 2}}) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(degrees.ClosestPrecision(c.degrees * factors::kRadiansPerDegree), c.closest);
    EXPECT_EQ(degrees.GetPrecision(c.degrees * factors::kRadiansPerDegree), c.capped);
  }

  // 0.5 radians is about 28.648 degrees, which rounds to 2865 steps of 0.01 degree. The literal
  // pins the result to the last bit; the product on the next line is compared within a few units
  // in the last place, as another order of multiplication may round differently.
  EXPECT_EQ(degrees.Round(0.5), 0.5000368306963754);
  EXPECT_DOUBLE_EQ(degrees.Round(0.5), 28.65 * factors::kRadiansPerDegree);
  // 1.23456 is 12345.6 steps of 0.0001, hence 12346. The expected value is written as step times
  // count because the comparison is exact and the literal 1.2346 may be a neighbouring double.
  EXPECT_EQ(info.Round(1.23456), 0.0001 * 12346);
  EXPECT_EQ(info.Round(-1.23456), -0.0001 * 12346);

  EXPECT_EQ(info.PrecisionAsUnit(), 0.0001);
  EXPECT_EQ(AngleSettings(UnitsInfo::kUnitsGradians, 1).PrecisionAsUnit(),
            0.1 * (std::numbers::pi / 200));
  for (UnitsInfo::Format format : {UnitsInfo::kFormatDecimal, UnitsInfo::kFormatFeetInches}) {
    EXPECT_EQ(info.PrecisionAsUnit(format, 0, UnitsInfo::kUnitsDegrees),
              factors::kRadiansPerDegree);
    EXPECT_EQ(info.PrecisionAsUnit(format, 2, UnitsInfo::kUnitsDegrees), 0.00017453292519943296);
    // A negative precision makes the step coarser: -1 gives ten whole units.
    EXPECT_EQ(info.PrecisionAsUnit(format, -1, UnitsInfo::kUnitsRadians), 10.0);
  }
}

TEST(AngleInfo, StartsInRadiansAtPrecisionFourWithoutNotifying) {
  NotificationRecorder recorder;
  // Built after the recorder, so that a notification sent by the constructor would show up in the
  // last check.
  const AngleInfo info;
  EXPECT_EQ(info.GetType(), 1);
  EXPECT_EQ(info.GetFormat(), UnitsInfo::kFormatDecimal);
  EXPECT_EQ(info.GetUnits(), UnitsInfo::kUnitsRadians);
  EXPECT_EQ(info.GetPrecision(), 4);
  EXPECT_EQ(info.GetMaxPrecision(), 4);
  EXPECT_EQ(info.GetUnitsScale(), 1.0);
  EXPECT_FALSE(info.GetSuppressUnitsDisplay() || info.GetSuppressDashesDisplay() ||
               info.GetForceUnitsDisplay() || info.GetShowFraction() ||
               info.GetSuppressApproximateDisplay());
  EXPECT_TRUE(recorder.Take().empty());
}

TEST(AngleInfoUnits, ChangeTheMaximumAndTheStoredPrecisionComesBack) {
  AngleInfo info;
  NotificationRecorder recorder;
  info.SetUnits(UnitsInfo::kUnitsDegrees);
  EXPECT_EQ(recorder.Take(), std::vector<Notification>{Sent(UnitsInfo::kUnitsChanged, info)});
  EXPECT_EQ(info.GetPrecision(), 2);
  // The step follows the capped precision, 0.01 degree, and not the stored 4. The switch back to
  // radians then shows that the cap did not overwrite the stored number.
  EXPECT_EQ(info.PrecisionAsUnit(), 0.01 * factors::kRadiansPerDegree);
  info.SetUnits(UnitsInfo::kUnitsRadians);
  EXPECT_EQ(info.GetPrecision(), 4);
}

// The format is stored and announced, and no answer reads it.
TEST(AngleInfoFormat, ChangesNoAnswer) {
  const AngleInfo reference = AngleSettings(UnitsInfo::kUnitsGradians, 1);
  AngleInfo info = reference;
  // The formats are integers so that raw values such as 9 and -1 run through the same checks. Each
  // pass has its own recorder, so exactly one notification must come from its SetFormat.
  for (int format : std::vector<int>{UnitsInfo::kFormatFeetInches, UnitsInfo::kFormatDecimalFeet,
                                     UnitsInfo::kFormatFractional, 9, -1}) {
    SCOPED_TRACE(format);
    NotificationRecorder recorder;
    info.SetFormat(static_cast<UnitsInfo::Format>(format));
    EXPECT_EQ(recorder.Take(), std::vector<Notification>{Sent(UnitsInfo::kFormatChanged, info)});
    EXPECT_EQ(info.GetFormat(), format);
    EXPECT_EQ(info.GetUnits(), reference.GetUnits());
    EXPECT_EQ(info.GetPrecision(), reference.GetPrecision());
    EXPECT_EQ(info.GetMaxPrecision(), reference.GetMaxPrecision());
    EXPECT_EQ(info.PrecisionAsUnit(), reference.PrecisionAsUnit());
    for (double radians : {0.3, 0.001, 0.5}) {
      EXPECT_EQ(info.ClosestPrecision(radians), reference.ClosestPrecision(radians));
      EXPECT_EQ(info.Round(radians), reference.Round(radians));
    }
  }
}

// A length unit or a value outside the 13 is stored, and has no angle size.
TEST(AngleInfoUnits, WithoutAnAngleUnitHaveNoSize) {
  for (int units : std::vector<int>{UnitsInfo::kUnitsInches, UnitsInfo::kUnitsPoints,
                                    UnitsInfo::kUnits12, 13, -1, INT_MIN}) {
    SCOPED_TRACE(units);
    NotificationRecorder recorder;
    AngleInfo info;
    info.SetUnits(static_cast<UnitsInfo::Units>(units));
    EXPECT_EQ(recorder.Take(), std::vector<Notification>{Sent(UnitsInfo::kUnitsChanged, info)});
    EXPECT_EQ(info.GetUnits(), units);
    EXPECT_EQ(info.GetUnitsScale(), 0.0);
    EXPECT_EQ(info.PrecisionAsUnit(), 0.0);
    EXPECT_EQ(info.GetMaxPrecision(), 4);
    for (double radians : {0.5, 1e-9, 0.0, -1.0, kInf, kNaN}) {
      EXPECT_EQ(info.ClosestPrecision(radians), 7);
      EXPECT_EQ(info.GetPrecision(radians), 4);
      // The step is 0 here, so amount divided by step is infinite or NaN, and multiplying that by
      // 0 gives NaN. isnan is needed because NaN compares unequal to itself.
      EXPECT_TRUE(std::isnan(info.Round(radians)));
    }
  }
}

TEST(AngleInfoSteps, OutOfDomainPrecisionsAndAmountsHaveDefinedAnswers) {
  const AngleInfo info;
  // 10^309 exceeds the double range, so a step taken as its reciprocal is 0, although 1e-309
  // itself would be a nonzero subnormal number.
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 309, UnitsInfo::kUnitsDegrees), 0.0);
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatDecimal, INT_MAX, UnitsInfo::kUnitsRadians),
            0.0);
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatDecimal, INT_MIN, UnitsInfo::kUnitsDegrees),
            kInf);
  // Infinite step times a unit of no size.
  EXPECT_TRUE(
      std::isnan(info.PrecisionAsUnit(UnitsInfo::kFormatDecimal, INT_MIN, UnitsInfo::kUnitsFeet)));

  AngleInfo coarse =
      AngleSettings(UnitsInfo::kUnitsDegrees, -1);  // a stored negative precision stays
  EXPECT_EQ(coarse.PrecisionAsUnit(), 10 * factors::kRadiansPerDegree);
  // 14 degrees is 1.4 steps of 10 degrees, so one step remains. With INT_MIN the step is infinite:
  // the amount is then zero steps, and zero times infinity is NaN.
  EXPECT_EQ(coarse.Round(14 * factors::kRadiansPerDegree), 10 * factors::kRadiansPerDegree);
  coarse.SetPrecision(INT_MIN, false);
  EXPECT_TRUE(std::isnan(coarse.Round(1.0)));

  for (double radians : {0.0, -0.2, -kInf, kInf, kNaN}) {
    SCOPED_TRACE(radians);
    EXPECT_EQ(info.ClosestPrecision(radians), 7);
    EXPECT_EQ(info.GetPrecision(radians), 4);
  }
  EXPECT_EQ(info.Round(kInf), kInf);
  EXPECT_TRUE(std::isnan(info.Round(kNaN)));
}

// Copies take the unit, the clamped precision and four options; the
// suppress-dashes option stays what the target had.
TEST(AngleInfoCopy, NormalisesAndLeavesTheDashesOptionAlone) {
  // The 7 lies above the cap for gradians, so the stored and the capped precision differ and the
  // switch to radians at the end can show which one was copied.
  AngleInfo source = AngleSettings(UnitsInfo::kUnitsGradians, 7);
  source.SetFormat(UnitsInfo::kFormatFractional, false);
  source.SetSuppressDashesDisplay(true);
  source.SetForceUnitsDisplay(true);
  source.SetSuppressApproximateDisplay(true);

  NotificationRecorder recorder;
  const AngleInfo constructed(source);
  const std::unique_ptr<UnitsInfo> clone(source.Clone());
  AngleInfo dashes_off;
  dashes_off = source;
  AngleInfo dashes_on;
  dashes_on.SetSuppressDashesDisplay(true);
  // Switched on here although the source has it off, so the assignment has to clear it. The
  // recorder is already running and must stay empty, so these option setters may not notify
  // either.
  dashes_on.SetShowFraction(true);
  dashes_on = source;
  for (UnitsInfo const* copy :
       std::vector<UnitsInfo const*>{&constructed, clone.get(), &dashes_off, &dashes_on}) {
    EXPECT_EQ(copy->GetType(), 1);
    EXPECT_EQ(copy->GetFormat(), UnitsInfo::kFormatFractional);
    EXPECT_EQ(copy->GetUnits(), UnitsInfo::kUnitsGradians);
    EXPECT_FALSE(copy->GetSuppressUnitsDisplay());
    EXPECT_TRUE(copy->GetForceUnitsDisplay());
    EXPECT_FALSE(copy->GetShowFraction());  // copied from the source, over the target's
    EXPECT_TRUE(copy->GetSuppressApproximateDisplay());
  }
  EXPECT_FALSE(constructed.GetSuppressDashesDisplay());
  EXPECT_FALSE(clone->GetSuppressDashesDisplay());
  EXPECT_FALSE(dashes_off.GetSuppressDashesDisplay());
  EXPECT_TRUE(dashes_on.GetSuppressDashesDisplay());

  dashes_on.SetUnits(UnitsInfo::kUnitsRadians, false);
  EXPECT_EQ(dashes_on.GetPrecision(), 2);  // the clamped 2 came over, not the stored 7
  EXPECT_TRUE(recorder.Take().empty());
}

// Builds settings silently from a raw unit number: the tests pass 9 for degrees, 10 for gradians
// and 2 for a unit without an angle size. The precision is kept as given, so MakeAngle(9, 4) reads
// 2 but still holds 4.
AngleInfo MakeAngle(int units, int precision) {
  AngleInfo a;
  a.SetUnits(static_cast<UnitsInfo::Units>(units), false);
  a.SetPrecision(precision, false);
  return a;
}

TEST(AngleInfoUnits, SetTheMaximumAndTheFormatChangesNoAnswer) {
  NotificationRecorder recorder;
  AngleInfo a;
  ExpectNone(recorder);
  EXPECT_EQ(a.GetType(), 1);
  EXPECT_EQ(a.GetUnits(), UnitsInfo::kUnitsRadians);
  EXPECT_EQ(a.GetFormat(), UnitsInfo::kFormatDecimal);
  EXPECT_EQ(a.GetPrecision(), 4);
  EXPECT_EQ(a.PrecisionAsUnit(), 0.0001);
  EXPECT_EQ(a.Round(0.123456), 0.0001 * 1235.0);

  a.SetUnits(UnitsInfo::kUnitsDegrees);
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, a);
  EXPECT_EQ(a.GetPrecision(), 2);
  a.SetUnits(UnitsInfo::kUnitsRadians);
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, a);
  EXPECT_EQ(a.GetPrecision(), 4);

  // The format is stored and announced, and changes no answer.
  AngleInfo b = MakeAngle(9, 1);
  // Both answers are taken before the format changes, so the object is later compared with its own
  // earlier state.
  double step = b.PrecisionAsUnit();
  int closest = b.ClosestPrecision(0.01);
  b.SetFormat(UnitsInfo::kFormatFeetInches);
  ExpectOne(recorder, UnitsInfo::kFormatChanged, b);
  EXPECT_EQ(b.GetFormat(), UnitsInfo::kFormatFeetInches);
  EXPECT_EQ(b.PrecisionAsUnit(), step);
  EXPECT_EQ(b.ClosestPrecision(0.01), closest);
  EXPECT_EQ(b.GetMaxPrecision(), 2);
  EXPECT_EQ(b.GetUnitsScale(), factors::kRadiansPerDegree);
}

TEST(AngleInfoSteps, FollowTheScaleOfTheAngleUnit) {
  AngleInfo a;
  EXPECT_EQ(a.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 2, UnitsInfo::kUnitsDegrees),
            0.00017453292519943296);
  EXPECT_EQ(a.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 0, UnitsInfo::kUnitsDegrees),
            factors::kRadiansPerDegree);
  EXPECT_EQ(a.PrecisionAsUnit(UnitsInfo::kFormatFeetInches, 0, UnitsInfo::kUnitsDegrees),
            factors::kRadiansPerDegree);
  EXPECT_EQ(MakeAngle(10, 1).PrecisionAsUnit(), 0.1 * factors::kRadiansPerGradian);
  EXPECT_EQ(a.GetUnitsScale(UnitsInfo::kUnitsGradians), factors::kRadiansPerGradian);
  EXPECT_EQ(a.GetUnitsScale(UnitsInfo::kUnitsRadians), 1.0);
  EXPECT_EQ(a.GetUnitsScale(UnitsInfo::kUnitsInches), 0.0);

  AngleInfo degrees = MakeAngle(9, 4);
  EXPECT_EQ(degrees.GetPrecision(), 2);
  EXPECT_EQ(degrees.Round(0.5), 0.5000368306963754);

  struct Closest {
    double degrees;
    int closest;
    int capped;
  };
  constexpr Closest kClosest[] = {{5.0, 0, 0}, {0.3, 1, 1}, {0.05, 2, 2}, {0.004, 3, 2}};
  for (auto const& c : kClosest) {
    double radians = c.degrees * factors::kRadiansPerDegree;
    EXPECT_EQ(degrees.ClosestPrecision(radians), c.closest) << c.degrees;
    EXPECT_EQ(degrees.GetPrecision(radians), c.capped) << c.degrees;
  }

  // A unit that is no angle unit has no size.
  AngleInfo odd = MakeAngle(2, 3);
  EXPECT_EQ(odd.GetUnitsScale(), 0.0);
  EXPECT_EQ(odd.PrecisionAsUnit(), 0.0);
  EXPECT_EQ(odd.ClosestPrecision(0.1), 7);
  EXPECT_EQ(odd.GetMaxPrecision(), 4);
  EXPECT_TRUE(std::isnan(odd.Round(0.1)));
}

TEST(AngleInfoCopy, CopiesLeaveTheTargetsDashesOptionAlone) {
  NotificationRecorder recorder;
  AngleInfo source = MakeAngle(9, 4);
  source.SetSuppressDashesDisplay(true);
  source.SetSuppressUnitsDisplay(true);
  source.SetSuppressApproximateDisplay(true);

  AngleInfo copy(source);
  std::unique_ptr<UnitsInfo> clone(source.Clone());
  AngleInfo clear_target;
  clear_target = source;
  AngleInfo set_target;
  set_target.SetSuppressDashesDisplay(true);
  set_target = source;
  AngleInfo set_target2;
  set_target2.SetSuppressDashesDisplay(true);
  AngleInfo plain;
  // This source has the option off, so copying every field would clear it in the target. The
  // assignment to set_target cannot show that, because there both sides have it on.
  set_target2 = plain;
  ExpectNone(recorder);

  ASSERT_EQ(clone->GetType(), 1);
  // The clone comes back as a base pointer; the cast proves that its dynamic type is still
  // AngleInfo.
  ASSERT_NE(dynamic_cast<AngleInfo*>(clone.get()), nullptr);
  EXPECT_FALSE(copy.GetSuppressDashesDisplay());
  EXPECT_FALSE(clone->GetSuppressDashesDisplay());
  EXPECT_FALSE(clear_target.GetSuppressDashesDisplay());
  EXPECT_TRUE(set_target.GetSuppressDashesDisplay());
  EXPECT_TRUE(set_target2.GetSuppressDashesDisplay());
  for (UnitsInfo* c :
       {static_cast<UnitsInfo*>(&copy), clone.get(), static_cast<UnitsInfo*>(&clear_target)}) {
    EXPECT_TRUE(c->GetSuppressUnitsDisplay());
    EXPECT_TRUE(c->GetSuppressApproximateDisplay());
    EXPECT_EQ(c->GetUnits(), UnitsInfo::kUnitsDegrees);
    // This changes the copy under test, so it has to follow the check of the copied unit.
    c->SetUnits(UnitsInfo::kUnitsRadians, false);
    EXPECT_EQ(c->GetPrecision(), 2);  // the clamped precision was copied
  }
}

}  // namespace
