// The settings model against a second model of it, written from the
// contracts alone: random scripts of setters, copies, clones and assignments
// over lengths and angles, every query checked after every step, with the
// notifications each step sends and what their observers see.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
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
constexpr int kAngleType = 1;

struct Model {
  int type;
  int format;
  int units;
  int precision;
  bool flags[5];  // suppress units, suppress dashes, force units, show fraction, suppress approx.
};

Model NewLength() { return {kLengthType, 0, 0, 2, {false, false, false, false, false}}; }
Model NewAngle() { return {kAngleType, 0, 8, 4, {false, false, false, false, false}}; }

bool IsFraction(int format) { return format == 1 || format == 3; }

double InchesIn(int units) {
  switch (units) {
    case 5: return 1 / factors::kPointsPerInch;
    case 11: return factors::kInchesPerYard;
    default: return units >= 0 && units < 5 ? factors::kInchesPer[units] : 1.0;
  }
}

double RadiansIn(int units) {
  switch (units) {
    case 8: return 1.0;
    case 9: return factors::kRadiansPerDegree;
    case 10: return factors::kRadiansPerGradian;
    default: return 0.0;
  }
}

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

int ModelMax(Model const& m) {
  if (m.type == kLengthType) {
    if (IsFraction(m.format)) return 6;
    int u = ModelUnits(m);
    if (u >= 0 && u <= 4) return 6;
    if (u == 5) return 1;
    return 4;
  }
  switch (m.units) {
    case 8: return 4;
    case 9: case 10: return 2;
    default: return 4;
  }
}

int ModelPrecision(Model const& m) { return std::min(m.precision, ModelMax(m)); }

double ModelStep(Model const& m, int format, int precision, int units) {
  if (m.type == kLengthType && IsFraction(format)) {
    // 1 << precision for 0 to 30; the same power of two beyond (documented).
    if (precision == 0) return 1.0;
    if (precision >= 1 && precision <= 30) return 1.0 / static_cast<double>(1 << precision);
    return std::ldexp(1.0, -precision);
  }
  double step = precision == 0 ? 1.0 : 1.0 / std::pow(10.0, precision);
  return step * ModelScale(m, units);
}

double ModelStep(Model const& m) {
  return ModelStep(m, m.format, ModelPrecision(m), ModelUnits(m));
}

int ModelClosest(Model const& m, double amount) {
  // A unit of no size: the quotient is infinite or no number, and no
  // comparison below would hold.
  if (ModelScale(m, ModelUnits(m)) == 0.0) return 7;
  double v = amount / ModelScale(m, ModelUnits(m));
  double base = m.type == kLengthType && IsFraction(m.format) ? 2.0 : 10.0;
  double s[8];
  s[0] = 1.0;
  for (int k = 0; k < 7; ++k) s[k + 1] = s[k] / base;
  for (int p = 0; p <= 6; ++p) {
    if (std::fabs(v - s[p + 1]) > std::fabs(v - s[p])) return p;
  }
  return 7;
}

double ModelRound(Model const& m, double amount) {
  double step = ModelStep(m);
  if (step == 0.0) return std::numeric_limits<double>::quiet_NaN();  // 0 * infinity, or NaN
  return step * std::floor(amount / step + 0.5);
}

// The concrete copy: through the getters of `from` and the setters of `to`,
// step by step, so that `to` and `from` may be the same object.
void ModelAssign(Model& to, Model const& from) {
  to.format = from.format;
  to.units = ModelUnits(from);
  to.precision = ModelPrecision(from);
  for (int k = 0; k < 5; ++k) {
    if (k == 1 && to.type == kAngleType) continue;  // the dashes flag stays
    to.flags[k] = from.flags[k];
  }
}

Model ModelCopy(Model const& from) {
  Model to{from.type, 0, 6, -1, {false, false, false, false, false}};
  ModelAssign(to, from);
  return to;
}

bool Option(UnitsInfo const& o, int k) {
  switch (k) {
    case 0: return o.GetSuppressUnitsDisplay();
    case 1: return o.GetSuppressDashesDisplay();
    case 2: return o.GetForceUnitsDisplay();
    case 3: return o.GetShowFraction();
    default: return o.GetSuppressApproximateDisplay();
  }
}

void SetOption(UnitsInfo& o, int k, bool on) {
  switch (k) {
    case 0: o.SetSuppressUnitsDisplay(on); break;
    case 1: o.SetSuppressDashesDisplay(on); break;
    case 2: o.SetForceUnitsDisplay(on); break;
    case 3: o.SetShowFraction(on); break;
    default: o.SetSuppressApproximateDisplay(on); break;
  }
}

std::string Describe(Model const& m) {
  return std::string(m.type == kLengthType ? "Length" : "Angle") + "{format " +
         std::to_string(m.format) + ", units " + std::to_string(m.units) + ", precision " +
         std::to_string(m.precision) + "}";
}

double RandomAmount(std::mt19937_64& rng, Model const& m) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  double v;
  switch (pick(8)) {
    case 0: v = 0.0; break;
    case 1: {
      // On or half-way between multiples of the current step.
      double step = ModelStep(m);
      v = (static_cast<double>(pick(2001) - 1000) + (pick(2) == 0 ? 0.5 : 0.0)) * step;
      if (!std::isfinite(v)) v = 1.0;
      break;
    }
    case 2: {
      // Half-way between two neighbouring steps of a precision.
      double base = m.type == kLengthType && IsFraction(m.format) ? 2.0 : 10.0;
      double hi = std::pow(base, -pick(7));
      v = (hi + hi / base) / 2.0 * ModelScale(m, ModelUnits(m));
      break;
    }
    case 3: v = std::numeric_limits<double>::quiet_NaN(); break;
    default: v = std::pow(10.0, std::uniform_real_distribution<double>(-9.0, 4.0)(rng)); break;
  }
  return pick(4) == 0 ? -v : v;
}

// Every query of `o` against the model.
void CheckQueries(UnitsInfo const& o, Model const& m, std::mt19937_64& rng, Mismatches& bad,
                  std::string const& where) {
  std::string at = where + " " + Describe(m);
  if (o.GetType() != m.type) bad.Add("GetType", at);
  if (static_cast<int>(o.GetFormat()) != m.format) {
    bad.Add("GetFormat", at + ": got " + std::to_string(static_cast<int>(o.GetFormat())));
  }
  if (static_cast<int>(o.GetUnits()) != ModelUnits(m)) {
    bad.Add("GetUnits", at + ": want " + std::to_string(ModelUnits(m)) + ", got " +
                            std::to_string(static_cast<int>(o.GetUnits())));
  }
  if (!SameBits(o.GetUnitsScale(), ModelScale(m, ModelUnits(m)))) {
    bad.Add("GetUnitsScale()", at + ": want " + Show(ModelScale(m, ModelUnits(m))) + ", got " +
                                   Show(o.GetUnitsScale()));
  }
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
    bad.Add("PrecisionAsUnit()", at + ": want " + Show(ModelStep(m)) + ", got " +
                                     Show(o.PrecisionAsUnit()));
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
    if (o.GetPrecision(amount) != std::min(closest, ModelMax(m))) {
      bad.Add("GetPrecision(amount)", with + ": got " + std::to_string(o.GetPrecision(amount)));
    }
    if (!SameBits(o.Round(amount), ModelRound(m, amount))) {
      bad.Add("Round", with + ": want " + Show(ModelRound(m, amount)) + ", got " +
                           Show(o.Round(amount)));
    }
  }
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
TEST(UnitsInfoDifferential, ScriptedSequencesOfLengthsAndAnglesMatchAnIndependentModel) {
  std::vector<Seen> delivered;
  NotificationRecorder recorder([&delivered](char const* name, void* sender) {
    auto const* info = static_cast<UnitsInfo const*>(sender);
    delivered.push_back({name, sender, static_cast<int>(info->GetFormat()),
                         static_cast<int>(info->GetUnits()), info->GetPrecision()});
  });
  Mismatches bad;
  for (std::uint64_t seed = 1; seed <= 40u * kSweepScale; ++seed) {
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::unique_ptr<UnitsInfo>> objects;
    std::vector<Model> models;
    for (int k = 0; k < 5; ++k) {
      if (k % 2 == 0) {
        objects.emplace_back(new LengthInfo());
        models.push_back(NewLength());
      } else {
        objects.emplace_back(new AngleInfo());
        models.push_back(NewAngle());
      }
    }
    ExpectNone(recorder);
    delivered.clear();
    for (int step = 0; step < 400; ++step) {
      int j = pick(static_cast<int>(objects.size()));
      int i = pick(static_cast<int>(objects.size()));
      UnitsInfo& target = *objects[static_cast<std::size_t>(j)];
      Model& m = models[static_cast<std::size_t>(j)];
      std::vector<Seen> want;
      std::string op;
      int format = pick(6) == 0 ? 4 + pick(3) : pick(4);
      int units = pick(13);
      int precision = pick(5) == 0 ? pick(44) - 3 : pick(9);
      bool notify = pick(2) == 0;
      switch (pick(12)) {
        case 0:
          op = "SetFormat(" + std::to_string(format) + ")";
          target.SetFormat(static_cast<UnitsInfo::Format>(format));
          m.format = format;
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
          SetOption(target, flag, notify);
          m.flags[flag] = notify;
          break;
        }
        case 7: {
          // Copy-construct object i into slot j.
          op = "copy " + std::to_string(i) + " into " + std::to_string(j);
          UnitsInfo& source = *objects[static_cast<std::size_t>(i)];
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
          std::unique_ptr<UnitsInfo> made(objects[static_cast<std::size_t>(i)]->Clone());
          models[static_cast<std::size_t>(j)] = ModelCopy(models[static_cast<std::size_t>(i)]);
          objects[static_cast<std::size_t>(j)] = std::move(made);
          break;
        }
        case 9: {
          // Assignment of the concrete kind, self-assignment included.
          UnitsInfo& source = *objects[static_cast<std::size_t>(i)];
          if (source.GetType() != target.GetType()) break;
          op = "assign " + std::to_string(i) + " to " + std::to_string(j);
          if (target.GetType() == kLengthType) {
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
      std::vector<Seen> seen = std::exchange(delivered, {});
      std::string where =
          "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + op;
      if (seen.size() != want.size()) {
        bad.Add("notification count", where + ": want " + std::to_string(want.size()) + ", got " +
                                          std::to_string(seen.size()));
      } else if (!want.empty()) {
        Model const& now = models[static_cast<std::size_t>(j)];
        if (seen[0].name != want[0].name) bad.Add("notification name", where);
        if (seen[0].sender != static_cast<void*>(objects[static_cast<std::size_t>(j)].get())) {
          bad.Add("notification sender", where);
        }
        if (seen[0].format != now.format || seen[0].units != ModelUnits(now) ||
            seen[0].precision != ModelPrecision(now)) {
          bad.Add("observer saw an old value", where);
        }
      }
      for (std::size_t k = 0; k < objects.size(); ++k) {
        CheckQueries(*objects[k], models[k], rng, bad, where + " object " + std::to_string(k));
      }
    }
  }
}
}  // namespace
