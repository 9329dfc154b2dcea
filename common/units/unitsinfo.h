#pragma once

// UnitsInfo: how one kind of measurement is to be shown (a format, a unit, a
// precision and five display options), the precisions and steps that follow
// from them, and a notification for each change of format, unit or precision.
// LengthInfo (lengthinfo.h, inches) and AngleInfo (angleinfo.h, radians) are
// its concrete kinds; every amount passed in or out is in their internal unit.
//
// A precision is a count: decimal places in the decimal formats, so its step
// is 10^-p of the unit; the power of two of the inch fraction's denominator in
// LengthInfo's two fraction formats, so its step is 1/2^p inch.
//
// Objects are not synchronised: one thread at a time reads or changes one.

#include "common/units/riravudezaz_export.h"

namespace quorin::units {

class RIRAVUDEZAZ_API UnitsInfo {
 public:
  // Length and angle units in one enumeration. 0 to 4 are numbered as in
  // ELengthUnit, but 5 is the point here and yards are 11. This library does
  // not size kUnits6, kUnits7 and kUnits12: they convert with the factor 1.
  enum Units : int {
    kUnitsInches = 0,
    kUnitsFeet = 1,
    kUnitsMillimeters = 2,
    kUnitsCentimeters = 3,
    kUnitsMeters = 4,
    kUnitsPoints = 5,  // 1/72 inch
    kUnits6 = 6,
    kUnits7 = 7,
    kUnitsRadians = 8,
    kUnitsDegrees = 9,
    kUnitsGradians = 10,
    kUnitsYards = 11,
    kUnits12 = 12,
  };

  // Numbered as ELengthFormat. Only LengthInfo gives the formats a meaning.
  enum Format : int {
    kFormatDecimal = 0,      // a decimal number in the chosen unit
    kFormatFeetInches = 1,   // feet and inches with inch fractions
    kFormatDecimalFeet = 2,  // decimal feet
    kFormatFractional = 3,   // inches with inch fractions, no feet
  };

  // The notification names. The setters send these very pointers, with the
  // object (as a UnitsInfo*) as sender, so observers may compare pointers:
  //   kFormatChanged    -> "quorin::units::UnitsInfo::kFormatChanged"     SetFormat
  //   kUnitsChanged     -> "quorin::units::UnitsInfo::kUnitsChanged"      SetUnits
  //   kPrecisionChanged -> "quorin::units::UnitsInfo::kPrecisionChanged"  SetPrecision
  //   kOptionsChanged   -> "quorin::units::UnitsInfo::kOptionsChanged"    sent by nothing here
  static char const* const kFormatChanged;
  static char const* const kUnitsChanged;
  static char const* const kPrecisionChanged;
  static char const* const kOptionsChanged;

  // Copies the eight fields exactly as stored (the stored unit, the unclamped
  // precision, all five options) and sends nothing. LengthInfo and AngleInfo
  // assign objects of their own kind with normalising copies; assigning
  // through a UnitsInfo reference gets this raw copy.
  void operator=(UnitsInfo const& other) noexcept;

  // ---- Virtual operations ---------------------------------------------------
  // Declared in the order of their vtable slots, which is part of the ABI:
  // add none, move none.

  // Releases nothing. Objects made by Clone() are deleted through a UnitsInfo*.
  virtual ~UnitsInfo() = 0;

  // A new object of the concrete kind, made by its copy constructor; the
  // caller owns it. An allocation failure propagates as std::bad_alloc.
  virtual UnitsInfo* Clone() const = 0;

  // 0 for LengthInfo, 1 for AngleInfo.
  virtual int GetType() const noexcept = 0;

  // The stored format.
  virtual Format GetFormat() const noexcept;

  // SetFormat(format) is SetFormat(format, true), called virtually, so an
  // override of the two-argument form governs both. The format is stored,
  // whatever its value; with `notify` kFormatChanged is then sent, through
  // CNotificationCenter::Default() on this thread, with this object as
  // sender, so observers see the new value:
  //   SetFormat(kFormatFractional)         -> stored, kFormatChanged sent
  //   SetFormat(kFormatFractional)         -> sent again, though nothing changed
  //   SetFormat(kFormatFractional, false)  -> stored, nothing sent
  // Nothing here throws; an exception thrown by an observer passes through.
  virtual void SetFormat(Format format);
  virtual void SetFormat(Format format, bool notify);

  // The stored unit here; LengthInfo answers the unit its format puts in
  // effect.
  virtual Units GetUnits() const noexcept;

  // As SetFormat, with kUnitsChanged: SetUnits(u) and SetUnits(u, true) each
  // store u and send it once; SetUnits(u, false) only stores.
  virtual void SetUnits(Units units);
  virtual void SetUnits(Units units, bool notify);

  // Internal units in one GetUnits() unit, and in one `units`.
  virtual double GetUnitsScale() const noexcept = 0;
  virtual double GetUnitsScale(Units units) const noexcept = 0;

  // The precision, 0 to 7, whose step lies nearest to `amount`.
  virtual int ClosestPrecision(double amount) const noexcept = 0;

  // The finest precision the current format and unit allow.
  virtual int GetMaxPrecision() const noexcept = 0;

  // 0.0 here, whatever the amount; the concrete kinds round to their step.
  virtual double Round(double amount) const noexcept;

  // The step of the current settings, and of the given ones, in internal units.
  virtual double PrecisionAsUnit() const noexcept = 0;
  virtual double PrecisionAsUnit(Format format, int precision, Units units) const noexcept = 0;

  // ---- Precision ------------------------------------------------------------

  // GetPrecision()
  //
  // The stored precision, but never more than GetMaxPrecision() (asked
  // virtually, so it follows the current format and unit). The stored value
  // is kept and comes back in full once the maximum allows it:
  //   LengthInfo, decimal points (maximum 1), 3 stored  -> 1
  //   then SetUnits(kUnitsMillimeters) (maximum 6)      -> 3
  // Only the maximum caps it: a negative stored precision comes back as it is.
  int GetPrecision() const noexcept;

  // GetPrecision(amount)
  //
  // min(ClosestPrecision(amount), GetMaxPrecision()); the stored precision is
  // not read:
  //   LengthInfo, decimal inches, 0 stored: GetPrecision(0.05) -> 2
  //   LengthInfo, decimal inches:           GetPrecision(0.0)  -> 6
  int GetPrecision(double amount) const noexcept;

  // Store any value, negative ones included. SetPrecision(p) always sends
  // kPrecisionChanged; SetPrecision(p, notify) only when `notify` is true.
  void SetPrecision(int precision);
  void SetPrecision(int precision, bool notify);

  // ---- Display options --------------------------------------------------------
  // Stored for the caller; nothing here reads them, and no setter sends
  // anything (kOptionsChanged included).

  bool GetSuppressUnitsDisplay() const noexcept { return suppress_units_display_; }
  void SetSuppressUnitsDisplay(bool on) noexcept { suppress_units_display_ = on; }
  bool GetSuppressDashesDisplay() const noexcept { return suppress_dashes_display_; }
  void SetSuppressDashesDisplay(bool on) noexcept { suppress_dashes_display_ = on; }
  bool GetForceUnitsDisplay() const noexcept { return force_units_display_; }
  void SetForceUnitsDisplay(bool on) noexcept { force_units_display_ = on; }
  bool GetShowFraction() const noexcept { return show_fraction_; }
  void SetShowFraction(bool on) noexcept { show_fraction_ = on; }
  bool GetSuppressApproximateDisplay() const noexcept { return suppress_approximate_display_; }
  void SetSuppressApproximateDisplay(bool on) noexcept { suppress_approximate_display_ = on; }

  // True: the fractional-inches format is available.
  static bool SupportsFractionsFormat() noexcept;

 protected:
  // Format kFormatDecimal, units kUnits6, precision -1, all options false.
  // Each concrete kind then sets its own format, unit and precision silently.
  UnitsInfo() noexcept;
  // Copies the eight fields as stored, silently (as operator= does).
  UnitsInfo(UnitsInfo const& other) noexcept;

  // The step rules that LengthInfo and AngleInfo share.

  // NearestPrecision()
  //
  // The p from 0 to 7 whose step lies nearest to v = amount / scale, the
  // steps being s0 = 1 and s(p+1) = s(p) / 2 when `halving`, s(p) / 10
  // otherwise: the first p from 0 to 6 with |v - s(p+1)| > |v - s(p)|,
  // else 7. Half-way between two steps the finer one wins:
  //   NearestPrecision(0.5, 1.0, false)  -> 1    NearestPrecision(0.75, 1.0, true) -> 1
  //   NearestPrecision(12.0, 1.0, false) -> 0    NearestPrecision(0.05, 1.0, true) -> 4
  // 7 for an amount of 0, a negative one, NaN, and for a scale of 0 (an
  // amount in a unit of no size).
  static int NearestPrecision(double amount, double scale, bool halving) noexcept;

  // DecimalStep()
  //
  // 1.0 for precision 0, else 1.0 / 10^precision (the power in double):
  //   DecimalStep(2) -> 0.01    DecimalStep(-1) -> 10.0    DecimalStep(400) -> 0.0
  // Below about -308 the step is beyond the doubles: +infinity.
  static double DecimalStep(int precision) noexcept;

  // RoundToStep()
  //
  // step * floor(amount / step + 0.5): the nearest multiple of the step, a
  // half-way amount going up (toward +infinity), negative ones too:
  //   RoundToStep(1.04, 0.0625) -> 1.0625    RoundToStep(-0.03125, 0.0625) -> 0.0
  // NaN and infinite amounts come back as they are for a finite step; a step
  // of 0, an infinite or a NaN one has no multiples to round to: NaN.
  static double RoundToStep(double amount, double step) noexcept;

 private:
  Format format_;
  Units units_;
  int precision_;
  bool suppress_units_display_;
  bool suppress_dashes_display_;
  bool force_units_display_;
  bool show_fraction_;
  bool suppress_approximate_display_;
};

}  // namespace quorin::units
