// The C interface of riravu.h over the core: options by name, one value at a
// time, every pointer and size checked, nothing thrown across.

#include "frontend/riravu.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "frontend/messages.h"
#include "frontend/options.h"
#include "frontend/quantities.h"
#include "platform/osutils.h"

// Gives C callers an options object and moves text and numbers across the boundary as caller-owned
// buffers, status codes and pointers into strings kept on this side. Setting an option changes the
// named options and then resolves them again into the settings, which are what formatting and
// reading work from. While the options contradict each other the object stays usable for further
// sets, but formatting and reading answer with the conflict status. Both read entries check their
// arguments, convert the input and meet in one function that fills the reading; refusals fill the
// same structure.
struct riravu_options {
  riravu::Options options;
  riravu::Settings settings;
  bool resolved = true;  // false while the options contradict each other
  std::string error;     // why the last set failed, or the contradiction
};

namespace {

using quorin::utils::quorin_ustring;

// Copies `text` into `out` as a NUL-terminated C string of at most `size`
// bytes, cut at a whole UTF-8 character.
void CopyMessage(std::string const& text, char* out, std::size_t size) {
  // The size must be at least 1, since the NUL always takes one byte. With size 4 and the four
  // bytes of "abé", n starts at 3, which falls on the second byte of "é", so the loop steps back
  // to 2 and "ab" is copied.
  std::size_t n = text.size() < size ? text.size() : size - 1;
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Writes `text` as riravu_format promises: the length, and the text with a
// NUL only when it fits.
int Give(std::string const& text, char* out, std::size_t size) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return RIRAVU_ERR_ARGUMENT;
  // The comparison is strict to leave room for the NUL: "12 mm" needs a size of 6, and with 5
  // nothing is written though 5 is still returned. A caller can therefore pass a null buffer with
  // size 0 to learn the length first.
  if (out != nullptr && size > text.size()) {
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
  }
  return static_cast<int>(text.size());
}

// The UTF-8 length of the first `units` UTF-16 units of `text`.
long Utf8Offset(quorin_ustring const& text, int units) {
  // Encodes the prefix and counts its bytes, because one UTF-16 unit may take several bytes: for
  // "é5" and one unit the answer is 2.
  if (units <= 0) return 0;
  std::string prefix;
  riravu::AppendUtf8(prefix, text.Mid(0, units));
  return static_cast<long>(prefix.size());
}

// Shared end of both read entries. Each field of the reading is set on every path, so nothing from
// a caller's earlier reading survives; `input` is the UTF-8 form used in messages, while `text` is
// what is parsed and what positions refer to.
int Finish(riravu_options const* o, quorin_ustring const& text, std::string_view input, bool utf8,
           riravu_reading* out) {
  const riravu::Reading r = riravu::Read(o->settings, text);
  out->value = r.ok ? r.value : 0.0;
  out->code = static_cast<int>(r.code);
  out->caution = static_cast<int>(r.caution);
  out->position = -1;
  out->length = 0;
  out->column = 0;
  out->message[0] = '\0';
  if (!r.ok) {
    // A position is given only when the reader has one and the code has a reason text; otherwise
    // -1, 0 and 0 stay in place.
    if (r.position >= 0 && !riravu::CodeReason(out->code).empty()) {
      out->position = utf8 ? Utf8Offset(text, r.position) : r.position;
      // The byte length is the difference of two converted offsets, as the marked units may differ
      // in width. For "é½" with position 1 and length 1, the offsets are 2 and 4, so the length is
      // 2.
      out->length = utf8 ? Utf8Offset(text, r.position + r.length) - out->position : r.length;
      out->column = r.column;
    }
    CopyMessage(riravu::ReadMessage(o->settings.kind, input, text, r), out->message,
                sizeof out->message);
  } else if (r.caution != quorin::units::typedinput::ReadCaution::kNone) {
    CopyMessage(riravu::CautionMessage(input, r.caution), out->message, sizeof out->message);
  }
  return out->code;
}

// Fills the reading for a call that never reached the reader, and returns the status so that
// callers can refuse in one statement.
int Refuse(riravu_reading* out, int status, std::string const& message) {
  if (out != nullptr) {
    out->value = 0.0;
    out->code = status;
    out->caution = 0;
    out->position = -1;
    out->length = 0;
    out->column = 0;
    CopyMessage(message, out->message, sizeof out->message);
  }
  return status;
}

// The negative test comes before the cast, which would otherwise turn -1 into a huge index. Null
// means no such option, and each caller turns that into its own answer.
riravu::OptionInfo const* OptionAt(int option) {
  const auto table = riravu::OptionTable();
  return option >= 0 && static_cast<std::size_t>(option) < table.size() ? &table[option] : nullptr;
}

}  // namespace

extern "C" {

// The static string is built on the first call and kept, so the returned pointer stays valid after
// the call.
const char* riravu_version(void) {
  static const std::string version(riravu::Version());
  return version.c_str();
}

riravu_options* riravu_options_new(const char* kind) {
  riravu::Kind k{};
  if (kind == nullptr || !riravu::KindOf(kind, k)) return nullptr;
  auto* o = new (std::nothrow) riravu_options;
  if (o == nullptr) return nullptr;
  o->options = riravu::Options(k);
  riravu::Resolve(o->options, o->settings, o->error);
  return o;
}

void riravu_options_free(riravu_options* o) { delete o; }

// RIRAVU_OK means that the name and value were accepted, not that the options agree. A
// contradiction is recorded in `resolved` and `error` and reported by later format and read calls,
// so options can pass through a conflicting state on the way to a consistent one.
int riravu_options_set(riravu_options* o, const char* name, const char* value) {
  if (o == nullptr || name == nullptr || value == nullptr) return RIRAVU_ERR_ARGUMENT;
  try {
    std::string message;
    switch (riravu::Set(o->options, name, value, &message)) {
      case riravu::SetResult::kOk:
        break;
      case riravu::SetResult::kUnknownOption:
        o->error = message;
        return RIRAVU_ERR_UNKNOWN_OPTION;
      case riravu::SetResult::kBadValue:
        o->error = message;
        return RIRAVU_ERR_BAD_VALUE;
    }
    // Cleared first so that the message of an earlier failed set does not outlive a successful
    // one.
    o->error.clear();
    o->resolved = riravu::Resolve(o->options, o->settings, o->error);
    return RIRAVU_OK;
  } catch (std::bad_alloc const&) {
    return RIRAVU_ERR_ARGUMENT;
  }
}

// The pointer leads into the object's own string: a later set may change it and freeing the object
// ends it, so callers that keep the message must copy it.
const char* riravu_options_error(const riravu_options* o) {
  return o == nullptr ? "" : o->error.c_str();
}

int riravu_format(const riravu_options* o, double value, char* out, size_t size) {
  if (o == nullptr || (out == nullptr && size > 0)) return RIRAVU_ERR_ARGUMENT;
  if (!o->resolved) return RIRAVU_ERR_CONFLICT;
  try {
    quorin_ustring text;
    riravu::Code code = riravu::Code::kOk;
    switch (riravu::Write(o->settings, value, text, code)) {
      case riravu::Written::kText:
        break;
      case riravu::Written::kMissing:
        return RIRAVU_MISSING;
      case riravu::Written::kRefused:
        // Negated so that a refusal cannot be taken for a text length, which is zero or more.
        return -static_cast<int>(code);
    }
    // Kept per thread so that its capacity is reused from one value to the next; it must be
    // cleared because AppendUtf8 adds to what is there.
    thread_local std::string utf8;
    utf8.clear();
    riravu::AppendUtf8(utf8, text);
    return Give(utf8, out, size);
  } catch (std::bad_alloc const&) {
    return RIRAVU_ERR_ARGUMENT;
  }
}

// Stores nothing from an earlier riravu_format call: it writes the same value again to obtain the
// code, then words it. A value that is not refused gives an empty text and the length 0.
int riravu_format_error(const riravu_options* o, double value, char* out, size_t size) {
  if (o == nullptr || (out == nullptr && size > 0)) return RIRAVU_ERR_ARGUMENT;
  try {
    if (!o->resolved) return Give(o->error, out, size);
    quorin_ustring text;
    riravu::Code code = riravu::Code::kOk;
    if (riravu::Write(o->settings, value, text, code) != riravu::Written::kRefused) {
      return Give(std::string(), out, size);
    }
    return Give(riravu::WriteMessage(o->settings.kind, value, code), out, size);
  } catch (std::bad_alloc const&) {
    return RIRAVU_ERR_ARGUMENT;
  }
}

int riravu_read(const riravu_options* o, const char* utf8, size_t length, riravu_reading* out) {
  if (out == nullptr) return RIRAVU_ERR_ARGUMENT;
  // The length limit protects the later conversion to int, the type in which string lengths and
  // positions are held.
  if (o == nullptr || (utf8 == nullptr && length > 0) || length > static_cast<size_t>(INT_MAX)) {
    return Refuse(out, RIRAVU_ERR_ARGUMENT, "invalid argument");
  }
  if (!o->resolved) return Refuse(out, RIRAVU_ERR_CONFLICT, o->error);
  try {
    const std::string_view input(utf8 == nullptr ? "" : utf8, length);
    return Finish(o, riravu::FromUtf8(input), input, true, out);
  } catch (std::bad_alloc const&) {
    return Refuse(out, RIRAVU_ERR_ARGUMENT, "out of memory");
  }
}

// Length and reported positions count UTF-16 units here, not bytes.
int riravu_read_utf16(const riravu_options* o, const uint16_t* utf16, size_t length,
                      riravu_reading* out) {
  if (out == nullptr) return RIRAVU_ERR_ARGUMENT;
  if (o == nullptr || (utf16 == nullptr && length > 0) || length > static_cast<size_t>(INT_MAX)) {
    return Refuse(out, RIRAVU_ERR_ARGUMENT, "invalid argument");
  }
  if (!o->resolved) return Refuse(out, RIRAVU_ERR_CONFLICT, o->error);
  try {
    const quorin_ustring text(reinterpret_cast<unsigned short const*>(utf16),
                              static_cast<int>(length));
    // The messages quote UTF-8, so the input is encoded once for them; parsing uses the UTF-16
    // text itself.
    std::string input;
    riravu::AppendUtf8(input, text);
    return Finish(o, text, input, false, out);
  } catch (std::bad_alloc const&) {
    return Refuse(out, RIRAVU_ERR_ARGUMENT, "out of memory");
  }
}

int riravu_option_count(void) { return static_cast<int>(riravu::OptionTable().size()); }

const char* riravu_option_name(int option) {
  riravu::OptionInfo const* info = OptionAt(option);
  // Handed out as a C string without a copy, so names in the option table must be NUL-terminated;
  // the same holds for choice, code and caution names below.
  return info == nullptr ? nullptr : info->name.data();
}

const char* riravu_option_type(int option) {
  riravu::OptionInfo const* info = OptionAt(option);
  if (info == nullptr) return nullptr;
  switch (info->type) {
    case riravu::OptionType::kChoice:
      return "choice";
    case riravu::OptionType::kCount:
      return "count";
    case riravu::OptionType::kFlag:
      return "flag";
  }
  return nullptr;
}

// An unknown option or kind also answers 0, just like an option the kind does not take.
int riravu_option_takes(int option, const char* kind, int writing) {
  riravu::OptionInfo const* info = OptionAt(option);
  riravu::Kind k{};
  if (info == nullptr || kind == nullptr || !riravu::KindOf(kind, k)) return 0;
  return riravu::Takes(*info, k, writing != 0) ? 1 : 0;
}

int riravu_choice_count(int option) {
  riravu::OptionInfo const* info = OptionAt(option);
  return info == nullptr ? 0 : static_cast<int>(info->choices.size());
}

const char* riravu_choice_name(int option, int choice) {
  riravu::OptionInfo const* info = OptionAt(option);
  if (info == nullptr || choice < 0 || static_cast<std::size_t>(choice) >= info->choices.size()) {
    return nullptr;
  }
  return info->choices[choice].data();
}

const char* riravu_code_name(int code) {
  const std::string_view name = riravu::CodeName(code);
  return name.empty() ? nullptr : name.data();
}

const char* riravu_caution_name(int caution) {
  const std::string_view name = riravu::CautionName(caution);
  return name.empty() ? nullptr : name.data();
}

// Takes no options object, so the separator is not a setting of any one of them. Characters other
// than the point and the comma are turned down before the platform call, with 0.
int riravu_set_decimal_separator(char separator) {
  if (separator != '.' && separator != ',') return 0;
  return quorin::osutils::SetDecimalSeparator(static_cast<unsigned short>(separator)) ? 1 : 0;
}

}  // extern "C"
