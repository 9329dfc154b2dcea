#pragma once

// Pieces of text handling that several formatters and parsers of this library
// share. Private: not installed, not exported.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "common/units/unitconversion.h"
#include "platform/localization.h"
#include "platform/numberchars_internal.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

namespace riravudezaz::text {

using Units = std::span<const unsigned short>;

inline Units UnitsOf(quorin::utils::quorin_ustring const& text) noexcept {
  return Units(text.c_str(), static_cast<std::size_t>(text.length()));
}

// The approximation marker a formatter writes in front of a rounded value,
// and the one unit of it that readers drop: "~ 2.68" reads as " 2.68".
inline constexpr unsigned short kMarker = '~';

// 1 when `text` starts with the marker, else 0.
inline int MarkerWidth(Units text) noexcept { return !text.empty() && text[0] == kMarker ? 1 : 0; }
inline int MarkerWidth(quorin::utils::quorin_ustring const& text) noexcept {
  return text[0] == kMarker ? 1 : 0;
}
inline Units WithoutMarker(Units text) noexcept {
  return text.subspan(static_cast<std::size_t>(MarkerWidth(text)));
}

// `unit` with the ASCII capitals A-Z made small, as compare_nocase folds.
inline unsigned short FoldAscii(unsigned short unit) noexcept {
  return unit >= 'A' && unit <= 'Z' ? static_cast<unsigned short>(unit + ('a' - 'A')) : unit;
}

// Whether `typed` equals `text` once both are folded by FoldAscii.
inline bool EqualsNoCase(Units typed, Units text) noexcept {
  if (typed.size() != text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (FoldAscii(typed[i]) != FoldAscii(text[i])) return false;
  }
  return true;
}

// Whether `typed` folded by FoldAscii equals `ascii`, a text in small
// letters, as every unit word is.
inline bool EqualsNoCase(Units typed, std::string_view ascii) noexcept {
  if (typed.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    if (FoldAscii(typed[i]) != static_cast<unsigned char>(ascii[i])) return false;
  }
  return true;
}

// The length of `number` once the zeros ending its fraction, and then a bare
// point, are dropped: "2.50" -> "2.5", "2.00" -> "2", "100.00" -> "100".
// Without `point` in it the zeros are digits of a whole number and stay.
template <typename Unit>
std::size_t LengthWithoutFractionZeros(std::span<const Unit> number, Unit point) noexcept {
  std::size_t end = number.size();
  bool has_point = false;
  for (Unit unit : number) has_point = has_point || unit == point;
  if (!has_point) return end;
  while (number[end - 1] == '0') --end;  // the point stops it
  if (number[end - 1] == point) --end;
  return end;
}

// TextToDouble of the units [begin, end), read in place. A '-' and up to
// 15 digits, the usual typed piece, is its integer value, exact as
// TextToDouble gives it; anything else goes to TextToDouble.
inline bool ReadNumber(Units text, int begin, int end, double& value) noexcept {
  const bool negative = begin < end && text[begin] == '-';
  const int first_digit = negative ? begin + 1 : begin;
  if (end - first_digit <= 15) {
    std::int64_t digits = 0;
    int i = first_digit;
    for (; i < end && isudigit(text[i]); ++i) digits = digits * 10 + (text[i] - '0');
    if (i == end) {
      value = 0.0;
      if (i == first_digit) return false;  // "" and "-" hold no number
      const auto magnitude = static_cast<double>(digits);
      value = negative ? -magnitude : magnitude;
      return true;
    }
  }
  return quorin::osutils::TextToDouble(text.data() + begin, end - begin, value);
}

// The unit texts a typed number may end with, in the order they are tried.
struct TypedUnitText {
  std::string_view text;
  ELengthUnit unit;
};
inline constexpr TypedUnitText kTypedUnitTexts[] = {
    {"cm", kLengthUnitCentimeters}, {"mm", kLengthUnitMillimeters}, {"m", kLengthUnitMeters},
    {"\"", kLengthUnitInches},      {"'", kLengthUnitFeet},         {"yd", kLengthUnitYards},
};

// The localized unit labels, in the order of EAreaUnit and EVolumeUnit
// (inch, foot, millimetre, centimetre, metre, yard, litre, gallon): the key
// each is looked up by and the text used while it has no translation.
struct UnitLabel {
  char const* key;
  char const* default_text;
};
inline constexpr UnitLabel kUnitLabels[] = {
    {"Abbreviation for inch", "in"},       {"Abbreviation for feet", "ft"},
    {"Abbreviation for millimeter", "mm"}, {"Abbreviation for centimeter", "cm"},
    {"Abbreviation for meter", "m"},       {"Abbreviation for yard", "yd"},
    {"Abbreviation for liter", "L"},       {"Abbreviation for gallon", "gal"},
};

// The application's text for the label of `unit`, an EVolumeUnit or
// EAreaUnit value (0 to 7), asked anew on every call: a change of
// translations shows in the next text.
inline quorin::utils::quorin_ustring LookUpLabel(int unit) {
  UnitLabel const& label = kUnitLabels[static_cast<std::size_t>(unit)];
  return Localization::LookupStringReturnUstring(label.key, label.default_text);
}

// Room for any text WriteFixed writes: a sign, 309 whole digits, the point
// and kMaxFixedPrecision decimals.
inline constexpr int kFixedChars = 1 + 309 + 1 + quorin::utils::quorin_ustring::kMaxFixedPrecision;

// The most units WriteSteps writes: a sign, 23 digits (a fraction of 22
// and its leading zero) and the point.
inline constexpr int kStepsChars = 1 + 23 + 1;

// The fast path of WriteFixed: true, with the integer `steps`, when the
// text of `value` at `precision` decimals (0 to 22) is the digits of
// `steps` with the point put in.
//
// With P = |value| * 10^precision exact (10^precision is an exact double up
// to 10^22), printf's "%.*f" writes P rounded to an integer, with the point
// put in. The product y = fl(P) is within y * 2^-53 of P; when y is more
// than twice that away from the nearest half-integer, P lies on the same
// side of it, so P rounds as y does and no tie arises. Values already
// rounded to the step, the usual input, sit near an integer and always
// qualify. Below 2^50 the integer and the margin are exact.
inline bool FixedSteps(double value, int precision, std::uint64_t& steps) noexcept {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr double kTwoTo50 = 1125899906842624.0;
  if (precision < 0 || precision > 22) return false;
  const double y = std::fabs(value) * kPowers[precision];
  if (!(y < kTwoTo50)) return false;                 // NaN and infinities too
  const auto whole = static_cast<std::uint64_t>(y);  // y >= 0, so this is its floor
  const double half = static_cast<double>(whole) + 0.5;
  if (!(std::fabs(y - half) > y * 0x1p-52)) return false;
  steps = whole + (y > half ? 1u : 0u);
  return true;
}

// The digits WriteSteps writes: those of `steps`, and at least one whole
// digit (every digit beyond those of `steps` is a zero).
inline int StepsDigits(std::uint64_t steps, int precision) noexcept {
  int digits = 1;
  for (std::uint64_t power = 10; digits < 20 && steps >= power; power *= 10) ++digits;
  return digits <= precision ? precision + 1 : digits;
}

// The units WriteSteps writes for these arguments.
inline int StepsLength(bool negative, std::uint64_t steps, int precision) noexcept {
  return (negative ? 1 : 0) + StepsDigits(steps, precision) + (precision > 0 ? 1 : 0);
}

// Writes `steps` as a number with `precision` decimals (0 to 22), a '-' in
// front when `negative`, `point` between whole part and fraction:
//   WriteSteps(out, false, 5, 2, '.') -> "0.05". Returns the end.
template <typename Unit>
Unit* WriteSteps(Unit* out, bool negative, std::uint64_t steps, int precision,
                 Unit point) noexcept {
  const int digits = StepsDigits(steps, precision);
  if (negative) *out++ = '-';
  Unit* const end = out + digits + (precision > 0 ? 1 : 0);
  Unit* p = end;
  for (int i = 0; i < digits; ++i) {
    if (i == precision && i > 0) *--p = point;
    *--p = static_cast<Unit>('0' + steps % 10);
    steps /= 10;
  }
  return end;
}

// The digits of `whole`, as WriteSteps(out, false, whole, 0, '.') writes
// them; returns the end. Small enough to inline where the digits are few
// (feet, inches, a fraction).
template <typename Unit>
Unit* WriteWhole(Unit* out, std::uint64_t whole) noexcept {
  if (whole < 10) {  // most inches and fractions: no count, no division
    *out = static_cast<Unit>('0' + whole);
    return out + 1;
  }
  int digits = 2;
  for (std::uint64_t power = 100; digits < 20 && whole >= power; power *= 10) ++digits;
  Unit* const end = out + digits;
  for (Unit* p = end; p != out; whole /= 10) *--p = static_cast<Unit>('0' + whole % 10);
  return end;
}

// Writes `value` with `precision` decimals (0 to kMaxFixedPrecision) exactly
// as printf's "%.*f" does in the classic locale, into `out` (room for
// kFixedChars), and returns the end. NaN and infinities write "nan", "-nan",
// "inf", "-inf". FixedSteps covers most values; std::to_chars (or its
// portable stand-in), exact, the rest.
inline char* WriteFixed(char* out, double value, int precision) noexcept {
  std::uint64_t steps = 0;
  if (FixedSteps(value, precision, steps)) {
    return WriteSteps(out, std::signbit(value), steps, precision, '.');
  }
  return quorin::utils::numberchars::ToCharsFixed(out, out + kFixedChars, value, precision);
}

// A text being written straight into a string's inline buffer. Texts
// longer than that (long labels, huge numbers) continue in a string on the
// heap, which becomes the text at Finish().
class TextWriter {
 public:
  // Empties `text` and writes into its inline buffer; Finish() completes it.
  explicit TextWriter(quorin::utils::quorin_ustring& text) noexcept
      : text_(text), units_(text.InlineUnits()) {}
  TextWriter(TextWriter const&) = delete;
  TextWriter& operator=(TextWriter const&) = delete;

  void Put(unsigned short unit) {
    if (used_ == kCapacity) Spill();
    units_[used_++] = unit;
  }
  // ASCII text, up to its NUL.
  void Put(char const* ascii) {
    for (; *ascii != 0; ++ascii) Put(static_cast<unsigned char>(*ascii));
  }
  void Put(quorin::utils::quorin_ustring const& text) {
    unsigned short const* units = text.c_str();
    const int length = text.length();
    if (length > kCapacity - used_) {
      for (int i = 0; i < length; ++i) Put(units[i]);
      return;
    }
    for (int i = 0; i < length; ++i) units_[used_ + i] = units[i];
    used_ += length;
  }
  // ASCII number text with every '.' written as `point`.
  void PutNumber(char const* begin, char const* end, unsigned short point) {
    for (; begin < end; ++begin) Put(*begin == '.' ? point : static_cast<unsigned char>(*begin));
  }
  // WriteFixed of `value`, its point written as `point`.
  void PutFixed(double value, int precision, unsigned short point) {
    std::uint64_t steps = 0;
    if (FixedSteps(value, precision, steps)) {
      PutSteps(std::signbit(value), steps, precision, point);
    } else {
      PutFixedChars(value, precision, point);
    }
  }
  // A whole number, as PutFixed(whole, 0) writes it. `whole` holds no
  // fraction (a WholePart); below 2^53 its digits come straight from the
  // integer, without the checks PutFixed makes. It has no decimals, so
  // no point to write.
  void PutWhole(double whole) {
    constexpr double kTwoTo53 = 9007199254740992.0;
    if (!std::signbit(whole) && whole < kTwoTo53) {
      PutSteps(false, static_cast<std::uint64_t>(whole), 0, '.');
    } else {
      PutFixedChars(whole, 0, '.');
    }
  }
  void PutInt(int value) {
    const auto magnitude =
        static_cast<std::uint64_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
    PutSteps(value < 0, magnitude, 0, '.');
  }

  // Room for `count` more units (at most kCapacity), for code that writes a
  // piece of known bound through the pointer itself; Wrote() then takes what
  // it wrote, up to the end it passes.
  unsigned short* Room(int count) {
    if (count > kCapacity - used_) Spill();
    return units_ + used_;
  }
  void Wrote(unsigned short const* end) noexcept { used_ = static_cast<int>(end - units_); }

  // WriteSteps of these arguments.
  void PutSteps(bool negative, std::uint64_t steps, int precision, unsigned short point) {
    if (used_ > kCapacity - kStepsChars &&
        used_ > kCapacity - StepsLength(negative, steps, precision)) {
      Spill();
    }
    used_ =
        static_cast<int>(WriteSteps(units_ + used_, negative, steps, precision, point) - units_);
  }

  // Makes the string what was written.
  void Finish() {
    if (!spill_) {
      text_.SetInlineLength(used_);
    } else {
      Spill();
      text_ = std::move(*spill_);
    }
  }

 private:
  static constexpr int kCapacity = quorin::utils::quorin_ustring::kInlineCapacity;
  static_assert(kCapacity >= kStepsChars);

  // The rare numbers WriteFixed writes through std::to_chars; out of line,
  // so that the common paths stay small enough to inline.
  [[gnu::noinline]] void PutFixedChars(double value, int precision, unsigned short point) {
    char chars[kFixedChars];
    PutNumber(chars, WriteFixed(chars, value, precision), point);
  }

  // Moves what the inline buffer holds to the heap string and starts over.
  [[gnu::noinline]] void Spill() {
    if (!spill_) spill_.emplace();
    *spill_ += quorin::utils::quorin_ustring(units_, used_);
    used_ = 0;
  }

  quorin::utils::quorin_ustring& text_;
  unsigned short* const units_;  // the inline buffer of text_; the first used_ are written
  int used_ = 0;
  std::optional<quorin::utils::quorin_ustring> spill_;
};

// The unit of a typed number without a unit text: the unit argument in the
// decimal format, feet in decimal feet, inches in every other format (the
// fractional one included). `unit` is an ELengthUnit, or an EAreaUnit or
// EVolumeUnit, which number inches (0) and feet (1) alike.
constexpr int ImpliedUnit(ELengthFormat format, int unit) noexcept {
  if (format == kLengthFormatDecimal) return unit;
  return format == kLengthFormatDecimalFeet ? kLengthUnitFeet : kLengthUnitInches;
}

// The unit the one-argument length readers hand on from a formatter's
// settings: its display unit in the decimal format, inches in every other.
constexpr ELengthUnit SettingsUnit(ELengthFormat format, ELengthUnit unit) noexcept {
  return format == kLengthFormatDecimal ? unit : kLengthUnitInches;
}

// Radians per degree as every reader of degrees applies it: deliberately
// this 15-digit value and not the double nearest pi/180
// (0.017453292519943295), so "90" reads as 1.570796326794897.
inline constexpr double kRadiansPerDegree = 0.0174532925199433;
// Degrees per radian as every writer of degrees applies it.
inline constexpr double kDegreesPerRadian = 57.29577951308232;

// 10^p by repeated multiplication, exact up to 10^22; 1 for p <= 0. Every
// rounding step of the formatters divides by this very value.
constexpr double PowerOfTen(int p) noexcept {
  double power = 1.0;
  for (int i = 0; i < p; ++i) power *= 10.0;
  return power;
}

}  // namespace riravudezaz::text
