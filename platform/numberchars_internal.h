#pragma once

// The number conversions the libraries make through <charconv> and <bit>,
// in one place, for C++ libraries that lack the floating-point
// std::to_chars / std::from_chars or std::bit_cast (the libc++ of the
// WebAssembly toolchain). Where the standard library has them (the feature
// tests __cpp_lib_to_chars and __cpp_lib_bit_cast), the calls go straight
// to it; elsewhere to the C library's exact conversions in `portable`,
// which write and read the same texts and values to the bit:
//  - printf's "%.*f" writes the exact decimal expansion rounded to nearest,
//    ties to even, as std::to_chars(..., fixed, precision) does;
//  - strtod reads the correctly rounded value, as std::from_chars does.
// The portable path assumes the "C" numeric locale (its decimal point '.'),
// the only locale of the WebAssembly C library; natively it is compiled
// only by its test. Not installed: a private header of the libraries.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace quorin::utils::numberchars {

namespace portable {

// As std::to_chars(first, last, value, std::chars_format::fixed, precision):
// the text in [first, end), end returned; `last` when it does not fit.
inline char* ToCharsFixed(char* first, char* last, double value, int precision) noexcept {
  const auto room = static_cast<std::size_t>(last - first);
  char small[400];
  // printf writes a terminating NUL the text itself does not need.
  int n = std::snprintf(small, sizeof small, "%.*f", precision, value);
  if (n < 0) return last;
  const auto count = static_cast<std::size_t>(n);
  if (count >= sizeof small) {
    std::string large(count + 1, '\0');
    std::snprintf(large.data(), large.size(), "%.*f", precision, value);
    if (count > room) return last;
    std::memcpy(first, large.data(), count);
    return first + count;
  }
  if (count > room) return last;
  std::memcpy(first, small, count);
  return first + count;
}

// Reads the decimal digits and '.' of [first, last), a plain fixed-notation
// number, as std::from_chars(first, last, value, fixed) does: false, with
// `value` untouched, when the number is beyond the double range (it would
// round to an infinity, or to zero while it has a digit other than 0).
// *last must be writable: it is set to '\0' for strtod.
inline bool FromCharsFixed(char* first, char* last, double& value) noexcept {
  *last = '\0';
  const double read = std::strtod(first, nullptr);
  if (read == HUGE_VAL) return false;
  if (read == 0.0) {
    for (char const* p = first; p < last; ++p) {
      if (*p >= '1' && *p <= '9') return false;
    }
  }
  value = read;
  return true;
}

template <typename To, typename From>
constexpr To BitCast(From const& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace portable

// See portable::ToCharsFixed.
inline char* ToCharsFixed(char* first, char* last, double value, int precision) noexcept {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, std::chars_format::fixed, precision).ptr;
#else
  return portable::ToCharsFixed(first, last, value, precision);
#endif
}

// See portable::FromCharsFixed.
inline bool FromCharsFixed(char* first, char* last, double& value) noexcept {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value, std::chars_format::fixed).ec !=
         std::errc::result_out_of_range;
#else
  return portable::FromCharsFixed(first, last, value);
#endif
}

template <typename To, typename From>
constexpr To BitCast(From const& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return portable::BitCast<To>(from);
#endif
}

}  // namespace quorin::utils::numberchars
