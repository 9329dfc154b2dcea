#pragma once

// CNumericFormatter: decimal number text with rounding half away from zero,
// the approximation marker "~ " and the system decimal separator.

#include "common/units/riravudezaz_export.h"
#include "platform/quorin_ustring.h"

class RIRAVUDEZAZ_API CNumericFormatter {
 public:
  explicit CNumericFormatter(int precision) noexcept : precision_(precision) {}
  void SetPrecision(int precision) noexcept { precision_ = precision; }

  // Format(value, precision()) and Round(value, precision()).
  quorin::utils::quorin_ustring Format(double value) const;
  double Round(double value) const noexcept;

  // Reads a number as quorin::osutils::TextToDouble does, after dropping one
  // leading "~" (a blank after it stays and is skipped as a leading blank):
  //   Parse("~ 2.5") -> true, 2.5      Parse("~") -> false, 0.0
  // Returns TextToDouble's flag; `value` is always written.
  static bool Parse(quorin::utils::quorin_ustring const& text, double& value) noexcept;

  // Format()
  //
  // `value` rounded half away from zero to `precision` decimals (Round), as
  // "%.*lf" text ("%d" for precision 0), with "~ " in front when the rounding
  // moved it by more than 1e-7, and every '.' replaced by the system decimal
  // separator:
  //   Format(3.14159, 2) -> "~ 3.14"     Format(1234.5, 1) -> "1234.5" ("1234,5" with ',')
  //   Format(2.675, 2)   -> "~ 2.68"     Format(1.005, 2)  -> "~ 1.00"
  //   Format(-0.4, 0)    -> "~ 0"        Format(-0.004, 2) -> "~ -0.00"
  //
  // Outside the classic domain (|value| * 10^precision + 0.5 below 2^31):
  // large values keep their correctly rounded text ("%.0f" instead of "%d"
  // at precision 0, so Format(3e9, 0) -> "3000000000"); NaN gives "nan" (or
  // "-nan"), infinities "inf" and "-inf", all without a marker. A negative
  // precision counts as 0, one above 64 as 64. Never throws.
  static quorin::utils::quorin_ustring Format(double value, int precision);

  // Round()
  //
  // Half away from zero on the stored double: with scale = 10^precision,
  // trunc((0.5 / scale + |value|) * scale) / scale, the sign put back (a
  // negative value that rounds to zero gives -0.0):
  //   Round(2.675, 2) -> 2.68   Round(-2.5, 0) -> -3.0   Round(1.005, 2) -> 1.0
  // The truncation is done in double, which equals the classic 32-bit one
  // where that applies. Where that scaled value is 2^31 or more, at a
  // precision of 1 to 22, the double rounding of adding the half step and
  // scaling could land a step off; there the step is the one the exact value
  // of the double rounds to, half away from zero, and the result the double
  // nearest it:
  //   Round(436204362799484.125, 1) -> 436204362799484.1 (the nearest double)
  // A value too large to carry digits below the step is
  // returned unchanged, as is every whole number from 2^52 on at precision 0,
  // where adding the half would round an odd one to its even neighbour:
  //   Round(4503599627370497.0, 0) -> 4503599627370497.0 (and Format -> "4503599627370497")
  // NaN and infinities come back as they are. A negative
  // precision counts as 0, one above 64 as 64.
  static double Round(double value, int precision) noexcept;

  // The system decimal separator and the list separator (';' where the
  // decimal separator is ',', else ','). The platform fixes the separator on
  // its first read (quorin::osutils::GetDecimalSeparator) and keeps it for
  // the life of the process, so these agree with what TextToDouble reads: a
  // later SetDecimalSeparator or setlocale is not seen. Safe from any thread.
  static unsigned short GetDecimalPointChar() noexcept;
  static unsigned short GetSeparatorChar() noexcept;

  // The value quorin::osutils::TextToDouble stores for the text, its success
  // flag ignored: 0.0 for a text that holds no number ("abc", "-", "").
  static double TTOF(quorin::utils::quorin_ustring const& text) noexcept;

 private:
  int precision_;
};
