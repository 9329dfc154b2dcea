#pragma once

// The reader that fuzz targets take their settings and texts from, and the
// check that turns a broken property into a crash the fuzzer reports.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/quorin_ustring.h"

#define FUZZ_CHECK(condition)                                                                 \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: FUZZ_CHECK failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

class FuzzInput {
 public:
  FuzzInput(uint8_t const* data, size_t size) noexcept : data_(data), size_(size) {}

  // The next sizeof(T) bytes as a T (zero bytes once the input runs out).
  template <typename T>
  T Take() noexcept {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)] = {};
    const size_t n = std::min(sizeof(T), size_);
    if (n > 0) std::memcpy(bytes, data_, n);
    data_ += n;
    size_ -= n;
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  // A whole number from lo to hi.
  int TakeInRange(int lo, int hi) noexcept {
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo + 1);
    return static_cast<int>(lo + static_cast<int64_t>(Take<uint32_t>() % span));
  }

  bool TakeBool() noexcept { return (Take<uint8_t>() & 1) != 0; }

  // The rest of the input as UTF-8 text (malformed bytes become U+FFFD).
  quorin::utils::quorin_ustring RestAsUtf8() {
    const char* begin = reinterpret_cast<const char*>(data_);
    const size_t n = std::find(data_, data_ + size_, 0) - data_;  // up to the first NUL
    data_ += size_;
    size_ = 0;
    return quorin::utils::quorin_ustring(std::string(begin, n));
  }

  // The rest of the input as raw UTF-16 units, any values, NULs dropped.
  quorin::utils::quorin_ustring RestAsUtf16() {
    quorin::utils::quorin_ustring text;
    while (size_ >= 2) {
      const auto unit = Take<uint16_t>();
      if (unit != 0) text += static_cast<unsigned short>(unit);
    }
    size_ = 0;
    return text;
  }

 private:
  uint8_t const* data_;
  size_t size_;
};
