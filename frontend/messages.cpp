/*
 * Builds the one-line messages about failed or doubtful reads and writes, and converts numbers and
 * text between double, UTF-8 and UTF-16 forms. The message builders name the input or value and
 * the noun of its kind, then append the reason CodeReason gives and leave it off when that is
 * empty. ReadNumber returns a Reading whose code NumberMessage can later put into words. Nothing
 * is kept between calls but the version text, which is found on first use.
 */
#include "frontend/messages.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "common/units/unitconversion.h"
#include "platform/numberchars_internal.h"

namespace riravu {

namespace {

using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a number from_chars reported out of range is below the double
// range rather than above it: whether the first nonzero digit stands before
// the point (the value is then at least 1e308) or after it. `text` is the
// whole number, sign and exponent included.
bool IsUnderflow(std::string_view text) {
  // The caller has already refused an empty text, so text[0] exists.
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  long long place = -1;  // the power of ten of the digit at i
  bool point = false;
  // Counts the digits before the point, so that place is the power of ten of the leading digit: 2
  // for "123.4", -1 for ".5".
  for (std::size_t j = i; j < text.size() && text[j] != 'e' && text[j] != 'E'; ++j) {
    if (text[j] == '.')
      point = true;
    else if (!point)
      ++place;
  }
  // Each leading zero lowers the power by one: "0.001" starts at 0 and reaches its 1 at -3.
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') continue;
    if (text[i] != '0') break;
    --place;
  }
  long long exponent = 0;
  if (i < text.size()) {
    const std::size_t e = text.find_first_of("eE", i);
    if (e != std::string_view::npos) {
      // An exponent too long for a long long is beyond any digit count.
      const char* first = text.data() + e + 1;
      const char* last = text.data() + text.size();
      // The sign is kept apart because from_chars leaves exponent untouched on overflow, and the
      // value put in its place is positive.
      const bool negative = first < last && *first == '-';
      if (first < last && (*first == '-' || *first == '+')) ++first;
      if (std::from_chars(first, last, exponent).ec != std::errc()) {
        exponent = 1'000'000'000'000;
      }
      if (negative) exponent = -exponent;
    }
  }
  // The number is known to lie outside the double range, so the sign of its power of ten settles
  // the side: "0.001e-400" gives -3 - 400 = -403, an underflow.
  return place + exponent < 0;
}

Reading Refused(Code code) {
  Reading reading;
  reading.code = code;
  return reading;
}

std::string CannotRead(std::string_view input, std::string_view noun) {
  std::string message = "cannot read ";
  AppendQuoted(message, input);
  message += " as ";
  message += noun;
  return message;
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view text) {
  constexpr std::size_t kShown = 80;
  bool cut = false;
  if (text.size() > kShown) {
    // text[end] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) a cut
    // there would split a character, so end moves back: a three-byte character at bytes 79 to 81
    // is dropped whole and end becomes 79.
    std::size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
    cut = true;
  }
  out.push_back('"');
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // below; as unsigned they are copied as they are.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out.push_back(c);
    }
  }
  out += cut ? "\"..." : "\"";
}

// `input` is quoted whole, but position and length count units of `text`, so the part that could
// not be read is cut from there and converted to UTF-8. The sentence ends early without a reason
// or with a negative position; a length of 0 leaves only the column.
std::string ReadMessage(Kind kind, std::string_view input, quorin_ustring const& text,
                        Reading const& reading) {
  std::string message = CannotRead(input, Noun(kind));
  const std::string_view reason = CodeReason(static_cast<int>(reading.code));
  if (reason.empty()) return message;
  message += ": ";
  message += reason;
  if (reading.position < 0) return message;
  if (reading.length > 0) {
    std::string part;
    AppendUtf8(part, text.Mid(reading.position, reading.length));
    message.push_back(' ');
    AppendQuoted(message, part);
  }
  message += " at ";
  message += std::to_string(reading.column);
  return message;
}

std::string CautionMessage(std::string_view input, typedinput::ReadCaution caution) {
  if (caution == typedinput::ReadCaution::kNone) return {};
  std::string message;
  AppendQuoted(message, input);
  message += ": ";
  message += typedinput::CautionText(caution);
  return message;
}

std::string WriteMessage(Kind kind, double value, Code code) {
  std::string message = "cannot write ";
  AppendNumber(message, value);
  message += " as ";
  message += Noun(kind);
  const std::string_view reason = CodeReason(static_cast<int>(code));
  if (!reason.empty()) {
    message += ": ";
    message += reason;
  }
  return message;
}

Reading ReadNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes no '+'; one is allowed where a number starts.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto read = quorin::utils::numberchars::FromCharsGeneral(text.data(), end, value);
  if (text.empty() || read == quorin::utils::numberchars::Read::kInvalid) {
    return Refused(Code::kNotANumber);
  }
  // kOutOfRange covers both ends of the range, which are answered differently: "1e999" is refused,
  // "-1e-400" reads as -0.
  if (read == quorin::utils::numberchars::Read::kOutOfRange) {
    if (!IsUnderflow(text)) return Refused(Code::kOutOfRange);
    value = text[0] == '-' ? -0.0 : 0.0;  // the nearest double
  }
  Reading reading;
  reading.ok = true;
  reading.value = value;
  reading.code = Code::kOk;
  return reading;
}

std::string NumberMessage(std::string_view input, Reading const& reading) {
  std::string message = CannotRead(input, "a number");
  const std::string_view reason = CodeReason(static_cast<int>(reading.code));
  if (!reason.empty()) {
    message += ": ";
    message += reason;
  }
  return message;
}

// Takes digits and exponent out of the scientific form and sets the point anew: 66.5 arrives as
// 6.65e+01, which gives the digits 665 and exponent 1, so the point goes after two digits.
void AppendNumber(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  // The shortest digits, as d.ddde±x: at most 17 digits, a point, an
  // exponent of up to four characters.
  char buffer[32];
  const char* const end =
      quorin::utils::numberchars::ToCharsShortest(buffer, buffer + sizeof buffer, value);
  const char* p = buffer;
  // Writing the sign first leaves only a magnitude to lay out, and keeps the sign of -0 and -inf.
  if (*p == '-') out.push_back(*p++);
  if (!std::isfinite(value)) {
    out.append(p, end);
    return;
  }
  char digits[20];
  int count = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  // p stands at the 'e'. from_chars reads a '-' itself but takes no '+', so a plus is stepped
  // over.
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  // The point goes after `point` digits; plain notation from 1e-6 to below
  // 1e21, as ECMAScript's Number::toString writes.
  const int point = exponent + 1;
  if (point > 0 && point <= 21) {
    // Too few digits to reach the point are filled up with zeros: 100000 has the one digit 1 and
    // point 6, so five zeros follow.
    if (count <= point) {
      out.append(digits, static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(point - count), '0');
    } else {
      out.append(digits, static_cast<std::size_t>(point));
      out.push_back('.');
      out.append(digits + point, static_cast<std::size_t>(count - point));
    }
  } else if (point <= 0 && point > -6) {
    // 0.0001 has exponent -4 and point -3, hence three zeros between "0." and the digit.
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out.append(digits, static_cast<std::size_t>(count));
  } else {
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    // Going through an int drops the padding zero of the exponent: 1.5e-07 comes out as 1.5e-7.
    out += std::to_string(exponent < 0 ? -exponent : exponent);
  }
}

void AppendUtf8(std::string& out, quorin_ustring const& text) {
  const unsigned short* units = text.c_str();
  const int count = text.length();
  for (int i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      // A high surrogate counts only with a low one right after it; a low one met first, or a high
      // one at the end of the text, is unpaired.
      const bool paired =
          c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
      if (paired) {
        // The increment consumes the second unit, so the loop doesn't meet it again as an unpaired
        // one. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
      } else {
        c = 0xFFFD;
      }
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

quorin_ustring FromUtf8(std::string_view utf8) {
  return quorin_ustring(
      std::u8string_view(reinterpret_cast<char8_t const*>(utf8.data()), utf8.size()));
}

std::string_view Version() {
  // "@(#)PROGRAM:RiravuDezaz  PROJECT:common_units-26.2.242\n": the version
  // follows the last '-'.
  static const std::string_view version = [] {
    std::string_view text(reinterpret_cast<char const*>(RiravuDezazVersionString));
    text = text.substr(0, text.find('\n'));
    // Without a '-' rfind returns npos, and npos + 1 is 0, so the whole line is kept. The result
    // is a view into the version string, not a copy.
    return text.substr(text.rfind('-') + 1);
  }();
  return version;
}

}  // namespace riravu
