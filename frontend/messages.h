#pragma once

// The texts a person reads: why a text could not be read, what was doubtful
// about one that was, and the numbers and UTF-8 every face prints. A face
// shows these as they are, with at most a prefix of its own (the tool's
// "riravu: line 3: ", Python's "texts[1]: ").

#include <string>
#include <string_view>

#include "frontend/options.h"
#include "frontend/quantities.h"
#include "platform/quorin_ustring.h"

namespace riravu {

// Appends `utf8` in double quotes, with line breaks, tabs and other control
// characters written as escapes (\n, \r, \t, \x1B) so that a message stays on
// its line. A text longer than 80 bytes is cut at the last whole character
// within them and ends with "... (the quote, then three dots).
void AppendQuoted(std::string& out, std::string_view utf8);

// Why `input` (as the caller gave it, UTF-8; `text` is the same as read)
// could not be read as a value of `kind`: the reason, the part of the text
// it could not read, and the column:
//   cannot read "5 fx" as a length: unknown unit "fx" at 3
//   cannot read "3/" as a length: incomplete at 3
//   cannot read "1999...9" as a length: out of range
//   cannot read "5 ft 6 in" as a length          (a strict parser says no more)
std::string ReadMessage(Kind kind, std::string_view input,
                        quorin::utils::quorin_ustring const& text, Reading const& reading);

// The doubt about `input`, which was read all the same:
//   "5' 13"": 12 inches or more after feet
// The tool prints it after "warning: ", Python as a ReadWarning, JavaScript
// as the caution's message. "" when there is no caution.
std::string CautionMessage(std::string_view input, quorin::units::typedinput::ReadCaution caution);

// Why `value` could not be written as a value of `kind`:
//   cannot write inf as a length: not a finite value
//   cannot write 1e+308 as an area: out of range
std::string WriteMessage(Kind kind, double value, Code code);

// Reads a number in the internal unit as a C program writes it: optional
// blanks and tabs around it, an optional sign, digits with '.' as the decimal
// point, an optional exponent ("66.5", "-1e3", " +2 "), or "nan", "inf",
// "infinity" in any case (a missing value and the infinities, which Write
// then passes through or refuses as it does for every face). The tool's
// format reads its values so. Refused: a text that is not all one number
// (kNotANumber, "12abc", ""), a value beyond the double range ("1e999",
// kOutOfRange). A number below the double range reads as a zero of its sign
// ("1e-400" is 0).
Reading ReadNumber(std::string_view text);
// Why the tool could not read `input` as a number:
//   cannot read "12abc" as a number
//   cannot read "1e999" as a number: out of range
std::string NumberMessage(std::string_view input, Reading const& reading);

// Appends the shortest digits that read back to `value`, laid out as
// ECMAScript's Number::toString lays them out: plain notation for magnitudes
// from 1e-6 to below 1e21 ("100000", "0.0001", "66.5"), exponent form
// outside ("1.5e-7", "1e+21"). Unlike there, -0 is written "-0"; NaN and the
// infinities as "nan", "inf" and "-inf" (for messages only: no face writes
// them as values).
void AppendNumber(std::string& out, double value);

// Appends `text` as UTF-8; an unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, quorin::utils::quorin_ustring const& text);
// The UTF-16 text of exactly the bytes of `utf8`, NULs included; malformed
// UTF-8 becomes U+FFFD.
quorin::utils::quorin_ustring FromUtf8(std::string_view utf8);

// "26.2.242": the library's version. The tool prints
// "riravu (RiravuDezaz) 26.2.242".
std::string_view Version();

}  // namespace riravu
