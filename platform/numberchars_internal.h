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

// As std::to_chars(first, last, value, std::chars_format::scientific): the
// shortest digits that read back to `value`, as d.ddde±xx ("1.5e-07",
// "6.65e+01", "1e+21"); "inf", "-inf", "nan" for those. `last` when it
// does not fit.
inline char* ToCharsShortest(char* first, char* last, double value) noexcept {
  char text[40];
  int n = std::snprintf(text, sizeof text, "%.16e", value);
  if (value == value && value - value == 0.0) {  // finite: the fewest digits that read back
    for (int digits = 0; digits < 16; ++digits) {
      char shorter[40];
      const int m = std::snprintf(shorter, sizeof shorter, "%.*e", digits, value);
      if (std::strtod(shorter, nullptr) == value) {
        std::memcpy(text, shorter, sizeof shorter);
        n = m;
        break;
      }
    }
  }
  if (n < 0 || n > last - first) return last;
  std::memcpy(first, text, static_cast<std::size_t>(n));
  return first + n;
}

// How FromCharsGeneral ends.
enum class Read { kOk, kInvalid, kOutOfRange };

// As std::from_chars(first, last, value, std::chars_format::general) on the
// whole of [first, last): an optional '-', digits with an optional '.', an
// optional exponent; or "inf", "infinity", "nan" in any case. kInvalid for
// any other text (nothing after the number either); kOutOfRange for a
// number beyond the double range, above it or below it (`value` untouched).
inline Read FromCharsGeneral(char const* first, char const* last, double& value) noexcept {
  char text[512];
  const auto count = static_cast<std::size_t>(last - first);
  char const* p = first;
  if (p < last && *p == '-') ++p;
  const auto word = [&](char const* w) {
    const std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = p[i] >= 'A' && p[i] <= 'Z' ? static_cast<char>(p[i] + 32) : p[i];
      if (c != w[i]) return false;
    }
    return true;
  };
  if (word("inf") || word("infinity") || word("nan")) {
    const bool nan = word("nan");
    const double magnitude = nan ? __builtin_nan("") : __builtin_inf();
    value = *first == '-' ? -magnitude : magnitude;
    return Read::kOk;
  }
  const auto digits = [&last](char const*& q) {
    char const* const start = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    return q > start;
  };
  bool digit = digits(p);
  if (p < last && *p == '.') {
    ++p;
    digit = digits(p) || digit;
  }
  if (!digit) return Read::kInvalid;
  if (p < last && (*p == 'e' || *p == 'E')) {
    char const* e = p + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (digits(e)) p = e;  // "1e" reads as 1 and stops at the 'e'
  }
  if (p != last) return Read::kInvalid;
  // strtod wants a NUL after the number.
  std::string large;
  char const* copy = text;
  if (count < sizeof text) {
    std::memcpy(text, first, count);
    text[count] = '\0';
  } else {
    large.assign(first, count);
    copy = large.c_str();
  }
  const double read = std::strtod(copy, nullptr);
  if (read == HUGE_VAL || read == -HUGE_VAL) return Read::kOutOfRange;
  if (read == 0.0) {
    for (char const* q = first; q < last && *q != 'e' && *q != 'E'; ++q) {
      if (*q >= '1' && *q <= '9') return Read::kOutOfRange;
    }
  }
  value = read;
  return Read::kOk;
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

// See portable::ToCharsShortest.
inline char* ToCharsShortest(char* first, char* last, double value) noexcept {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, std::chars_format::scientific).ptr;
#else
  return portable::ToCharsShortest(first, last, value);
#endif
}

using portable::Read;

// See portable::FromCharsGeneral.
inline Read FromCharsGeneral(char const* first, char const* last, double& value) noexcept {
#if defined(__cpp_lib_to_chars)
  double read = 0.0;
  const auto [stop, error] = std::from_chars(first, last, read, std::chars_format::general);
  // A number followed by more is no number, in range or not ("1e999x").
  if ((error != std::errc() && error != std::errc::result_out_of_range) || stop != last) {
    return Read::kInvalid;
  }
  if (error == std::errc::result_out_of_range) return Read::kOutOfRange;
  value = read;
  return Read::kOk;
#else
  return portable::FromCharsGeneral(first, last, value);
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
