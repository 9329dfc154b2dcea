#pragma once

// quorin_ustring: the UTF-16 string every text of the units library travels in.
//
// A value type of UTF-16 code units (unsigned short), counted in units and
// always NUL-terminated. Strings of up to kInlineCapacity units live in an
// inline buffer, so the short texts of formatting and parsing never touch the
// heap; longer ones grow on the heap.
//
// Indices and counts are int. Out-of-range arguments are clamped, never read
// past: Left(-1) is empty, Left(99) of a 5-unit string is the whole string,
// operator[] outside [0, length()) gives 0.
//
// This library's own extensions, beyond the string services of the
// platform it stands in for: the in-place writing of a short text
// (InlineUnits(), SetInlineLength(), kInlineCapacity), which the formatters
// use to write without a copy; Mid(start, count); the char16_t, char8_t and
// view constructors; FormatArgs() and kMaxFixedPrecision, the bounded form
// behind Format(). Find(), ReverseFind() and the one-unit replace_all() are
// members the units library compiles into itself. A build against another
// platform string must supply the in-place writing too: the units library
// calls it.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/zavivoroded_export.h"

namespace quorin::utils {

class ZAVIVORODED_API quorin_ustring {
 public:
  using value_type = unsigned short;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Units stored without a heap allocation (the terminating NUL not counted).
  static constexpr int kInlineCapacity = 31;

  // One argument of Format(): an int, a double, or NUL-terminated UTF-16 text.
  struct FormatArg {
    enum Kind { kInt, kDouble, kText } kind;
    union {
      int i;
      double d;
      unsigned short const* s;
    };
    FormatArg(int v) noexcept : kind(kInt), i(v) {}
    FormatArg(double v) noexcept : kind(kDouble), d(v) {}
    FormatArg(unsigned short const* v) noexcept : kind(kText), s(v) {}
  };

  quorin_ustring() noexcept { inline_[0] = 0; }
  // UTF-8 (ASCII is a subset); nullptr is the empty string. Malformed UTF-8
  // becomes U+FFFD, as in UTF8ToUTF16.
  quorin_ustring(char const* utf8);
  quorin_ustring(std::string const& utf8);
  // NUL-terminated UTF-16 units; nullptr is the empty string.
  quorin_ustring(unsigned short const* units);
  // Exactly `count` units (NULs included); a negative count or nullptr gives
  // the empty string.
  quorin_ustring(unsigned short const* units, int count);
  // The C++20 literals: u"5′" as its UTF-16 units, u8"2 ft²" as UTF-8 (with
  // the rules of the UTF-8 constructor). The pointer forms read up to the
  // NUL, nullptr is the empty string; the views give exactly their units,
  // NULs included.
  quorin_ustring(char16_t const* units);
  quorin_ustring(std::u16string_view units);
  quorin_ustring(char8_t const* utf8);
  quorin_ustring(std::u8string_view utf8);
  // 32-bit characters: one unit each in the BMP, a surrogate pair above it,
  // U+FFFD for surrogates and values above U+10FFFF. nullptr is empty.
  quorin_ustring(wchar_t const* text);
  // `count` copies of `unit`; a negative count gives the empty string.
  quorin_ustring(int count, unsigned short unit);
  quorin_ustring(quorin_ustring const& other);
  quorin_ustring(quorin_ustring&& other) noexcept;
  quorin_ustring& operator=(quorin_ustring const& other);
  quorin_ustring& operator=(quorin_ustring&& other) noexcept;
  ~quorin_ustring();

  int length() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  unsigned short const* c_str() const noexcept { return data(); }
  // The unit at `index`, or 0 when `index` is outside [0, length()).
  unsigned short operator[](int index) const noexcept {
    return index >= 0 && index < size_ ? data()[index] : 0;
  }

  // The UTF-8 form; an unpaired surrogate becomes U+FFFD.
  std::string utf8() const;

  // The first `count` units, the last `count` units, the units from `start`
  // on. Negative counts give the empty string, counts beyond the length the
  // whole string; Mid of a negative start is the whole string.
  quorin_ustring Left(int count) const;
  quorin_ustring Right(int count) const;
  quorin_ustring Mid(int start) const;
  quorin_ustring Mid(int start, int count) const;

  // Index of the first occurrence of `what` at or after `start` (find) or the
  // last one beginning at or before `start` (rfind); -1 when absent. An empty
  // `what` is found at `start` (find, when start <= length()) or at
  // min(start, length()) (rfind).
  int find(quorin_ustring const& what, std::size_t start = 0) const noexcept;
  int rfind(quorin_ustring const& what, std::size_t start = npos) const noexcept;

  // One-unit searches and replacement. These three are defined by the units
  // library (RiravuDezaz), which exports them; link it to use them.
  int Find(unsigned short unit) const noexcept;         // first index, -1 when absent
  int ReverseFind(unsigned short unit) const noexcept;  // last index, -1 when absent
  quorin_ustring& replace_all(unsigned short from, unsigned short to) noexcept;

  // Every occurrence of `from` (scanning left to right, not overlapping)
  // becomes `to`. An empty `from` changes nothing.
  quorin_ustring& replace_all(quorin_ustring const& from, quorin_ustring const& to);

  // 0 when equal; otherwise negative or positive by the first differing unit
  // (or by length). compare_nocase folds the ASCII letters A-Z only.
  int compare(quorin_ustring const& other) const noexcept;
  int compare_nocase(quorin_ustring const& other) const noexcept;

  friend bool operator==(quorin_ustring const& a, quorin_ustring const& b) noexcept {
    return a.compare(b) == 0;
  }
  // Compares with UTF-8 text (ASCII in practice) without building a string.
  bool operator==(char const* utf8) const noexcept;

  quorin_ustring& operator+=(quorin_ustring const& text);
  quorin_ustring& operator+=(unsigned short const* units);
  quorin_ustring& operator+=(unsigned short unit);

  // Removes leading and trailing U+0020 blanks in place.
  quorin_ustring& trim() noexcept;
  void clear() noexcept;

  // Replaces the contents with the printf expansion of `format`, written as
  // printf does in the classic locale ('.' as decimal point, no grouping):
  //   "%d"                int
  //   "%.*f", "%.*lf"     int precision, then double
  //   "%.Nf", "%.Nlf"     fixed precision N written in the format
  //   "%s"                NUL-terminated UTF-16 text (nullptr writes nothing)
  //   "%%"                one '%'
  // A negative "*" precision means 6, as in printf; precisions above
  // kMaxFixedPrecision write kMaxFixedPrecision decimals, so the output is
  // bounded. NaN and infinities write "nan", "-nan", "inf", "-inf".
  // A conversion that is not in this list, or whose argument is missing or of
  // another kind, is copied as text and consumes no argument: no argument that
  // was not passed is ever read.
  //   s.Format("%d' %d/%d\"", 5, 1, 2)  -> "5' 1/2\""
  //   s.Format("%.*lf", 2, 2.675)       -> "2.67" (printf rounds the stored double)
  static constexpr int kMaxFixedPrecision = 64;
  template <typename... Args>
  quorin_ustring& Format(char const* format, Args const&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return FormatArgs(format, nullptr, 0);
    } else {
      FormatArg const packed[] = {FormatArg(args)...};
      return FormatArgs(format, packed, static_cast<int>(sizeof...(Args)));
    }
  }
  quorin_ustring& FormatArgs(char const* format, FormatArg const* args, int count);

  // Writing a short text in place, for code that builds a string once
  // without a copy: InlineUnits() empties the string and returns its inline
  // buffer, room for kInlineCapacity units; SetInlineLength(n) then makes the
  // string the first n of them, n clamped to 0..kInlineCapacity,
  // NUL-terminated. Between the two its length is 0 and its units are the
  // writer's, not to be read.
  unsigned short* InlineUnits() noexcept {
    delete[] heap_;
    heap_ = nullptr;
    capacity_ = kInlineCapacity;
    SetSize(0);
    return inline_;
  }
  void SetInlineLength(int count) noexcept {
    if (heap_ == nullptr)
      SetSize(count < 0 ? 0 : count > kInlineCapacity ? kInlineCapacity : count);
  }

  // The value quorin::osutils::TextToDouble stores for this text.
  double to_double() const noexcept;

 private:
  unsigned short* data() noexcept { return heap_ != nullptr ? heap_ : inline_; }
  unsigned short const* data() const noexcept { return heap_ != nullptr ? heap_ : inline_; }
  // Makes room for `size` units plus the NUL, keeping the first `keep` units.
  unsigned short* Reserve(int size, int keep);
  void Assign(unsigned short const* units, int count);
  void AssignUtf16(std::u16string_view units);
  void Append(unsigned short const* units, int count);
  void AppendUtf8(char const* utf8, std::size_t bytes);
  void SetSize(int size) noexcept {
    size_ = size;
    data()[size] = 0;
  }

  int size_ = 0;
  int capacity_ = kInlineCapacity;  // units available, the NUL not counted
  unsigned short* heap_ = nullptr;
  // Only the units up to the terminating NUL are ever written or read.
  unsigned short inline_[kInlineCapacity + 1];
};

// Writes the NUL-terminated UTF-16 form of `utf8` into `out`, at most `count`
// units including the NUL (nothing when count is 0), and returns `out`.
// Malformed UTF-8 becomes U+FFFD; a character that does not fit whole is not
// written. Reads no byte past the terminating NUL of `utf8` (nullptr is empty).
ZAVIVORODED_API unsigned short* UTF8ToUTF16(char const* utf8, unsigned short* out,
                                            unsigned long count) noexcept;

}  // namespace quorin::utils

// Non-zero for the ASCII digits '0' to '9' only.
constexpr int isudigit(unsigned short unit) noexcept { return unit >= '0' && unit <= '9'; }

namespace quorin::utils {
using ::isudigit;
}
