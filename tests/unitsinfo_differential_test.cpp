// The settings model against a second model of it, written from the
// contracts alone: random scripts of setters, copies, clones and assignments
// over lengths and angles, every query checked after every step, with the
// notifications each step sends and what their observers see.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/angleinfo.h"
#include "common/units/lengthinfo.h"
#include "common/units/unitsinfo.h"
#include "tests/support/test_support.h"

using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;
using namespace test_support;

namespace {

// What an observer saw: the name pointer, the sender, and the sender's
// settings as the observer read them while it was notified.
struct Seen {
  // Kept as a pointer, so the check can require the very constant that UnitsInfo declares and not
  // just equal text.
  char const* name;
  void* sender;
  int format;
  int units;
  int precision;
};

// ---------------------------------------------------------------------------
// Reference settings model
// ---------------------------------------------------------------------------

constexpr int kLengthType = 0;
// These two numbers are compared directly with what GetType() returns.
constexpr int kAngleType = 1;

// Holds the values as they were set, even when they are not in effect. The functions below derive
// what the getters should report, so a forced unit or a capped precision leaves the stored value
// intact until an assignment or a copy.
struct Model {
  int type;
  int format;
  int units;
  int precision;
  bool flags[5];  // suppress units, suppress dashes, force units, show fraction, suppress approx.
};

Model NewLength() { return {kLengthType, 0, 0, 2, {false, false, false, false, false}}; }
Model NewAngle() { return {kAngleType, 0, 8, 4, {false, false, false, false, false}}; }

// Formats 1 and 3 count in halves, quarters and so on, but only for lengths; callers test the type
// as well.
bool IsFraction(int format) { return format == 1 || format == 3; }

// Numbers without a length, such as 6 or the angle units, scale by 1.0, so a length never has a
// zero scale.
double InchesIn(int units) {
  switch (units) {
    case 5:
      return 1 / factors::kPointsPerInch;
    case 11:
      return factors::kInchesPerYard;
    default:
      return units >= 0 && units < 5 ? factors::kInchesPer[units] : 1.0;
  }
}

// A unit that is no angle has size 0.0. An angle can hold such a unit, so its step becomes zero
// and ModelClosest and ModelRound must treat that case apart.
double RadiansIn(int units) {
  switch (units) {
    case 8:
      return 1.0;
    case 9:
      return factors::kRadiansPerDegree;
    case 10:
      return factors::kRadiansPerGradian;
    default:
      return 0.0;
  }
}

// The format can override the unit: fractions force inches (0) and format 2 forces feet (1). With
// format 2 and stored units 4 the result is 1; setting format 0 again brings 4 back.
int ModelValidUnits(int format, int units) {
  if (IsFraction(format)) return 0;
  if (format == 2) return 1;
  return units;
}

int ModelUnits(Model const& m) {
  return m.type == kLengthType ? ModelValidUnits(m.format, m.units) : m.units;
}

double ModelScale(Model const& m, int units) {
  return m.type == kLengthType ? InchesIn(units) : RadiansIn(units);
}

// The limit follows the unit in effect, not the stored one. A length stored in points (5) allows 1
// decimal in format 0, but 6 once a fraction format forces inches.
int ModelMax(Model const& m) {
  if (m.type == kLengthType) {
    if (IsFraction(m.format)) return 6;
    int u = ModelUnits(m);
    if (u >= 0 && u <= 4) return 6;
    if (u == 5) return 1;
    return 4;
  }
  switch (m.units) {
    case 8:
      return 4;
    case 9:
    case 10:
      return 2;
    default:
      return 4;
  }
}

// Caps only from above. A negative precision passes through, so -1 stays -1 and gives a step
// larger than one unit.
int ModelPrecision(Model const& m) { return std::min(m.precision, ModelMax(m)); }

// For fractional lengths the unit is ignored and the step is a power of two in inches: precision 3
// gives 0.125. Otherwise it is a decimal step times the unit's size: precision 2 in feet gives
// 0.01 * 12 = 0.12.
double ModelStep(Model const& m, int format, int precision, int units) {
  if (m.type == kLengthType && IsFraction(format)) {
    // 1 << precision for 0 to 30; the same power of two beyond (documented).
    if (precision == 0) return 1.0;
    // Up to 30 the shifted value fits in a positive int. Other precisions go to ldexp, which also
    // handles negative ones: -3 gives 8.
    if (precision >= 1 && precision <= 30) return 1.0 / static_cast<double>(1 << precision);
    return std::ldexp(1.0, -precision);
  }
  // Kept as 1 divided by a power, since pow with a negative exponent may round differently and the
  // result is compared bit for bit.
  double step = precision == 0 ? 1.0 : 1.0 / std::pow(10.0, precision);
  return step * ModelScale(m, units);
}

// The step in effect: the capped precision and the unit the format allows, not the stored values.
double ModelStep(Model const& m) {
  return ModelStep(m, m.format, ModelPrecision(m), ModelUnits(m));
}

// Walks from coarse to fine and stops when the next step is further from the amount. For 0.3 in
// decimal inches, 0.1 is nearer than 1 but 0.01 is further than 0.1, so the answer is 1. The
// result can be 7, above the maximum precision; capping is left to the caller.
int ModelClosest(Model const& m, double amount) {
  // A unit of no size: the quotient is infinite or no number, and no
  // comparison below would hold.
  if (ModelScale(m, ModelUnits(m)) == 0.0) return 7;
  double v = amount / ModelScale(m, ModelUnits(m));
  double base = m.type == kLengthType && IsFraction(m.format) ? 2.0 : 10.0;
  double s[8];
  s[0] = 1.0;
  // Divides repeatedly so that rounding builds up from step to step; separate calls to pow could
  // give other last bits and change the outcome near a tie.
  for (int k = 0; k < 7; ++k) s[k + 1] = s[k] / base;
  for (int p = 0; p <= 6; ++p) {
    // The strict comparison sends a tie on to the finer step. With NaN or an infinite quotient it
    // never holds, so the walk ends at 7.
    if (std::fabs(v - s[p + 1]) > std::fabs(v - s[p])) return p;
  }
  return 7;
}

double ModelRound(Model const& m, double amount) {
  double step = ModelStep(m);
  if (step == 0.0) return std::numeric_limits<double>::quiet_NaN();  // 0 * infinity, or NaN
  // Halves round upwards, not away from zero: with a step of 1, 2.5 becomes 3 and -2.5 becomes -2.
  return step * std::floor(amount / step + 0.5);
}

// The concrete copy: through the getters of `from` and the setters of `to`,
// step by step, so that `to` and `from` may be the same object.
void ModelAssign(Model& to, Model const& from) {
  to.format = from.format;
  // The unit in effect is stored, so the source's hidden unit is lost in the copy. From format 1
  // with units 4 the target gets units 0, and a later format 0 will not bring 4 back.
  to.units = ModelUnits(from);
  // The capped value is stored as well: a source in points with precision 4 hands on 1.
  to.precision = ModelPrecision(from);
  for (int k = 0; k < 5; ++k) {
    if (k == 1 && to.type == kAngleType) continue;  // the dashes flag stays
    to.flags[k] = from.flags[k];
  }
}

Model ModelCopy(Model const& from) {
  // Starts from units 6 and precision -1. Only the dashes flag of an angle keeps its starting
  // value, so a copied angle has that flag false whatever the source held.
  Model to{from.type, 0, 6, -1, {false, false, false, false, false}};
  ModelAssign(to, from);
  return to;
}

// Option() and SetOption() number the five options as test_support does.

std::string Describe(Model const& m) {
  // Prints the stored values, not those in effect, so a message shows the state that led to the
  // mismatch.
  return std::string(m.type == kLengthType ? "Length" : "Angle") + "{format " +
         std::to_string(m.format) + ", units " + std::to_string(m.units) + ", precision " +
         std::to_string(m.precision) + "}";
}

double RandomAmount(std::mt19937_64& rng, Model const& m) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  double v;
  // Four of the eight draws go to the special cases and the other four to the default, so edge
  // values come up often without crowding out ordinary ones.
  switch (pick(8)) {
    case 0:
      v = 0.0;
      break;
    case 1: {
      // On or half-way between multiples of the current step.
      double step = ModelStep(m);
      // A whole number of steps from -1000 to 1000, half the time with 0.5 added, which puts the
      // amount on the boundary where Round changes its answer.
      v = (static_cast<double>(pick(2001) - 1000) + (pick(2) == 0 ? 0.5 : 0.0)) * step;
      if (!std::isfinite(v)) v = 1.0;
      break;
    }
    case 2: {
      // Half-way between two neighbouring steps of a precision.
      double base = m.type == kLengthType && IsFraction(m.format) ? 2.0 : 10.0;
      double hi = std::pow(base, -pick(7));
      // With base 10 and a first step of 0.1 this gives (0.1 + 0.01) / 2 = 0.055, midway for
      // ClosestPrecision. The scale is multiplied in because the query divides it out again.
      v = (hi + hi / base) / 2.0 * ModelScale(m, ModelUnits(m));
      break;
    }
    case 3:
      v = std::numeric_limits<double>::quiet_NaN();
      break;
    default:
      // Draws the exponent evenly, so small amounts near 1e-9 are as likely as those in the
      // thousands.
      v = std::pow(10.0, std::uniform_real_distribution<double>(-9.0, 4.0)(rng));
      break;
  }
  return pick(4) == 0 ? -v : v;
}

// Every query of `o` against the model.
void CheckQueries(UnitsInfo const& o, Model const& m, std::mt19937_64& rng, Mismatches& bad,
                  std::string const& where) {
  // The model's state is put in the text up front, as every message below needs it to be of use.
  std::string at = where + " " + Describe(m);
  if (o.GetType() != m.type) bad.Add("GetType", at);
  if (static_cast<int>(o.GetFormat()) != m.format) {
    bad.Add("GetFormat", at + ": got " + std::to_string(static_cast<int>(o.GetFormat())));
  }
  if (static_cast<int>(o.GetUnits()) != ModelUnits(m)) {
    bad.Add("GetUnits", at + ": want " + std::to_string(ModelUnits(m)) + ", got " +
                            std::to_string(static_cast<int>(o.GetUnits())));
  }
  // Doubles go through SameBits because Round can rightly give NaN, which == would report as
  // unequal to itself.
  if (!SameBits(o.GetUnitsScale(), ModelScale(m, ModelUnits(m)))) {
    bad.Add("GetUnitsScale()", at + ": want " + Show(ModelScale(m, ModelUnits(m))) + ", got " +
                                   Show(o.GetUnitsScale()));
  }
  // Asks for length and angle units alike, whatever the object's kind: a length gives 1.0 for
  // degrees (9), an angle gives 0.0 for feet (1).
  for (int u = 0; u <= 12; ++u) {
    if (!SameBits(o.GetUnitsScale(static_cast<UnitsInfo::Units>(u)), ModelScale(m, u))) {
      bad.Add("GetUnitsScale(u)", at + " u " + std::to_string(u));
    }
  }
  if (o.GetMaxPrecision() != ModelMax(m)) {
    bad.Add("GetMaxPrecision", at + ": want " + std::to_string(ModelMax(m)) + ", got " +
                                   std::to_string(o.GetMaxPrecision()));
  }
  if (o.GetPrecision() != ModelPrecision(m)) {
    bad.Add("GetPrecision()", at + ": want " + std::to_string(ModelPrecision(m)) + ", got " +
                                  std::to_string(o.GetPrecision()));
  }
  if (!SameBits(o.PrecisionAsUnit(), ModelStep(m))) {
    bad.Add("PrecisionAsUnit()",
            at + ": want " + Show(ModelStep(m)) + ", got " + Show(o.PrecisionAsUnit()));
  }
  for (int k = 0; k < 5; ++k) {
    if (Option(o, k) != m.flags[k]) bad.Add("flag " + std::to_string(k), at);
  }
  for (int k = 0; k < 4; ++k) {
    double amount = RandomAmount(rng, m);
    std::string with = at + " amount " + Show(amount);
    int closest = ModelClosest(m, amount);
    if (o.ClosestPrecision(amount) != closest) {
      bad.Add("ClosestPrecision", with + ": want " + std::to_string(closest) + ", got " +
                                      std::to_string(o.ClosestPrecision(amount)));
    }
    // The closest precision is capped here but not in ClosestPrecision: for degrees, a closest
    // value of 7 becomes 2.
    if (o.GetPrecision(amount) != std::min(closest, ModelMax(m))) {
      bad.Add("GetPrecision(amount)", with + ": got " + std::to_string(o.GetPrecision(amount)));
    }
    if (!SameBits(o.Round(amount), ModelRound(m, amount))) {
      bad.Add("Round",
              with + ": want " + Show(ModelRound(m, amount)) + ", got " + Show(o.Round(amount)));
    }
  }
  // The arguments are taken as given: the format does not force the unit and the precision is not
  // capped. Precision runs from -3 to 40, past the point where shifting an int would serve.
  int f = static_cast<int>(rng() % 4);
  int p = static_cast<int>(rng() % 44) - 3;
  int u = static_cast<int>(rng() % 13);
  double want = ModelStep(m, f, p, u);
  double got =
      o.PrecisionAsUnit(static_cast<UnitsInfo::Format>(f), p, static_cast<UnitsInfo::Units>(u));
  if (!SameBits(got, want)) {
    bad.Add("PrecisionAsUnit(f, p, u)", at + " (" + std::to_string(f) + ", " + std::to_string(p) +
                                            ", " + std::to_string(u) + "): want " + Show(want) +
                                            ", got " + Show(got));
  }
}
// Runs each operation on an object and its model side by side, then compares notifications and
// queries. Mismatches are collected in bad and not asserted on the spot, so a run goes on after
// the first one.
TEST(UnitsInfoDifferential, ScriptedSequencesOfLengthsAndAnglesMatchAnIndependentModel) {
  std::vector<Seen> delivered;
  NotificationRecorder recorder([&delivered](char const* name, void* sender) {
    // Reads the sender while the notification is being sent, so a setter that notified before
    // storing its value would show the old one here.
    auto const* info = static_cast<UnitsInfo const*>(sender);
    delivered.push_back({name, sender, static_cast<int>(info->GetFormat()),
                         static_cast<int>(info->GetUnits()), info->GetPrecision()});
  });
  Mismatches bad;
  // Each seed starts a fresh generator and fresh objects, so a failing seed can be run alone.
  for (std::uint64_t seed = 1; seed <= 40u * kSweepScale; ++seed) {
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::unique_ptr<UnitsInfo>> objects;
    std::vector<Model> models;
    // Slots 0, 2 and 4 start as lengths, 1 and 3 as angles. Copies and clones can later change the
    // kind in a slot, so the code below asks GetType() and does not rely on the index.
    for (int k = 0; k < 5; ++k) {
      if (k % 2 == 0) {
        objects.emplace_back(new LengthInfo());
        models.push_back(NewLength());
      } else {
        objects.emplace_back(new AngleInfo());
        models.push_back(NewAngle());
      }
    }
    // Constructing the objects must send nothing.
    ExpectNone(recorder);
    delivered.clear();
    for (int step = 0; step < 400; ++step) {
      int j = pick(static_cast<int>(objects.size()));
      int i = pick(static_cast<int>(objects.size()));
      // The copy and clone cases replace the object in slot j, which ends the life of this one.
      // Code after the switch therefore goes back to objects[j]; m stays valid, as the model is
      // overwritten in place.
      UnitsInfo& target = *objects[static_cast<std::size_t>(j)];
      Model& m = models[static_cast<std::size_t>(j)];
      std::vector<Seen> want;
      std::string op;
      // One draw in six gives a format from 4 to 6, outside the usual four, which the model treats
      // as plain decimal.
      int format = pick(6) == 0 ? 4 + pick(3) : pick(4);
      int units = pick(13);
      // Mostly 0 to 8, which straddles the caps of 1, 2, 4 and 6; one draw in five reaches from -3
      // to 40.
      int precision = pick(5) == 0 ? pick(44) - 3 : pick(9);
      bool notify = pick(2) == 0;
      switch (pick(12)) {
        case 0:
          op = "SetFormat(" + std::to_string(format) + ")";
          target.SetFormat(static_cast<UnitsInfo::Format>(format));
          m.format = format;
          // Expected even when the new value equals the old one. The zeros are filler: what the
          // observer read is checked against the model after the step.
          want.push_back({UnitsInfo::kFormatChanged, &target, 0, 0, 0});
          break;
        case 1:
          op = "SetFormat(" + std::to_string(format) + ", " + std::to_string(notify) + ")";
          target.SetFormat(static_cast<UnitsInfo::Format>(format), notify);
          m.format = format;
          if (notify) want.push_back({UnitsInfo::kFormatChanged, &target, 0, 0, 0});
          break;
        case 2:
          op = "SetUnits(" + std::to_string(units) + ")";
          target.SetUnits(static_cast<UnitsInfo::Units>(units));
          m.units = units;
          want.push_back({UnitsInfo::kUnitsChanged, &target, 0, 0, 0});
          break;
        case 3:
          op = "SetUnits(" + std::to_string(units) + ", " + std::to_string(notify) + ")";
          target.SetUnits(static_cast<UnitsInfo::Units>(units), notify);
          m.units = units;
          if (notify) want.push_back({UnitsInfo::kUnitsChanged, &target, 0, 0, 0});
          break;
        case 4:
          op = "SetPrecision(" + std::to_string(precision) + ")";
          target.SetPrecision(precision);
          m.precision = precision;
          want.push_back({UnitsInfo::kPrecisionChanged, &target, 0, 0, 0});
          break;
        case 5:
          op = "SetPrecision(" + std::to_string(precision) + ", " + std::to_string(notify) + ")";
          target.SetPrecision(precision, notify);
          m.precision = precision;
          if (notify) want.push_back({UnitsInfo::kPrecisionChanged, &target, 0, 0, 0});
          break;
        case 6: {
          int flag = pick(5);
          op = "option " + std::to_string(flag) + " " + std::to_string(notify);
          // Here notify serves as the flag's new value. Nothing is added to want, because changing
          // an option sends no notification.
          SetOption(target, flag, notify);
          m.flags[flag] = notify;
          break;
        }
        case 7: {
          // Copy-construct object i into slot j.
          op = "copy " + std::to_string(i) + " into " + std::to_string(j);
          UnitsInfo& source = *objects[static_cast<std::size_t>(i)];
          // The new object is built before the slot is overwritten, since i and j may be equal and
          // the source must outlive the copy.
          std::unique_ptr<UnitsInfo> made;
          if (source.GetType() == kLengthType) {
            made.reset(new LengthInfo(static_cast<LengthInfo const&>(source)));
          } else {
            made.reset(new AngleInfo(static_cast<AngleInfo const&>(source)));
          }
          models[static_cast<std::size_t>(j)] = ModelCopy(models[static_cast<std::size_t>(i)]);
          objects[static_cast<std::size_t>(j)] = std::move(made);
          break;
        }
        case 8: {
          op = "clone " + std::to_string(i) + " into " + std::to_string(j);
          // The unique_ptr takes ownership of the raw pointer that Clone() returns.
          std::unique_ptr<UnitsInfo> made(objects[static_cast<std::size_t>(i)]->Clone());
          models[static_cast<std::size_t>(j)] = ModelCopy(models[static_cast<std::size_t>(i)]);
          objects[static_cast<std::size_t>(j)] = std::move(made);
          break;
        }
        case 9: {
          // Assignment of the concrete kind, self-assignment included.
          UnitsInfo& source = *objects[static_cast<std::size_t>(i)];
          // Kinds that differ leave the step without an operation; the queries and the absence of
          // notifications are still checked.
          if (source.GetType() != target.GetType()) break;
          op = "assign " + std::to_string(i) + " to " + std::to_string(j);
          if (target.GetType() == kLengthType) {
            // Both sides are cast to the concrete type so that its own assignment is chosen, which
            // copies the values in effect. Through UnitsInfo references the raw copy of the next
            // case would run.
            static_cast<LengthInfo&>(target) = static_cast<LengthInfo const&>(source);
          } else {
            static_cast<AngleInfo&>(target) = static_cast<AngleInfo const&>(source);
          }
          ModelAssign(m, models[static_cast<std::size_t>(i)]);
          break;
        }
        case 10: {
          // Assignment through a base reference: the raw copy, any kinds.
          op = "base-assign " + std::to_string(i) + " to " + std::to_string(j);
          UnitsInfo const& source = *objects[static_cast<std::size_t>(i)];
          target = source;
          Model const& from = models[static_cast<std::size_t>(i)];
          // The target keeps its kind and takes everything else as stored, the dashes flag
          // included. An angle can thus end up with units 5, which have no size as an angle, and
          // then Round gives NaN.
          int type = m.type;
          m = from;
          m.type = type;
          break;
        }
        default:
          op = "queries";
          break;
      }
      // The notifications of the step, with what the observer saw.
      recorder.Take();
      // Empties delivered as it is read, so each step sees only its own notifications.
      std::vector<Seen> seen = std::exchange(delivered, {});
      std::string where =
          "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + op;
      if (seen.size() != want.size()) {
        bad.Add("notification count", where + ": want " + std::to_string(want.size()) + ", got " +
                                          std::to_string(seen.size()));
      } else if (!want.empty()) {
        Model const& now = models[static_cast<std::size_t>(j)];
        // Compares addresses, not text.
        if (seen[0].name != want[0].name) bad.Add("notification name", where);
        if (seen[0].sender != static_cast<void*>(objects[static_cast<std::size_t>(j)].get())) {
          bad.Add("notification sender", where);
        }
        // The observer used the getters, so it should have seen the unit and precision in effect,
        // not necessarily the numbers passed to the setter.
        if (seen[0].format != now.format || seen[0].units != ModelUnits(now) ||
            seen[0].precision != ModelPrecision(now)) {
          bad.Add("observer saw an old value", where);
        }
      }
      // Checks the other objects too, so state shared by accident between a copy and its source
      // would show up.
      for (std::size_t k = 0; k < objects.size(); ++k) {
        CheckQueries(*objects[k], models[k], rng, bad, where + " object " + std::to_string(k));
      }
    }
  }
}
// ---------------------------------------------------------------------------
// A second model, with the raw base assignment across kinds
// ---------------------------------------------------------------------------
//
// Its own scripts over two lengths and two angles: every setter with and
// without notifying, copies, clones, same-kind assignments and the raw base
// assignment, which may cross kinds.
namespace scripted {

// The settings model read afresh from its description: plain fields, tables
// as literals, and the nearest precision as an arg-min over literal steps
// (the library walks the steps and stops). No code of the library is used.
struct Model {
  // An angle ignores the rules that tie units to the format, and its fraction formats step in
  // decimals.
  bool angle = false;
  int format = 0;  // the base constructor's starting values
  int units = 6;
  int precision = -1;
  bool options[5] = {};  // suppress units, suppress dashes, force units, show fraction,
                         // suppress approximate

  static Model NewLength() {
    Model m;
    m.units = 0;
    m.precision = 2;
    return m;
  }
  static Model NewAngle() {
    Model m;
    m.angle = true;
    m.units = 8;
    m.precision = 4;
    return m;
  }
  // The copy constructors start from the base values, then copy.
  static Model CopyOf(Model const& from) {
    Model m;
    // The kind must be set before Assign, which looks at it to decide whether the dashes option is
    // copied.
    m.angle = from.angle;
    m.Assign(from);
    return m;
  }

  // Through the getters of `from` and the setters of this one, in order, so
  // a self-assignment reads what it has just written.
  void Assign(Model const& from) {
    // Format comes first, then the values in effect. A length with format 3, units 5 and precision
    // 9 hands on units 0 and precision 6.
    format = from.format;
    units = from.EffectiveUnits();
    precision = from.Precision();
    for (int k = 0; k < 5; ++k) {
      if (!(angle && k == 1)) options[k] = from.options[k];  // angles keep their own dashes flag
    }
  }
  void AssignRaw(Model const& from) {
    // The whole-object copy below overwrites the kind too, so it is saved first and put back.
    const bool kind = angle;
    *this = from;
    angle = kind;
  }

  bool Fraction() const { return !angle && (format == 1 || format == 3); }
  // For a length, the format wins over the stored unit; an angle reports the stored one even if it
  // is no angle unit.
  int EffectiveUnits() const {
    if (angle) return units;
    if (format == 1 || format == 3) return 0;
    return format == 2 ? 1 : units;
  }
  double Scale(int unit) const {
    // Units that are no angle have size zero, which Closest and Rounded test for before they
    // divide or multiply.
    if (angle) {
      return unit == 8    ? 1.0
             : unit == 9  ? std::numbers::pi / 180
             : unit == 10 ? std::numbers::pi / 200
                          : 0.0;
    }
    switch (unit) {
      case 1:
        return 12.0;
      case 2:
        return 1 / 25.4;
      case 3:
        return 1 / 2.54;
      case 4:
        return 1 / 0.0254;
      case 5:
        return 1 / 72.0;
      case 11:
        return 36.0;
      default:
        return 1.0;
    }
  }
  int MaxPrecision() const {
    const int u = EffectiveUnits();
    // A unit outside the known range, such as -1 or 13, falls through to 4 for both kinds.
    if (angle) return u == 9 || u == 10 ? 2 : 4;
    if (Fraction() || (u >= 0 && u <= 4)) return 6;
    return u == 5 ? 1 : 4;
  }
  int Precision() const { return std::min(precision, MaxPrecision()); }
  // For precisions from -30 to 40.
  double Step(int f, int p, int unit) const {
    // The shift is done in 64 bits because p goes up to 40. A negative p enlarges the step: -3
    // gives 8.
    if (!angle && (f == 1 || f == 3))
      return p >= 0 ? 1.0 / static_cast<double>(1LL << p) : std::pow(2.0, -p);
    return (p == 0 ? 1.0 : 1.0 / std::pow(10.0, p)) * Scale(unit);
  }
  double CurrentStep() const { return Step(format, Precision(), EffectiveUnits()); }
  int Closest(double amount) const {
    // The last two entries are a hair above 1e-06 and 1e-07, as repeated division by ten leaves
    // them. Tidying them would change distances that are compared exactly.
    static constexpr double kTenths[8] = {
        1, 0.1, 0.01, 0.001, 0.0001, 1e-05, 1.0000000000000002e-06, 1.0000000000000002e-07};
    static constexpr double kHalves[8] = {1,      0.5,     0.25,     0.125,
                                          0.0625, 0.03125, 0.015625, 0.0078125};
    const double scale = Scale(EffectiveUnits());
    if (scale == 0.0) return 7;
    const double v = amount / scale;
    // Without this test NaN would make the comparisons below false and leave the answer at 0
    // instead of 7.
    if (std::isnan(v)) return 7;
    const double* steps = Fraction() ? kHalves : kTenths;
    int best = 0;
    for (int p = 1; p < 8; ++p) {
      // For 0.75 in a fraction format, 1 and 0.5 are both 0.25 away, and <= picks the finer,
      // precision 1. An infinite amount is equally far from every step, so it ends at 7.
      if (std::fabs(v - steps[p]) <= std::fabs(v - steps[best])) best = p;  // ties: the finer
    }
    return best;
  }
  double Rounded(double amount) const {
    const double step = CurrentStep();
    // A zero step is answered with NaN directly, without dividing by it. Otherwise halves go up:
    // 0.375 with a step of 0.25 gives 0.5.
    return step == 0.0 ? kNaN : step * std::floor(amount / step + 0.5);
  }
};

class Script {
 public:
  explicit Script(unsigned seed) : rng_(seed) {}

  // Both ends are included, so Pick(-1, 4) can return -1 as well as 4.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double Amount() {
    // Holds signed zeros, NaN, infinities, and values such as 0.75 that lie midway between two
    // fraction steps.
    constexpr double kAmounts[] = {0.0,  -0.0,  0.05,    0.3,      0.5,  0.75, 1.0,  12.0,
                                   1.04, -1.04, 0.03125, -0.03125, kNaN, kInf, -kInf};
    switch (Pick(0, 2)) {
      case 0:
        return kAmounts[Pick(0, std::size(kAmounts) - 1)];
      case 1:
        return std::uniform_real_distribution<double>(-50.0, 50.0)(rng_);
      default:
        return std::pow(10.0, std::uniform_real_distribution<double>(-8.0, 3.0)(rng_));
    }
  }

  // The first difference between the object and its model, or "".
  std::string Compare(UnitsInfo const& info, Model const& m) {
    std::ostringstream out;
    // Seventeen digits tell any two different doubles apart, so a last-bit difference is visible
    // in the message.
    out << std::setprecision(17);
    // Only the first difference is written, since later ones find the stream no longer empty. The
    // order of the checks therefore decides what is reported.
    auto check = [&](bool same, char const* what, auto got, auto want) {
      if (!same && out.tellp() == 0) out << what << ": got " << got << ", want " << want;
    };
    check(info.GetType() == (m.angle ? 1 : 0), "GetType", info.GetType(), m.angle);
    check(info.GetFormat() == m.format, "GetFormat", info.GetFormat(), m.format);
    // The qualified call bypasses the override and reads the stored unit, which GetUnits() of a
    // length hides when the format forces another.
    check(info.UnitsInfo::GetUnits() == m.units, "stored units", info.UnitsInfo::GetUnits(),
          m.units);
    check(info.GetUnits() == m.EffectiveUnits(), "GetUnits", info.GetUnits(), m.EffectiveUnits());
    check(info.GetPrecision() == m.Precision(), "GetPrecision", info.GetPrecision(), m.Precision());
    check(info.GetMaxPrecision() == m.MaxPrecision(), "GetMaxPrecision", info.GetMaxPrecision(),
          m.MaxPrecision());
    check(SameValue(info.GetUnitsScale(), m.Scale(m.EffectiveUnits())), "GetUnitsScale()",
          info.GetUnitsScale(), m.Scale(m.EffectiveUnits()));
    check(SameValue(info.PrecisionAsUnit(), m.CurrentStep()), "PrecisionAsUnit()",
          info.PrecisionAsUnit(), m.CurrentStep());
    const bool got_options[5] = {info.GetSuppressUnitsDisplay(), info.GetSuppressDashesDisplay(),
                                 info.GetForceUnitsDisplay(), info.GetShowFraction(),
                                 info.GetSuppressApproximateDisplay()};
    // The message gives the option's index in the place of the value read.
    for (int k = 0; k < 5; ++k) check(got_options[k] == m.options[k], "option", k, m.options[k]);

    // The range goes one past each end of the thirteen units, and the format below one past each
    // end of its four.
    const auto unit = static_cast<UnitsInfo::Units>(Pick(-1, 13));
    const auto format = static_cast<UnitsInfo::Format>(Pick(-1, 4));
    const int precision = Pick(-30, 40);
    check(SameValue(info.GetUnitsScale(unit), m.Scale(unit)), "GetUnitsScale(unit)",
          info.GetUnitsScale(unit), m.Scale(unit));
    check(SameValue(info.PrecisionAsUnit(format, precision, unit), m.Step(format, precision, unit)),
          "PrecisionAsUnit(format, precision, unit)", info.PrecisionAsUnit(format, precision, unit),
          m.Step(format, precision, unit));
    for (int n = 0; n < 3; ++n) {
      const double amount = Amount();
      const int closest = m.Closest(amount);
      // The amount is printed where the message says "got", because it is what is needed to repeat
      // the query.
      check(info.ClosestPrecision(amount) == closest, "ClosestPrecision", amount, closest);
      check(info.GetPrecision(amount) == std::min(closest, m.MaxPrecision()),
            "GetPrecision(amount)", amount, std::min(closest, m.MaxPrecision()));
      check(SameValue(info.Round(amount), m.Rounded(amount)), "Round", amount, m.Rounded(amount));
    }
    return out.str();
  }

 private:
  // Shared by the script and by the queries in Compare, so adding or removing a draw in either
  // changes every later step.
  std::mt19937 rng_;
};

// Each run starts with new objects, applies forty random operations and compares all four objects
// after each one. Assertions stop at the first mismatch, since once object and model have parted,
// later differences would say little.
TEST(UnitsInfoDifferential, ScriptedSettersAndCopiesMatchAnIndependentModel) {
  Script script(0x5eed);  // fixed, so a failure reproduces
  for (int run = 0; run < 300 * kSweepScale; ++run) {
    std::vector<std::unique_ptr<UnitsInfo>> objects;
    std::vector<Model> models;
    for (int k = 0; k < 2; ++k) {
      objects.push_back(std::make_unique<LengthInfo>());
      models.push_back(Model::NewLength());
      objects.push_back(std::make_unique<AngleInfo>());
      models.push_back(Model::NewAngle());
    }
    NotificationRecorder recorder;
    // Collects the operations of the run, so a failure prints the path that led to it.
    std::ostringstream history;
    for (int step = 0; step < 40; ++step) {
      const int i = script.Pick(0, 3);
      const int j = script.Pick(0, 3);
      // As the copy and clone cases replace this object, the reference must not be used after
      // them; sent_if holds it too and is called only by the setter cases.
      UnitsInfo& target = *objects[i];
      Model& m = models[i];
      std::vector<Notification> expected;
      auto sent_if = [&](bool notify, char const* name) {
        if (notify) expected.push_back(Sent(name, target));
      };
      const auto format = static_cast<UnitsInfo::Format>(script.Pick(-1, 4));
      const auto unit = static_cast<UnitsInfo::Units>(script.Pick(-1, 13));
      // The large negative values are not capped, so they reach the step calculation as they are.
      const int precision = script.Pick(-30, 10);
      const bool notify = script.Pick(0, 1) == 1;
      const int op = script.Pick(0, 10);
      history << "\n#" << i << " op " << op << " from #" << j << " f" << format << " u" << unit
              << " p" << precision << " n" << notify;
      switch (op) {
        case 0:
          target.SetFormat(format);
          m.format = format;
          sent_if(true, UnitsInfo::kFormatChanged);
          break;
        case 1:
          target.SetFormat(format, notify);
          m.format = format;
          sent_if(notify, UnitsInfo::kFormatChanged);
          break;
        case 2:
          target.SetUnits(unit);
          m.units = unit;
          sent_if(true, UnitsInfo::kUnitsChanged);
          break;
        case 3:
          target.SetUnits(unit, notify);
          m.units = unit;
          sent_if(notify, UnitsInfo::kUnitsChanged);
          break;
        case 4:
          target.SetPrecision(precision);
          m.precision = precision;
          sent_if(true, UnitsInfo::kPrecisionChanged);
          break;
        case 5:
          target.SetPrecision(precision, notify);
          m.precision = precision;
          sent_if(notify, UnitsInfo::kPrecisionChanged);
          break;
        case 6: {
          const int k = script.Pick(0, 4);
          // The order must match the indices of Model::options, since k selects both the setter
          // and the model's flag.
          void (UnitsInfo::*setters[5])(bool) noexcept = {
              &UnitsInfo::SetSuppressUnitsDisplay, &UnitsInfo::SetSuppressDashesDisplay,
              &UnitsInfo::SetForceUnitsDisplay, &UnitsInfo::SetShowFraction,
              &UnitsInfo::SetSuppressApproximateDisplay};
          (target.*setters[k])(notify);
          m.options[k] = notify;
          break;
        }
        case 7:  // copy-construct from #j, which may be #i itself
          if (models[j].angle) {
            // The copy is complete before the old object is released, which makes i equal to j
            // harmless.
            objects[i] = std::make_unique<AngleInfo>(static_cast<AngleInfo&>(*objects[j]));
          } else {
            objects[i] = std::make_unique<LengthInfo>(static_cast<LengthInfo&>(*objects[j]));
          }
          models[i] = Model::CopyOf(models[j]);
          break;
        case 8: {  // assign from an object of the same kind, or from itself
          // Falls back to self-assignment when the kinds differ, because casting to the wrong
          // concrete type would be undefined behaviour.
          const int from = models[j].angle == m.angle ? j : i;
          if (m.angle) {
            static_cast<AngleInfo&>(target) = static_cast<AngleInfo&>(*objects[from]);
          } else {
            static_cast<LengthInfo&>(target) = static_cast<LengthInfo&>(*objects[from]);
          }
          m.Assign(models[from]);
          break;
        }
        case 9:  // the raw base assignment, across kinds too
          // Both sides are base references, so the stored values are copied raw and the target
          // keeps its kind.
          target = *objects[j];
          m.AssignRaw(models[j]);
          break;
        default: {
          std::unique_ptr<UnitsInfo> clone(objects[j]->Clone());
          objects[i] = std::move(clone);
          models[i] = Model::CopyOf(models[j]);
          break;
        }
      }
      // An operation that should send nothing is checked against an empty list, so a stray
      // notification from a copy or an assignment fails as well.
      ASSERT_EQ(recorder.Take(), expected) << "run " << run << history.str();
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(script.Compare(*objects[k], models[k]), "")
            << "object #" << k << ", run " << run << history.str();
      }
    }
  }
}

}  // namespace scripted

}  // namespace
