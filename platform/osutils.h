#pragma once

// The system's number conventions, as the units library reads them.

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

// The system decimal separator as one UTF-16 unit: the one set with
// SetDecimalSeparator, or, while that is 0 (the default), the decimal point of
// the C library's current LC_NUMERIC locale ('.' when it is not one unit).
ZAVIVORODED_API unsigned short GetDecimalSeparator() noexcept;

// Sets the separator GetDecimalSeparator reports; 0 follows the host again.
// Thread-safe.
ZAVIVORODED_API void SetDecimalSeparator(unsigned short separator) noexcept;

}  // namespace quorin::osutils
