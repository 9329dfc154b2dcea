#pragma once

// The scanner of ScaleFormatter::Parse. Internal: shared by scaleformatter.cpp
// and its tests only, header-only so that nothing of it is exported.
//
// Scale text is described by three regular expressions over its UTF-8 bytes:
//   "[:\\/=]"        the separators a scale is split at
//   "[0-9\\.\\,]*"   a number side, matched as a whole
//   "([^\\d\\s]+)$"  the unit a side ends with, the first capture of a search
// These functions give the same fields and matches on the UTF-16 units
// directly, without a regex or a UTF-8 copy: the expressions only name ASCII
// characters, and a non-ASCII unit, like every byte of a UTF-8 sequence, is
// neither a digit, white space nor a separator. "\\d" and "\\s" are those of
// std::regex in the classic locale: '0'-'9', and blank, tab, LF, VT, FF, CR.
// A field or run is a range of the caller's units, so an unpaired surrogate
// stays as it is where a UTF-8 round trip would write U+FFFD.

namespace scale_scan {

constexpr bool IsSeparator(unsigned short unit) noexcept {
  return unit == ':' || unit == '/' || unit == '=';
}

constexpr bool IsNumberUnit(unsigned short unit) noexcept {
  return (unit >= '0' && unit <= '9') || unit == '.' || unit == ',';
}

constexpr bool IsDigitOrSpace(unsigned short unit) noexcept {
  return (unit >= '0' && unit <= '9') || unit == ' ' || (unit >= '\t' && unit <= '\r');
}

// The units [begin, end) of a text.
struct Field {
  int begin;
  int end;
};

// Splits `units[0, count)` as std::sregex_token_iterator with submatch -1
// does at the separators: the text before each separator, empty ones
// included, then the text after the last separator when it is not empty. A
// text without separator is one field, even when empty:
//   "1:100" -> "1", "100"    ":100" -> "", "100"    "100:" -> "100"
//   "1::100" -> "1", "", "100"    "1:2:" -> "1", "2"    "" -> ""
// Stores the first `capacity` fields in `fields` and returns how many there
// are in all.
constexpr int SplitFields(unsigned short const* units, int count, Field* fields,
                          int capacity) noexcept {
  int found = 0;
  int begin = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsSeparator(units[i])) continue;
    if (found < capacity) fields[found] = Field{begin, i};
    ++found;
    begin = i + 1;
  }
  if (found == 0 || begin < count) {
    if (found < capacity) fields[found] = Field{begin, count};
    ++found;
  }
  return found;
}

// Whether all of `units[0, count)` matches "[0-9\\.\\,]*" (an empty text does).
constexpr bool IsNumberText(unsigned short const* units, int count) noexcept {
  for (int i = 0; i < count; ++i) {
    if (!IsNumberUnit(units[i])) return false;
  }
  return true;
}

// Whether `units[0, count)` is a plain number: ASCII digits with at most
// one `point` among them, or nothing.
//   "100" -> true    "3.33" -> true    ".5" -> true    "" -> true
//   "1.2.3" -> false "1 2" -> false    "1," -> false (with '.' as point)
constexpr bool IsPlainNumber(unsigned short const* units, int count,
                             unsigned short point) noexcept {
  bool pointSeen = false;
  for (int i = 0; i < count; ++i) {
    if (units[i] >= '0' && units[i] <= '9') continue;
    if (units[i] != point || pointSeen) return false;
    pointSeen = true;
  }
  return true;
}

// Where the capture of "([^\\d\\s]+)$" begins in `units[0, count)`: the start
// of the run of units at the end that are neither digits nor white space.
// Returns `count` (an empty run) when there is no match, i.e. when the text
// is empty or ends with a digit or white space.
//   "1 cm" -> 2    "1'6\"" -> 3    "100" -> 3    "cm\n" -> 3
constexpr int TrailingRunStart(unsigned short const* units, int count) noexcept {
  int start = count;
  while (start > 0 && !IsDigitOrSpace(units[start - 1])) --start;
  return start;
}

}  // namespace scale_scan
