#pragma once

// Pieces of text handling that several formatters and parsers of this library
// share. Private: not installed, not exported.

#include <cstddef>
#include <span>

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
inline std::size_t LengthWithoutFractionZeros(Units number, unsigned short point) noexcept {
  std::size_t end = number.size();
  bool has_point = false;
  for (unsigned short unit : number) has_point = has_point || unit == point;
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

// 10^p by repeated multiplication, exact up to 10^22; 1 for p <= 0. Every
// rounding step of the formatters divides by this very value.
constexpr double PowerOfTen(int p) noexcept {
  double power = 1.0;
  for (int i = 0; i < p; ++i) power *= 10.0;
  return power;
}

}  // namespace riravu::text
