// Scripted sequences of setters, copies, assignments and clones over a few
// settings objects of both kinds, with any values. Beyond surviving: the
// clamped precisions, the effective unit, the normalised copies and the
// notifications (name, sender, count) keep their rules after every step.

#include <cstdint>
#include <memory>

#include "common/units/angleinfo.h"
#include "common/units/lengthinfo.h"
#include "fuzz/fuzz_input.h"
#include "platform/notificationcenter.h"

using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;

namespace {

// A snapshot by value, so the checks can still compare with the source after an operation has
// overwritten or destroyed it, as happens when source and target are the same slot.
struct Stored {
  UnitsInfo::Format format;
  UnitsInfo::Units units;  // as the getter reports it
  // Read through a qualified call to the base getter, which bypasses any override, so for a length
  // it can differ from `units` when the format does not admit the stored unit.
  UnitsInfo::Units stored_units;
  int precision;
  // The order matters: index 1 is the dashes option, which CheckCopy compares separately.
  bool options[5];
};

Stored Read(UnitsInfo const& info) {
  return {
      info.GetFormat(),
      info.GetUnits(),
      info.UnitsInfo::GetUnits(),
      info.GetPrecision(),
      {info.GetSuppressUnitsDisplay(), info.GetSuppressDashesDisplay(), info.GetForceUnitsDisplay(),
       info.GetShowFraction(), info.GetSuppressApproximateDisplay()}};
}

// Guards the static_casts to AngleInfo and LengthInfo below; CheckInvariants holds every other
// object to type 0.
bool IsAngle(UnitsInfo const& info) { return info.GetType() == 1; }

// A normalising copy of `from` (read before the copy) into `to`.
void CheckCopy(UnitsInfo const& to, Stored const& from, bool dashes) {
  const Stored got = Read(to);
  FUZZ_CHECK(got.format == from.format);
  // The copy must store the unit the source reported, not the one it stored: this is the
  // normalisation.
  FUZZ_CHECK(got.stored_units == from.units);
  FUZZ_CHECK(got.precision == from.precision);
  // The caller supplies the expected dashes option because it depends on the operation: an angle
  // drops it when constructed or cloned and keeps the target's own when assigned, while a length
  // takes the source's.
  for (int k = 0; k < 5; ++k) FUZZ_CHECK(got.options[k] == (k == 1 ? dashes : from.options[k]));
}

void CheckInvariants(UnitsInfo const& info, double amount, UnitsInfo::Format format, int precision,
                     UnitsInfo::Units units) {
  const int maximum = info.GetMaxPrecision();
  FUZZ_CHECK(maximum == 1 || maximum == 2 || maximum == 4 || maximum == 6);
  // Only the upper bound is checked, so a negative precision passes.
  FUZZ_CHECK(info.GetPrecision() <= maximum);
  const int closest = info.ClosestPrecision(amount);
  FUZZ_CHECK(closest >= 0 && closest <= 7);
  // The smaller of the two: closest 5 with maximum 4 must give 4, closest 3 must give 3.
  FUZZ_CHECK(info.GetPrecision(amount) == (closest < maximum ? closest : maximum));
  if (!IsAngle(info)) {
    FUZZ_CHECK(info.GetType() == 0);
    FUZZ_CHECK(info.GetUnits() ==
               LengthInfo::ValidUnitsForFormat(info.GetFormat(), info.UnitsInfo::GetUnits()));
    FUZZ_CHECK(info.GetUnitsScale() > 0.0);
  }
  (void)info.Round(amount);
  (void)info.PrecisionAsUnit();
  (void)info.PrecisionAsUnit(format, precision, units);
  (void)info.GetUnitsScale(units);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  // Slots 0 and 2 start as lengths and slot 1 as an angle, but copy construction and cloning can
  // change the kind a slot holds.
  std::unique_ptr<UnitsInfo> objects[3] = {std::make_unique<LengthInfo>(),
                                           std::make_unique<AngleInfo>(),
                                           std::make_unique<LengthInfo>()};
  int delivered = 0;
  char const* last_name = nullptr;
  void* last_sender = nullptr;
  const int token = CNotificationCenter::Default().AddObserver([&](char const* name, void* sender) {
    ++delivered;
    last_name = name;
    last_sender = sender;
  });

  // `size` does not shrink as input is taken, so it only skips the loop for empty input; the step
  // limit ends it otherwise.
  for (int step = 0; step < 64 && size > 0; ++step) {
    const int op = in.TakeInRange(0, 10);
    const int i = in.TakeInRange(0, 2);
    const int j = in.TakeInRange(0, 2);
    // Any int is a value of these enumerations: they have a fixed underlying type.
    const auto format = static_cast<UnitsInfo::Format>(in.Take<int32_t>());
    const auto units = static_cast<UnitsInfo::Units>(in.Take<int32_t>());
    const int precision = in.Take<int32_t>();
    const bool flag = in.TakeBool();
    const double amount = in.Take<double>();
    // Dangles once copy construction or cloning replaces slot i; those cases leave expected_name
    // null, so the sender check never uses it afterwards.
    UnitsInfo& target = *objects[i];
    const Stored source = Read(*objects[j]);
    const bool dashes = target.GetSuppressDashesDisplay();
    const int before = delivered;
    char const* expected_name = nullptr;

    switch (op) {
      case 0:
        target.SetFormat(format);
        expected_name = UnitsInfo::kFormatChanged;
        break;
      case 1:
        // With a flag argument, a notification is expected only when the flag is true.
        target.SetFormat(format, flag);
        if (flag) expected_name = UnitsInfo::kFormatChanged;
        break;
      case 2:
        target.SetUnits(units);
        expected_name = UnitsInfo::kUnitsChanged;
        break;
      case 3:
        target.SetUnits(units, flag);
        if (flag) expected_name = UnitsInfo::kUnitsChanged;
        break;
      case 4:
        target.SetPrecision(precision);
        expected_name = UnitsInfo::kPrecisionChanged;
        break;
      case 5:
        target.SetPrecision(precision, flag);
        if (flag) expected_name = UnitsInfo::kPrecisionChanged;
        break;
      case 6:
        target.SetSuppressUnitsDisplay(flag);
        target.SetSuppressDashesDisplay(!flag);
        target.SetForceUnitsDisplay(flag);
        target.SetShowFraction(!flag);
        target.SetSuppressApproximateDisplay(flag);
        break;
      case 7:  // copy construction, from itself too
        if (IsAngle(*objects[j])) {
          // The new object is complete before the old one is released, so i == j works.
          objects[i] = std::make_unique<AngleInfo>(static_cast<AngleInfo&>(*objects[j]));
          CheckCopy(*objects[i], source, false);
        } else {
          objects[i] = std::make_unique<LengthInfo>(static_cast<LengthInfo&>(*objects[j]));
          CheckCopy(*objects[i], source, source.options[1]);
        }
        break;
      case 8:  // assignment within a kind, from itself too
        if (IsAngle(target) != IsAngle(*objects[j])) break;
        if (IsAngle(target)) {
          static_cast<AngleInfo&>(target) = static_cast<AngleInfo&>(*objects[j]);
          CheckCopy(target, source, dashes);
        } else {
          static_cast<LengthInfo&>(target) = static_cast<LengthInfo&>(*objects[j]);
          CheckCopy(target, source, source.options[1]);
        }
        break;
      case 9: {  // the raw assignment of the base, across kinds too
        UnitsInfo const& from = *objects[j];
        // Both sides are UnitsInfo here, so the stored unit must arrive unchanged, without the
        // normalisation of the derived copies.
        target = from;
        FUZZ_CHECK(target.GetFormat() == from.GetFormat());
        FUZZ_CHECK(target.UnitsInfo::GetUnits() == from.UnitsInfo::GetUnits());
        FUZZ_CHECK(target.GetSuppressDashesDisplay() == from.GetSuppressDashesDisplay());
        // The reported precision is bounded by each object's own maximum, so it is compared only
        // within a kind.
        if (target.GetType() == from.GetType())
          FUZZ_CHECK(target.GetPrecision() == from.GetPrecision());
        break;
      }
      default: {
        std::unique_ptr<UnitsInfo> clone(objects[j]->Clone());
        FUZZ_CHECK(clone->GetType() == objects[j]->GetType());
        CheckCopy(*clone, source, IsAngle(*clone) ? false : source.options[1]);
        // Checked before the move, which destroys slot i's old object, the clone's source when i
        // == j.
        objects[i] = std::move(clone);
        break;
      }
    }

    // Exactly one delivery or none: a repeated notification fails as a missing one does.
    FUZZ_CHECK(delivered == before + (expected_name ? 1 : 0));
    if (expected_name) {
      // Compares pointers, not characters: the observer must receive the very constant.
      FUZZ_CHECK(last_name == expected_name);
      FUZZ_CHECK(last_sender == static_cast<UnitsInfo*>(&target));
    }
    for (auto const& object : objects) CheckInvariants(*object, amount, format, precision, units);
  }
  // The observer holds references to this call's locals, so it must go before they do.
  CNotificationCenter::Default().RemoveObserver(token);
  return 0;
}
