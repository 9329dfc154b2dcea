/*
 * Holds text as UTF-16 units, in a buffer inside the object or, when it outgrows that, on the
 * heap, and converts, searches, edits, compares and formats it. UTF-8 input that is not plain
 * ASCII passes through DecodeUtf8 and then EncodeUtf16, so malformed bytes turn into the same
 * U+FFFD units in construction, comparison and formatting. Room is made by Reserve, which may drop
 * old contents, or by Append, which keeps them and accepts a source inside the string. replace_all
 * and FormatArgs build their result apart and store it last, because their arguments may refer to
 * the string being changed.
 */
#include "platform/quorin_ustring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/numberchars_internal.h"
#include "platform/osutils.h"

namespace quorin::utils {

namespace {

// Stands in for malformed UTF-8 and for surrogates without a partner, so bad input shortens or
// alters a text but does not fail.
constexpr char32_t kReplacement = 0xFFFD;
// Half the int range, so that the sum of two permitted lengths still fits an int.
constexpr int kMaxLength = std::numeric_limits<int>::max() / 2;

// Decodes one UTF-8 sequence from [p, end). Returns the bytes consumed (at
// least 1) and stores the code point, or U+FFFD for a malformed sequence, in
// which case the bytes consumed are the lead byte and the continuation bytes
// that were still valid.
int DecodeUtf8(unsigned char const* p, unsigned char const* end, char32_t& out) noexcept {
  // Read without a bounds check: callers must pass p < end.
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  int extra;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
  // 0xC0 and 0xC1 could start only overlong forms, so they fall to the last branch, as do stray
  // continuation bytes and leads above 0xF4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    out = kReplacement;
    return 1;
  }
  int used = 1;
  for (int k = 0; k < extra; ++k) {
    // A sequence cut off by the end counts as one malformed character, and the return value stops
    // exactly at `end`.
    if (p + used >= end) {
      out = kReplacement;
      return used;
    }
    const unsigned char c = p[used];
    // The narrowed range concerns the first continuation byte alone; the later ones may be
    // anything from 0x80 to 0xBF.
    const unsigned char min = k == 0 ? lo : 0x80;
    const unsigned char max = k == 0 ? hi : 0xBF;
    // The offending byte is not consumed, since it may start the next character: E2 82 41 gives
    // U+FFFD for two bytes, and the next call reads 'A'.
    if (c < min || c > max) {
      out = kReplacement;
      return used;
    }
    // Each continuation byte adds six low bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
    ++used;
  }
  out = cp;
  return used;
}

// Writes `cp` as UTF-16 into `out` (room for two units); returns the count.
int EncodeUtf16(char32_t cp, unsigned short* out) noexcept {
  // A lone surrogate value must not reach the output, where it could pair up with a neighbouring
  // unit.
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
  if (cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x10000) {
    out[0] = static_cast<unsigned short>(cp);
    return 1;
  }
  // The remaining 20 bits are split in two halves of ten: U+1F600 leaves 0xF600, which gives
  // 0xD83D and 0xDE00.
  cp -= 0x10000;
  out[0] = static_cast<unsigned short>(0xD800 + (cp >> 10));
  out[1] = static_cast<unsigned short>(0xDC00 + (cp & 0x3FF));
  return 2;
}

// A high surrogate comes first in a pair and a low one second; utf8() relies on that order.
bool IsHigh(unsigned short u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(unsigned short u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }

// `units` must be non-null and end in a zero unit; callers test for null first.
int UnitsLength(unsigned short const* units) noexcept {
  int n = 0;
  while (units[n] != 0) ++n;
  return n;
}

// Folds A to Z alone, so accented and other non-ASCII letters keep their case in compare_nocase.
unsigned short FoldAscii(unsigned short u) noexcept {
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned short>(u + ('a' - 'A')) : u;
}

// Writes `value` as printf's "%.*f" does, into `buf` (room for 512 chars),
// and returns the end. Whole numbers below 2^53, the usual feet, inches and
// zero decimals, take the integer path: their digits are exact either way.
char* WriteFixed(char* buf, double value, int precision) noexcept {
  constexpr double kTwoTo53 = 9007199254740992.0;
  // NaN and the infinities fail this test and go to ToCharsFixed. Below 2^53 the cast to long long
  // cannot overflow.
  if (std::fabs(value) < kTwoTo53 && value == std::trunc(value)) {
    char* out = buf;
    // signbit rather than a comparison with 0, so that -0.0 keeps its sign as in printf: with
    // precision 2 it gives "-0.00".
    if (std::signbit(value)) *out++ = '-';
    out = std::to_chars(out, buf + 32, static_cast<long long>(std::fabs(value))).ptr;
    if (precision > 0) {
      *out++ = '.';
      // Nothing checks the room here; the caller must have limited `precision`, as FormatArgs
      // does.
      out = std::fill_n(out, precision, '0');
    }
    return out;
  }
  return numberchars::ToCharsFixed(buf, buf + 512, value, precision);
}

}  // namespace

// Delegating to the default constructor first makes the object complete, so its destructor runs
// and frees the buffer if a later append throws. The other converting constructors do the same.
quorin_ustring::quorin_ustring(char const* utf8) : quorin_ustring() {
  if (utf8 == nullptr) return;
  // A short ASCII text, the usual literal or label, goes straight into the
  // inline buffer; the rest, if any, starts at a character boundary.
  int n = 0;
  // Stops at the NUL, at the first non-ASCII byte or when the inline buffer is full; in each case
  // utf8[n] is still within the text.
  for (; n < kInlineCapacity; ++n) {
    const auto byte = static_cast<unsigned char>(utf8[n]);
    if (byte == 0 || byte >= 0x80) break;
    inline_[n] = byte;
  }
  SetSize(n);
  if (utf8[n] != 0) AppendUtf8(utf8 + n, std::strlen(utf8 + n));
}

// The length comes from the std::string, so NUL bytes inside it become zero units instead of
// ending the text.
quorin_ustring::quorin_ustring(std::string const& utf8) : quorin_ustring() {
  AppendUtf8(utf8.data(), utf8.size());
}

quorin_ustring::quorin_ustring(unsigned short const* units) : quorin_ustring() {
  if (units != nullptr) Assign(units, UnitsLength(units));
}

// Takes exactly `count` units, zero units included; null or a count of 0 or less gives an empty
// string.
quorin_ustring::quorin_ustring(unsigned short const* units, int count) : quorin_ustring() {
  if (units != nullptr && count > 0) Assign(units, count);
}

quorin_ustring::quorin_ustring(char16_t const* units) : quorin_ustring() {
  if (units != nullptr) AssignUtf16(units);
}

quorin_ustring::quorin_ustring(std::u16string_view units) : quorin_ustring() { AssignUtf16(units); }

// The view serves just to measure the text up to its NUL.
quorin_ustring::quorin_ustring(char8_t const* utf8) : quorin_ustring() {
  if (utf8 != nullptr)
    AppendUtf8(reinterpret_cast<char const*>(utf8), std::u8string_view(utf8).size());
}

quorin_ustring::quorin_ustring(std::u8string_view utf8) : quorin_ustring() {
  AppendUtf8(reinterpret_cast<char const*>(utf8.data()), utf8.size());
}

quorin_ustring::quorin_ustring(wchar_t const* text) : quorin_ustring() {
  if (text == nullptr) return;
  // Each wchar_t is taken as a whole code point; a surrogate value or one above U+10FFFF is stored
  // as U+FFFD.
  for (; *text != 0; ++text) {
    unsigned short buf[2];
    const auto cp = static_cast<std::uint32_t>(*text);
    Append(buf, EncodeUtf16(static_cast<char32_t>(cp), buf));
  }
}

quorin_ustring::quorin_ustring(int count, unsigned short unit) : quorin_ustring() {
  if (count <= 0) return;
  // Nothing needs keeping, since the new string is empty. A count above kMaxLength throws here.
  unsigned short* out = Reserve(count, 0);
  std::fill(out, out + count, unit);
  SetSize(count);
}

quorin_ustring::quorin_ustring(quorin_ustring const& other) : quorin_ustring() {
  Assign(other.data(), other.size_);
}

quorin_ustring::quorin_ustring(quorin_ustring&& other) noexcept : quorin_ustring() {
  *this = std::move(other);
}

quorin_ustring& quorin_ustring::operator=(quorin_ustring const& other) {
  if (this != &other) Assign(other.data(), other.size_);
  return *this;
}

// Takes over the other's heap buffer, or copies its units when they are inline, so it allocates
// nothing and can be noexcept.
quorin_ustring& quorin_ustring::operator=(quorin_ustring&& other) noexcept {
  if (this == &other) return *this;
  // The own buffer goes first, which also restores inline storage, large enough for any inline
  // source.
  delete[] heap_;
  heap_ = nullptr;
  capacity_ = kInlineCapacity;
  if (other.heap_ != nullptr) {
    heap_ = other.heap_;
    capacity_ = other.capacity_;
    size_ = other.size_;
    // Ownership has moved, so the source must forget the pointer or both destructors would free
    // it.
    other.heap_ = nullptr;
    other.capacity_ = kInlineCapacity;
  } else {
    // The extra unit is the terminator.
    std::memcpy(inline_, other.inline_, sizeof(unsigned short) * (other.size_ + 1));
    size_ = other.size_;
  }
  // Leaves the source an empty, usable string in both cases.
  other.SetSize(0);
  return *this;
}

quorin_ustring::~quorin_ustring() { delete[] heap_; }

// Makes room for `size` units and returns the buffer, carrying over the first `keep` units if it
// has to move. It does not change size_, so callers set that after writing. Pointers from an
// earlier data() are invalid once the buffer moves.
unsigned short* quorin_ustring::Reserve(int size, int keep) {
  if (size <= capacity_) return data();
  if (size > kMaxLength) throw std::length_error("quorin_ustring too long");
  // At least doubling keeps repeated appends cheap: from capacity 100, a request for 120 gives 200
  // and one for 500 gives 500.
  const int cap = static_cast<int>(std::min<std::int64_t>(
      kMaxLength, std::max<std::int64_t>(size, 2 * static_cast<std::int64_t>(capacity_))));
  // Allocated before the old buffer is freed, so a failed allocation leaves the string as it was.
  // The extra unit is room for the terminator.
  auto* fresh = new unsigned short[static_cast<std::size_t>(cap) + 1];
  std::memcpy(fresh, data(), sizeof(unsigned short) * static_cast<std::size_t>(keep));
  delete[] heap_;
  heap_ = fresh;
  capacity_ = cap;
  return fresh;
}

void quorin_ustring::Assign(unsigned short const* units, int count) {
  // memmove, because `units` may be a part of this very string and overlap the target.
  if (count <= capacity_) {
    std::memmove(data(), units, sizeof(unsigned short) * static_cast<std::size_t>(count));
    SetSize(count);
    return;
  }
  // `units` may point into this string, so copy before releasing anything.
  quorin_ustring fresh;
  fresh.Append(units, count);
  *this = std::move(fresh);
}

// char16_t and unsigned short are distinct types: the units are converted
// one by one rather than read through a cast pointer.
void quorin_ustring::AssignUtf16(std::u16string_view units) {
  // Checked as size_t, before the cast to int could lose high bits.
  if (units.size() > static_cast<std::size_t>(kMaxLength)) {
    throw std::length_error("quorin_ustring too long");
  }
  const int count = static_cast<int>(units.size());
  unsigned short* out = Reserve(count, 0);
  std::copy(units.begin(), units.end(), out);
  SetSize(count);
}

void quorin_ustring::Append(unsigned short const* units, int count) {
  if (count <= 0) return;
  // Written as a subtraction, since size_ + count might overflow an int.
  if (count > kMaxLength - size_) throw std::length_error("quorin_ustring too long");
  const int total = size_ + count;
  if (total <= capacity_) {
    // The source never overlaps the free tail it is copied to.
    std::copy_n(units, count, data() + size_);
    SetSize(total);
    return;
  }
  // Build the new buffer before freeing the old one: `units` may point into it.
  const int cap = static_cast<int>(std::min<std::int64_t>(
      kMaxLength, std::max<std::int64_t>(total, 2 * static_cast<std::int64_t>(capacity_))));
  // Does the work of Reserve itself, because Reserve would free the old buffer before `units` is
  // read from it.
  auto* fresh = new unsigned short[static_cast<std::size_t>(cap) + 1];
  std::memcpy(fresh, data(), sizeof(unsigned short) * static_cast<std::size_t>(size_));
  std::memcpy(fresh + size_, units, sizeof(unsigned short) * static_cast<std::size_t>(count));
  delete[] heap_;
  heap_ = fresh;
  capacity_ = cap;
  SetSize(total);
}

void quorin_ustring::AppendUtf8(char const* utf8, std::size_t bytes) {
  auto const* p = reinterpret_cast<unsigned char const*>(utf8);
  auto const* end = p + bytes;
  // The ASCII prefix, usually all of it, goes in one block.
  auto const* ascii_end = p;
  while (ascii_end < end && *ascii_end < 0x80) ++ascii_end;
  const auto ascii = ascii_end - p;
  if (ascii > kMaxLength - size_) throw std::length_error("quorin_ustring too long");
  if (ascii > 0) {
    const int total = size_ + static_cast<int>(ascii);
    // Passing size_ as `keep` preserves the present text when the buffer moves; the offset then
    // points at its free tail.
    unsigned short* out = Reserve(total, size_) + size_;
    std::copy(p, ascii_end, out);
    SetSize(total);
    p = ascii_end;
  }
  while (p < end) {
    char32_t cp;
    // DecodeUtf8 consumes at least one byte, so the loop ends on malformed input too.
    p += DecodeUtf8(p, end, cp);
    unsigned short buf[2];
    Append(buf, EncodeUtf16(cp, buf));
  }
}

std::string quorin_ustring::utf8() const {
  std::string out;
  // A lower bound: each unit yields at least one byte, and non-ASCII text grows beyond it.
  out.reserve(static_cast<std::size_t>(size_));
  unsigned short const* s = data();
  for (int i = 0; i < size_; ++i) {
    char32_t cp = s[i];
    // The bound on i + 1 is tested first, so a high surrogate at the very end is treated as
    // unpaired.
    if (IsHigh(s[i]) && i + 1 < size_ && IsLow(s[i + 1])) {
      // Reverses EncodeUtf16: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600,
      // written as F0 9F 98 80.
      cp = 0x10000 + ((static_cast<char32_t>(s[i]) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (IsHigh(s[i]) || IsLow(s[i])) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

quorin_ustring quorin_ustring::Left(int count) const {
  // Counts beyond either end are clamped: negative gives an empty string, too many the whole text.
  return quorin_ustring(data(), std::clamp(count, 0, size_));
}

quorin_ustring quorin_ustring::Right(int count) const {
  const int n = std::clamp(count, 0, size_);
  return quorin_ustring(data() + (size_ - n), n);
}

quorin_ustring quorin_ustring::Mid(int start) const { return Mid(start, size_); }

quorin_ustring quorin_ustring::Mid(int start, int count) const {
  // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcdef" is "abc", and
  // Mid(4, 10) is "ef".
  const int from = std::clamp(start, 0, size_);
  return quorin_ustring(data() + from, std::clamp(count, 0, size_ - from));
}

int quorin_ustring::find(quorin_ustring const& what, std::size_t start) const noexcept {
  const auto size = static_cast<std::size_t>(size_);
  const auto n = static_cast<std::size_t>(what.size_);
  // Testing start first keeps the unsigned size - start from wrapping. An empty `what` is found at
  // `start`, up to and including the end.
  if (start > size || n > size - start) return -1;
  unsigned short const* s = data();
  unsigned short const* w = what.data();
  for (std::size_t i = start; i + n <= size; ++i) {
    if (std::equal(w, w + n, s + i)) return static_cast<int>(i);
  }
  return -1;
}

int quorin_ustring::rfind(quorin_ustring const& what, std::size_t start) const noexcept {
  const auto size = static_cast<std::size_t>(size_);
  const auto n = static_cast<std::size_t>(what.size_);
  // Must precede the loop, where size - n would wrap.
  if (n > size) return -1;
  unsigned short const* s = data();
  unsigned short const* w = what.data();
  // `start` is the last position a match may begin at. The index is one too high and lowered in
  // the test, so position 0 is tried and the unsigned counter ends cleanly: "ab" in "abab" is
  // found at 2 from start 3, and at 0 from start 1.
  for (std::size_t i = std::min(start, size - n) + 1; i-- > 0;) {
    if (std::equal(w, w + n, s + i)) return static_cast<int>(i);
  }
  return -1;
}

quorin_ustring& quorin_ustring::replace_all(quorin_ustring const& from, quorin_ustring const& to) {
  // An empty pattern would match at the same position forever.
  if (from.empty()) return *this;
  quorin_ustring out;
  int i = 0;
  for (int hit = find(from, 0); hit >= 0; hit = find(from, static_cast<std::size_t>(i))) {
    out.Append(data() + i, hit - i);
    out.Append(to.data(), to.size_);
    // The search resumes after the match, so matches do not overlap and inserted text is not
    // searched: "aa" to "b" turns "aaa" into "ba".
    i = hit + from.size_;
  }
  // A match moves i by at least one, so 0 means there was none and the string stays untouched.
  if (i == 0) return *this;
  out.Append(data() + i, size_ - i);
  *this = std::move(out);
  return *this;
}

// Orders by unit value, not by code point or language: U+1F600, stored from 0xD83D, sorts before
// U+FFFD. A prefix sorts before the longer text.
int quorin_ustring::compare(quorin_ustring const& other) const noexcept {
  const int n = std::min(size_, other.size_);
  unsigned short const* a = data();
  unsigned short const* b = other.data();
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return size_ == other.size_ ? 0 : (size_ < other.size_ ? -1 : 1);
}

int quorin_ustring::compare_nocase(quorin_ustring const& other) const noexcept {
  const int n = std::min(size_, other.size_);
  unsigned short const* a = data();
  unsigned short const* b = other.data();
  for (int i = 0; i < n; ++i) {
    // Folding to lower case places letters after '_': "Z" is greater than "_" here but less in
    // compare.
    const unsigned short x = FoldAscii(a[i]);
    const unsigned short y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return size_ == other.size_ ? 0 : (size_ < other.size_ ? -1 : 1);
}

// Decodes as it compares, with the rules of the constructor, and so needs no temporary string.
// Null equals the empty string.
bool quorin_ustring::operator==(char const* utf8) const noexcept {
  if (utf8 == nullptr) return size_ == 0;
  auto const* p = reinterpret_cast<unsigned char const*>(utf8);
  auto const* end = p + std::strlen(utf8);
  unsigned short const* s = data();
  int i = 0;
  while (p < end) {
    char32_t cp;
    p += DecodeUtf8(p, end, cp);
    unsigned short buf[2];
    const int n = EncodeUtf16(cp, buf);
    for (int k = 0; k < n; ++k, ++i) {
      if (i >= size_ || s[i] != buf[k]) return false;
    }
  }
  // The string must end together with the text; a mere prefix is not equal.
  return i == size_;
}

quorin_ustring& quorin_ustring::operator+=(quorin_ustring const& text) {
  // Appending a string to itself works, since Append reads the source before it frees anything.
  Append(text.data(), text.size_);
  return *this;
}

quorin_ustring& quorin_ustring::operator+=(unsigned short const* units) {
  if (units != nullptr) Append(units, UnitsLength(units));
  return *this;
}

quorin_ustring& quorin_ustring::operator+=(unsigned short unit) {
  Append(&unit, 1);
  return *this;
}

quorin_ustring& quorin_ustring::trim() noexcept {
  unsigned short* s = data();
  int begin = 0;
  int end = size_;
  while (begin < end && s[begin] == ' ') ++begin;
  while (end > begin && s[end - 1] == ' ') --end;
  // Source and target overlap whenever the text is longer than the blanks removed. A text of
  // blanks alone moves nothing and ends up empty.
  std::memmove(s, s + begin, sizeof(unsigned short) * static_cast<std::size_t>(end - begin));
  SetSize(end - begin);
  return *this;
}

void quorin_ustring::clear() noexcept { SetSize(0); }

// Expands %d, %s, %%, %.Nf and %.*f, with an optional l before the f, checking each argument's
// kind before using it. Anything else, "%f" and "%5d" included, is copied as text and consumes no
// argument.
quorin_ustring& quorin_ustring::FormatArgs(char const* format, FormatArg const* args, int count) {
  // Units collect in a block on the stack (a longer text spills into
  // `spill`), and *this is written only at the end: a "%s" argument may
  // point into it.
  constexpr int kBlock = 128;
  unsigned short block[kBlock];
  int used = 0;
  quorin_ustring spill;
  auto put = [&](unsigned short unit) {
    // Flushes when a further unit arrives, not when the block fills, so a text of exactly 128
    // units does not spill.
    if (used == kBlock) {
      spill.Append(block, used);
      used = 0;
    }
    block[used++] = unit;
  };
  auto put_ascii = [&](char const* from, char const* to) {
    for (; from < to; ++from) put(static_cast<unsigned char>(*from));
  };
  int next = 0;
  // Tells whether the argument `offset` places ahead exists and has that kind; it consumes
  // nothing.
  auto takes = [&](FormatArg::Kind kind, int offset) {
    return next + offset < count && args[next + offset].kind == kind;
  };
  char buf[512];  // the longest fixed double: 309 digits, sign, point, 64 decimals
  char const* p = format != nullptr ? format : "";
  while (*p != 0) {
    if (*p != '%') {
      // Format strings are ASCII in practice; other bytes pass through as UTF-8.
      if (static_cast<unsigned char>(*p) < 0x80) {
        put(static_cast<unsigned char>(*p++));
        continue;
      }
      // The whole run up to the next '%' is decoded at once, so a multi-byte character is not cut.
      char const* run = p;
      while (*p != 0 && *p != '%') ++p;
      auto const* from = reinterpret_cast<unsigned char const*>(run);
      auto const* to = reinterpret_cast<unsigned char const*>(p);
      while (from < to) {
        char32_t cp;
        from += DecodeUtf8(from, to, cp);
        unsigned short pair[2];
        const int n = EncodeUtf16(cp, pair);
        for (int k = 0; k < n; ++k) put(pair[k]);
      }
      continue;
    }
    char const* spec = p++;
    if (*p == '%') {
      put('%');
      ++p;
      continue;
    }
    if (*p == 'd' && takes(FormatArg::kInt, 0)) {
      put_ascii(buf, std::to_chars(buf, buf + sizeof buf, args[next++].i).ptr);
      ++p;
      continue;
    }
    if (*p == 's' && takes(FormatArg::kText, 0)) {
      // A null text prints nothing but still uses up its argument.
      if (unsigned short const* text = args[next++].s) {
        for (; *text != 0; ++text) put(*text);
      }
      ++p;
      continue;
    }
    if (*p == '.') {
      char const* q = p + 1;
      int precision = 0;  // "%.f" is precision 0 in printf
      const bool star = *q == '*';
      if (star) {
        ++q;
      } else {
        while (*q >= '0' && *q <= '9') {
          // The cap keeps a long row of digits from overflowing the int.
          precision = std::min(precision * 10 + (*q - '0'), 1000);
          ++q;
        }
      }
      if (*q == 'l') ++q;
      // Both arguments of "%.*f" are checked before either is taken, so a mismatch leaves them for
      // later conversions.
      const bool have_args = star ? takes(FormatArg::kInt, 0) && takes(FormatArg::kDouble, 1)
                                  : takes(FormatArg::kDouble, 0);
      if (*q == 'f' && have_args) {
        if (star) {
          precision = args[next++].i;
          // printf treats a negative precision as omitted, which means 6.
          if (precision < 0) precision = 6;
        }
        // Bounds what WriteFixed puts into buf.
        precision = std::min(precision, kMaxFixedPrecision);
        const double value = args[next++].d;
        put_ascii(buf, WriteFixed(buf, value, precision));
        p = q + 1;
        continue;
      }
    }
    // Not understood, or its argument is missing: the '%' stands as text and
    // the rest of the conversion follows as ordinary characters.
    put('%');
    // Scanning restarts right after the '%', so the rest of the specifier is printed as written.
    p = spec + 1;
  }
  if (spill.empty()) {
    // Assign also covers an empty result, with which the old text is replaced.
    Assign(block, used);
  } else {
    spill.Append(block, used);
    *this = std::move(spill);
  }
  return *this;
}

double quorin_ustring::to_double() const noexcept {
  double value = 0.0;
  // The result flag is dropped: "12.5 mm" gives 12.5 and "abc" gives 0.0. Being a read, this also
  // fixes the decimal separator for the process.
  quorin::osutils::TextToDouble(data(), value);
  return value;
}

// `count` is the room in `out` in units, terminator included. With no room at all, nothing is
// written.
unsigned short* UTF8ToUTF16(char const* utf8, unsigned short* out, unsigned long count) noexcept {
  if (out == nullptr || count == 0) return out;
  unsigned long used = 0;
  if (utf8 != nullptr) {
    auto const* p = reinterpret_cast<unsigned char const*>(utf8);
    auto const* end = p + std::strlen(utf8);
    while (p < end) {
      char32_t cp;
      p += DecodeUtf8(p, end, cp);
      unsigned short buf[2];
      const int n = EncodeUtf16(cp, buf);
      // Stops before a character that does not fit whole along with the terminator, so a surrogate
      // pair is not split: 'a' and U+1F600 with count 3 give just "a".
      if (used + static_cast<unsigned long>(n) + 1 > count) break;
      for (int k = 0; k < n; ++k) out[used++] = buf[k];
    }
  }
  out[used] = 0;
  return out;
}

}  // namespace quorin::utils
