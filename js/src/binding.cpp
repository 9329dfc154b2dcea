// The WebAssembly side of the JavaScript package: the library's formatters
// and readers behind a few embind functions that take and return numbers
// only. Texts cross through fixed buffers in the module's memory, so a call
// makes no JavaScript string on this side and leaves nothing to delete:
//  - a formatter writes its UTF-16 text into the output buffer and returns
//    its length in units;
//  - a reader reads the UTF-16 text the caller wrote into the input buffer
//    and stores its Reading in the result block;
//  - the list calls take a buffer of doubles, or one UTF-16 text with the
//    end of each item, and write all their answers at once.
// Settings arrive packed in one int (see index.js, packSettings): format,
// unit, precision, area and volume units and precisions, display flags and
// the read mode. Values outside the enumerations are refused by index.js
// before they get here.

#include <emscripten/bind.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/units/angleformatter.h"
#include "common/units/lengthformatter.h"
#include "common/units/scaleformatter.h"
#include "common/units/typedinput.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

namespace {

using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;

// Longer than any text of one value: 309 whole digits, 64 decimals, marks
// and unit labels.
constexpr int kOutCapacity = 4096;
char16_t g_out[kOutCapacity];

// The input text of one reader call; grows for a long text.
std::vector<char16_t> g_in(1024);

// Where a reader leaves its answer; index.js reads it through HEAPF64 and
// HEAP32 at resultPointer().
struct Result {
  double value;
  std::int32_t ok, position, length, code, column, caution;
};
Result g_result;

// The buffers of the list calls, kept between calls: 1,000,000 values
// allocate once.
std::vector<double> g_values;
std::vector<char16_t> g_texts;
std::vector<std::int32_t> g_ends;
std::vector<std::int32_t>
    g_errors;  // per failure or caution: index, position, length, code, column, caution
std::u16string g_joined;
std::string g_joined8;

CLengthFormatter Unpack(int packed) {
  CLengthFormatter f;
  f.set_length_format(static_cast<ELengthFormat>(packed & 3));
  f.set_length_unit(static_cast<ELengthUnit>((packed >> 2) & 7));
  f.set_length_precision((packed >> 5) & 15);
  f.set_area_unit(static_cast<EAreaUnit>((packed >> 9) & 7));
  f.set_area_precision((packed >> 12) & 15);
  f.set_volume_unit(static_cast<EVolumeUnit>((packed >> 16) & 7));
  f.set_volume_precision((packed >> 19) & 15);
  f.set_suppress_units_display(((packed >> 23) & 1) != 0);
  f.set_force_inch_display(((packed >> 24) & 1) != 0);
  f.set_show_fraction(((packed >> 25) & 1) != 0);
  return f;
}

typedinput::ReadMode ModeOf(int packed) {
  return ((packed >> 26) & 1) != 0 ? typedinput::ReadMode::kField
                                   : typedinput::ReadMode::kCompatible;
}

// The formatter of the last settings: a loop over one set of settings
// unpacks them once.
CLengthFormatter const& FormatterOf(int packed) {
  static int last = -1;
  static CLengthFormatter formatter;
  if (packed != last) {
    formatter = Unpack(packed);
    last = packed;
  }
  return formatter;
}

int Put(quorin_ustring const& text, char16_t* out, int room) {
  int n = text.length();
  if (n > room) n = room;
  unsigned short const* units = text.c_str();
  for (int i = 0; i < n; ++i) out[i] = static_cast<char16_t>(units[i]);
  return n;
}

enum Kind : int { kLength = 0, kArea = 1, kVolume = 2, kAngle = 3, kScale = 4 };

quorin_ustring Write(CLengthFormatter const& f, int kind, double value) {
  switch (kind) {
    case kArea:
      return f.FormatArea(value, !f.suppress_units_display());
    case kVolume:
      return f.FormatVolume(value, !f.suppress_units_display());
    default:
      return f.Format(value);
  }
}

int FormatValue(int kind, double value, int packed) {
  return Put(Write(FormatterOf(packed), kind, value), g_out, kOutCapacity);
}

int FormatLength(double value, int packed) {
  return Put(FormatterOf(packed).Format(value), g_out, kOutCapacity);
}

int FormatAngle(double radians, int precision) {
  CAngleFormatter f;
  f.set_precision(precision);
  return Put(f.Format(radians), g_out, kOutCapacity);
}

int FormatScale(double scale, bool architectural) {
  if (architectural) {
    const quorin_ustring text = typedinput::FormatArchitecturalScale(scale);
    if (!text.empty()) return Put(text, g_out, kOutCapacity);
  }
  return Put(ScaleFormatter::Format(scale), g_out, kOutCapacity);
}

// Reads `text` as `kind`: typed in the packed mode, or with the library's
// own parser when `strict`.
typedinput::Reading Read(int kind, quorin_ustring const& text, int packed, bool strict) {
  CLengthFormatter const& f = FormatterOf(packed);
  if (strict) {
    typedinput::Reading r;
    double value = 0.0;
    switch (kind) {
      case kArea:
        r.ok = f.ParseArea(text, value);
        break;
      case kVolume:
        r.ok = f.ParseVolume(text, value);
        break;
      case kAngle:
        r.ok = CAngleFormatter().Parse(text, value);
        break;
      case kScale:
        value = ScaleFormatter::Parse(text);
        r.ok = value != 0.0;
        break;
      default:
        r.ok = f.Parse(text, value);
        break;
    }
    r.value = r.ok ? value : 0.0;
    return r;
  }
  const typedinput::ReadMode mode = ModeOf(packed);
  switch (kind) {
    case kArea:
      return typedinput::ReadArea(text, f, mode);
    case kVolume:
      return typedinput::ReadVolume(text, f, mode);
    case kAngle:
      return typedinput::ReadAngle(text, mode);
    case kScale:
      return typedinput::ReadScale(text, mode);
    default:
      return typedinput::ReadLength(text, f, mode);
  }
}

void Store(typedinput::Reading const& r) {
  g_result.value = r.value;
  g_result.ok = r.ok ? 1 : 0;
  g_result.position = r.position;
  g_result.length = r.length;
  g_result.code = static_cast<std::int32_t>(r.code);
  g_result.column = r.column;
  g_result.caution = static_cast<std::int32_t>(r.caution);
}

// Reads the `count` units at inputPointer(); the answer goes to the result block.
int ReadValue(int kind, int count, int packed, bool strict) {
  const quorin_ustring text(reinterpret_cast<unsigned short const*>(g_in.data()), count);
  const typedinput::Reading r = Read(kind, text, packed, strict);
  Store(r);
  return g_result.ok;
}

std::uintptr_t InputPointer(int units) {
  if (static_cast<std::size_t>(units) > g_in.size()) g_in.resize(static_cast<std::size_t>(units));
  return reinterpret_cast<std::uintptr_t>(g_in.data());
}

// Room for `count` doubles for FormatMany.
std::uintptr_t ValuesPointer(int count) {
  g_values.resize(static_cast<std::size_t>(count));
  return reinterpret_cast<std::uintptr_t>(g_values.data());
}

// Formats the `count` values at valuesPointer() into one text at
// joinedPointer(), the texts one after another, the end of text i (in
// units) at endsPointer()[i]: one JavaScript decode of it and a substring
// per value cost less than a string made per value. One byte a unit while
// every unit is ASCII, the usual case, which JavaScript decodes fastest;
// two bytes a unit otherwise. Returns the length in units, negated for the
// two-byte text.
int FormatMany(int kind, int count, int packed) {
  g_joined.clear();
  g_ends.resize(static_cast<std::size_t>(count));
  CLengthFormatter const& f = FormatterOf(packed);
  std::size_t used = 0;
  bool ascii = true;
  for (int i = 0; i < count; ++i) {
    const double value = g_values[static_cast<std::size_t>(i)];
    const quorin_ustring text = Write(f, kind, value);
    unsigned short const* units = text.c_str();
    const auto n = static_cast<std::size_t>(text.length());
    if (ascii) {
      if (g_joined8.size() < used + n) g_joined8.resize(2 * (used + n) + 1024);
      char* out = g_joined8.data() + used;
      unsigned short any = 0;
      for (std::size_t k = 0; k < n; ++k) {
        any |= units[k];
        out[k] = static_cast<char>(units[k]);
      }
      if (any < 0x80) {
        used += n;
        g_ends[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(used);
        continue;
      }
      ascii = false;  // the two-byte text from here
      g_joined.assign(g_joined8.begin(), g_joined8.begin() + static_cast<std::ptrdiff_t>(used));
    }
    g_joined.append(reinterpret_cast<char16_t const*>(units), n);
    g_ends[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(g_joined.size());
  }
  return ascii ? static_cast<int>(used) : -static_cast<int>(g_joined.size());
}

std::uintptr_t JoinedPointer() {
  return g_joined.empty() ? reinterpret_cast<std::uintptr_t>(g_joined8.data())
                          : reinterpret_cast<std::uintptr_t>(g_joined.data());
}

// Room for texts of `units` UTF-16 units in all and the ends of `count` items.
std::uintptr_t TextsPointer(int units) {
  g_texts.resize(static_cast<std::size_t>(units));
  return reinterpret_cast<std::uintptr_t>(g_texts.data());
}
std::uintptr_t EndsPointer(int count) {
  g_ends.resize(static_cast<std::size_t>(count));
  return reinterpret_cast<std::uintptr_t>(g_ends.data());
}

// Reads the `count` items of the UTF-16 text at textsPointer() (item i ends
// at unit ends[i]), each value into the doubles at valuesPointer() (NaN
// where it fails); returns how many items failed or carry a caution, their
// fields at problemsPointer(), six ints each.
int ReadMany(int kind, int count, int packed, bool strict) {
  g_values.resize(static_cast<std::size_t>(count));
  g_errors.clear();
  auto const* units = reinterpret_cast<unsigned short const*>(g_texts.data());
  int start = 0;
  for (int i = 0; i < count; ++i) {
    const int end = g_ends[static_cast<std::size_t>(i)];
    const quorin_ustring text(units + start, end - start);
    start = end;
    const typedinput::Reading r = Read(kind, text, packed, strict);
    g_values[static_cast<std::size_t>(i)] = r.ok ? r.value : __builtin_nan("");
    if (!r.ok || r.caution != typedinput::ReadCaution::kNone) {
      g_errors.insert(g_errors.end(), {i, r.position, r.length, static_cast<std::int32_t>(r.code),
                                       r.column, static_cast<std::int32_t>(r.caution)});
    }
  }
  return static_cast<int>(g_errors.size() / 6);
}

std::uintptr_t ProblemsPointer() { return reinterpret_cast<std::uintptr_t>(g_errors.data()); }

std::uintptr_t OutputPointer() { return reinterpret_cast<std::uintptr_t>(g_out); }
std::uintptr_t ResultPointer() { return reinterpret_cast<std::uintptr_t>(&g_result); }

std::string ReasonText(int code) {
  return typedinput::ReasonText(static_cast<typedinput::ReadCode>(code));
}
std::string CautionText(int caution) {
  return typedinput::CautionText(static_cast<typedinput::ReadCaution>(caution));
}

// Chooses the decimal separator; only before the first read or write.
bool SetDecimalSeparator(int separator) {
  return quorin::osutils::SetDecimalSeparator(static_cast<unsigned short>(separator));
}

std::string Version() { return RIRAVU_JS_VERSION; }

}  // namespace

EMSCRIPTEN_BINDINGS(riravu) {
  using emscripten::function;
  function("formatLength", &FormatLength);
  function("formatValue", &FormatValue);
  function("formatAngle", &FormatAngle);
  function("formatScale", &FormatScale);
  function("readValue", &ReadValue);
  function("formatMany", &FormatMany);
  function("readMany", &ReadMany);
  function("inputPointer", &InputPointer);
  function("valuesPointer", &ValuesPointer);
  function("joinedPointer", &JoinedPointer);
  function("textsPointer", &TextsPointer);
  function("endsPointer", &EndsPointer);
  function("problemsPointer", &ProblemsPointer);
  function("outputPointer", &OutputPointer);
  function("resultPointer", &ResultPointer);
  function("reasonText", &ReasonText);
  function("cautionText", &CautionText);
  function("setDecimalSeparator", &SetDecimalSeparator);
  function("version", &Version);
}
