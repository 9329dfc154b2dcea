/*
 * Turns radians into degree text and reads degree or slope text back, leaving the digits to
 * CNumericFormatter and TextToDouble; Parse handles the marker and hands colon texts to
 * ParseSlope.
 */
#include "common/units/angleformatter.h"

#include <cmath>

#include "common/units/numericformatter.h"
#include "common/units/textpieces_internal.h"
#include "platform/osutils.h"

using quorin::utils::quorin_ustring;

namespace {

using riravudezaz::text::kDegreesPerRadian;
using riravudezaz::text::kRadiansPerDegree;

}  // namespace

quorin_ustring CAngleFormatter::Format(double radians) const {
  return CNumericFormatter::Format(radians * kDegreesPerRadian, precision_);
}

quorin_ustring CAngleFormatter::FormatDegrees(double degrees) const {
  return CNumericFormatter::Format(degrees, precision_);
}

bool CAngleFormatter::Parse(quorin_ustring const& text, double& radians) const {
  const int skip = riravudezaz::text::MarkerWidth(text);
  // A colon makes a slope unless it is the first character after the marker.
  if (text.Find(':') > skip) {
    // ParseSlope cuts down the string it is given, so it gets a copy and the caller's text stays
    // whole.
    quorin_ustring slope = text.Mid(skip);
    return ParseSlope(slope, radians);
  }
  double degrees = 0.0;
  if (!quorin::osutils::TextToDouble(text.c_str() + skip, degrees)) return false;
  radians = degrees * kRadiansPerDegree;
  return true;
}

bool CAngleFormatter::ParseSlope(quorin_ustring& text, double& radians) const {
  const int colon = text.Find(':');
  // Refuses both a missing colon and an empty rise, as in ":12".
  if (colon <= 0) return false;
  double rise = 0.0;
  double run = 0.0;
  // Both numbers go into locals first, so "1:x", whose rise reads well, still leaves `text` and
  // `radians` untouched.
  if (!quorin::osutils::TextToDouble(text.Left(colon).c_str(), rise) ||
      !quorin::osutils::TextToDouble(text.c_str() + colon + 1, run)) {
    return false;
  }
  // atan2 needs no division, so a run of 0 gives a vertical.
  radians = std::atan2(rise, run);
  text = text.Mid(colon + 1);
  return true;
}
