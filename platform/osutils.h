#pragma once

// The system's number conventions, as the units library reads them.
//
// This library's own extensions, beyond the number services of the platform
// it stands in for (TextToDouble of a NUL-terminated text and
// GetDecimalSeparator): the counted TextToDouble(text, count, value), which
// reads a number inside a longer text without a copy; DigitsToDouble(), for
// readers that find the digits themselves; and the separator latch, that is
// SetDecimalSeparator() and the rule that the first read fixes the separator
// for the life of the process. The units library calls the first two and
// relies on the latch (its separator getters ask the platform every time),
// so a build against another platform must supply them too.

#include "platform/zavivoroded_export.h"

namespace quorin::osutils {

// Reads the decimal number at the start of `text`, in exactly this form:
// leading U+0020 blanks (a tab is not a blank), an optional '+' or '-', then
// ASCII digits with at most one decimal separator (GetDecimalSeparator())
// among, before or after them ("5", "5.", ".5"), at least one digit. No
// exponent, no "inf" or "nan", no hexadecimal; with ',' as the separator a
// '.' is just another character.
//
// Stores the correctly rounded double of that number (+-inf beyond the double
// range, +-0 below it), or 0.0 when the text holds no number at its start
// (also for nullptr). Returns true exactly when a number was read and nothing
// but blanks follows it:
//   " -12.5"  -> true,  -12.5
//   "12.5 mm" -> false, 12.5
//   "abc"     -> false, 0.0
// Reads nothing past the terminating NUL, allocates nothing for numbers of up
// to 120 digits, and depends on the host's locale only through
// GetDecimalSeparator().
ZAVIVORODED_API bool TextToDouble(unsigned short const* text, double& value) noexcept;

// TextToDouble of the first `count` units of `text`, read in place as if a
// NUL followed them (a NUL among them ends the text there too). A count of 0
// or less, or nullptr, is the empty text: false, 0.0.
//   TextToDouble(u"12.5 mm", 4) -> true, 12.5     TextToDouble(u"5'", 1) -> true, 5
ZAVIVORODED_API bool TextToDouble(unsigned short const* text, int count, double& value) noexcept;

// The correctly rounded double of the ASCII digits [int_begin, int_end), a
// decimal point, then the ASCII digits [frac_begin, frac_end), either run
// possibly empty, as TextToDouble reads that number: +inf beyond the double
// range when there are whole digits, 0 below it. For readers that find the
// digits themselves, whatever separates them in their text:
//   "12" "5" -> 12.5     "" "25" -> 0.25     "" "" -> 0.0
// Allocates nothing for up to 120 digits, not counting leading zeros of the
// whole part and trailing zeros of the fraction.
ZAVIVORODED_API double DigitsToDouble(unsigned short const* int_begin,
                                      unsigned short const* int_end,
                                      unsigned short const* frac_begin,
                                      unsigned short const* frac_end) noexcept;

// The system decimal separator as one UTF-16 unit. The first call (from any
// thread, directly or through TextToDouble or a formatter) latches it for the
// life of the process: the separator given to SetDecimalSeparator before
// then, or, when none was given (or 0), the decimal point of the C library's
// LC_NUMERIC locale at that moment ('.' when it is not one unit). A later
// setlocale changes nothing. Lock-free; safe from any thread.
ZAVIVORODED_API unsigned short GetDecimalSeparator() noexcept;

// Chooses the separator GetDecimalSeparator will latch; 0 means the host's.
// Returns true while nothing has read the separator yet (the last call
// before the first read wins). Once it is latched, changes nothing and
// returns false, so every text read and written in a process uses one
// separator:
//   SetDecimalSeparator(',') -> true  (first thing in main)
//   GetDecimalSeparator()    -> ','
//   SetDecimalSeparator('.') -> false, GetDecimalSeparator() still ','
// Thread-safe: a call racing the first read either lands before it and is
// used, or returns false.
ZAVIVORODED_API bool SetDecimalSeparator(unsigned short separator) noexcept;

}  // namespace quorin::osutils
