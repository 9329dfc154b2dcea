/*
 * Checks how the unit settings of UnitsInfo and its length and angle kinds are stored, reported,
 * copied and announced. ProbeInfo isolates the base's own logic with limits a test can set, while
 * LengthInfo and AngleInfo show where a kind reports something other than what it stores. Tests
 * mostly arrange state with the silent form of the setters, then compare getters or the
 * notifications a recorder collected. Recorders listen to the shared default centre, so they must
 * be alive before the calls they are to see. The closing tests fix the vtable order and, at
 * compile time, which setters each kind declares itself.
 */
#include "common/units/unitsinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/units/angleinfo.h"
#include "common/units/lengthinfo.h"
#include "common/units/unitconversion.h"
#include "platform/notificationcenter.h"
#include "tests/support/test_support.h"

using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;
namespace conv = quorin::units::conversion;

using namespace test_support;

namespace {

// The smallest concrete UnitsInfo. Its maximum and closest precisions are
// whatever the test sets, it counts the calls of the two-argument setters,
// and it opens the shared step rules to the tests.
class ProbeInfo : public UnitsInfo {
 public:
  // Has to be spelled out, because the user-declared copy constructor below suppresses the
  // implicit default one.
  ProbeInfo() = default;
  // Copies the base part only. The new probe starts again with max_precision INT_MAX, closest 7
  // and a zero call count, so a copied precision reads back uncapped.
  ProbeInfo(ProbeInfo const& other) : UnitsInfo(other) {}

  // The caller owns the result. It goes through the copy constructor above, so a clone does not
  // inherit the limits a test has set.
  UnitsInfo* Clone() const override { return new ProbeInfo(*this); }
  // Differs from the 0 and 1 that the length and angle kinds report.
  int GetType() const noexcept override { return 99; }
  using UnitsInfo::SetFormat;
  // Declaring this overload hides the base's one-argument SetFormat, which the using-declaration
  // before it brings back. The qualified call stores through the base without virtual dispatch; an
  // unqualified one would come back here without end.
  void SetFormat(Format format, bool notify) override {
    ++two_argument_calls;
    UnitsInfo::SetFormat(format, notify);
  }
  using UnitsInfo::SetUnits;
  // Works as SetFormat does and shares its counter, so one call of each setter gives a count of 2.
  void SetUnits(Units units, bool notify) override {
    ++two_argument_calls;
    UnitsInfo::SetUnits(units, notify);
  }
  double GetUnitsScale() const noexcept override { return 1.0; }
  double GetUnitsScale(Units) const noexcept override { return 1.0; }
  // Ignores the amount, so that a test of GetPrecision(amount) sees only the cap applied to a
  // known value.
  int ClosestPrecision(double) const noexcept override { return closest; }
  int GetMaxPrecision() const noexcept override { return max_precision; }
  double PrecisionAsUnit() const noexcept override { return 0.0; }
  double PrecisionAsUnit(Format, int, Units) const noexcept override { return 0.0; }

  using UnitsInfo::DecimalStep;
  using UnitsInfo::NearestPrecision;
  using UnitsInfo::RoundToStep;

  // INT_MAX means no cap until a test lowers it: any stored int then comes back from
  // GetPrecision() unchanged.
  int max_precision = INT_MAX;
  int closest = 7;
  int two_argument_calls = 0;
};

// ---- The maximum-precision tables --------------------------------------------

// Defined first, so that in this program the threads race to build both tables.
TEST(UnitsInfoTables, FirstUseFromManyThreadsAgrees) {
  // The threads only count mismatches here; the one expectation is evaluated after they have all
  // been joined.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while the thread runs. wrong can be a
    // reference since the joins below keep it alive long enough.
    threads.emplace_back([t, &wrong] {
      // Each thread has its own settings objects, so what the threads contend for is the
      // maximum-precision tables and not these fields.
      LengthInfo length;
      AngleInfo angle;
      const auto units = static_cast<UnitsInfo::Units>(t);
      length.SetUnits(units, false);
      angle.SetUnits(units, false);
      // Indexed by the numeric value of the unit: thread 5 expects 1, threads 6 and 7 expect 4.
      // Reordering the enumerators of UnitsInfo::Units would shift these expectations.
      constexpr int kLength[] = {6, 6, 6, 6, 6, 1, 4, 4};
      if (length.GetMaxPrecision() != kLength[t]) ++wrong;
      // An angle answers 4 for all eight values 0 to 7, and 2 only after the switch to degrees
      // below, which therefore lies outside that range.
      if (angle.GetMaxPrecision() != 4) ++wrong;
      angle.SetUnits(UnitsInfo::kUnitsDegrees, false);
      if (angle.GetMaxPrecision() != 2) ++wrong;
    });
  }
  // Joining comes before the read of wrong, and is required anyway: destroying a std::thread that
  // is still joinable terminates the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// ---- The base ---------------------------------------------------------------

TEST(UnitsInfoBase, StartsInDecimalUnits6WithPrecisionMinusOneAndNoOptions) {
  // Created before the probe, so a notification sent during construction would be caught as well.
  NotificationRecorder recorder;
  const ProbeInfo probe;
  EXPECT_EQ(probe.GetFormat(), UnitsInfo::kFormatDecimal);
  EXPECT_EQ(probe.GetUnits(), UnitsInfo::kUnits6);
  // The default is negative and passes through as it is, since the maximum limits from above only.
  EXPECT_EQ(probe.GetPrecision(), -1);
  EXPECT_FALSE(probe.GetSuppressUnitsDisplay());
  EXPECT_FALSE(probe.GetSuppressDashesDisplay());
  EXPECT_FALSE(probe.GetForceUnitsDisplay());
  EXPECT_FALSE(probe.GetShowFraction());
  EXPECT_FALSE(probe.GetSuppressApproximateDisplay());
  EXPECT_EQ(probe.Round(1.5), 0.0);  // the base does not round
  EXPECT_EQ(probe.Round(kNaN), 0.0);
  EXPECT_TRUE(UnitsInfo::SupportsFractionsFormat());
  EXPECT_TRUE(recorder.Take().empty());
}

// Calls through a UnitsInfo reference and counts arrivals in the probe's overrides. The
// one-argument setters must forward virtually with notify set to true; if they stored the value
// directly, a kind that overrides only the two-argument form would be bypassed.
TEST(UnitsInfoBase, OneArgumentSettersGoThroughTheTwoArgumentOverride) {
  ProbeInfo probe;
  NotificationRecorder recorder;
  UnitsInfo& base = probe;
  base.SetFormat(UnitsInfo::kFormatFractional);
  base.SetUnits(UnitsInfo::kUnitsYards);
  EXPECT_EQ(probe.two_argument_calls, 2);
  EXPECT_EQ(probe.GetFormat(), UnitsInfo::kFormatFractional);
  EXPECT_EQ(probe.GetUnits(), UnitsInfo::kUnitsYards);
  EXPECT_EQ(recorder.Take(), (std::vector<Notification>{Sent(UnitsInfo::kFormatChanged, probe),
                                                        Sent(UnitsInfo::kUnitsChanged, probe)}));
}

// The getter gives the smaller of the stored value and the current maximum. Storing 5 under a
// maximum of 3 reads 3, and raising the maximum to 10 reads 5 again, so the cap must not be
// written back.
TEST(UnitsInfoBase, GetPrecisionCapsOnlyFromAboveAndKeepsTheStoredValue) {
  ProbeInfo probe;
  probe.SetPrecision(5, false);
  probe.max_precision = 3;
  EXPECT_EQ(probe.GetPrecision(), 3);
  probe.max_precision = 10;
  EXPECT_EQ(probe.GetPrecision(), 5);
  // Even the lowest int is accepted and returned, as there is no lower bound.
  probe.SetPrecision(INT_MIN, false);
  EXPECT_EQ(probe.GetPrecision(), INT_MIN);
  probe.SetPrecision(INT_MAX, false);
  EXPECT_EQ(probe.GetPrecision(), 10);

  // GetPrecision(amount) is the closest precision, capped; the stored one is not read.
  probe.SetPrecision(0, false);
  probe.max_precision = 3;
  probe.closest = 7;
  EXPECT_EQ(probe.GetPrecision(1.0), 3);
  probe.closest = 2;
  EXPECT_EQ(probe.GetPrecision(1.0), 2);
}

// Assigns a length to an angle, because the angle's getters reveal stored values that the length's
// own getters would mask.
TEST(UnitsInfoBase, CopiesEveryFieldRawAndSilently) {
  LengthInfo source;  // a stored unit and precision that its getters would not report
  source.SetFormat(UnitsInfo::kFormatDecimalFeet, false);
  source.SetUnits(UnitsInfo::kUnitsMeters, false);
  source.SetPrecision(9, false);
  source.SetSuppressUnitsDisplay(true);
  source.SetSuppressDashesDisplay(true);
  source.SetShowFraction(true);

  NotificationRecorder recorder;
  AngleInfo target;
  // The static type UnitsInfo& selects the base's non-virtual assignment, which accepts any kind
  // as its source.
  UnitsInfo& through_base = target;
  through_base = source;
  EXPECT_EQ(target.GetFormat(), UnitsInfo::kFormatDecimalFeet);
  EXPECT_EQ(target.GetUnits(), UnitsInfo::kUnitsMeters);  // stored, not the effective feet
  // The maximum belongs to the target's kind: the angle applies its own limit to the unit it took
  // over, not the length's.
  EXPECT_EQ(target.GetMaxPrecision(), 4);
  target.SetUnits(UnitsInfo::kUnitsRadians, false);
  EXPECT_EQ(target.GetPrecision(), 4);  // 9 is stored, capped by the radian maximum
  EXPECT_TRUE(target.GetSuppressUnitsDisplay());
  EXPECT_TRUE(target.GetSuppressDashesDisplay());  // carried by the raw copy
  EXPECT_FALSE(target.GetForceUnitsDisplay());
  EXPECT_TRUE(target.GetShowFraction());
  EXPECT_FALSE(target.GetSuppressApproximateDisplay());

  // The base copy constructor is as raw.
  ProbeInfo probe;
  // Set silently, as the recorder from the first half is still listening and must end up empty.
  probe.SetUnits(UnitsInfo::kUnitsPoints, false);
  probe.SetPrecision(-7, false);
  probe.SetSuppressApproximateDisplay(true);
  const ProbeInfo copy(probe);
  EXPECT_EQ(copy.GetUnits(), UnitsInfo::kUnitsPoints);
  EXPECT_EQ(copy.GetPrecision(), -7);
  EXPECT_TRUE(copy.GetSuppressApproximateDisplay());
  EXPECT_TRUE(recorder.Take().empty());
}

// Changing the unit or format moves only the maximum. A stored 3 reads as 1 in points and as 3
// again in millimeters, so switching units back and forth loses no precision.
TEST(UnitsInfoPrecision, ClampedPrecisionComesBackWhenTheMaximumRises) {
  LengthInfo length;
  length.SetPrecision(3, false);
  length.SetUnits(UnitsInfo::kUnitsPoints, false);
  EXPECT_EQ(length.GetPrecision(), 1);
  length.SetUnits(UnitsInfo::kUnitsMillimeters, false);
  EXPECT_EQ(length.GetPrecision(), 3);

  LengthInfo high;
  // One stored 9 is read under three limits: 6 for the default unit, 4 for yards, and 6 again once
  // the format is feet and inches, although yards is still the stored unit.
  high.SetPrecision(9, false);
  EXPECT_EQ(high.GetPrecision(), 6);
  high.SetUnits(UnitsInfo::kUnitsYards, false);
  EXPECT_EQ(high.GetPrecision(), 4);
  high.SetFormat(UnitsInfo::kFormatFeetInches, false);
  EXPECT_EQ(high.GetPrecision(), 6);

  LengthInfo low;
  low.SetPrecision(-2, false);
  EXPECT_EQ(low.GetPrecision(), -2);  // only the maximum caps it

  LengthInfo amount;
  amount.SetPrecision(0, false);
  // The steps nearest to 0.05 are 0.1, which is 0.05 away, and 0.01, which is 0.04 away, so
  // precision 2 wins. The stored 0 plays no part.
  EXPECT_EQ(amount.GetPrecision(0.05), 2);
  // Zero gives no size to match, so the finest precision is chosen and then limited to this unit's
  // maximum of 6.
  EXPECT_EQ(amount.GetPrecision(0.0), 6);
}

// Follows a length into another length and then into an angle, changing format and unit afterwards
// to bring out values that the first getters cannot show.
TEST(UnitsInfoCopy, BaseAssignmentCopiesEveryFieldRawAcrossKinds) {
  NotificationRecorder recorder;
  LengthInfo source;
  source.SetFormat(UnitsInfo::kFormatFeetInches, false);
  source.SetUnits(UnitsInfo::kUnitsMillimeters, false);
  source.SetPrecision(9, false);
  source.SetSuppressDashesDisplay(true);
  source.SetShowFraction(true);

  LengthInfo target;
  UnitsInfo& as_base = target;
  as_base = source;
  ExpectNone(recorder);
  EXPECT_EQ(target.GetFormat(), UnitsInfo::kFormatFeetInches);
  EXPECT_TRUE(target.GetSuppressDashesDisplay());
  EXPECT_TRUE(target.GetShowFraction());
  EXPECT_EQ(target.GetPrecision(), 6);
  // The format goes back to decimal before the unit is read, because a length's format can decide
  // the unit it reports, as decimal feet does.
  target.SetFormat(UnitsInfo::kFormatDecimal, false);
  EXPECT_EQ(target.GetUnits(), UnitsInfo::kUnitsMillimeters);  // the stored unit came along
  target.SetUnits(UnitsInfo::kUnits7, false);
  target.SetFormat(UnitsInfo::kFormatFractional, false);
  EXPECT_EQ(target.GetPrecision(), 6);
  target.SetFormat(UnitsInfo::kFormatDecimal, false);
  target.SetUnits(UnitsInfo::kUnitsMeters, false);
  // Writes the capped value back: the stored 9 becomes 6 here, so from this point a higher maximum
  // could no longer bring 9 back.
  target.SetPrecision(target.GetPrecision(), false);
  EXPECT_EQ(target.GetPrecision(), 6);

  // Raw across kinds as well: an angle takes a length's fields.
  AngleInfo angle;
  // The base reference is needed again, so that the base's assignment is used and not the angle's
  // own, which takes an AngleInfo.
  UnitsInfo& angle_base = angle;
  angle_base = source;
  ExpectNone(recorder);
  EXPECT_EQ(angle.GetUnits(), UnitsInfo::kUnitsMillimeters);
  EXPECT_TRUE(angle.GetSuppressDashesDisplay());
  EXPECT_EQ(angle.GetPrecision(), 4);  // 9 stored, maximum 4 for a non-angle unit
  // Copying fields does not change the kind: the type comes from a virtual function and stays that
  // of the target.
  EXPECT_EQ(angle.GetType(), 1);

  // The qualified name calls the base's Round directly, so no override in the concrete kind takes
  // part in the result.
  EXPECT_EQ(source.UnitsInfo::Round(5.0), 0.0);
  EXPECT_EQ(angle.UnitsInfo::Round(-3.0), 0.0);
}

TEST(UnitsInfoHeader, ExamplesHold) {
  LengthInfo points;
  points.SetUnits(UnitsInfo::kUnitsPoints, false);
  points.SetPrecision(3, false);
  EXPECT_EQ(points.GetPrecision(), 1);
  points.SetUnits(UnitsInfo::kUnitsMillimeters);
  EXPECT_EQ(points.GetPrecision(), 3);

  LengthInfo inches;
  inches.SetPrecision(0, false);
  EXPECT_EQ(inches.GetPrecision(0.05), 2);
  EXPECT_EQ(inches.GetPrecision(0.0), 6);

  // With the decimal steps 1, 0.1, 0.01 and so on, 0.5 is 0.5 away from 1 but 0.4 away from 0.1,
  // which gives precision 1.
  EXPECT_EQ(ProbeInfo::NearestPrecision(0.5, 1.0, false), 1);
  // The last argument selects the fractional steps 1, 1/2, 1/4 and so on. 0.75 is 0.25 away from
  // both 1 and 1/2, and the tie goes to the finer step.
  EXPECT_EQ(ProbeInfo::NearestPrecision(0.75, 1.0, true), 1);
  EXPECT_EQ(ProbeInfo::NearestPrecision(12.0, 1.0, false), 0);
  // 1/16 is 0.0125 away and 1/32 is 0.01875 away, so the answer is 4, the exponent of 16.
  EXPECT_EQ(ProbeInfo::NearestPrecision(0.05, 1.0, true), 4);
  EXPECT_EQ(ProbeInfo::DecimalStep(2), 0.01);
  // Negative precisions give steps above one: 1 / 10^-1 is 10.
  EXPECT_EQ(ProbeInfo::DecimalStep(-1), 10.0);
  // 10^400 overflows to infinity, and its reciprocal is exactly 0.
  EXPECT_EQ(ProbeInfo::DecimalStep(400), 0.0);
  // 1.04 is 16.64 steps of 1/16, which rounds to 17 steps, or 1.0625. The step is a power of two,
  // so the comparison can be exact.
  EXPECT_EQ(ProbeInfo::RoundToStep(1.04, 0.0625), 1.0625);
  // This is minus half a step, and half-way cases go up, here to zero.
  EXPECT_EQ(ProbeInfo::RoundToStep(-0.03125, 0.0625), 0.0);

  EXPECT_EQ(conv::fromInchesTo(UnitsInfo::kUnitsPoints), 72.0);
  // The reciprocal of 72, written out in full because the comparison is for exact equality.
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsPoints), 0.013888888888888888);
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsYards), 36.0);
  // Degrees do not measure length, so the conversion leaves a value unchanged with a factor of 1.
  EXPECT_EQ(conv::toInchesFrom(UnitsInfo::kUnitsDegrees), 1.0);
}

// Fixes the results for input with no sensible answer, so callers can rely on a value in the range
// 0 to 7, or on zero, infinity or NaN, instead of undefined behaviour.
TEST(UnitsInfoSteps, HaveDefinedAnswersAtTheEdges) {
  // No amount, no unit size, no number: the finest precision.
  for (double amount : {0.0, -0.0, -0.3, -kInf, kNaN, kInf}) {
    SCOPED_TRACE(amount);
    EXPECT_EQ(ProbeInfo::NearestPrecision(amount, 1.0, false), 7);
    EXPECT_EQ(ProbeInfo::NearestPrecision(amount, 1.0, true), 7);
  }
  EXPECT_EQ(ProbeInfo::NearestPrecision(5.0, 0.0, false), 7);
  EXPECT_EQ(ProbeInfo::NearestPrecision(0.0, 0.0, false), 7);
  // amount / scale overflows: every step is infinitely far, none farther than the last.
  EXPECT_EQ(ProbeInfo::NearestPrecision(1e300, 1e-300, false), 7);

  EXPECT_EQ(ProbeInfo::DecimalStep(0), 1.0);
  // Spelled as a division because the step is the reciprocal of a power of ten; the literal 1e-308
  // need not be the same double.
  EXPECT_EQ(ProbeInfo::DecimalStep(308), 1.0 / 1e308);
  // One further and 10^309 is no longer finite, so the step drops from a tiny number straight to
  // 0.
  EXPECT_EQ(ProbeInfo::DecimalStep(309), 0.0);
  EXPECT_EQ(ProbeInfo::DecimalStep(INT_MAX), 0.0);
  EXPECT_EQ(ProbeInfo::DecimalStep(-308), 1.0 / 1e-308);
  // 10^-309 is still a nonzero subnormal, but its reciprocal exceeds the largest double and
  // becomes infinity.
  EXPECT_EQ(ProbeInfo::DecimalStep(-309), kInf);
  EXPECT_EQ(ProbeInfo::DecimalStep(-400), kInf);  // 10^-400 underflows to 0
  // INT_MIN has no positive counterpart in int, so the exponent cannot be negated in that type on
  // the way to this result.
  EXPECT_EQ(ProbeInfo::DecimalStep(INT_MIN), kInf);

  EXPECT_EQ(ProbeInfo::RoundToStep(0.5, 1.0), 1.0);   // half-way goes up
  EXPECT_EQ(ProbeInfo::RoundToStep(-0.5, 1.0), 0.0);  // toward +infinity
  EXPECT_EQ(ProbeInfo::RoundToStep(-1.5, 1.0), -1.0);
  EXPECT_EQ(ProbeInfo::RoundToStep(kInf, 0.01), kInf);
  EXPECT_EQ(ProbeInfo::RoundToStep(-kInf, 0.01), -kInf);
  EXPECT_TRUE(std::isnan(ProbeInfo::RoundToStep(kNaN, 0.01)));
  // A zero step gives 1 / 0, infinity, which times 0 is NaN. An infinite step gives 0 steps, and 0
  // times infinity is NaN too. Callers therefore get NaN, not the unrounded value.
  for (double step : {0.0, -0.0, kInf, kNaN}) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(std::isnan(ProbeInfo::RoundToStep(1.0, step)));
    EXPECT_TRUE(std::isnan(ProbeInfo::RoundToStep(0.0, step)));
  }
}

// ---- Notifications ----------------------------------------------------------

TEST(UnitsInfoNotifications, NamesAreTheSpelledOutConstants) {
  // Compares the text, which a pointer comparison of the names would not check. Renaming a
  // constant without its string, or the reverse, shows up here.
  EXPECT_STREQ(UnitsInfo::kFormatChanged, "quorin::units::UnitsInfo::kFormatChanged");
  EXPECT_STREQ(UnitsInfo::kUnitsChanged, "quorin::units::UnitsInfo::kUnitsChanged");
  EXPECT_STREQ(UnitsInfo::kPrecisionChanged, "quorin::units::UnitsInfo::kPrecisionChanged");
  EXPECT_STREQ(UnitsInfo::kOptionsChanged, "quorin::units::UnitsInfo::kOptionsChanged");
}

// Every kind sends the same: once per notifying call, also for the value
// already stored, never for a silent call.
TEST(UnitsInfoNotifications, EachNotifyingCallSendsOnceWithTheObjectAsSender) {
  LengthInfo length;
  AngleInfo angle;
  ProbeInfo probe;
  for (UnitsInfo* info : std::vector<UnitsInfo*>{&length, &angle, &probe}) {
    SCOPED_TRACE(info->GetType());
    NotificationRecorder recorder;
    // Read first, so that the next calls store the value that is already there and still have to
    // notify.
    const UnitsInfo::Format format = info->GetFormat();
    info->SetFormat(format);
    info->SetFormat(format);
    info->SetFormat(format, true);
    info->SetFormat(UnitsInfo::kFormatFeetInches, false);
    info->SetUnits(UnitsInfo::kUnitsDegrees);
    info->SetUnits(UnitsInfo::kUnitsDegrees, true);
    info->SetUnits(UnitsInfo::kUnitsFeet, false);
    info->SetPrecision(3);
    info->SetPrecision(3);
    info->SetPrecision(4, true);
    info->SetPrecision(5, false);
    const Notification format_changed = Sent(UnitsInfo::kFormatChanged, *info);
    const Notification units_changed = Sent(UnitsInfo::kUnitsChanged, *info);
    const Notification precision_changed = Sent(UnitsInfo::kPrecisionChanged, *info);
    // Of the eleven setter calls above, the eight notifying ones must appear in call order; the
    // three silent ones leave no gap or extra entry.
    EXPECT_EQ(recorder.Take(),
              (std::vector<Notification>{format_changed, format_changed, format_changed,
                                         units_changed, units_changed, precision_changed,
                                         precision_changed, precision_changed}));
  }
}

// Reads the angle from inside the observer, so a setter has to store the value before it sends and
// deliver before it returns.
TEST(UnitsInfoNotifications, ObserversSeeTheNewValue) {
  AngleInfo angle;
  // -1 stands for not seen: if a notification fails to arrive, the comparison at the end fails.
  int format = -1;
  int units = -1;
  int precision = -1;
  const int token = CNotificationCenter::Default().AddObserver([&](char const* name, void*) {
    // The names are compared as pointers, which works because the setters send the constants
    // themselves.
    if (name == UnitsInfo::kFormatChanged) format = angle.GetFormat();
    if (name == UnitsInfo::kUnitsChanged) units = angle.GetUnits();
    if (name == UnitsInfo::kPrecisionChanged) precision = angle.GetPrecision();
  });
  angle.SetFormat(UnitsInfo::kFormatDecimalFeet);
  angle.SetUnits(UnitsInfo::kUnitsGradians);
  angle.SetPrecision(1);
  // The observer refers to locals of this test, so it must be removed before they go out of scope.
  CNotificationCenter::Default().RemoveObserver(token);
  EXPECT_EQ(format, UnitsInfo::kFormatDecimalFeet);
  // The decimal feet format set earlier does not affect an angle's unit; a length would report
  // feet here.
  EXPECT_EQ(units, UnitsInfo::kUnitsGradians);
  EXPECT_EQ(precision, 1);
}

TEST(UnitsInfoNotifications, OptionsConstructionCopiesAndClonesSendNothing) {
  NotificationRecorder recorder;
  LengthInfo length;
  AngleInfo angle;
  for (UnitsInfo* info : std::vector<UnitsInfo*>{&length, &angle}) {
    // Switching on and then off covers a real change in both directions and leaves the options off
    // for the copies below.
    for (bool on : {true, false}) {
      info->SetSuppressUnitsDisplay(on);
      info->SetSuppressDashesDisplay(on);
      info->SetForceUnitsDisplay(on);
      info->SetShowFraction(on);
      info->SetSuppressApproximateDisplay(on);
    }
    // Clone hands over ownership, hence the unique_ptr. The assignment after it goes through the
    // base type, while the copies further down use the concrete ones.
    const std::unique_ptr<UnitsInfo> clone(info->Clone());
    *clone = *info;
  }
  LengthInfo length_copy(length);
  length_copy = length;
  LengthInfo& same = length_copy;
  length_copy = same;  // self-assignment
  AngleInfo angle_copy(angle);
  angle_copy = angle;
  EXPECT_TRUE(recorder.Take().empty());  // kOptionsChanged included
}

TEST(UnitsInfoNotifications, NamesAreSpelledOutAndFractionsAreSupported) {
  EXPECT_STREQ(UnitsInfo::kFormatChanged, "quorin::units::UnitsInfo::kFormatChanged");
  EXPECT_STREQ(UnitsInfo::kUnitsChanged, "quorin::units::UnitsInfo::kUnitsChanged");
  EXPECT_STREQ(UnitsInfo::kPrecisionChanged, "quorin::units::UnitsInfo::kPrecisionChanged");
  EXPECT_STREQ(UnitsInfo::kOptionsChanged, "quorin::units::UnitsInfo::kOptionsChanged");
  // A static call, so the answer cannot depend on an object's kind, format or unit.
  EXPECT_TRUE(UnitsInfo::SupportsFractionsFormat());
}

// Checks the recorder after each call instead of comparing one list at the end, so a failure
// points to the call that caused it.
TEST(UnitsInfoNotifications, SettersOfBothKindsNotifyAsAskedAndOptionsNever) {
  NotificationRecorder recorder;
  LengthInfo length;
  AngleInfo angle;
  ExpectNone(recorder);  // constructing sends nothing
  for (UnitsInfo* info : {static_cast<UnitsInfo*>(&length), static_cast<UnitsInfo*>(&angle)}) {
    SCOPED_TRACE(info->GetType());
    info->SetFormat(info->GetFormat());  // the value already stored
    ExpectOne(recorder, UnitsInfo::kFormatChanged, *info);
    info->SetFormat(UnitsInfo::kFormatFractional, true);
    ExpectOne(recorder, UnitsInfo::kFormatChanged, *info);
    info->SetFormat(UnitsInfo::kFormatDecimal, false);
    ExpectNone(recorder);
    EXPECT_EQ(info->GetFormat(), UnitsInfo::kFormatDecimal);

    info->SetUnits(UnitsInfo::kUnitsDegrees);
    ExpectOne(recorder, UnitsInfo::kUnitsChanged, *info);
    info->SetUnits(UnitsInfo::kUnitsDegrees, true);
    ExpectOne(recorder, UnitsInfo::kUnitsChanged, *info);
    info->SetUnits(UnitsInfo::kUnitsMillimeters, false);
    ExpectNone(recorder);

    // Writes back the reported precision, which may be the capped one, and a notification is due
    // either way.
    info->SetPrecision(info->GetPrecision());
    ExpectOne(recorder, UnitsInfo::kPrecisionChanged, *info);
    info->SetPrecision(1, true);
    ExpectOne(recorder, UnitsInfo::kPrecisionChanged, *info);
    info->SetPrecision(3, false);
    ExpectNone(recorder);

    // k selects one of the five options. Reading each back after both writes shows a setter that
    // changes a different flag from the one its getter reads.
    for (int k = 0; k < 5; ++k) {
      SetOption(*info, k, true);
      EXPECT_TRUE(Option(*info, k));
      SetOption(*info, k, false);
      EXPECT_FALSE(Option(*info, k));
    }
    ExpectNone(recorder);  // options send nothing, kOptionsChanged included
  }
  // Through the concrete types too.
  length.SetUnits(UnitsInfo::kUnitsFeet);
  // LengthInfo declares its own SetUnits, and AngleInfo its own SetFormat, so these two calls find
  // the kind's version by name and not the base's.
  ExpectOne(recorder, UnitsInfo::kUnitsChanged, length);
  angle.SetFormat(UnitsInfo::kFormatFeetInches);
  ExpectOne(recorder, UnitsInfo::kFormatChanged, angle);
}

TEST(UnitsInfoNotifications, ObserversOfALengthSeeTheNewValues) {
  struct Seen {
    int format;
    int units;
    int precision;
  };
  // Declared before the recorder, so it is destroyed after it and the callback cannot write to a
  // dead vector.
  std::vector<Seen> seen;
  NotificationRecorder recorder([&seen](char const*, void* sender) {
    // The sender is passed as a UnitsInfo pointer turned into void*, so it has to be cast back to
    // that same type before its virtual getters are called.
    auto const* info = static_cast<UnitsInfo const*>(sender);
    seen.push_back({static_cast<int>(info->GetFormat()), static_cast<int>(info->GetUnits()),
                    info->GetPrecision()});
  });
  LengthInfo length;
  length.SetUnits(UnitsInfo::kUnitsMeters);
  length.SetPrecision(5);
  length.SetFormat(UnitsInfo::kFormatDecimalFeet);
  // Fatal assertions, because the lines below index three elements that must exist.
  ASSERT_EQ(recorder.Take().size(), 3u);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].units, UnitsInfo::kUnitsMeters);
  EXPECT_EQ(seen[1].precision, 5);
  EXPECT_EQ(seen[2].format, UnitsInfo::kFormatDecimalFeet);
  // The stored unit is still meters, but under the decimal feet format a length reports feet, and
  // the observer already sees that.
  EXPECT_EQ(seen[2].units, UnitsInfo::kUnitsFeet);
}

// ---- Shape ------------------------------------------------------------------

// The Itanium C++ ABI of x86 spells a pointer to a virtual member function as
// 1 + the byte offset of its vtable slot, and one to any other member
// function as its (even) address: so the slot of each operation can be read
// off its member pointer. -1 for a non-virtual one.
#if defined(__GXX_ABI_VERSION) && (defined(__x86_64__) || defined(__i386__))
constexpr bool kItaniumX86 = true;
#else
// On other platforms the slot test is still compiled, and skips itself at run time.
constexpr bool kItaniumX86 = false;
#endif

// With 8-byte pointers, slot 5 lies at byte offset 40 and is stored as 41. That is odd, so the
// function returns (41 - 1) / 8 = 5.
template <typename MemberFunction>
int SlotOf(MemberFunction member) {
  // Such a pointer is two words, the function or slot and then the adjustment of this; only the
  // first is examined.
  static_assert(sizeof(MemberFunction) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  // Copies the bytes because a member pointer cannot be cast to an integer.
  std::memcpy(words, &member, sizeof words);
  if ((words[0] & 1) == 0) return -1;
  return static_cast<int>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

// A class that adds one virtual operation gets the first slot after its base's.
template <typename Base>
struct OneMoreVirtual : Base {
  // Overrides nothing, so it is appended after the inherited slots and its index equals their
  // number.
  virtual void Extra() {}
};
// ProbeInfo adds no virtual function of its own, so the slot of Extra counts those of UnitsInfo.
struct ProbeWithOneMore : ProbeInfo {
  virtual void Extra() {}
};

// Treats the order of the virtual functions as a fixed contract. Inserting, removing or moving one
// in UnitsInfo shifts the numbers after it, and code compiled against the old order would call the
// wrong function.
TEST(UnitsInfoShape, VirtualOperationsSitInTheirSlots) {
  if (!kItaniumX86) GTEST_SKIP() << "member pointer layout is read for the Itanium x86 ABI only";
  using U = UnitsInfo;
  using F = U::Format;
  // Slots 0 and 1 are the two destructor entries.
  EXPECT_EQ(SlotOf(&U::Clone), 2);
  EXPECT_EQ(SlotOf(&U::GetType), 3);
  EXPECT_EQ(SlotOf(&U::GetFormat), 4);
  // The casts pick one overload by its exact signature; the bare name would be ambiguous for the
  // template.
  EXPECT_EQ(SlotOf(static_cast<void (U::*)(F)>(&U::SetFormat)), 5);
  EXPECT_EQ(SlotOf(static_cast<void (U::*)(F, bool)>(&U::SetFormat)), 6);
  EXPECT_EQ(SlotOf(&U::GetUnits), 7);
  EXPECT_EQ(SlotOf(static_cast<void (U::*)(U::Units)>(&U::SetUnits)), 8);
  EXPECT_EQ(SlotOf(static_cast<void (U::*)(U::Units, bool)>(&U::SetUnits)), 9);
  EXPECT_EQ(SlotOf(static_cast<double (U::*)() const noexcept>(&U::GetUnitsScale)), 10);
  EXPECT_EQ(SlotOf(static_cast<double (U::*)(U::Units) const noexcept>(&U::GetUnitsScale)), 11);
  EXPECT_EQ(SlotOf(&U::ClosestPrecision), 12);
  EXPECT_EQ(SlotOf(&U::GetMaxPrecision), 13);
  EXPECT_EQ(SlotOf(&U::Round), 14);
  EXPECT_EQ(SlotOf(static_cast<double (U::*)() const noexcept>(&U::PrecisionAsUnit)), 15);
  EXPECT_EQ(
      SlotOf(static_cast<double (U::*)(F, int, U::Units) const noexcept>(&U::PrecisionAsUnit)), 16);
  // Nothing more, in the base or in either concrete kind.
  EXPECT_EQ(SlotOf(&ProbeWithOneMore::Extra), 17);
  // Slots 0 to 16 are taken, so 17 is the next free one. A new virtual function in LengthInfo
  // would push Extra to 18.
  EXPECT_EQ(SlotOf(&OneMoreVirtual<LengthInfo>::Extra), 17);
  EXPECT_EQ(SlotOf(&OneMoreVirtual<AngleInfo>::Extra), 17);

  // Everything else is non-virtual.
  EXPECT_EQ(SlotOf(static_cast<int (U::*)() const noexcept>(&U::GetPrecision)), -1);
  EXPECT_EQ(SlotOf(static_cast<int (U::*)(double) const noexcept>(&U::GetPrecision)), -1);
  EXPECT_EQ(SlotOf(static_cast<void (U::*)(int)>(&U::SetPrecision)), -1);
  EXPECT_EQ(SlotOf(static_cast<void (U::*)(int, bool)>(&U::SetPrecision)), -1);
  // Being non-virtual, assignment through a UnitsInfo reference runs the base's version whatever
  // the object's kind, which the raw copy tests depend on.
  EXPECT_EQ(SlotOf(static_cast<void (U::*)(U const&) noexcept>(&U::operator=)), -1);
  EXPECT_EQ(SlotOf(&U::GetSuppressDashesDisplay), -1);
  EXPECT_EQ(SlotOf(&U::SetSuppressDashesDisplay), -1);
}

// `&T::name` names T's own declarations when T declares the name, and the
// inherited ones otherwise; only the latter convert to a UnitsInfo member.
template <typename T>
concept InheritsSetFormat = requires(void (UnitsInfo::*p)(UnitsInfo::Format)) {
  // The type of p picks the one-argument overload. If the assignment does not compile, the concept
  // is false and the build goes on.
  p = &T::SetFormat;
};
template <typename T>
concept InheritsSetUnits = requires(void (UnitsInfo::*p)(UnitsInfo::Units)) {
  p = &T::SetUnits;
};
template <typename T>
concept InheritsGetUnits = requires(UnitsInfo::Units (UnitsInfo::*p)() const noexcept) {
  // noexcept is part of the pointer type, so a getter without it would not convert either.
  p = &T::GetUnits;
};

TEST(UnitsInfoShape, ConcreteKindsOverrideWhatTheirTableSays) {
  static_assert(std::is_abstract_v<UnitsInfo> && std::has_virtual_destructor_v<UnitsInfo>);
  static_assert(!std::is_abstract_v<LengthInfo> && !std::is_abstract_v<AngleInfo>);
  // Equal sizes show that the kinds keep their state in the base. A field added to one of them
  // would not be carried by base assignment or by a copy into another kind.
  static_assert(sizeof(LengthInfo) == sizeof(UnitsInfo) && sizeof(AngleInfo) == sizeof(UnitsInfo));
  // A length replaces both the setter and the getter of the unit, since its format can override
  // the stored one, but leaves the one-argument SetFormat to the base.
  static_assert(InheritsSetFormat<LengthInfo> && !InheritsSetUnits<LengthInfo> &&
                !InheritsGetUnits<LengthInfo>);
  // An angle replaces both setters and keeps the base's getter, so it reports the unit as stored.
  static_assert(!InheritsSetFormat<AngleInfo> && !InheritsSetUnits<AngleInfo> &&
                InheritsGetUnits<AngleInfo>);
  // Assignment has no result.
  static_assert(
      std::is_void_v<decltype(std::declval<UnitsInfo&>() = std::declval<UnitsInfo const&>())>);
  // With a void result, a chained assignment such as a = b = c does not compile.
  static_assert(
      std::is_void_v<decltype(std::declval<LengthInfo&>() = std::declval<LengthInfo const&>())>);
  static_assert(
      std::is_void_v<decltype(std::declval<AngleInfo&>() = std::declval<AngleInfo const&>())>);
  // The clone is independent of the temporary it was made from, which is gone by the end of this
  // statement.
  const std::unique_ptr<UnitsInfo> length(LengthInfo().Clone());
  const std::unique_ptr<UnitsInfo> angle(AngleInfo().Clone());
  // The static type is only UnitsInfo, so the cast proves that Clone made the full concrete object
  // and did not slice it.
  EXPECT_NE(dynamic_cast<LengthInfo*>(length.get()), nullptr);
  EXPECT_NE(dynamic_cast<AngleInfo*>(angle.get()), nullptr);
  EXPECT_EQ(length->GetType(), 0);
  EXPECT_EQ(angle->GetType(), 1);
}

}  // namespace
