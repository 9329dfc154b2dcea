// Random settings and texts through the typed-input readers, in both modes.
// Beyond surviving: every reading points inside its text; wherever the
// library's own parser accepts a text the compatible reader returns its value
// bit for bit; where the reader's grammar (reached with a tab in front, which
// no parser accepts) and the parser both accept, they agree; and the field
// mode accepts only texts with a digit, with the compatible mode's value
// (save its two own readings: two apostrophes as inches, a fraction angle as
// a pitch), never one the compatible mode doubts for its terms' order.

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/units/angleformatter.h"
#include "common/units/lengthformatter.h"
#include "common/units/scaleformatter.h"
#include "common/units/typedinput.h"
#include "fuzz/fuzz_input.h"
#include "platform/osutils.h"

using quorin::utils::quorin_ustring;
namespace typed = quorin::units::typedinput;

namespace {

// RIRAVU_FUZZ_DECIMAL_SEPARATOR=, runs the target with ',' as the system
// decimal separator. The library keeps the separator it sees first, so it is
// set before the first call.
void SetSeparatorOnce() {
  static const bool set = [] {
    const char* separator = std::getenv("RIRAVU_FUZZ_DECIMAL_SEPARATOR");
    if (separator != nullptr && *separator != 0) {
      quorin::osutils::SetDecimalSeparator(static_cast<unsigned char>(*separator));
    }
    return true;
  }();
  (void)set;
}

bool SameBits(double a, double b) {
  uint64_t x = 0;
  uint64_t y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

void CheckWellFormed(typed::Reading const& r, quorin_ustring const& text) {
  FUZZ_CHECK(r.reason != nullptr);
  FUZZ_CHECK(r.ok == (r.reason[0] == 0));
  FUZZ_CHECK(r.ok == (r.code == typed::ReadCode::kOk));
  FUZZ_CHECK(r.position >= 0 && r.length >= 0 && r.position + r.length <= text.length());
  FUZZ_CHECK(r.ok ? r.column == 0 : r.column >= 1 && r.column <= r.position + 1);
  if (!r.ok) FUZZ_CHECK(r.value == 0.0);
  (void)typed::Describe(r, text);
}

// A digit, or a number word ("nine inches"), which stands for one.
bool HasDigit(quorin_ustring const& text) {
  for (int i = 0; i < text.length(); ++i) {
    const unsigned short u = text[i];
    if ((u >= '0' && u <= '9') || u == 0x00BC || u == 0x00BD || u == 0x00BE ||
        (u >= 0x2150 && u <= 0x215E)) {
      return true;
    }
  }
  static const char* const kWords[] = {"one",   "two",    "three",   "four",    "five",   "six",
                                       "seven", "eight",  "nine",    "ten",     "eleven", "twelve",
                                       "half",  "halves", "quarter", "quarters"};
  const std::string words = text.utf8();
  for (std::size_t i = 0; i < words.size();) {
    if (!std::isalpha(static_cast<unsigned char>(words[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    std::string word;
    while (end < words.size() && std::isalpha(static_cast<unsigned char>(words[end]))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(words[end++])));
    }
    for (const char* known : kWords) {
      if (word == known) return true;
    }
    i = end;
  }
  return false;
}

// `read(text, mode)` of the text and of the tabbed text, against the
// parser's answer; `own` tells whether the field mode may read the text its
// own way.
template <typename Read>
void Check(Read read, quorin_ustring const& text, quorin_ustring const& tabbed, bool accepted,
           double parsed, bool own) {
  const typed::Reading direct = read(text, typed::ReadMode::kCompatible);
  const typed::Reading grammar = read(tabbed, typed::ReadMode::kCompatible);
  const typed::Reading field = read(text, typed::ReadMode::kField);
  CheckWellFormed(direct, text);
  CheckWellFormed(grammar, tabbed);
  CheckWellFormed(field, text);
  if (field.ok) {
    FUZZ_CHECK(HasDigit(text));
    if (!own) {
      FUZZ_CHECK(direct.ok && SameBits(field.value, direct.value));
      FUZZ_CHECK(direct.caution != typed::ReadCaution::kTermsOutOfOrder);
    }
  }
  if (!accepted) return;
  FUZZ_CHECK(direct.ok && SameBits(direct.value, parsed));
  if (grammar.ok) FUZZ_CHECK(SameBits(grammar.value, parsed));
}

bool Holds(quorin_ustring const& text, unsigned short unit, bool twice) {
  for (int i = twice ? 1 : 0; i < text.length(); ++i) {
    if (text[i] == unit && (!twice || text[i - 1] == unit)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetSeparatorOnce();
  FuzzInput in(data, size);
  const bool wild = in.TakeBool();
  const auto format = static_cast<ELengthFormat>(wild ? in.Take<int32_t>() : in.TakeInRange(-1, 4));
  const auto unit = static_cast<ELengthUnit>(wild ? in.Take<int32_t>() : in.TakeInRange(-1, 6));
  const auto area_unit = static_cast<EAreaUnit>(in.TakeInRange(-1, 6));
  const auto volume_unit = static_cast<EVolumeUnit>(in.TakeInRange(-1, 8));
  const double scale = in.Take<double>();
  const bool utf16 = in.TakeBool();
  const quorin_ustring text = utf16 ? in.RestAsUtf16() : in.RestAsUtf8();
  quorin_ustring tabbed("\t");
  tabbed += text;

  CLengthFormatter settings;
  settings.set_length_format(format);
  settings.set_length_unit(unit);
  settings.set_area_unit(area_unit);
  settings.set_volume_unit(volume_unit);

  using Mode = typed::ReadMode;
  const bool apostrophes = Holds(text, '\'', true);
  // A fraction angle is a pitch in the field mode, a lone vulgar one too ("-¾").
  bool vulgar = false;
  for (int i = 0; i < text.length(); ++i) {
    const unsigned short u = text[i];
    vulgar = vulgar || (u >= 0x00BC && u <= 0x00BE) || (u >= 0x2150 && u <= 0x215E);
  }
  const bool slash =
      Holds(text, '/', false) || Holds(text, 0x2044, false) || Holds(text, 0x2215, false) || vulgar;
  double value = 0.0;
  bool accepted = settings.Parse(text, value, format, unit);
  Check([&](quorin_ustring const& t, Mode m) { return typed::ReadLength(t, format, unit, m); },
        text, tabbed, accepted, value, apostrophes);
  accepted = settings.Parse(text, value);
  Check([&](quorin_ustring const& t, Mode m) { return typed::ReadLength(t, settings, m); }, text,
        tabbed, accepted, value, apostrophes);
  accepted = settings.ParseArea(text, value);
  Check([&](quorin_ustring const& t, Mode m) { return typed::ReadArea(t, settings, m); }, text,
        tabbed, accepted, value, false);
  accepted = settings.ParseVolume(text, value);
  Check([&](quorin_ustring const& t, Mode m) { return typed::ReadVolume(t, settings, m); }, text,
        tabbed, accepted, value, false);
  accepted = CAngleFormatter().Parse(text, value);
  Check([](quorin_ustring const& t, Mode m) { return typed::ReadAngle(t, m); }, text, tabbed,
        accepted, value, slash);
  value = ScaleFormatter::Parse(text);
  Check([](quorin_ustring const& t, Mode m) { return typed::ReadScale(t, m); }, text, tabbed,
        value != 0.0, value, apostrophes);

  // A common scale's text reads back to it.
  const quorin_ustring written = typed::FormatArchitecturalScale(scale);
  if (!written.empty()) {
    const typed::Reading back = typed::ReadScale(written, typed::ReadMode::kCompatible);
    FUZZ_CHECK(back.ok && std::fabs(back.value - scale) <= 1e-9 * back.value);
  }
  return 0;
}
