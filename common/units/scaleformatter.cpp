#include "common/units/scaleformatter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "common/units/lengthformatter.h"
#include "common/units/numericformatter.h"
#include "common/units/scaleformatter_scan.h"
#include "common/units/textpieces_internal.h"
#include "platform/numberchars_internal.h"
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

// How a side of a scale, `units[0, count)`, ends: 0 with one of the unit
// texts, 1 with other characters that are neither digits nor white space, 2
// otherwise (a digit, white space, or nothing).
int InspectUnit(unsigned short const* units, int count) noexcept {
  const int start = scale_scan::TrailingRunStart(units, count);
  if (start == count) return 2;
  unsigned short const* run = units + start;
  const auto length = static_cast<std::size_t>(count - start);
  for (riravudezaz::text::TypedUnitText const& known : riravudezaz::text::kTypedUnitTexts) {
    if (known.text.size() == length && std::equal(known.text.begin(), known.text.end(), run)) {
      return 0;
    }
  }
  return 1;
}

// The field without the U+0020 blanks at its ends, as quorin_ustring::trim
// removes them.
scale_scan::Field Trimmed(unsigned short const* units, scale_scan::Field field) noexcept {
  while (field.begin < field.end && units[field.begin] == ' ') ++field.begin;
  while (field.end > field.begin && units[field.end - 1] == ' ') --field.end;
  return field;
}

// A side of a ratio, trimmed, with its class by InspectUnit. Up to 15 digits
// and nothing else, the "1" and "100" of "1:100", it is `whole` and already
// read: an integer below 2^53 is exactly the double TextToDouble reads, and
// it ends with a digit (or is empty), so its class is 2.
struct Side {
  unsigned short const* text;
  int count;
  int unit;
  bool whole;
  double value;
};

Side Inspect(unsigned short const* units, scale_scan::Field field) noexcept {
  field = Trimmed(units, field);
  Side side{units + field.begin, field.end - field.begin, 2, false, 0.0};
  if (side.count <= 15) {
    std::uint64_t whole = 0;
    int i = 0;
    for (; i < side.count && isudigit(side.text[i]); ++i) whole = whole * 10 + (side.text[i] - '0');
    if (i == side.count) {
      side.whole = true;
      side.value = static_cast<double>(whole);
      return side;
    }
  }
  side.unit = InspectUnit(side.text, side.count);
  return side;
}

// The side in inches, as a default CLengthFormatter reads it; false when it
// rejects the side. A plain number (digits with at most one decimal point)
// is read by TextToDouble in place of the length parser: for such a text
// that parser converts the whole text with TextToDouble and counts it in
// inches, factor 1, so the value is the same.
bool ReadNumberOrLength(Side const& side, double& inches) {
  if (scale_scan::IsPlainNumber(side.text, side.count, CNumericFormatter::GetDecimalPointChar())) {
    // Read in place: the side ends at the separator, not at a NUL.
    (void)quorin::osutils::TextToDouble(side.text, side.count, inches);
    return true;
  }
  return CLengthFormatter().Parse(quorin_ustring(side.text, side.count), inches);
}

inline bool ReadSide(Side const& side, double& inches) {
  if (!side.whole) return ReadNumberOrLength(side, inches);
  inches = side.value;
  return true;
}

double ReadScale(quorin_ustring const& text) {
  unsigned short const* begin = text.c_str();
  unsigned short const* end = begin + text.length();
  if (std::find(begin, end, '-') != end) return 0.0;
  const int skip = riravudezaz::text::MarkerWidth(text);
  unsigned short const* units = begin + skip;
  const int count = text.length() - skip;
  if (count == 0) return 0.0;
  if (units[count - 1] == '%') return ParseNumber(units, count - 1) / 100.0;

  scale_scan::Field fields[2];
  const int found = scale_scan::SplitFields(units, count, fields, 2);
  if (found == 1) return ParseNumber(units, count);
  if (found > 2) return 0.0;
  const Side left = Inspect(units, fields[0]);
  const Side right = Inspect(units, fields[1]);
  if (left.unit == 1 || left.unit != right.unit) return 0.0;

  double drawn = 0.0;
  double real = 0.0;
  if (!ReadSide(left, drawn) || !ReadSide(right, real) || real == 0.0) return 0.0;
  return drawn / real;
}

// ---- Writing ---------------------------------------------------------------------

// The units of a ratio text, written from the right end of a buffer.
class Backwards {
 public:
  void Put(unsigned short unit) noexcept { *--begin_ = unit; }
  void Put(char const* ascii) noexcept {
    for (auto const* end = ascii + std::char_traits<char>::length(ascii); end != ascii;) {
      Put(static_cast<unsigned short>(*--end));
    }
  }
  // `value` in decimal digits.
  void PutWhole(std::uint64_t value) noexcept {
    do {
      Put(static_cast<unsigned short>('0' + value % 10));
      value /= 10;
    } while (value != 0);
  }
  quorin_ustring Text() const { return quorin_ustring(begin_, static_cast<int>(end_ - begin_)); }

 private:
  // The longest text: "~ ", 16 whole digits, a point and two decimals, ":1".
  unsigned short units_[32];
  unsigned short* const end_ = units_ + std::size(units_);
  unsigned short* begin_ = end_;
};

// The scale text of n = the ratio's other side, 1 <= n < 2^53, built at
// once: "1:" or ":1" beside n at two decimals, trailing zeros and a bare
// point dropped, "~ " when n at eight decimals would show more. Both are
// decided exactly from n's bits, so the digits are printf's.
quorin_ustring FormatRatio(double n, bool enlargement) {
  // n = mantissa / 2^shift: a normal double, its biased exponent 1023 to 1075 here.
  const auto bits = quorin::utils::numberchars::BitCast<std::uint64_t>(n);
  constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
  const std::uint64_t mantissa = (bits & (kHidden - 1)) | kHidden;
  const int shift = 1075 - static_cast<int>(bits >> 52);  // 0 to 52

  // hundredths = n * 100 rounded to the nearest, ties to even, as printf
  // rounds "%.2f"; n * 100 * 2^shift = mantissa * 100 < 2^60. `off` is
  // |n * 100 - hundredths| in units of 2^-shift.
  const std::uint64_t scaled = mantissa * 100;
  std::uint64_t hundredths = scaled;
  std::uint64_t off = 0;
  if (shift > 0) {
    const std::uint64_t unit = std::uint64_t{1} << shift;
    hundredths = scaled >> shift;
    off = scaled & (unit - 1);
    if (off > unit / 2 || (off == unit / 2 && hundredths % 2 == 1)) {
      ++hundredths;
      off = unit - off;
    }
  }
  // Eight decimals show the same number exactly when n * 10^8 rounds to
  // hundredths * 10^6: when |n * 10^8 - hundredths * 10^6| <= 1/2 (at 1/2
  // the tie goes to the even hundredths * 10^6), that is when
  // off * 2 * 10^6 <= 2^shift, or off <= floor(2^shift / (2 * 10^6)).
  const bool marked = off > (std::uint64_t{1} << shift) / 2000000;

  Backwards text;
  if (enlargement) text.Put(":1");
  std::uint64_t decimals = hundredths % 100;
  if (decimals != 0) {
    if (decimals % 10 == 0) {
      decimals /= 10;
    } else {
      text.Put(static_cast<unsigned short>('0' + decimals % 10));
      decimals /= 10;
    }
    text.Put(static_cast<unsigned short>('0' + decimals));
    text.Put(CNumericFormatter::GetDecimalPointChar());
  }
  text.PutWhole(hundredths / 100);
  if (!enlargement) text.Put("1:");
  if (marked) text.Put("~ ");
  return text.Text();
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
  constexpr double kTwoTo53 = 9007199254740992.0;
  if (n < kTwoTo53) return FormatRatio(n, scale > 1.0);
  // From 2^53 on every double is a whole number: printf writes its exact
  // digits, with no decimals to drop and none that eight decimals would add.
  quorin_ustring whole;
  whole.Format("%.0f", n);
  quorin_ustring text(scale > 1.0 ? "" : "1:");
  text += whole;
  if (scale > 1.0) text += quorin_ustring(":1");
  return text;
}
