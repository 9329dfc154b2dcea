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
quorin_ustring WriteScale(Settings const&, double scale) { return ScaleFormatter::Format(scale); }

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

}  // namespace

QuantityText const& TextOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kLength: return kLength;
    case Quantity::kArea: return kArea;
    case Quantity::kVolume: return kVolume;
    case Quantity::kAngle: return kAngle;
    case Quantity::kScale: return kScale;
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
  if (error == std::errc::result_out_of_range) return Finite(true, HUGE_VAL);
  if (error != std::errc() || stop != end) return {};
  return Finite(true, value);
}

void AppendNumber(std::string& out, double value) {
  char buffer[32];  // the longest shortest form of a double has 24 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendUtf8(std::string& out, quorin_ustring const& text) {
  const unsigned short* units = text.c_str();
  const int count = text.length();
  for (int i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      const bool paired = c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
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
