/*
 * Holds the settings shared by the concrete kinds of measurement and does the arithmetic that ties
 * an amount to a precision and a step. The setters here store without checking, then announce if
 * asked. Limits are applied on reading instead: both GetPrecision forms ask the concrete kind for
 * its maximum at each call, so a change of format or unit needs no recalculation. The static
 * helpers at the end keep no state and work only from their arguments.
 */
#include "common/units/unitsinfo.h"

#include <cmath>
#include <limits>

#include "platform/notificationcenter.h"

namespace quorin::units {

namespace {

// The new value is stored before this is called, so observers read it.
void Announce(char const* name, UnitsInfo* sender) {
  CNotificationCenter::Default().SendNotification(name, sender);
}

}  // namespace

// Observers may compare these by pointer, so senders must use these constants: an equal string
// literal elsewhere may have another address.
char const* const UnitsInfo::kFormatChanged = "quorin::units::UnitsInfo::kFormatChanged";
char const* const UnitsInfo::kUnitsChanged = "quorin::units::UnitsInfo::kUnitsChanged";
char const* const UnitsInfo::kPrecisionChanged = "quorin::units::UnitsInfo::kPrecisionChanged";
char const* const UnitsInfo::kOptionsChanged = "quorin::units::UnitsInfo::kOptionsChanged";

UnitsInfo::UnitsInfo() noexcept
    : format_(kFormatDecimal),
      units_(kUnits6),
      precision_(-1),
      suppress_units_display_(false),
      suppress_dashes_display_(false),
      force_units_display_(false),
      show_fraction_(false),
      suppress_approximate_display_(false) {}

UnitsInfo::UnitsInfo(UnitsInfo const& other) noexcept = default;

// A new field must be added here by hand; the defaulted copy constructor picks it up by itself.
void UnitsInfo::operator=(UnitsInfo const& other) noexcept {
  format_ = other.format_;
  units_ = other.units_;
  precision_ = other.precision_;
  suppress_units_display_ = other.suppress_units_display_;
  suppress_dashes_display_ = other.suppress_dashes_display_;
  force_units_display_ = other.force_units_display_;
  show_fraction_ = other.show_fraction_;
  suppress_approximate_display_ = other.suppress_approximate_display_;
}

// Pure virtual in the class, yet the body is required, because derived destructors call it.
UnitsInfo::~UnitsInfo() = default;

UnitsInfo::Format UnitsInfo::GetFormat() const noexcept { return format_; }

void UnitsInfo::SetFormat(Format format) { SetFormat(format, true); }

void UnitsInfo::SetFormat(Format format, bool notify) {
  format_ = format;
  if (notify) Announce(kFormatChanged, this);
}

UnitsInfo::Units UnitsInfo::GetUnits() const noexcept { return units_; }

void UnitsInfo::SetUnits(Units units) { SetUnits(units, true); }

void UnitsInfo::SetUnits(Units units, bool notify) {
  units_ = units;
  if (notify) Announce(kUnitsChanged, this);
}

double UnitsInfo::Round(double) const noexcept { return 0.0; }

int UnitsInfo::GetPrecision() const noexcept {
  const int maximum = GetMaxPrecision();
  return precision_ > maximum ? maximum : precision_;
}

int UnitsInfo::GetPrecision(double amount) const noexcept {
  const int closest = ClosestPrecision(amount);
  const int maximum = GetMaxPrecision();
  return closest > maximum ? maximum : closest;
}

void UnitsInfo::SetPrecision(int precision) { SetPrecision(precision, true); }

void UnitsInfo::SetPrecision(int precision, bool notify) {
  precision_ = precision;
  if (notify) Announce(kPrecisionChanged, this);
}

bool UnitsInfo::SupportsFractionsFormat() noexcept { return true; }

int UnitsInfo::NearestPrecision(double amount, double scale, bool halving) noexcept {
  constexpr int kFinest = 7;
  // An amount in a unit of no size is no number; the comparisons below would
  // all fail on it too, but the division itself must not happen.
  if (scale == 0.0) return kFinest;
  const double v = amount / scale;
  const double base = halving ? 2.0 : 10.0;
  double step = 1.0;
  for (int p = 0; p < kFinest; ++p) {
    const double finer = step / base;
    // The steps only shrink, so the first finer step that lies farther away ends the search. For v
    // = 0.05 with halving, 0.0625 is off by 0.0125 and 0.03125 by 0.01875, so p is 4. The strict
    // comparison lets ties move on to the finer step.
    if (std::fabs(v - finer) > std::fabs(v - step)) return p;
    step = finer;
  }
  return kFinest;
}

double UnitsInfo::DecimalStep(int precision) noexcept {
  if (precision == 0) return 1.0;
  // Above 308 the power overflows to infinity and the reciprocal becomes 0, a step for which
  // RoundToStep answers NaN.
  const double power = std::pow(10.0, precision);
  // 10^p underflows to 0 for p below about -323; its reciprocal is infinite.
  return power == 0.0 ? std::numeric_limits<double>::infinity() : 1.0 / power;
}

double UnitsInfo::RoundToStep(double amount, double step) noexcept {
  // Dividing by a zero step is undefined; the formula's IEEE answer is NaN.
  if (step == 0.0) return std::numeric_limits<double>::quiet_NaN();
  // For 1.04 and 0.0625 the quotient 16.64 becomes 17.14, then 17, giving 1.0625. std::round would
  // differ on negative halves, taking -0.5 to -1 where this gives 0.
  return step * std::floor(amount / step + 0.5);
}

}  // namespace quorin::units
