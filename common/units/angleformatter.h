#pragma once

// CAngleFormatter: angles, held in radians, as degree text without a degree
// sign, and degree or slope text ("rise:run") read back into radians.

#include "common/units/riravudezaz_export.h"
#include "platform/quorin_ustring.h"

// The one setting of a CAngleFormatter.
struct AngleFormatterData {
  int precision;  // decimals of the degree text
};

class RIRAVUDEZAZ_API CAngleFormatter {
 public:
  using ustring = quorin::utils::quorin_ustring;

  // Precision 1. The precision is stored as given, unchecked; Format and
  // FormatDegrees say what they make of any value.
  CAngleFormatter() noexcept = default;
  void SetFormatterData(AngleFormatterData const& data) noexcept { precision_ = data.precision; }
  int precision() const noexcept { return precision_; }
  void set_precision(int precision) noexcept { precision_ = precision; }

  // Format(), FormatDegrees()
  //
  // The angle in degrees (Format converts radians with 57.29577951308232
  // degrees per radian; FormatDegrees takes degrees as they are), written by
  // CNumericFormatter::Format(degrees, precision()): rounded half away from
  // zero, "~ " in front when that moved the value by more than 1e-7, every
  // '.' as the system decimal separator:
  //   Format(0.7853981633974483) -> "45.0"     ("45,0" with ',')
  //   Format(1.0)                -> "~ 57.3"
  //   Format(-0.5)               -> "~ -28.6"
  //   FormatDegrees(30.0)        -> "30.0"
  //   at precision 0: Format(1.5707963267948966) -> "90", FormatDegrees(22.5) -> "~ 23"
  //
  // Outside the usual domain, as CNumericFormatter::Format: a negative
  // precision counts as 0 and one above 64 as 64; large angles keep their
  // exact digits (FormatDegrees(3e9) at precision 0 -> "3000000000"); NaN
  // writes "nan" or "-nan", infinities "inf" and "-inf", and so does a finite
  // angle whose degrees overflow (Format(1e308) -> "inf"). Never throws;
  // allocates only for a text longer than 31 units.
  ustring Format(double radians) const;
  ustring FormatDegrees(double degrees) const;

  // Parse()
  //
  // Reads degrees, or a slope when the text has a ':' after its first
  // character, into `radians`, after dropping one leading "~" (a blank after
  // it is skipped as a leading blank). Degrees are read by
  // quorin::osutils::TextToDouble and converted with 0.0174532925199433
  // radians per degree; a slope is read as ParseSlope reads it:
  //   Parse("45")   -> true, 0.7853981633974485
  //   Parse("90")   -> true, 1.570796326794897
  //   Parse("~ 30") -> true, 0.5235987755982989
  //   Parse("1:12") -> true, 0.08314123188844123 (about 4.76 degrees)
  //   Parse(":12"), Parse("abc"), Parse("1:x"), Parse("") -> false
  // On false `radians` keeps its value. A number beyond the double range
  // reads as an infinite angle. Never throws; allocates nothing for texts of
  // up to 31 units.
  bool Parse(ustring const& text, double& radians) const;

  // ParseSlope()
  //
  // Reads "rise:run", split at the first ':', into the angle of that slope,
  // atan2(rise, run): from -pi to pi, in the quadrant of (run, rise). Rise
  // and run must each be a number as quorin::osutils::TextToDouble reads
  // it, blanks around them allowed. On true `text` is cut down to the run
  // text after the colon:
  //   "1:12"  -> true, 0.08314123188844123, text "12"
  //   "3:4"   -> true, 0.6435011087932844
  //   "1:0"   -> true, 1.5707963267948966 (vertical)
  //   "1:-1"  -> true, 2.356194490192345
  //   "-1:2"  -> true, -0.4636476090008061
  //   "12", ":12", "a:b", "1:", "1:x", "1:2:3" -> false
  // On false neither `text` nor `radians` changes. Never throws; allocates
  // nothing for texts of up to 31 units.
  bool ParseSlope(ustring& text, double& radians) const;

 private:
  int precision_ = 1;
};
