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
#include <utility>

#include "common/units/unitconversion.h"
#include "platform/quorin_ustring.h"

namespace riravu::text {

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

// The unit texts a typed number may end with, in the order they are tried.
struct TypedUnitText {
  char const* text;
  ELengthUnit unit;
};
inline constexpr TypedUnitText kTypedUnitTexts[] = {
    {"cm", kLengthUnitCentimeters}, {"mm", kLengthUnitMillimeters}, {"m", kLengthUnitMeters},
    {"\"", kLengthUnitInches},      {"'", kLengthUnitFeet},         {"yd", kLengthUnitYards},
};

// Room for any text WriteFixed writes: a sign, 309 whole digits, the point
// and kMaxFixedPrecision decimals.
inline constexpr int kFixedChars = 1 + 309 + 1 + quorin::utils::quorin_ustring::kMaxFixedPrecision;

// Writes `value` with `precision` decimals (0 to kMaxFixedPrecision) exactly
// as printf's "%.*f" does in the classic locale, into `out` (room for
// kFixedChars), and returns the end. NaN and infinities write "nan", "-nan",
// "inf", "-inf".
//
// Most values take the integer path. With P = |value| * 10^precision exact
// (10^precision is an exact double up to 10^22), the text is the digits of P
// rounded to an integer, with the point put in. The product y = fl(P) is
// within y * 2^-53 of P; when y is more than twice that away from the
// nearest half-integer, P lies on the same side of it, so P rounds as y does
// and no tie arises. Values that are already rounded to the step, the usual
// input, sit near an integer and always qualify. Below 2^50 the integer and
// that margin are exact. Everything else goes to std::to_chars, which is
// exact.
inline char* WriteFixed(char* out, double value, int precision) noexcept {
  constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr double kTwoTo50 = 1125899906842624.0;
  if (precision >= 0 && precision <= 22) {
    const double y = std::fabs(value) * kPowers[precision];
    if (y < kTwoTo50) {  // false for NaN and infinities too
      const double whole = std::floor(y);
      const double half = whole + 0.5;
      if (std::fabs(y - half) > y * 0x1p-52) {
        const auto steps = static_cast<std::uint64_t>(whole) + (y > half ? 1u : 0u);
        if (std::signbit(value)) *out++ = '-';
        char digits[20];
        char* const digits_end = std::to_chars(digits, digits + sizeof digits, steps).ptr;
        const int count = static_cast<int>(digits_end - digits);
        if (precision == 0) return std::copy(digits, digits_end, out);
        if (count > precision) {
          out = std::copy(digits, digits_end - precision, out);
          *out++ = '.';
          return std::copy(digits_end - precision, digits_end, out);
        }
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, precision - count, '0');
        return std::copy(digits, digits_end, out);
      }
    }
  }
  return std::to_chars(out, out + kFixedChars, value, std::chars_format::fixed, precision).ptr;
}

// A text being written: UTF-16 units collect on the stack and become one
// string at the end. Texts longer than the block (long labels, huge numbers)
// continue in a string on the heap.
class TextWriter {
 public:
  TextWriter() noexcept {}
  TextWriter(TextWriter const&) = delete;
  TextWriter& operator=(TextWriter const&) = delete;

  void Put(unsigned short unit) {
    if (used_ == kBlock) Spill();
    block_[used_++] = unit;
  }
  // ASCII text, up to its NUL.
  void Put(char const* ascii) {
    for (; *ascii != 0; ++ascii) Put(static_cast<unsigned char>(*ascii));
  }
  void Put(quorin::utils::quorin_ustring const& text) {
    unsigned short const* units = text.c_str();
    for (int i = 0; i < text.length(); ++i) Put(units[i]);
  }
  // ASCII number text with every '.' written as `point`.
  void PutNumber(char const* begin, char const* end, unsigned short point) {
    for (; begin < end; ++begin) Put(*begin == '.' ? point : static_cast<unsigned char>(*begin));
  }
  // WriteFixed of `value`, its point written as `point`.
  void PutFixed(double value, int precision, unsigned short point) {
    char chars[kFixedChars];
    PutNumber(chars, WriteFixed(chars, value, precision), point);
  }
  void PutInt(long long value) {
    char chars[24];
    PutNumber(chars, std::to_chars(chars, chars + sizeof chars, value).ptr, '.');
  }

  quorin::utils::quorin_ustring Take() {
    if (!spill_) return quorin::utils::quorin_ustring(block_, used_);
    Spill();
    return std::move(*spill_);
  }

 private:
  static constexpr int kBlock = 64;

  void Spill() {
    if (!spill_) spill_.emplace();
    *spill_ += quorin::utils::quorin_ustring(block_, used_);
    used_ = 0;
  }

  int used_ = 0;
  unsigned short block_[kBlock];  // only the first used_ units are written or read
  std::optional<quorin::utils::quorin_ustring> spill_;
};

// 10^p by repeated multiplication, exact up to 10^22; 1 for p <= 0. Every
// rounding step of the formatters divides by this very value.
constexpr double PowerOfTen(int p) noexcept {
  double power = 1.0;
  for (int i = 0; i < p; ++i) power *= 10.0;
  return power;
}

}  // namespace riravu::text
