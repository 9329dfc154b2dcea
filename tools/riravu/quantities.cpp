#include "tools/riravu/quantities.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "common/units/scaleformatter.h"
#include "common/units/typedinput.h"

namespace riravu {

namespace {

using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;

// The library's parsers accept values beyond the double range as infinities;
// riravu prints only finite values, so those are refused here.
Reading Finite(bool ok, double value) {
  Reading reading;
  if (!ok) return reading;
  if (!std::isfinite(value)) {
    reading.reason = "not a finite value";
    return reading;
  }
  reading.ok = true;
  reading.value = value;
  return reading;
}

// A typed reading, with the place where it failed.
Reading Typed(typedinput::Reading const& typed) {
  if (!typed.ok) return {false, 0.0, typed.reason, typed.position, typed.length, {}};
  Reading reading = Finite(true, typed.value);
  if (reading.ok) reading.caution = typedinput::CautionText(typed.caution);
  return reading;
}

// The typed reader of a quantity measured with the length settings.
template <typedinput::Reading (*kRead)(quorin_ustring const&, CLengthFormatter const&,
                                       typedinput::ReadMode)>
Reading ReadTypedWithLength(Settings const& s, quorin_ustring const& text) {
  return Typed(kRead(text, s.length, s.mode));
}

Reading ReadTypedAngle(Settings const& s, quorin_ustring const& text) {
  return Typed(typedinput::ReadAngle(text, s.mode));
}

// Unlike ScaleFormatter::Parse, this reads a lone 0, the text of no scale, as 0.
Reading ReadTypedScale(Settings const& s, quorin_ustring const& text) {
  return Typed(typedinput::ReadScale(text, s.mode));
}

// The library's own parser `kParse` of the formatter `kFormatter` of the settings.
template <typename Formatter, Formatter Settings::*kFormatter,
          bool (Formatter::*kParse)(quorin_ustring const&, double&) const>
Reading ReadStrict(Settings const& s, quorin_ustring const& text) {
  double value = 0.0;
  const bool ok = ((s.*kFormatter).*kParse)(text, value);
  return Finite(ok, value);
}

// 0 is the scale parser's answer for every text that is no scale.
Reading ReadScale(Settings const&, quorin_ustring const& text) {
  const double scale = ScaleFormatter::Parse(text);
  return Finite(scale != 0.0, scale);
}

// Areas and volumes carry their unit text unless units are suppressed, as
// lengths do.
quorin_ustring WriteLength(Settings const& s, double inches) { return s.length.Format(inches); }
quorin_ustring WriteArea(Settings const& s, double square_inches) {
  return s.length.FormatArea(square_inches, !s.length.suppress_units_display());
}
quorin_ustring WriteVolume(Settings const& s, double cubic_inches) {
  return s.length.FormatVolume(cubic_inches, !s.length.suppress_units_display());
}
quorin_ustring WriteAngle(Settings const& s, double radians) { return s.angle.Format(radians); }
quorin_ustring WriteScale(Settings const& s, double scale) {
  if (s.architectural) {
    quorin_ustring text = typedinput::FormatArchitecturalScale(scale);
    if (text.length() > 0) return text;
  }
  return ScaleFormatter::Format(scale);
}

constexpr auto ReadLength =
    ReadStrict<CLengthFormatter, &Settings::length, &CLengthFormatter::Parse>;
constexpr auto ReadArea =
    ReadStrict<CLengthFormatter, &Settings::length, &CLengthFormatter::ParseArea>;
constexpr auto ReadVolume =
    ReadStrict<CLengthFormatter, &Settings::length, &CLengthFormatter::ParseVolume>;
constexpr auto ReadAngle = ReadStrict<CAngleFormatter, &Settings::angle, &CAngleFormatter::Parse>;
constexpr auto ReadTypedLength = ReadTypedWithLength<typedinput::ReadLength>;
constexpr auto ReadTypedArea = ReadTypedWithLength<typedinput::ReadArea>;
constexpr auto ReadTypedVolume = ReadTypedWithLength<typedinput::ReadVolume>;

// Length text is written with marks only; the typed length reader, and the
// scale reader through it, also read the localized length labels.
constexpr QuantityText kLength{"a length", ReadTypedLength, ReadLength, WriteLength, true, false};
constexpr QuantityText kArea{"an area", ReadTypedArea, ReadArea, WriteArea, true, true};
constexpr QuantityText kVolume{"a volume", ReadTypedVolume, ReadVolume, WriteVolume, true, true};
constexpr QuantityText kAngle{"an angle", ReadTypedAngle, ReadAngle, WriteAngle, false, false};
constexpr QuantityText kScale{"a scale", ReadTypedScale, ReadScale, WriteScale, true, false};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether a number from_chars reported out of range is below the double
// range rather than above it: whether the first nonzero digit stands before
// the point (the value is then at least 1e308) or after it. `text` is the
// whole number, sign and exponent included.
bool IsUnderflow(std::string_view text) {
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  long long place = -1;  // the power of ten of the digit at i
  bool point = false;
  for (std::size_t j = i; j < text.size() && text[j] != 'e' && text[j] != 'E'; ++j) {
    if (text[j] == '.')
      point = true;
    else if (!point)
      ++place;
  }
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
      const bool negative = *first == '-';
      if (*first == '-' || *first == '+') ++first;
      if (std::from_chars(first, last, exponent).ec != std::errc()) {
        exponent = 1'000'000'000'000;
      }
      if (negative) exponent = -exponent;
    }
  }
  return place + exponent < 0;
}

}  // namespace

QuantityText const& TextOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kLength:
      return kLength;
    case Quantity::kArea:
      return kArea;
    case Quantity::kVolume:
      return kVolume;
    case Quantity::kAngle:
      return kAngle;
    case Quantity::kScale:
      return kScale;
  }
  return kLength;
}

Reading ReadNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes no '+'; one is allowed where a number starts.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) return {};
  if (error == std::errc::result_out_of_range) {
    if (!IsUnderflow(text)) return Finite(true, HUGE_VAL);
    value = text[0] == '-' ? -0.0 : 0.0;  // the nearest double
  }
  return Finite(true, value);
}

void AppendNumber(std::string& out, double value) {
  // The shortest digits, as d.ddde±x: at most 17 digits, a point, an
  // exponent of up to four characters.
  char buffer[32];
  const char* const end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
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
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  // The point goes after `point` digits; plain notation from 1e-6 to below
  // 1e21, as ECMAScript's Number::toString writes.
  const int point = exponent + 1;
  if (point > 0 && point <= 21) {
    if (count <= point) {
      out.append(digits, static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(point - count), '0');
    } else {
      out.append(digits, static_cast<std::size_t>(point));
      out.push_back('.');
      out.append(digits + point, static_cast<std::size_t>(count - point));
    }
  } else if (point <= 0 && point > -6) {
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
    out += std::to_string(exponent < 0 ? -exponent : exponent);
  }
}

void AppendUtf8(std::string& out, quorin_ustring const& text) {
  const unsigned short* units = text.c_str();
  const int count = text.length();
  for (int i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      const bool paired =
          c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
      if (paired) {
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

}  // namespace riravu
