/*
 * Pins down how a LengthInfo turns its stored format, unit and precision into the values it
 * reports: the effective unit, the capped precision, the step in inches and the rounding built on
 * that step. Setters store what they are given and the getters correct it on the way out, so an
 * out-of-reach unit or precision comes back once the format allows it, while a copy stores the
 * corrected values for good. The qualified call UnitsInfo::GetUnits() reads the stored unit and
 * plain GetUnits() the effective one. Setters announce a change unless passed false, and a
 * NotificationRecorder collects what is sent while it exists.
 */
#include "common/units/lengthinfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/support/test_support.h"

using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;

using namespace test_support;

namespace {

TEST(LengthInfoHeader, ExamplesHold) {
  // Millimetres have no effect under feet and inches, and 9 exceeds the maximum of 6. The source
  // keeps both as stored, whereas the copy below ends up storing inches and 6.
  LengthInfo source = LengthSettings(UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsMillimeters, 9);
  LengthInfo copy(source);
  EXPECT_EQ(copy.GetFormat(), UnitsInfo::kFormatFeetInches);
  EXPECT_EQ(copy.UnitsInfo::GetUnits(), UnitsInfo::kUnitsInches);
  EXPECT_EQ(copy.GetPrecision(), 6);
  // Going to decimal makes the stored unit count again, which exposes the difference: the source
  // still holds millimetres, but the copy took over the effective inches.
  source.SetFormat(UnitsInfo::kFormatDecimal);
  copy.SetFormat(UnitsInfo::kFormatDecimal);
  EXPECT_EQ(source.GetUnits(), UnitsInfo::kUnitsMillimeters);
  EXPECT_EQ(copy.GetUnits(), UnitsInfo::kUnitsInches);

  LengthInfo feet = LengthSettings(UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsMeters, 2);
  EXPECT_EQ(feet.GetUnits(), UnitsInfo::kUnitsFeet);
  EXPECT_EQ(feet.GetUnitsScale(), 12.0);
  // The overload with a unit argument ignores the object's own format and unit; a point is 1/72
  // inch even though this object works in feet.
  EXPECT_EQ(feet.GetUnitsScale(UnitsInfo::kUnitsPoints), 1 / 72.0);
  feet.SetFormat(UnitsInfo::kFormatDecimal);
  EXPECT_EQ(feet.GetUnits(), UnitsInfo::kUnitsMeters);

  struct Closest {
    UnitsInfo::Format format;
    double inches;
    int precision;
  };
  // The answer is the precision whose step lies closest to the amount. For 0.3 in decimal the
  // distances to 1, 0.1 and 0.01 are 0.7, 0.2 and 0.29, so 1 wins. A tie goes to the finer step:
  // 0.75 in feet and inches is 0.25 from both 1 and 1/2 and gives 1. Zero gives 7.
  const Closest closest[] = {
      {UnitsInfo::kFormatDecimal, 12.0, 0},    {UnitsInfo::kFormatDecimal, 0.5, 1},
      {UnitsInfo::kFormatDecimal, 0.05, 2},    {UnitsInfo::kFormatDecimal, 0.004, 3},
      {UnitsInfo::kFormatDecimal, 0.0, 7},     {UnitsInfo::kFormatFeetInches, 0.3, 2},
      {UnitsInfo::kFormatFeetInches, 0.05, 4}, {UnitsInfo::kFormatFeetInches, 0.75, 1},
      {UnitsInfo::kFormatDecimalFeet, 1.0, 1}, {UnitsInfo::kFormatDecimal, 0.3, 1},
  };
  for (const Closest& c : closest) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.inches);
    EXPECT_EQ(LengthSettings(c.format, UnitsInfo::kUnitsInches, 2).ClosestPrecision(c.inches),
              c.precision);
  }

  struct Rounding {
    UnitsInfo::Format format;
    int precision;
    double inches;
    double rounded;
  };
  // Rounding counts steps, adds a half and takes the floor. At sixteenths 1.04 is 16.64 steps and
  // becomes 17/16 = 1.0625. An exact half therefore goes upwards: 0.03125 is half a step and
  // becomes 0.0625, while -0.03125 becomes 0.
  const Rounding rounding[] = {
      {UnitsInfo::kFormatDecimal, 2, 1.234, 1.23},
      {UnitsInfo::kFormatFeetInches, 4, 1.03, 1.0},
      {UnitsInfo::kFormatFeetInches, 4, 1.04, 1.0625},
      {UnitsInfo::kFormatFeetInches, 4, -1.04, -1.0625},
      {UnitsInfo::kFormatFeetInches, 4, 0.03125, 0.0625},
      {UnitsInfo::kFormatFeetInches, 4, -0.03125, 0.0},
  };
  for (const Rounding& c : rounding) {
    SCOPED_TRACE(c.inches);
    EXPECT_EQ(LengthSettings(c.format, UnitsInfo::kUnitsInches, c.precision).Round(c.inches),
              c.rounded);
  }

  const LengthInfo points = LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, 3);
  // Precision 3 is capped at 1 for points, so the step is a tenth of a point. The first check
  // demands the exact product of the two factors; the next one allows a few last-place units
  // against 1/720.
  EXPECT_EQ(points.PrecisionAsUnit(), 0.1 * (1 / 72.0));
  EXPECT_DOUBLE_EQ(points.PrecisionAsUnit(), 1 / 720.0);

  const LengthInfo info;
  // The fraction formats work in inches, so the unit argument must not influence the step.
  for (UnitsInfo::Units units : {UnitsInfo::kUnitsInches, UnitsInfo::kUnitsMeters}) {
    EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatFeetInches, 4, units), 0.0625);
  }
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatFeetInches, 3, UnitsInfo::kUnitsMillimeters),
            0.125);
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatFractional, 0, UnitsInfo::kUnitsFeet), 1.0);
  // With no decimals the step is one whole display unit, here a foot of 12 inches; the fractional
  // format just above gives one inch for the same arguments.
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 0, UnitsInfo::kUnitsFeet), 12.0);
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 2, UnitsInfo::kUnitsCentimeters),
            0.003937007874015748);
  // A negative precision makes the step coarser instead of being treated as 0: one place to the
  // left of the point is 10 inches.
  EXPECT_EQ(info.PrecisionAsUnit(UnitsInfo::kFormatDecimal, -1, UnitsInfo::kUnitsInches), 10.0);

  EXPECT_EQ(LengthInfo::ValidUnitsForFormat(UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsMeters),
            UnitsInfo::kUnitsFeet);
  EXPECT_EQ(LengthInfo::ValidUnitsForFormat(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMeters),
            UnitsInfo::kUnitsMeters);
}

TEST(LengthInfo, StartsInDecimalInchesAtPrecisionTwoWithoutNotifying) {
  // The recorder has to exist before the object does, otherwise a notification sent by the
  // constructor would go unseen.
  NotificationRecorder recorder;
  const LengthInfo info;
  EXPECT_EQ(info.GetType(), 0);
  EXPECT_EQ(info.GetFormat(), UnitsInfo::kFormatDecimal);
  EXPECT_EQ(info.UnitsInfo::GetUnits(), UnitsInfo::kUnitsInches);
  EXPECT_EQ(info.GetPrecision(), 2);
  EXPECT_EQ(info.PrecisionAsUnit(), 0.01);
  EXPECT_FALSE(info.GetSuppressUnitsDisplay() || info.GetSuppressDashesDisplay() ||
               info.GetForceUnitsDisplay() || info.GetShowFraction() ||
               info.GetSuppressApproximateDisplay());
  EXPECT_TRUE(recorder.Take().empty());
}

// The effective unit, its scale and its maximum, for formats and units in and
// out of their enumerations.
TEST(LengthInfoUnits, FollowTheFormat) {
  // Format and units are plain ints so that the table can hold values outside the enumerations;
  // the loop casts them just before use.
  struct Case {
    int format;
    int stored;
    int effective;
    double scale;
    int max_precision;
  };
  // Each scale is the number of inches in one effective unit. Decimal feet forces feet and the two
  // fraction formats force inches, whatever is stored, and the maximum precision then follows the
  // effective unit: points stored under feet and inches allow 6, not 1.
  const Case cases[] = {
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMillimeters, UnitsInfo::kUnitsMillimeters,
       1 / 25.4, 6},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsCentimeters, UnitsInfo::kUnitsCentimeters,
       1 / 2.54, 6},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMeters, UnitsInfo::kUnitsMeters, 1 / 0.0254, 6},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsFeet, UnitsInfo::kUnitsFeet, 12.0, 6},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, UnitsInfo::kUnitsPoints, 1 / 72.0, 1},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsYards, UnitsInfo::kUnitsYards, 36.0, 4},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnits6, UnitsInfo::kUnits6, 1.0, 4},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnits7, UnitsInfo::kUnits7, 1.0, 4},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsDegrees, UnitsInfo::kUnitsDegrees, 1.0, 4},
      {UnitsInfo::kFormatDecimal, UnitsInfo::kUnits12, UnitsInfo::kUnits12, 1.0, 4},
      {UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsMeters, UnitsInfo::kUnitsFeet, 12.0, 6},
      {UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsPoints, UnitsInfo::kUnitsFeet, 12.0, 6},
      {UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsPoints, UnitsInfo::kUnitsInches, 1.0, 6},
      {UnitsInfo::kFormatFractional, UnitsInfo::kUnitsYards, UnitsInfo::kUnitsInches, 1.0, 6},
      // Outside the enumerations: a decimal format, a unit of factor 1 and maximum 4.
      {7, UnitsInfo::kUnitsMeters, UnitsInfo::kUnitsMeters, 1 / 0.0254, 6},
      {-1, UnitsInfo::kUnitsPoints, UnitsInfo::kUnitsPoints, 1 / 72.0, 1},
      {UnitsInfo::kFormatDecimal, 13, 13, 1.0, 4},
      {UnitsInfo::kFormatDecimal, -1, -1, 1.0, 4},
      {UnitsInfo::kFormatDecimal, INT_MIN, INT_MIN, 1.0, 4},
      {UnitsInfo::kFormatFeetInches, INT_MAX, UnitsInfo::kUnitsInches, 1.0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", unit " << c.stored);
    const auto format = static_cast<UnitsInfo::Format>(c.format);
    const auto stored = static_cast<UnitsInfo::Units>(c.stored);
    // A stored 9 lies above every maximum in the table, so GetPrecision() has to return the
    // maximum itself.
    const LengthInfo info = LengthSettings(format, stored, 9);
    EXPECT_EQ(info.GetUnits(), c.effective);
    EXPECT_EQ(LengthInfo::ValidUnitsForFormat(format, stored), c.effective);
    // Even a unit that the format overrides, or one outside the enumeration, must stay stored
    // unchanged.
    EXPECT_EQ(info.UnitsInfo::GetUnits(), c.stored);
    EXPECT_EQ(info.GetUnitsScale(), c.scale);
    EXPECT_EQ(info.GetMaxPrecision(), c.max_precision);
    EXPECT_EQ(info.GetPrecision(), c.max_precision);  // 9 is stored
  }
}

TEST(LengthInfoUnits, AreStoredUnderAnyFormatAndComeIntoEffectInDecimal) {
  LengthInfo info = LengthSettings(UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsInches, 3);
  NotificationRecorder recorder;
  // The effective unit stays at inches, yet the change is announced, because the notification
  // concerns the stored unit.
  info.SetUnits(UnitsInfo::kUnitsMillimeters);
  EXPECT_EQ(info.GetUnits(), UnitsInfo::kUnitsInches);
  EXPECT_EQ(recorder.Take(), std::vector<Notification>{Sent(UnitsInfo::kUnitsChanged, info)});

  info.SetFormat(UnitsInfo::kFormatDecimal);  // unit, scale, maximum and step change with it
  EXPECT_EQ(recorder.Take(), std::vector<Notification>{Sent(UnitsInfo::kFormatChanged, info)});
  EXPECT_EQ(info.GetUnits(), UnitsInfo::kUnitsMillimeters);
  EXPECT_EQ(info.GetUnitsScale(), 1 / 25.4);
  // The precision of 3 set under feet and inches meant eighths there; in decimal millimetres the
  // same number means 0.001 mm, converted to inches.
  EXPECT_EQ(info.PrecisionAsUnit(), 0.001 * (1 / 25.4));
}

TEST(LengthInfoPrecision, StoredValueReturnsWhenTheMaximumRises) {
  // The stored 5 is never altered by the cap. It reads as 1 in points, as 4 in yards and as 5 once
  // the fractional format raises the maximum to 6, where it means thirty-seconds.
  LengthInfo info = LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsPoints, 5);
  EXPECT_EQ(info.GetPrecision(), 1);
  info.SetUnits(UnitsInfo::kUnitsYards, false);
  EXPECT_EQ(info.GetPrecision(), 4);
  info.SetFormat(UnitsInfo::kFormatFractional, false);
  EXPECT_EQ(info.GetPrecision(), 5);
  EXPECT_EQ(info.PrecisionAsUnit(), 1 / 32.0);
  info.SetPrecision(9, false);
  EXPECT_EQ(info.PrecisionAsUnit(), 1 / 64.0);  // capped at 6 in the fraction formats

  // GetPrecision(amount) is capped too, whatever is stored.
  EXPECT_EQ(info.GetPrecision(0.0), 6);
  info.SetFormat(UnitsInfo::kFormatDecimal, false);
  info.SetUnits(UnitsInfo::kUnitsPoints, false);
  // An amount of 0 has closest precision 7, which the cap for points brings down to 1.
  EXPECT_EQ(info.GetPrecision(0.0), 1);
}

// Precisions that are negative, or too large for the shift 1 << p, still have
// a step; extreme ones give 0 or infinity, and rounding to those gives NaN.
TEST(LengthInfoSteps, EveryPrecisionHasADefinedStep) {
  struct Case {
    UnitsInfo::Format format;
    int precision;
    double step;
  };
  // 1 << 30 is the largest such shift that fits a signed int, so finer steps are expected through
  // ldexp. 2^-1074 is the smallest positive double and the next power down is 0; upwards 2^1023 is
  // the last finite one. In decimal, 10^309 already exceeds the range of double, so its reciprocal
  // is expected as 0.
  const Case cases[] = {
      {UnitsInfo::kFormatFeetInches, -1, 2.0},
      {UnitsInfo::kFormatFractional, -3, 8.0},
      {UnitsInfo::kFormatFeetInches, 30, 1.0 / (1 << 30)},
      {UnitsInfo::kFormatFeetInches, 31, std::ldexp(1.0, -31)},
      {UnitsInfo::kFormatFractional, 40, std::ldexp(1.0, -40)},
      {UnitsInfo::kFormatFeetInches, 1074, std::ldexp(1.0, -1074)},
      {UnitsInfo::kFormatFeetInches, 1075, 0.0},
      {UnitsInfo::kFormatFeetInches, INT_MAX, 0.0},
      {UnitsInfo::kFormatFeetInches, -1023, std::ldexp(1.0, 1023)},
      {UnitsInfo::kFormatFeetInches, -1024, kInf},
      {UnitsInfo::kFormatFractional, INT_MIN, kInf},
      {UnitsInfo::kFormatDecimal, -2, 100.0},
      {UnitsInfo::kFormatDecimal, 309, 0.0},
      {UnitsInfo::kFormatDecimal, INT_MAX, 0.0},
      {UnitsInfo::kFormatDecimal, -309, kInf},
      {UnitsInfo::kFormatDecimal, INT_MIN, kInf},
  };
  const LengthInfo info;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.precision);
    EXPECT_EQ(info.PrecisionAsUnit(c.format, c.precision, UnitsInfo::kUnitsInches), c.step);
  }

  // A stored negative precision is not capped and reaches the step.
  LengthInfo coarse = LengthSettings(UnitsInfo::kFormatFeetInches, UnitsInfo::kUnitsInches, -2);
  // Precision -2 means a step of 2^2 = 4 inches. 5.9 is 1.475 steps and falls back to 4, while 6.0
  // is exactly 1.5 steps and goes up to 8.
  EXPECT_EQ(coarse.PrecisionAsUnit(), 4.0);
  EXPECT_EQ(coarse.Round(5.9), 4.0);
  EXPECT_EQ(coarse.Round(6.0), 8.0);
  for (UnitsInfo::Format format : {UnitsInfo::kFormatFeetInches, UnitsInfo::kFormatDecimal}) {
    coarse.SetFormat(format, false);
    coarse.SetPrecision(INT_MIN, false);
    EXPECT_EQ(coarse.PrecisionAsUnit(), kInf);
    // Dividing by an infinite step gives 0 steps, and 0 times infinity is NaN.
    EXPECT_TRUE(std::isnan(coarse.Round(5.0)));
  }
}

TEST(LengthInfoSteps, AmountsOutsideTheDomainHaveDefinedAnswers) {
  for (UnitsInfo::Format format : {UnitsInfo::kFormatDecimal, UnitsInfo::kFormatFeetInches}) {
    const LengthInfo info = LengthSettings(format, UnitsInfo::kUnitsInches, 4);
    SCOPED_TRACE(format);
    // Negative amounts, infinities, NaN and minus zero have no meaningful nearest step, so they
    // get the same answer as plain zero: 7 uncapped, and 6 through GetPrecision.
    for (double amount : {-0.3, -kInf, kInf, kNaN, -0.0}) {
      SCOPED_TRACE(amount);
      EXPECT_EQ(info.ClosestPrecision(amount), 7);
      EXPECT_EQ(info.GetPrecision(amount), 6);
    }
    EXPECT_TRUE(std::isnan(info.Round(kNaN)));
    // Rounding must pass an infinite length through with its sign instead of turning it into NaN.
    EXPECT_EQ(info.Round(kInf), kInf);
    EXPECT_EQ(info.Round(-kInf), -kInf);
  }
  // The effective unit's scale converts the amount before the steps are compared.
  const LengthInfo mm = LengthSettings(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMillimeters, 2);
  // One inch is 25.4 mm, so the 1 mm step is the nearest one even though the amount itself is 1.
  // The second amount is 0.05 mm, which lies closer to 0.01 mm than to 0.1 mm.
  EXPECT_EQ(mm.ClosestPrecision(1.0), 0);  // 25.4 mm
  EXPECT_EQ(mm.ClosestPrecision(0.05 / 25.4), 2);
}

// A copy takes the other's format, effective unit and clamped precision, and
// every option; a clone is such a copy; nothing is announced.
TEST(LengthInfoCopy, NormalisesThroughGettersAndSetters) {
  LengthInfo source = LengthSettings(UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsMeters, 8);
  source.SetSuppressUnitsDisplay(true);
  source.SetSuppressDashesDisplay(true);
  source.SetShowFraction(true);

  NotificationRecorder recorder;
  LengthInfo constructed(source);
  // The target starts with another format and unit, and with exactly the two options that the
  // source leaves off. Assignment must clear those as well as set the others.
  LengthInfo assigned = LengthSettings(UnitsInfo::kFormatFractional, UnitsInfo::kUnitsPoints, 1);
  assigned.SetForceUnitsDisplay(true);
  assigned.SetSuppressApproximateDisplay(true);
  assigned = source;
  // Clone() hands back an object the caller has to delete, hence the unique_ptr.
  const std::unique_ptr<UnitsInfo> clone(source.Clone());
  for (UnitsInfo const* copy :
       std::vector<UnitsInfo const*>{&constructed, &assigned, clone.get()}) {
    EXPECT_EQ(copy->GetType(), 0);
    EXPECT_EQ(copy->GetFormat(), UnitsInfo::kFormatDecimalFeet);
    // The stored unit is checked here, not the effective one: feet would be reported under decimal
    // feet even if metres had been copied raw.
    EXPECT_EQ(copy->UnitsInfo::GetUnits(), UnitsInfo::kUnitsFeet);
    EXPECT_EQ(copy->GetPrecision(), 6);
    EXPECT_TRUE(copy->GetSuppressUnitsDisplay());
    EXPECT_TRUE(copy->GetSuppressDashesDisplay());
    EXPECT_FALSE(copy->GetForceUnitsDisplay());
    EXPECT_TRUE(copy->GetShowFraction());
    EXPECT_FALSE(copy->GetSuppressApproximateDisplay());
  }
  EXPECT_TRUE(recorder.Take().empty());

  // Assigning an object to itself normalises it the same way.
  LengthInfo& self = source;
  // The getters are read and written back into the same object, so the stored metres turn into
  // feet.
  source = self;
  EXPECT_EQ(source.UnitsInfo::GetUnits(), UnitsInfo::kUnitsFeet);
  source.SetFormat(UnitsInfo::kFormatDecimal, false);
  EXPECT_EQ(source.GetPrecision(), 6);
  EXPECT_TRUE(recorder.Take().empty());
}

// Builds a LengthInfo silently from raw numbers, including ones outside the enumerations. The
// setters do not check against each other, so their order does not matter. Copying normalises, so
// tests that look at stored values through this helper rely on the local being returned without a
// copy.
LengthInfo MakeLength(int format, int units, int precision) {
  LengthInfo l;
  l.SetFormat(static_cast<UnitsInfo::Format>(format), false);
  l.SetUnits(static_cast<UnitsInfo::Units>(units), false);
  l.SetPrecision(precision, false);
  return l;
}

TEST(LengthInfo, StartsWithEveryOptionOffAndRoundsToHundredths) {
  NotificationRecorder recorder;
  LengthInfo l;
  ExpectNone(recorder);
  EXPECT_EQ(l.GetType(), 0);
  EXPECT_EQ(l.GetFormat(), UnitsInfo::kFormatDecimal);
  EXPECT_EQ(l.GetUnits(), UnitsInfo::kUnitsInches);
  EXPECT_EQ(l.GetPrecision(), 2);
  EXPECT_EQ(l.PrecisionAsUnit(), 0.01);
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(Option(l, k));
  EXPECT_EQ(l.Round(1.234), 1.23);
}

TEST(LengthInfoSteps, FollowTheFormatTheUnitAndThePrecision) {
  struct Case {
    int format;
    int units;
    int precision;
    double step;
  };
  // In decimal the step is a power of ten times the unit's length in inches, such as 0.01 x 12 /
  // 30.48 for centimetres. Decimal feet at precision 3 gives 12 / 1000 = 0.012 although metres are
  // stored, and the fractional row ignores its millimetres.
  constexpr Case kCases[] = {
      {0, 3, 2, 0.003937007874015748},  // decimal centimetres
      {2, 4, 3, 0.012},                 // decimal feet, whatever the stored unit
      {1, 0, 4, 0.0625},                // feet and inches, sixteenths
      {0, 5, 3, 1.0 / 720.0},           // points, clamped to 1 decimal
      {3, 2, 0, 1.0},
      {0, 1, 0, 12.0},
      {0, 0, -1, 10.0},
  };
  for (auto const& c : kCases) {
    LengthInfo l = MakeLength(c.format, c.units, c.precision);
    EXPECT_EQ(l.PrecisionAsUnit(), c.step)
        << c.format << "/" << c.units << "/" << c.precision << ": " << Show(l.PrecisionAsUnit());
  }
  LengthInfo l;
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatFeetInches, 3, UnitsInfo::kUnitsMillimeters),
            0.125);
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 0, UnitsInfo::kUnitsFeet), 12.0);
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatFractional, 0, UnitsInfo::kUnitsFeet), 1.0);
  EXPECT_EQ(l.PrecisionAsUnit(UnitsInfo::kFormatDecimal, 2, UnitsInfo::kUnitsCentimeters),
            0.003937007874015748);

  LengthInfo points = MakeLength(0, 5, 3);
  EXPECT_EQ(points.GetMaxPrecision(), 1);
  EXPECT_EQ(points.GetPrecision(), 1);
}

TEST(LengthInfoSteps, ClosestPrecisionIsTheNearestStep) {
  struct Case {
    int format;
    double inches;
    int closest;
  };
  // Seven is the finest precision considered, so amounts at or below zero and tiny ones such as
  // 1e-9 end there.
  constexpr Case kCases[] = {
      {0, 12.0, 0}, {0, 0.3, 1},  {0, 0.5, 1},  {0, 0.05, 2}, {0, 0.004, 3},
      {0, 0.0, 7},  {0, -1.0, 7}, {1, 0.3, 2},  {1, 0.05, 4}, {1, 0.75, 1},
      {3, 0.05, 4}, {2, 1.0, 1},  {1, 1e-9, 7},
  };
  for (auto const& c : kCases) {
    LengthInfo l = MakeLength(c.format, 0, 2);
    EXPECT_EQ(l.ClosestPrecision(c.inches), c.closest) << c.format << " " << Show(c.inches);
  }
  LengthInfo l;
  EXPECT_EQ(l.ClosestPrecision(std::nan("")), 7);
  EXPECT_EQ(l.GetPrecision(0.0), 6);
  LengthInfo fractions = MakeLength(1, 0, 2);
  EXPECT_EQ(fractions.GetPrecision(0.0), 6);
  // The closest precision to 1e-9 is 7 here too, but this unit allows at most 4 decimals.
  LengthInfo yards = MakeLength(0, 11, 2);
  EXPECT_EQ(yards.GetPrecision(1e-9), 4);
}

TEST(LengthInfoSteps, RoundGoesToTheNearestStepHalvesAwayFromZero) {
  struct Case {
    double inches;
    double rounded;
  };
  constexpr Case kCases[] = {
      {1.03, 1.0}, {1.04, 1.0625}, {-1.04, -1.0625}, {0.03125, 0.0625}, {-0.03125, 0.0},
  };
  LengthInfo l = MakeLength(1, 0, 4);
  for (auto const& c : kCases) {
    EXPECT_TRUE(SameBits(l.Round(c.inches), c.rounded))
        << Show(c.inches) << " -> " << Show(l.Round(c.inches));
  }
  EXPECT_EQ(LengthInfo().Round(1.234), 1.23);
}

TEST(LengthInfoUnits, EffectiveUnitAndMaximumFollowTheFormat) {
  NotificationRecorder recorder;
  LengthInfo l = MakeLength(2, 4, 2);
  EXPECT_EQ(l.GetUnits(), UnitsInfo::kUnitsFeet);
  EXPECT_EQ(l.GetUnitsScale(), 12.0);
  EXPECT_EQ(l.GetMaxPrecision(), 6);
  // MakeLength stays silent, so the one notification found by ExpectOne must come from this call.
  l.SetFormat(UnitsInfo::kFormatDecimal);
  ExpectOne(recorder, UnitsInfo::kFormatChanged, l);
  EXPECT_EQ(l.GetUnits(), UnitsInfo::kUnitsMeters);

  LengthInfo f = MakeLength(1, 0, 2);
  f.SetUnits(UnitsInfo::kUnitsMillimeters);
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, f);
  EXPECT_EQ(f.GetUnits(), UnitsInfo::kUnitsInches);
  f.SetFormat(UnitsInfo::kFormatDecimal, false);
  EXPECT_EQ(f.GetUnits(), UnitsInfo::kUnitsMillimeters);

  EXPECT_EQ(LengthInfo::ValidUnitsForFormat(UnitsInfo::kFormatDecimalFeet, UnitsInfo::kUnitsMeters),
            UnitsInfo::kUnitsFeet);
  EXPECT_EQ(LengthInfo::ValidUnitsForFormat(UnitsInfo::kFormatDecimal, UnitsInfo::kUnitsMeters),
            UnitsInfo::kUnitsMeters);
  // Formats 4 to 7 lie outside the enumeration and behave like decimal: the unit passes through
  // unchanged. Formats 1 and 3 give inches (0) and format 2 gives feet (1).
  for (int format = 0; format < 8; ++format) {
    for (int u = 0; u <= 12; ++u) {
      EXPECT_EQ(static_cast<int>(LengthInfo::ValidUnitsForFormat(
                    static_cast<UnitsInfo::Format>(format), static_cast<UnitsInfo::Units>(u))),
                format == 1 || format == 3 ? 0
                : format == 2              ? 1
                                           : u);
    }
  }

  // Indexed by unit number. The limits apply where the unit is effective, in decimal and for
  // unknown formats; the other three formats use inches or feet and so allow 6 for every stored
  // unit.
  constexpr int kMaxByUnit[] = {6, 6, 6, 6, 6, 1, 4, 4, 4, 4, 4, 4, 4};
  for (int u = 0; u <= 12; ++u) {
    EXPECT_EQ(MakeLength(0, u, 2).GetMaxPrecision(), kMaxByUnit[u]) << u;
    EXPECT_EQ(MakeLength(1, u, 2).GetMaxPrecision(), 6) << u;
    EXPECT_EQ(MakeLength(3, u, 2).GetMaxPrecision(), 6) << u;
    EXPECT_EQ(MakeLength(2, u, 2).GetMaxPrecision(), 6) << u;
    EXPECT_EQ(MakeLength(5, u, 2).GetMaxPrecision(), kMaxByUnit[u]) << u;  // another format value
  }
}

TEST(LengthInfoCopy, CopiesClonesAndSelfAssignmentNormalise) {
  NotificationRecorder recorder;
  LengthInfo source = MakeLength(1, 2, 9);
  source.SetSuppressDashesDisplay(true);
  source.SetForceUnitsDisplay(true);

  LengthInfo copy(source);
  std::unique_ptr<UnitsInfo> clone(source.Clone());
  LengthInfo assigned;
  assigned = source;
  ExpectNone(recorder);
  ASSERT_EQ(clone->GetType(), 0);
  // The clone is handed out as a UnitsInfo pointer, so its dynamic type has to be checked
  // separately.
  ASSERT_NE(dynamic_cast<LengthInfo*>(clone.get()), nullptr);
  for (UnitsInfo* c :
       {static_cast<UnitsInfo*>(&copy), clone.get(), static_cast<UnitsInfo*>(&assigned)}) {
    EXPECT_EQ(c->GetFormat(), UnitsInfo::kFormatFeetInches);
    EXPECT_EQ(c->GetPrecision(), 6);
    EXPECT_TRUE(c->GetSuppressDashesDisplay());
    EXPECT_TRUE(c->GetForceUnitsDisplay());
    // Switching to decimal reveals what was really stored. The copies show inches because they
    // took the effective unit; the source below still returns its millimetres.
    c->SetFormat(UnitsInfo::kFormatDecimal, false);
    EXPECT_EQ(c->GetUnits(), UnitsInfo::kUnitsInches);
    EXPECT_EQ(c->GetPrecision(), 6);
  }
  source.SetFormat(UnitsInfo::kFormatDecimal, false);
  EXPECT_EQ(source.GetUnits(), UnitsInfo::kUnitsMillimeters);

  // Self-assignment normalises too.
  LengthInfo self = MakeLength(2, 4, 8);
  LengthInfo const& same = self;
  self = same;
  ExpectNone(recorder);
  self.SetFormat(UnitsInfo::kFormatDecimal, false);
  EXPECT_EQ(self.GetUnits(), UnitsInfo::kUnitsFeet);
  EXPECT_EQ(self.GetPrecision(), 6);
  self.SetUnits(UnitsInfo::kUnitsPoints, false);
  self.SetUnits(UnitsInfo::kUnitsInches, false);
  EXPECT_EQ(self.GetPrecision(), 6);  // 8 is gone for good
}

}  // namespace
