#include "platform/osutils.h"

#include <langinfo.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/numberchars_internal.h"

namespace quorin::osutils {

namespace {

// The separator chosen so far in the low 16 bits (0: the host's), and
// kLatched once the first read has fixed it. A single word, so the latch and
// its value change together.
constexpr unsigned kLatched = 0x10000;
constexpr unsigned kUnitMask = 0xFFFF;
std::atomic<unsigned> g_separator{0};

// The host's decimal point: one UTF-16 unit from the locale's radix text, read
// as UTF-8 (ASCII for the usual '.' and ','); '.' for anything longer.
unsigned short HostSeparator() noexcept {
  auto const* radix = reinterpret_cast<unsigned char const*>(nl_langinfo(RADIXCHAR));
  if (radix == nullptr || radix[0] == 0) return '.';
  if (radix[0] < 0x80) return radix[1] == 0 ? radix[0] : '.';
  if (radix[0] >= 0xC2 && radix[0] <= 0xDF && (radix[1] & 0xC0) == 0x80 && radix[2] == 0) {
    return static_cast<unsigned short>(((radix[0] & 0x1F) << 6) | (radix[1] & 0x3F));
  }
  if (radix[0] >= 0xE0 && radix[0] <= 0xEF && (radix[1] & 0xC0) == 0x80 &&
      (radix[2] & 0xC0) == 0x80 && radix[3] == 0) {
    const unsigned cp = ((radix[0] & 0x0Fu) << 12) | ((radix[1] & 0x3Fu) << 6) | (radix[2] & 0x3Fu);
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return static_cast<unsigned short>(cp);
  }
  return '.';
}

bool IsDigit(unsigned short u) noexcept { return u >= '0' && u <= '9'; }

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Any count of digits, through from_chars; beyond the double range the
// value is infinite when there are whole digits, else zero.
double LongDecimal(unsigned short const* int_begin, unsigned short const* int_end,
                   unsigned short const* frac_begin, unsigned short const* frac_end) {
  const auto int_digits = static_cast<std::size_t>(int_end - int_begin);
  const auto frac_digits = static_cast<std::size_t>(frac_end - frac_begin);
  char small[128];
  std::string large;  // only for numbers of more than 120 digits
  char* buf = small;
  const std::size_t needed = int_digits + frac_digits + 3;  // and a NUL for strtod
  if (needed > sizeof small) {
    large.resize(needed);
    buf = large.data();
  }
  char* out = buf;
  *out++ = '0';
  for (auto const* d = int_begin; d < int_end; ++d) *out++ = static_cast<char>(*d);
  *out++ = '.';
  for (auto const* d = frac_begin; d < frac_end; ++d) *out++ = static_cast<char>(*d);
  double magnitude = 0.0;
  if (!quorin::utils::numberchars::FromCharsFixed(buf, out, magnitude)) {
    magnitude = int_digits > 0 ? HUGE_VAL : 0.0;
  }
  return magnitude;
}

}  // namespace

namespace {

// Fixes the separator on the first read. Relaxed is enough: the word itself
// is the only data, and all threads see its changes in one order.
[[gnu::noinline]] unsigned Latch(unsigned state) noexcept {
  while ((state & kLatched) == 0) {
    const unsigned chosen = state & kUnitMask;
    const unsigned latched = kLatched | (chosen != 0 ? chosen : HostSeparator());
    // On failure `state` holds what a racing Set or first read wrote; go again.
    if (g_separator.compare_exchange_weak(state, latched, std::memory_order_relaxed)) {
      state = latched;
    }
  }
  return state;
}

inline unsigned short LatchedSeparator() noexcept {
  unsigned state = g_separator.load(std::memory_order_relaxed);
  if ((state & kLatched) == 0) state = Latch(state);
  return static_cast<unsigned short>(state & kUnitMask);
}

}  // namespace

double DigitsToDouble(unsigned short const* int_begin, unsigned short const* int_end,
                      unsigned short const* frac_begin, unsigned short const* frac_end) noexcept {
  // Leading zeros of the whole part and trailing zeros of the fraction
  // change nothing; without them the long path allocates nothing for up to
  // 120 digits.
  while (int_begin < int_end && *int_begin == '0') ++int_begin;
  while (frac_end > frac_begin && frac_end[-1] == '0') --frac_end;
  const auto int_digits = static_cast<std::size_t>(int_end - int_begin);
  const auto frac_digits = static_cast<std::size_t>(frac_end - frac_begin);
  if (int_digits + frac_digits == 0) return 0.0;
  if (int_digits + frac_digits > 15 || frac_digits > 22) {
    return LongDecimal(int_begin, int_end, frac_begin, frac_end);
  }
  // The digits as an integer below 2^53 and the power of ten are both exact
  // doubles, so their one division is the correctly rounded value.
  std::uint64_t digits = 0;
  for (auto const* d = int_begin; d < int_end; ++d) digits = digits * 10 + (*d - '0');
  for (auto const* d = frac_begin; d < frac_end; ++d) digits = digits * 10 + (*d - '0');
  return static_cast<double>(digits) / kPowersOfTen[frac_digits];
}

unsigned short GetDecimalSeparator() noexcept { return LatchedSeparator(); }

bool SetDecimalSeparator(unsigned short separator) noexcept {
  unsigned state = g_separator.load(std::memory_order_relaxed);
  while ((state & kLatched) == 0) {
    if (g_separator.compare_exchange_weak(state, separator, std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

namespace {

// The reader of both TextToDouble forms. Bounded, it treats `end` as a NUL.
template <bool kBounded>
bool ReadDecimal(unsigned short const* p, unsigned short const* end, double& value) noexcept {
  const auto at = [=](unsigned short const* q) noexcept -> unsigned short {
    if constexpr (kBounded) {
      if (q >= end) return 0;
    }
    return *q;
  };
  value = 0.0;
  const unsigned short separator = LatchedSeparator();
  while (at(p) == ' ') ++p;
  bool negative = false;
  if (at(p) == '+' || at(p) == '-') {
    negative = *p == '-';
    ++p;
  }
  // The digits of the whole part and of the fraction, collected as one
  // integer on the way; it is exact while it has at most 15 digits after
  // its leading zeros (a longer one may wrap, and is not used).
  std::uint64_t digits = 0;
  int significant = 0;
  unsigned short const* int_begin = p;
  for (; IsDigit(at(p)); ++p) {
    digits = digits * 10 + (*p - '0');
    significant += digits != 0 ? 1 : 0;
  }
  unsigned short const* int_end = p;
  unsigned short const* frac_begin = p;
  unsigned short const* frac_end = p;
  if (at(p) == separator && separator != 0) {
    frac_begin = ++p;
    for (; IsDigit(at(p)); ++p) {
      digits = digits * 10 + (*p - '0');
      significant += digits != 0 ? 1 : 0;
    }
    frac_end = p;
  }
  if (int_begin == int_end && frac_begin == frac_end) return false;  // no digit: no number

  double magnitude;
  const std::size_t frac_digits = static_cast<std::size_t>(frac_end - frac_begin);
  if (significant <= 15 && frac_digits <= 22) {
    // The integer below 2^53 and the power of ten are both exact doubles, so
    // their one division is the correctly rounded value; a whole number needs
    // none.
    const auto whole = static_cast<double>(static_cast<std::int64_t>(digits));
    magnitude = frac_digits == 0 ? whole : whole / kPowersOfTen[frac_digits];
  } else {
    magnitude = DigitsToDouble(int_begin, int_end, frac_begin, frac_end);
  }
  value = negative ? -magnitude : magnitude;

  while (at(p) == ' ') ++p;
  return at(p) == 0;
}

}  // namespace

bool TextToDouble(unsigned short const* text, double& value) noexcept {
  if (text == nullptr) {
    value = 0.0;
    return false;
  }
  return ReadDecimal<false>(text, nullptr, value);
}

bool TextToDouble(unsigned short const* text, int count, double& value) noexcept {
  if (text == nullptr || count <= 0) {
    value = 0.0;
    return false;
  }
  return ReadDecimal<true>(text, text + count, value);
}

}  // namespace quorin::osutils
