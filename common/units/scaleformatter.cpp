#include "common/units/scaleformatter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "common/units/lengthformatter.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter_scan.h"
#include "platform/osutils.h"

using quorin::utils::quorin_ustring;

namespace {

// The number of a bare or percentage scale, `units[0, count)`: 0 unless it is
// digits, '.' and ',' only. TextToDouble stores the number it starts with,
// which ends at the latest at the '%' or NUL that follows the range, so the
// range needs no copy of its own. Its success flag is not wanted: "1,5" with
// '.' as separator is 1, "" is 0.
double ParseNumber(unsigned short const* units, int count) noexcept {
  if (!scale_scan::IsNumberText(units, count)) return 0.0;
  double value = 0.0;
  (void)quorin::osutils::TextToDouble(units, value);
  return value;
}

// How a side of a scale ends: 0 with one of the unit texts, 1 with other
// characters that are neither digits nor white space, 2 otherwise (a digit,
// white space, or nothing).
int InspectUnit(quorin_ustring const& side) noexcept {
  const int start = scale_scan::TrailingRunStart(side.c_str(), side.length());
  if (start == side.length()) return 2;
  unsigned short const* run = side.c_str() + start;
  const auto length = static_cast<std::size_t>(side.length() - start);
  for (std::string_view known : {"cm", "mm", "m", "\"", "'", "yd"}) {
    if (known.size() == length && std::equal(known.begin(), known.end(), run)) return 0;
  }
  return 1;
}

double ReadScale(quorin_ustring const& text) {
  if (text.Find('-') >= 0) return 0.0;
  const int skip = text[0] == '~' ? 1 : 0;
  unsigned short const* units = text.c_str() + skip;
  const int count = text.length() - skip;
  if (count == 0) return 0.0;
  if (units[count - 1] == '%') return ParseNumber(units, count - 1) / 100.0;

  scale_scan::Field sides[2];
  const int fields = scale_scan::SplitFields(units, count, sides, 2);
  if (fields == 1) return ParseNumber(units, count);
  if (fields > 2) return 0.0;
  quorin_ustring left(units + sides[0].begin, sides[0].end - sides[0].begin);
  quorin_ustring right(units + sides[1].begin, sides[1].end - sides[1].begin);
  left.trim();
  right.trim();
  const int unit = InspectUnit(left);
  if (unit == 1 || unit != InspectUnit(right)) return 0.0;

  const CLengthFormatter lengths;
  double drawn = 0.0;
  double real = 0.0;
  if (!lengths.Parse(left, drawn) || !lengths.Parse(right, real) || real == 0.0) return 0.0;
  return drawn / real;
}

// `value` with "%.*f" at `decimals`, trailing zeros of the fraction and then a
// bare '.' dropped, every '.' as the system decimal separator.
quorin_ustring FormatNumber(double value, int decimals) {
  quorin_ustring text;
  text.Format("%.*f", decimals, value);
  if (text.Find('.') >= 0) {
    int end = text.length();
    while (text[end - 1] == '0') --end;
    if (text[end - 1] == '.') --end;
    text = text.Left(end);
  }
  text.replace_all('.', CNumericFormatter::GetDecimalPointChar());
  return text;
}

}  // namespace

double ScaleFormatter::Parse(quorin_ustring const& text) {
  // Quotients and numbers beyond the double range are no scale either.
  const double scale = ReadScale(text);
  return std::isfinite(scale) ? scale : 0.0;
}

quorin_ustring ScaleFormatter::Format(double scale) {
  if (!(scale > 0.0)) return quorin_ustring("0");  // zero, negative or NaN
  const double n = scale > 1.0 ? scale : 1.0 / scale;
  if (!std::isfinite(n)) return quorin_ustring("0");  // no ratio text to write
  const quorin_ustring shown = FormatNumber(n, 2);
  quorin_ustring text(FormatNumber(n, 8) == shown ? "" : "~ ");
  if (scale > 1.0) {
    text += shown;
    text += quorin_ustring(":1");
  } else {
    text += quorin_ustring("1:");
    text += shown;
  }
  return text;
}
