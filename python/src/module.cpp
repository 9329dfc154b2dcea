// riravu._riravu: the core (frontend/) for Python.
//
// Every rule a person meets (option names and values, what options mean,
// the edges of the domain, the messages) is the core's; this module only
// adapts it to Python: keyword arguments become core options, None and NaN
// are the missing value, a refusal becomes an exception, a caution a
// warning. The public format_* and read_* functions are the METH_FASTCALL
// entry points here: one number or one str is written or read without
// leaving C++, with the settings of each distinct set of options resolved
// once and kept. Any other argument (an array-like, a numpy scalar) goes to
// the package's riravu._arrays with the resolved settings, and the loops
// over many values run here again, without the GIL: the inputs are copied
// into C++ buffers first, under the GIL, then read or written with it
// released, and the results turned into Python objects under it again.

#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/mman.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/units/angleinfo.h"
#include "common/units/lengthinfo.h"
#include "common/units/lengthnotations.h"
#include "common/units/settingsformatters.h"
#include "common/units/unitconversion.h"
#include "frontend/messages.h"
#include "frontend/nearest.h"
#include "frontend/options.h"
#include "frontend/quantities.h"
#include "frontend/translations.h"
#include "platform/localization.h"
#include "platform/notificationcenter.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

namespace py = pybind11;

namespace {

using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;
using quorin::utils::quorin_ustring;
using riravu::Code;
using riravu::Kind;
using riravu::OptionId;
using riravu::OptionInfo;
using riravu::OptionType;

// ---- Text between Python and the library ------------------------------------

// Appends the UTF-16 units of code point `c` (at most U+10FFFF).
void PushUnits(Py_UCS4 c, std::vector<std::uint16_t>& out) {
  if (c >= 0x10000) {
    out.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
    out.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    out.push_back(static_cast<std::uint16_t>(c));
  }
}

// Appends the UTF-16 units of a str. False (with a Python error set) when it
// is not ready.
bool AppendUnits(PyObject* str, std::vector<std::uint16_t>& out) {
  if (PyUnicode_READY(str) != 0) return false;
  const Py_ssize_t n = PyUnicode_GET_LENGTH(str);
  const int kind = PyUnicode_KIND(str);
  const void* data = PyUnicode_DATA(str);
  if (kind == PyUnicode_1BYTE_KIND) {
    const auto* p = static_cast<const Py_UCS1*>(data);
    out.insert(out.end(), p, p + n);
  } else if (kind == PyUnicode_2BYTE_KIND) {
    const auto* p = static_cast<const Py_UCS2*>(data);
    out.insert(out.end(), p, p + n);
  } else {
    const auto* p = static_cast<const Py_UCS4*>(data);
    for (Py_ssize_t i = 0; i < n; ++i) PushUnits(p[i], out);
  }
  return true;
}

// Appends fixed-width UCS4 text (a numpy str_ item), up to its first NUL. A
// value beyond U+10FFFF (numpy does not check the data of a view) is no
// character: it becomes U+FFFD.
void AppendUcs4(const Py_UCS4* p, Py_ssize_t width, std::vector<std::uint16_t>& out) {
  for (Py_ssize_t i = 0; i < width && p[i] != 0; ++i) {
    PushUnits(p[i] > 0x10FFFF ? Py_UCS4{0xFFFD} : p[i], out);
  }
}

// A new str of UTF-16 units; ASCII, the usual case, is copied straight in.
PyObject* NewStr(const std::uint16_t* units, Py_ssize_t n) {
  if (n <= 64) {
    // Short, the usual text: copied once, then kept if it was all ASCII.
    Py_UCS1 ascii[64];
    std::uint16_t all = 0;
    for (Py_ssize_t i = 0; i < n; ++i) {
      all |= units[i];
      ascii[i] = static_cast<Py_UCS1>(units[i]);
    }
    if (all < 0x80) {
      PyObject* s = PyUnicode_New(n, 127);
      if (s != nullptr) std::memcpy(PyUnicode_DATA(s), ascii, static_cast<std::size_t>(n));
      return s;
    }
  } else {
    std::uint16_t all = 0;
    for (Py_ssize_t i = 0; i < n; ++i) all |= units[i];
    if (all < 0x80) {
      PyObject* s = PyUnicode_New(n, 127);
      if (s == nullptr) return nullptr;
      auto* out = static_cast<Py_UCS1*>(PyUnicode_DATA(s));
      for (Py_ssize_t i = 0; i < n; ++i) out[i] = static_cast<Py_UCS1>(units[i]);
      return s;
    }
  }
  int order = -1;  // little-endian, as the units are in memory here
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(units), n * 2, "surrogatepass",
                               &order);
}

PyObject* NewStr(quorin_ustring const& text) { return NewStr(text.c_str(), text.length()); }

// The library counts a text's units in an int.
constexpr std::size_t kMostUnits = static_cast<std::size_t>(std::numeric_limits<int>::max());

// Counts code points of UTF-16 units (a surrogate pair is one).
Py_ssize_t CodePoints(const std::uint16_t* units, Py_ssize_t n) {
  Py_ssize_t count = 0;
  for (Py_ssize_t i = 0; i < n; ++i) {
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    const bool after_high = i > 0 && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF;
    if (!(low && after_high)) ++count;
  }
  return count;
}

// ---- Options ------------------------------------------------------------------

// The package's option arguments. kErrors is Python's own: what a reading
// call does with a text it cannot read.
enum Errors : int { kRaise = 0, kCoerce = 1, kReport = 2 };
constexpr std::string_view kErrorsNames[] = {"raise", "coerce", "report"};

// What a public function does.
enum class Op : int { kWrite, kRead, kParse };

// Python's spelling of a core option name: "area-unit" -> "area_unit".
std::string PythonName(std::string_view core_name) {
  std::string name(core_name);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

// Interned at import, so that a keyword is usually found by its address.
PyObject* g_option_names[riravu::kOptionCount] = {};
PyObject* g_errors_name = nullptr;
// The enum of each choice option (riravu.LengthUnit for "unit"), registered
// by the package; a member of another one is refused.
PyObject* g_option_enums[riravu::kOptionCount] = {};
// The package's functions this module calls: for array-likes, for a refusal
// (the ReadError to raise) and for a caution (the warning).
PyObject* g_format_values = nullptr;
PyObject* g_read_texts = nullptr;
PyObject* g_read_error = nullptr;
PyObject* g_warn_caution = nullptr;

struct Function {
  char const* name;  // "format_length"
  Kind kind;
  Op op;
};

bool Writing(Op op) { return op == Op::kWrite; }

// Whether `function` takes option `info` as a keyword.
bool TakesKeyword(Function const& function, OptionInfo const& info) {
  if (function.op == Op::kParse) {
    return info.id != OptionId::kMode && info.id != OptionId::kStrict &&
           riravu::Takes(info, function.kind, false);
  }
  return riravu::Takes(info, function.kind, Writing(function.op));
}

// A keyword no option of the function has: a TypeError, with the core's
// message (and its nearest name, in Python's spelling) for a name the kind
// has no option of.
void UnexpectedKeyword(Function const& function, PyObject* name) {
  const char* typed = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
  if (typed == nullptr) {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "%s() keywords must be strings", function.name);
    return;
  }
  std::string core(typed);
  for (char& c : core) {
    if (c == '_') c = '-';
  }
  OptionInfo const* info = riravu::FindOption(core, function.kind);
  if (info != nullptr && riravu::TakesAny(*info, function.kind)) {
    PyErr_Format(PyExc_TypeError, "%s() does not take \"%s\": %s %s does", function.name, typed,
                 function.op == Op::kWrite ? "reading" : "writing",
                 std::string(riravu::Noun(function.kind)).c_str());
    return;
  }
  riravu::Options scratch(function.kind);
  std::string message;
  riravu::Set(scratch, core, "", &message, typed,
              [](std::string_view core_name) { return PythonName(core_name); });
  PyErr_SetString(PyExc_TypeError, message.c_str());
}

// The ASCII text of a str (a choice name), or false.
bool AsciiText(PyObject* value, std::string_view& text) {
  if (PyUnicode_READY(value) != 0) {
    PyErr_Clear();
    return false;
  }
  if (!PyUnicode_IS_ASCII(value)) return false;
  text = std::string_view(static_cast<const char*>(PyUnicode_DATA(value)),
                          static_cast<std::size_t>(PyUnicode_GET_LENGTH(value)));
  return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// Hands `text` to the core's Set, which refuses it with its message: a
// ValueError.
bool Refuse(riravu::Options& options, OptionInfo const& info, std::string const& text) {
  std::string message;
  const std::string spelled = PythonName(info.name);
  if (riravu::Set(options, info.name, text, &message, spelled, [](std::string_view core) {
        return PythonName(core);
      }) == riravu::SetResult::kOk) {
    return true;  // the core takes it after all
  }
  PyErr_SetString(PyExc_ValueError, message.c_str());
  return false;
}

bool IsNumpyBool(PyObject* value) {
  const std::string_view name = Py_TYPE(value)->tp_name;
  return name == "numpy.bool_" || name == "numpy.bool";
}

// One keyword argument into `options`; false with a Python error set.
bool SetOption(riravu::Options& options, OptionInfo const& info, PyObject* value) {
  const int id = static_cast<int>(info.id);
  // The Python name, for the messages only: nothing is allocated on the way
  // of an option given right.
  const auto name = [&info] { return PythonName(info.name); };
  switch (info.type) {
    case OptionType::kChoice: {
      // A str, or a member of the option's own enum (a str too); a member
      // of another option's enum is a slip. A plain str is the usual case.
      auto* own = reinterpret_cast<PyTypeObject*>(g_option_enums[id]);
      bool slip = !PyUnicode_Check(value);
      if (!slip && !PyUnicode_CheckExact(value) &&
          (own == nullptr || !PyObject_TypeCheck(value, own))) {
        for (PyObject* other : g_option_enums) {
          slip = slip || (other != nullptr &&
                          PyObject_TypeCheck(value, reinterpret_cast<PyTypeObject*>(other)));
        }
      }
      if (slip) {
        const std::string wanted =
            own != nullptr ? std::string("a str or riravu.") + own->tp_name : std::string("a str");
        PyErr_Format(PyExc_TypeError, "%s must be %s, not %s", name().c_str(), wanted.c_str(),
                     Py_TYPE(value)->tp_name);
        return false;
      }
      std::string_view text;
      if (AsciiText(value, text)) {
        for (std::size_t i = 0; i < info.choices.size(); ++i) {
          if (SameIgnoringCase(text, info.choices[i])) {
            riravu::SetValue(options, info.id, static_cast<int>(i));
            return true;
          }
        }
        return Refuse(options, info, std::string(text));
      }
      std::vector<std::uint16_t> buffer;
      if (!AppendUnits(value, buffer)) return false;
      std::string utf8;
      riravu::AppendUtf8(utf8, quorin_ustring(buffer.data(), static_cast<int>(buffer.size())));
      return Refuse(options, info, utf8);
    }
    case OptionType::kCount: {
      if (PyBool_Check(value) || IsNumpyBool(value) || !PyIndex_Check(value)) {
        PyErr_Format(PyExc_TypeError, "%s must be an int from 0 to 9, not %s", name().c_str(),
                     Py_TYPE(value)->tp_name);
        return false;
      }
      PyObject* number = PyNumber_Index(value);
      if (number == nullptr) return false;
      int overflow = 0;
      const long n = PyLong_AsLongAndOverflow(number, &overflow);
      std::string text;
      if (overflow == 0 && n >= 0 && n <= 9) {
        Py_DECREF(number);
        if (riravu::SetValue(options, info.id, static_cast<int>(n))) return true;
        return Refuse(options, info, std::to_string(n));
      }
      PyObject* shown = PyObject_Str(number);
      Py_DECREF(number);
      if (shown == nullptr) return false;
      const char* digits = PyUnicode_AsUTF8(shown);
      if (digits != nullptr) text = digits;
      Py_DECREF(shown);
      if (digits == nullptr) return false;
      return Refuse(options, info, text);
    }
    case OptionType::kFlag:
      if (!PyBool_Check(value) && !IsNumpyBool(value)) {
        PyErr_Format(PyExc_TypeError, "%s must be True or False, not %s", name().c_str(),
                     Py_TYPE(value)->tp_name);
        return false;
      }
      riravu::SetValue(options, info.id, PyObject_IsTrue(value));
      return true;
  }
  return true;
}

bool SetErrors(Function const& function, PyObject* value, int& errors) {
  std::string_view text;
  if (!PyUnicode_Check(value)) {
    PyErr_Format(PyExc_TypeError, "%s(): errors must be a str, one of: raise, coerce, report",
                 function.name);
    return false;
  }
  if (AsciiText(value, text)) {
    for (int i = 0; i < 3; ++i) {
      if (text == kErrorsNames[i]) {
        errors = i;
        return true;
      }
    }
  }
  PyObject* shown = PyObject_Repr(value);
  if (shown == nullptr) return false;
  PyErr_Format(PyExc_ValueError, "errors=%U is not one of: raise, coerce, report", shown);
  Py_DECREF(shown);
  return false;
}

// The option of keyword `name` that `function` takes; else the first of the
// name (for the message), or nullptr. Two options may share a name where
// kinds give it other values: "format" of lengths and of angles.
OptionInfo const* KeywordOption(Function const& function, PyObject* name) {
  OptionInfo const* first = nullptr;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < riravu::kOptionCount; ++i) {
      const bool same =
          pass == 0 ? name == g_option_names[i]
                    : PyUnicode_Check(name) && PyUnicode_Compare(name, g_option_names[i]) == 0;
      if (!same) continue;
      OptionInfo const& info = riravu::Info(static_cast<OptionId>(i));
      if (TakesKeyword(function, info)) return &info;
      if (first == nullptr) first = &info;
    }
    if (PyErr_Occurred() != nullptr) PyErr_Clear();
    if (first != nullptr) return first;
  }
  return nullptr;
}

bool IsErrors(PyObject* name) {
  if (name == g_errors_name) return true;
  const bool same = PyUnicode_Check(name) && PyUnicode_Compare(name, g_errors_name) == 0;
  if (PyErr_Occurred() != nullptr) PyErr_Clear();
  return same;
}

// The keywords of a call as core options; None is an option not given.
bool TakeKeywords(Function const& function, PyObject* const* values, PyObject* names,
                  riravu::Options& options, int& errors) {
  options = riravu::Options(function.kind);
  errors = kRaise;
  if (function.op == Op::kParse) riravu::SetValue(options, OptionId::kStrict, 1);
  if (names == nullptr) return true;
  const Py_ssize_t count = PyTuple_GET_SIZE(names);
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* name = PyTuple_GET_ITEM(names, i);
    PyObject* value = values[i];
    OptionInfo const* info = KeywordOption(function, name);
    if (info == nullptr || !TakesKeyword(function, *info)) {
      if (function.op != Op::kWrite && IsErrors(name)) {
        if (!SetErrors(function, value, errors)) return false;
        continue;
      }
      UnexpectedKeyword(function, name);
      return false;
    }
    if (value == Py_None) continue;
    if (!SetOption(options, *info, value)) return false;
  }
  return true;
}

// ---- Resolved settings, kept -------------------------------------------------

struct OptionsHash {
  std::size_t operator()(riravu::Options const& o) const noexcept {
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(o.kind);
    for (const std::int8_t v : o.given) {
      h = (h ^ static_cast<std::uint8_t>(v)) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};

using SettingsPtr = std::shared_ptr<riravu::Settings const>;

// The settings of each distinct set of options, resolved once. Used under
// the GIL only; a call that releases it holds its own reference.
std::unordered_map<riravu::Options, SettingsPtr, OptionsHash>& Resolved() {
  static auto* resolved = new std::unordered_map<riravu::Options, SettingsPtr, OptionsHash>();
  return *resolved;
}

SettingsPtr Resolve(riravu::Options const& options) {
  auto& resolved = Resolved();
  auto found = resolved.find(options);
  if (found != resolved.end()) return found->second;
  auto settings = std::make_shared<riravu::Settings>();
  std::string message;
  if (!riravu::Resolve(options, *settings, message)) {
    PyErr_SetString(PyExc_ValueError, message.c_str());
    return nullptr;
  }
  if (resolved.size() >= 1024) resolved.clear();  // a program making options up as it goes
  resolved.emplace(options, settings);
  return settings;
}

// The settings handed to riravu._arrays and to the formatter objects.
struct Held {
  SettingsPtr settings;
};

py::object Handle(SettingsPtr const& settings) { return py::cast(Held{settings}); }

// ---- One value, one text ---------------------------------------------------------

PyObject* WriteOne(riravu::Settings const& settings, double value) {
  quorin_ustring text;
  Code code = Code::kOk;
  switch (riravu::Write(settings, value, text, code)) {
    case riravu::Written::kText:
      return NewStr(text);
    case riravu::Written::kMissing:
      Py_RETURN_NONE;
    case riravu::Written::kRefused:
      break;
  }
  PyErr_SetString(PyExc_ValueError, riravu::WriteMessage(settings.kind, value, code).c_str());
  return nullptr;
}

// A reading as Python sees it: positions in code points of the str.
struct Outcome {
  riravu::Reading reading;
  Py_ssize_t position = -1;  // -1: the reader cannot tell
  Py_ssize_t length = 0;
};

Outcome InCodePoints(riravu::Reading const& reading, const std::uint16_t* units, int count) {
  Outcome o{reading};
  if (reading.ok || reading.position < 0 || reading.position > count) return o;
  const int end =
      reading.position + reading.length <= count ? reading.position + reading.length : count;
  o.position = CodePoints(units, reading.position);
  o.length = CodePoints(units, end) - o.position;
  return o;
}

// The ReadError (ParseError) of a text that could not be read, from the
// package: error(text, kind, code, position, length, column, message, index).
PyObject* NewReadError(PyObject* text, riravu::Settings const& settings, Outcome const& o,
                       quorin_ustring const& units, PyObject* index) {
  std::string input;
  riravu::AppendUtf8(input, units);
  const std::string message = riravu::ReadMessage(settings.kind, input, units, o.reading);
  py::object position = o.position < 0 ? py::none() : py::object(py::int_(o.position));
  py::object column = o.reading.column <= 0 ? py::none() : py::object(py::int_(o.reading.column));
  PyObject* error =
      PyObject_CallFunction(g_read_error, "OiiOnOsO", text, static_cast<int>(settings.kind),
                            static_cast<int>(o.reading.code), position.ptr(), o.length,
                            column.ptr(), message.c_str(), index);
  return error;
}

// Warns of the caution of a text read all the same; false when the warning
// is an error (a "error" filter).
bool WarnCaution(PyObject* text, quorin_ustring const& units,
                 quorin::units::typedinput::ReadCaution caution, PyObject* index, Py_ssize_t count,
                 int stacklevel) {
  std::string input;
  riravu::AppendUtf8(input, units);
  const std::string message = riravu::CautionMessage(input, caution);
  PyObject* done = PyObject_CallFunction(g_warn_caution, "OisOni", text, static_cast<int>(caution),
                                         message.c_str(), index, count, stacklevel);
  if (done == nullptr) return false;
  Py_DECREF(done);
  return true;
}

PyObject* ReadOne(riravu::Settings const& settings, int errors, PyObject* text) {
  // The usual text, short and of 1-byte characters, is copied through the
  // stack into the string's own inline units: nothing is allocated.
  constexpr Py_ssize_t kShort = 64;
  std::uint16_t shortcut[kShort];
  std::vector<std::uint16_t> buffer;
  if (PyUnicode_READY(text) != 0) return nullptr;
  const std::uint16_t* data = shortcut;
  Py_ssize_t size = PyUnicode_GET_LENGTH(text);
  if (PyUnicode_KIND(text) == PyUnicode_1BYTE_KIND && size <= kShort) {
    const auto* p = static_cast<const Py_UCS1*>(PyUnicode_DATA(text));
    for (Py_ssize_t i = 0; i < size; ++i) shortcut[i] = p[i];
  } else {
    if (!AppendUnits(text, buffer)) return nullptr;
    if (buffer.size() > kMostUnits) {
      PyErr_SetString(PyExc_ValueError, "text is too long to read");
      return nullptr;
    }
    data = buffer.data();
    size = static_cast<Py_ssize_t>(buffer.size());
  }
  const int count = static_cast<int>(size);
  const quorin_ustring units(data, count);
  const riravu::Reading reading = riravu::Read(settings, units);
  if (reading.ok) {
    if (reading.caution != quorin::units::typedinput::ReadCaution::kNone &&
        !WarnCaution(text, units, reading.caution, Py_None, 1, 2)) {
      return nullptr;
    }
    if (errors == kReport) return Py_BuildValue("(d[])", reading.value);
    return PyFloat_FromDouble(reading.value);
  }
  if (errors == kCoerce) return PyFloat_FromDouble(std::nan(""));
  PyObject* error =
      NewReadError(text, settings, InCodePoints(reading, data, count), units, Py_None);
  if (error == nullptr) return nullptr;
  if (errors == kRaise) {
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error)), error);
    Py_DECREF(error);
    return nullptr;
  }
  PyObject* report = Py_BuildValue("(d[(iN)])", std::nan(""), 0, error);
  return report;
}

bool IsMissingText(PyObject* text) {
  return text == Py_None || (PyFloat_Check(text) && std::isnan(PyFloat_AS_DOUBLE(text)));
}

// ---- The public functions ------------------------------------------------------------

// The last options of each function and their settings: a loop calling one
// function with the same keywords finds them without hashing.
struct Last {
  riravu::Options options{};
  SettingsPtr settings;
  SettingsPtr plain;  // of a call without keywords
};

PyObject* Call(Function const& function, Last& last, PyObject* const* args, Py_ssize_t nargs,
               PyObject* kwnames) {
  if (nargs != 1) {
    PyErr_Format(PyExc_TypeError, "%s() takes exactly one positional argument (%zd given)",
                 function.name, nargs);
    return nullptr;
  }
  int errors = kRaise;
  SettingsPtr const* held = &last.plain;
  if (kwnames != nullptr || last.plain == nullptr) {
    riravu::Options options;
    if (!TakeKeywords(function, args + 1, kwnames, options, errors)) return nullptr;
    if (last.settings == nullptr || !(last.options == options)) {
      SettingsPtr settings = Resolve(options);
      if (settings == nullptr) return nullptr;
      last.options = options;
      last.settings = std::move(settings);
    }
    if (kwnames == nullptr) last.plain = last.settings;
    held = &last.settings;
  }
  riravu::Settings const& settings = **held;
  if (g_format_values == nullptr || g_read_texts == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "riravu is not initialised: import riravu");
    return nullptr;
  }
  PyObject* arg = args[0];
  if (function.op == Op::kWrite) {
    if (PyFloat_Check(arg)) return WriteOne(settings, PyFloat_AS_DOUBLE(arg));
    if (PyLong_CheckExact(arg)) {
      const double value = PyLong_AsDouble(arg);
      if (value == -1.0 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        PyErr_SetString(
            PyExc_ValueError,
            (std::string(function.name) + "(): value is beyond the float range").c_str());
        return nullptr;
      }
      return WriteOne(settings, value);
    }
    if (arg == Py_None) Py_RETURN_NONE;
    return PyObject_CallFunctionObjArgs(g_format_values, arg, Handle(*held).ptr(), nullptr);
  }
  if (PyUnicode_Check(arg)) return ReadOne(settings, errors, arg);
  if (IsMissingText(arg)) {
    if (errors == kReport) return Py_BuildValue("(d[])", std::nan(""));
    return PyFloat_FromDouble(std::nan(""));
  }
  return PyObject_CallFunction(g_read_texts, "OOi", arg, Handle(*held).ptr(), errors);
}

// The last options of every function, by operation and kind.
Last g_last[3][riravu::kKindCount];

template <int K, int O>
PyObject* Entry(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr char const* kNames[3][riravu::kKindCount] = {
      {"format_length", "format_area", "format_volume", "format_angle", "format_scale"},
      {"read_length", "read_area", "read_volume", "read_angle", "read_scale"},
      {"parse_length", "parse_area", "parse_volume", "parse_angle", "parse_scale"},
  };
  static constexpr Function kFunction{kNames[O][K], static_cast<Kind>(K), static_cast<Op>(O)};
  Last& last = g_last[O][K];
  // The commonest call, one float and no keywords, straight on.
  if constexpr (O == static_cast<int>(Op::kWrite)) {
    if (nargs == 1 && kwnames == nullptr && last.plain != nullptr && PyFloat_CheckExact(args[0])) {
      return WriteOne(*last.plain, PyFloat_AS_DOUBLE(args[0]));
    }
  }
  return Call(kFunction, last, args, nargs, kwnames);
}

using EntryPoint = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);

constexpr int kFunctionCount = 11;
struct Public {
  char const* name;
  EntryPoint entry;
  PyMethodDef def;
  std::string doc;
};

Public g_public[kFunctionCount] = {
    {"format_length", &Entry<0, 0>, {}, {}}, {"format_area", &Entry<1, 0>, {}, {}},
    {"format_volume", &Entry<2, 0>, {}, {}}, {"format_angle", &Entry<3, 0>, {}, {}},
    {"format_scale", &Entry<4, 0>, {}, {}},  {"read_length", &Entry<0, 1>, {}, {}},
    {"read_area", &Entry<1, 1>, {}, {}},     {"read_volume", &Entry<2, 1>, {}, {}},
    {"read_angle", &Entry<3, 1>, {}, {}},    {"read_scale", &Entry<4, 1>, {}, {}},
    {"parse_length", &Entry<0, 2>, {}, {}},
};

// ---- Many values, many texts ------------------------------------------------------

// Formats a flat float64 array into an array of the given shape: numpy str_
// when every value is a number, object (None for NaN) otherwise. For the
// objects the texts go to rows of kStride units first (the rare longer one
// to a list of its own) without the GIL. A value the core refuses ends the
// loop: the result is then (flat index, message).
constexpr int kStride = 28;

struct Texts {
  std::vector<std::uint16_t> rows;  // kStride units per value
  std::vector<std::uint8_t> sizes;  // units in the row; kLong: in `longer`; kMissing: NaN
  std::vector<std::pair<py::ssize_t, quorin_ustring>> longer;
  static constexpr std::uint8_t kLong = 254;
  static constexpr std::uint8_t kMissing = 255;
};

// One text into a row of `width` UCS4 characters, padded with NULs; false
// when it does not fit.
bool ToRow(quorin_ustring const& text, Py_UCS4* row, py::ssize_t width) {
  const std::uint16_t* units = text.c_str();
  const int count = text.length();
  if (count <= width) {
    // The usual text has no surrogate: each unit is a character.
    unsigned surrogates = 0;
    for (int k = 0; k < count; ++k) {
      row[k] = units[k];
      surrogates |= (units[k] & 0xF800u) == 0xD800u;
    }
    if (surrogates == 0) {
      for (py::ssize_t k = count; k < width; ++k) row[k] = 0;
      return true;
    }
  }
  Py_UCS4* to = row;
  Py_UCS4* const end = row + width;
  for (int k = 0; k < count; ++k) {
    if (to == end) return false;
    Py_UCS4 c = units[k];
    if (c >= 0xD800 && c <= 0xDBFF && k + 1 < count && units[k + 1] >= 0xDC00 &&
        units[k + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[k + 1] - 0xDC00u);
      ++k;
    }
    *to++ = c;
  }
  while (to < end) *to++ = 0;
  return true;
}

struct Refusal {
  py::ssize_t index = -1;
  Code code = Code::kOk;
};

py::object Refused(riravu::Settings const& s, const double* in, Refusal const& r) {
  return py::make_tuple(r.index, riravu::WriteMessage(s.kind, in[r.index], r.code));
}

py::object FormatManyObjects(riravu::Settings const& s, const double* in, py::ssize_t n,
                             std::vector<py::ssize_t> const& shape);

// Asks for huge pages under a large result not yet written: a million texts
// are some 40 MB, and the faults of its 4 KB pages cost as much as a
// quarter of writing them. Only a hint; nothing changes where the system
// does not take it.
void Spacious(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  if (bytes < 4 * kHuge) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// The usual case, no NaN: the texts go straight into a str_ array as wide as
// the widest of the first few thousand; the rare wider text later on is kept
// aside and the array widened once at the end. A NaN on the way sends the
// values to the objects instead.
py::object FormatMany(Held const& held, py::array_t<double, py::array::c_style> values,
                      std::vector<py::ssize_t> const& shape) {
  const SettingsPtr keep = held.settings;
  riravu::Settings const& s = *keep;
  const py::ssize_t n = values.size();
  py::ssize_t cells = 1;
  bool fits = true;
  for (const py::ssize_t extent : shape) {
    fits = fits && extent >= 0 && !__builtin_mul_overflow(cells, extent, &cells);
  }
  if (!fits || cells != n) throw py::value_error("the shape does not hold the values");
  const double* in = values.data();
  bool missing = false;
  py::ssize_t width = 1;
  Refusal refusal;
  {
    py::gil_scoped_release release;
    const py::ssize_t sample = n < 2048 ? n : 2048;
    quorin_ustring text;
    for (py::ssize_t i = 0; i < sample; ++i) {
      Code code = Code::kOk;
      const riravu::Written written = riravu::Write(s, in[i], text, code);
      if (written == riravu::Written::kMissing) {
        missing = true;
        break;
      }
      if (written == riravu::Written::kRefused) {
        refusal = {i, code};
        break;
      }
      const py::ssize_t w = CodePoints(text.c_str(), text.length());
      if (w > width) width = w;
    }
  }
  if (refusal.index >= 0) return Refused(s, in, refusal);
  if (missing) return FormatManyObjects(s, in, n, shape);
  py::array out(py::dtype("<U" + std::to_string(width)), shape);
  auto* chars = static_cast<Py_UCS4*>(out.mutable_data());
  Spacious(chars, static_cast<std::size_t>(n * width) * sizeof(Py_UCS4));
  std::vector<std::pair<py::ssize_t, quorin_ustring>> wider;
  py::ssize_t widest = width;
  {
    py::gil_scoped_release release;
    quorin_ustring text;
    for (py::ssize_t i = 0; i < n; ++i) {
      Code code = Code::kOk;
      const riravu::Written written = riravu::Write(s, in[i], text, code);
      if (written == riravu::Written::kMissing) {
        missing = true;  // the texts go to objects after all
        break;
      }
      if (written == riravu::Written::kRefused) {
        refusal = {i, code};
        break;
      }
      if (!ToRow(text, chars + i * width, width)) {
        const py::ssize_t w = CodePoints(text.c_str(), text.length());
        if (w > widest) widest = w;
        wider.emplace_back(i, text);
      }
    }
  }
  if (refusal.index >= 0) return Refused(s, in, refusal);
  if (missing) return FormatManyObjects(s, in, n, shape);
  if (wider.empty()) return out;
  py::array wide(py::dtype("<U" + std::to_string(widest)), shape);
  auto* wide_chars = static_cast<Py_UCS4*>(wide.mutable_data());
  {
    py::gil_scoped_release release;
    for (py::ssize_t i = 0; i < n; ++i) {
      std::memcpy(wide_chars + i * widest, chars + i * width,
                  static_cast<std::size_t>(width) * sizeof(Py_UCS4));
      std::memset(wide_chars + i * widest + width, 0,
                  static_cast<std::size_t>(widest - width) * sizeof(Py_UCS4));
    }
    for (auto const& [i, text] : wider) ToRow(text, wide_chars + i * widest, widest);
  }
  return wide;
}

// With NaN: an object array, None for each NaN.
py::object FormatManyObjects(riravu::Settings const& s, const double* in, py::ssize_t n,
                             std::vector<py::ssize_t> const& shape) {
  Texts t;
  Refusal refusal;
  {
    py::gil_scoped_release release;
    t.rows.resize(static_cast<std::size_t>(n) * kStride);
    t.sizes.resize(static_cast<std::size_t>(n));
    quorin_ustring text;
    for (py::ssize_t i = 0; i < n; ++i) {
      Code code = Code::kOk;
      const riravu::Written written = riravu::Write(s, in[i], text, code);
      if (written == riravu::Written::kMissing) {
        t.sizes[static_cast<std::size_t>(i)] = Texts::kMissing;
        continue;
      }
      if (written == riravu::Written::kRefused) {
        refusal = {i, code};
        break;
      }
      const int count = text.length();
      if (count <= kStride) {
        std::memcpy(&t.rows[static_cast<std::size_t>(i) * kStride], text.c_str(),
                    static_cast<std::size_t>(count) * 2);
        t.sizes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count);
      } else {
        t.sizes[static_cast<std::size_t>(i)] = Texts::kLong;
        t.longer.emplace_back(i, text);
      }
    }
  }
  if (refusal.index >= 0) return Refused(s, in, refusal);
  std::size_t next_long = 0;
  py::array out(py::dtype("O"), shape);
  auto** items = static_cast<PyObject**>(out.mutable_data());
  for (py::ssize_t i = 0; i < n; ++i) {
    PyObject* item;
    const std::uint8_t size = t.sizes[static_cast<std::size_t>(i)];
    if (size == Texts::kMissing) {
      item = Py_None;
      Py_INCREF(item);
    } else if (size == Texts::kLong) {
      item = NewStr(t.longer[next_long++].second);
    } else {
      item = NewStr(&t.rows[static_cast<std::size_t>(i) * kStride], size);
    }
    if (item == nullptr) throw py::error_already_set();
    Py_XDECREF(items[i]);
    items[i] = item;
  }
  return out;
}

// The texts a call has read, kept for their repeats: a column of lengths
// holds the same few thousand texts many times over, and finding one here
// costs a fraction of reading it again. Short texts only, in a table whose
// pages the system gives as they are first touched; a call whose texts
// hardly repeat (fewer than 1 in 32 of its first 4096) stops looking.
class Seen {
 public:
  explicit Seen(py::ssize_t n) : on_(n >= kLeast) {
    while (slots_ < kMostSlots && slots_ * 4 < static_cast<std::size_t>(n)) slots_ *= 2;
  }
  Seen(Seen const&) = delete;
  Seen& operator=(Seen const&) = delete;
  ~Seen() { std::free(table_); }

  // The reading of a text read before, or nullptr; `slot` is where to keep
  // this one's (kNoSlot: nowhere).
  riravu::Reading const* Find(const std::uint16_t* units, int count, std::size_t& slot) {
    slot = kNoSlot;
    if (!on_ || count == 0 || count > kLongest) return nullptr;
    if (++looked_ == kTrial && hits_ * 32 < kTrial) {
      on_ = false;  // hardly a repeat: reading each is cheaper
      return nullptr;
    }
    if (table_ == nullptr) {
      table_ = static_cast<Entry*>(std::calloc(slots_, sizeof(Entry)));
      if (table_ == nullptr) {
        on_ = false;
        return nullptr;
      }
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (int k = 0; k < count; ++k) hash = (hash ^ units[k]) * 1099511628211ull;
    hash ^= hash >> 29;
    for (std::size_t probe = 0; probe < 8; ++probe) {
      const std::size_t at = (static_cast<std::size_t>(hash) + probe) & (slots_ - 1);
      Entry const& e = table_[at];
      if (e.count == 0) {
        slot = at;
        return nullptr;
      }
      if (e.count == count &&
          std::memcmp(e.units, units, static_cast<std::size_t>(count) * 2) == 0) {
        ++hits_;
        return &e.reading;
      }
    }
    return nullptr;
  }

  void Keep(std::size_t slot, const std::uint16_t* units, int count,
            riravu::Reading const& reading) {
    if (slot == kNoSlot) return;
    Entry& e = table_[slot];
    e.count = static_cast<std::uint8_t>(count);
    std::memcpy(e.units, units, static_cast<std::size_t>(count) * 2);
    e.reading = reading;
  }

  static constexpr std::size_t kNoSlot = ~std::size_t{0};

 private:
  static constexpr py::ssize_t kLeast = 1024;  // fewer texts are read as they come
  static constexpr int kLongest = 22;
  static constexpr std::size_t kMostSlots = std::size_t{1} << 16;
  static constexpr std::size_t kTrial = 4096;
  struct Entry {
    std::uint8_t count;  // 0: empty
    std::uint16_t units[kLongest];
    riravu::Reading reading;
  };
  Entry* table_ = nullptr;
  std::size_t slots_ = 256;
  bool on_;
  std::size_t looked_ = 0;
  std::size_t hits_ = 0;
};

// Reads the texts of a list, a tuple or a flat numpy array of objects or of
// str_. Returns (values, failures, cautions): a float64 array with NaN where
// a text was missing (None or NaN) or unreadable; for each text not read,
// (index, code, position, length, column, message) with positions in code
// points (None where the reader cannot tell) and no message when `messages`
// is false; for the first text read with a caution, (index, caution,
// message, count) in a list, empty when there is none. A non-str item raises
// TypeError naming its index.
py::tuple ReadMany(Held const& held, py::handle texts, std::string const& argument, bool messages) {
  const SettingsPtr keep = held.settings;
  riravu::Settings const& s = *keep;
  std::vector<std::uint16_t> units;
  std::vector<std::int64_t> ends;
  std::vector<char> missing;
  const auto bad_item = [&argument](py::ssize_t i, PyObject* item) {
    const std::string type = Py_TYPE(item)->tp_name;
    const std::string what = PyBytes_Check(item) ? " (decode bytes to str first)" : "";
    throw py::type_error(argument + "[" + std::to_string(i) + "] must be str, None or NaN, not " +
                         type + what);
  };
  const auto take = [&](py::ssize_t i, PyObject* item) {
    if (PyUnicode_Check(item)) {
      const std::size_t before = units.size();
      if (!AppendUnits(item, units)) throw py::error_already_set();
      if (units.size() - before > kMostUnits) {
        throw py::value_error(argument + "[" + std::to_string(i) + "] is too long to read");
      }
      missing.push_back(0);
    } else if (IsMissingText(item)) {
      missing.push_back(1);
    } else {
      bad_item(i, item);
    }
    ends.push_back(static_cast<std::int64_t>(units.size()));
  };

  // The items, however they are held.
  PyObject* const* objects = nullptr;
  const Py_UCS4* chars = nullptr;
  py::ssize_t width = 0;
  py::ssize_t n = 0;
  py::array array;
  if (PyList_Check(texts.ptr()) || PyTuple_Check(texts.ptr())) {
    n = PySequence_Fast_GET_SIZE(texts.ptr());
    objects = PySequence_Fast_ITEMS(texts.ptr());
  } else {
    // The items are walked as one C-ordered run.
    array = py::array::ensure(texts, py::array::c_style);
    if (!array) throw py::error_already_set();
    n = array.size();
    const char type = array.dtype().kind();
    if (type == 'O') {
      objects = static_cast<PyObject* const*>(array.data());
    } else if (type == 'U') {
      width = array.itemsize() / 4;
      chars = static_cast<const Py_UCS4*>(array.data());
    } else {
      throw py::type_error(argument + " must hold str, not " + std::string(py::str(array.dtype())));
    }
  }

  py::array_t<double> values(n);
  double* out = values.mutable_data();
  struct Failure {
    py::ssize_t index;
    Outcome outcome;
    std::string message;
  };
  std::vector<Failure> failures;
  py::ssize_t cautions = 0;
  py::ssize_t first_caution = -1;
  quorin::units::typedinput::ReadCaution caution{};
  std::string caution_message;
  // In blocks: the texts of one are copied under the GIL, then read without
  // it, so the buffers stay small and warm.
  constexpr py::ssize_t kBlock = 16384;
  Seen seen(n);
  ends.reserve(kBlock);
  missing.reserve(kBlock);
  units.reserve(kBlock * 16);
  for (py::ssize_t first = 0; first < n; first += kBlock) {
    const py::ssize_t last = first + kBlock < n ? first + kBlock : n;
    units.clear();
    ends.clear();
    missing.clear();
    if (objects != nullptr) {
      // A list may change while the GIL is not held: its items are read
      // here only, with it.
      if ((PyList_Check(texts.ptr()) && PyList_GET_SIZE(texts.ptr()) < last)) {
        throw py::value_error(argument + " changed size while it was read");
      }
      if (PyList_Check(texts.ptr())) objects = PySequence_Fast_ITEMS(texts.ptr());
      for (py::ssize_t i = first; i < last; ++i) take(i, objects[i]);
    } else {
      for (py::ssize_t i = first; i < last; ++i) {
        AppendUcs4(chars + i * width, width, units);
        missing.push_back(0);
        ends.push_back(static_cast<std::int64_t>(units.size()));
      }
    }
    py::gil_scoped_release release;
    std::int64_t begin = 0;
    for (py::ssize_t i = first; i < last; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - first);
      const std::int64_t end = ends[k];
      if (missing[k] != 0) {
        out[i] = std::nan("");
      } else {
        const int count = static_cast<int>(end - begin);
        const std::uint16_t* at = units.data() + begin;
        std::size_t slot = Seen::kNoSlot;
        riravu::Reading const* before = seen.Find(at, count, slot);
        riravu::Reading r;
        if (before != nullptr) {
          r = *before;
        } else {
          r = riravu::Read(s, quorin_ustring(at, count));
          seen.Keep(slot, at, count, r);
        }
        if (r.ok && r.caution == quorin::units::typedinput::ReadCaution::kNone) {
          out[i] = r.value;
        } else if (r.ok) {
          out[i] = r.value;
          if (cautions++ == 0) {
            first_caution = i;
            caution = r.caution;
            std::string input;
            riravu::AppendUtf8(input, quorin_ustring(at, count));
            caution_message = riravu::CautionMessage(input, r.caution);
          }
        } else {
          out[i] = std::nan("");
          Failure f{i, InCodePoints(r, at, count), {}};
          if (messages) {
            const quorin_ustring text(at, count);
            std::string input;
            riravu::AppendUtf8(input, text);
            f.message = riravu::ReadMessage(s.kind, input, text, r);
          }
          failures.push_back(std::move(f));
        }
      }
      begin = end;
    }
  }
  py::list failure_list;
  for (Failure const& f : failures) {
    riravu::Reading const& r = f.outcome.reading;
    failure_list.append(py::make_tuple(
        f.index, static_cast<int>(r.code),
        f.outcome.position < 0 ? py::object(py::none()) : py::object(py::int_(f.outcome.position)),
        f.outcome.length, r.column <= 0 ? py::object(py::none()) : py::object(py::int_(r.column)),
        f.message));
  }
  py::list caution_list;
  if (cautions > 0) {
    caution_list.append(
        py::make_tuple(first_caution, static_cast<int>(caution), caution_message, cautions));
  }
  return py::make_tuple(values, failure_list, caution_list);
}

// ---- The settings model -----------------------------------------------------------

// A LengthInfo or AngleInfo with the Python observers it announces to. The
// library's notification centre calls every observer on every change; each
// one here passes on only its own object's.
template <typename Info>
struct Observed {
  Info info;
  std::vector<int> tokens;

  Observed() = default;
  Observed(Observed const&) = delete;
  Observed& operator=(Observed const&) = delete;
  ~Observed() {
    for (int token : tokens) CNotificationCenter::Default().RemoveObserver(token);
  }

  int AddObserver(py::function callback) {
    // The centre may drop its copy of the observer without the GIL; the
    // callable is kept here and released with it.
    auto held =
        std::shared_ptr<py::function>(new py::function(std::move(callback)), [](py::function* f) {
          py::gil_scoped_acquire gil;
          delete f;
        });
    const void* self = &info;
    const int token =
        CNotificationCenter::Default().AddObserver([held, self](char const* name, void* sender) {
          if (sender != self) return;
          py::gil_scoped_acquire gil;
          (*held)(py::str(name));
        });
    tokens.push_back(token);
    return token;
  }

  bool RemoveObserver(int token) {
    for (auto it = tokens.begin(); it != tokens.end(); ++it) {
      if (*it == token) {
        tokens.erase(it);
        CNotificationCenter::Default().RemoveObserver(token);
        return true;
      }
    }
    return false;
  }
};

template <typename Info>
void BindInfo(py::module_& m, char const* name) {
  using O = Observed<Info>;
  py::class_<O>(m, name)
      .def(py::init<>())
      .def("get_format", [](O const& o) { return static_cast<int>(o.info.GetFormat()); })
      .def("set_format",
           [](O& o, int v, bool notify) {
             o.info.SetFormat(static_cast<UnitsInfo::Format>(v), notify);
           })
      .def("get_units", [](O const& o) { return static_cast<int>(o.info.GetUnits()); })
      .def("set_units",
           [](O& o, int v, bool notify) {
             o.info.SetUnits(static_cast<UnitsInfo::Units>(v), notify);
           })
      .def("get_precision", [](O const& o) { return o.info.GetPrecision(); })
      .def("set_precision", [](O& o, int v, bool notify) { o.info.SetPrecision(v, notify); })
      .def("get_options",
           [](O const& o) {
             return py::make_tuple(o.info.GetSuppressUnitsDisplay(),
                                   o.info.GetSuppressDashesDisplay(), o.info.GetForceUnitsDisplay(),
                                   o.info.GetShowFraction(),
                                   o.info.GetSuppressApproximateDisplay());
           })
      .def("set_option",
           [](O& o, int which, bool on) {
             switch (which) {
               case 0:
                 o.info.SetSuppressUnitsDisplay(on);
                 break;
               case 1:
                 o.info.SetSuppressDashesDisplay(on);
                 break;
               case 2:
                 o.info.SetForceUnitsDisplay(on);
                 break;
               case 3:
                 o.info.SetShowFraction(on);
                 break;
               default:
                 o.info.SetSuppressApproximateDisplay(on);
                 break;
             }
           })
      .def("max_precision", [](O const& o) { return o.info.GetMaxPrecision(); })
      .def("closest_precision", [](O const& o, double v) { return o.info.ClosestPrecision(v); })
      .def("round", [](O const& o, double v) { return o.info.Round(v); })
      .def("step", [](O const& o) { return o.info.PrecisionAsUnit(); })
      .def("units_scale", [](O const& o) { return o.info.GetUnitsScale(); })
      .def("add_observer", &O::AddObserver)
      .def("remove_observer", &O::RemoveObserver);
}

// The choice name of a library value of option `id`: the inverse of
// ChoiceValue.
py::object ChoiceName(OptionId id, int value) {
  OptionInfo const& info = riravu::Info(id);
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (riravu::ChoiceValue(id, static_cast<int>(i)) == value) return py::str(info.choices[i]);
  }
  return py::none();
}

// The options in effect in `settings`, by Python names: what the formatter
// objects show as their properties. None for an option whose value the
// settings do not tell.
py::dict Effective(Held const& held) {
  riravu::Settings const& s = *held.settings;
  CLengthFormatter const& f = s.length;
  py::dict d;
  if (s.kind == Kind::kAngle) {
    d["format"] =
        ChoiceName(OptionId::kAngleFormat, riravu::kNotation + static_cast<int>(s.angle_notation));
  } else if (s.notation == riravu::LengthNotation::kFormatter ||
             s.notation == riravu::LengthNotation::kSurveyFeet) {
    d["format"] = ChoiceName(OptionId::kFormat, static_cast<int>(f.length_format()));
  } else {
    d["format"] = ChoiceName(OptionId::kFormat, riravu::kNotation + static_cast<int>(s.notation));
  }
  // Survey feet are no unit of the formatter, which reads a bare number in
  // inches then and leaves the conversion to the notation.
  constexpr int kSurveyFeet =
      riravu::kNotation +
      static_cast<int>(quorin::units::lengthnotations::NotationUnit::kSurveyFeet);
  d["unit"] = ChoiceName(OptionId::kUnit,
                         s.bare_survey_feet ? kSurveyFeet : static_cast<int>(f.length_unit()));
  // The angle notations but decimal degrees have precisions of their own.
  d["precision"] = s.kind != Kind::kAngle                                ? f.length_precision()
                   : s.angle_notation == riravu::AngleNotation::kDegrees ? s.angle.precision()
                                                                         : s.angle_decimals;
  // Only engineering lengths have a dash: elsewhere it is as given.
  d["dash"] = s.notation == riravu::LengthNotation::kEngineering
                  ? py::object(py::bool_(s.engineering.dash))
                  : py::object(py::none());
  d["station_length"] =
      ChoiceName(OptionId::kStationLength,
                 riravu::kNotation + static_cast<int>(s.read_options.station_length));
  d["area_unit"] = ChoiceName(OptionId::kAreaUnit, static_cast<int>(f.area_unit()));
  d["area_precision"] = f.area_precision();
  d["volume_unit"] = ChoiceName(OptionId::kVolumeUnit, static_cast<int>(f.volume_unit()));
  d["volume_precision"] = f.volume_precision();
  d["suppress_units"] = f.suppress_units_display();
  d["force_inches"] = f.force_inch_display();
  d["show_fraction"] = f.show_fraction();
  d["no_marker"] = !s.marker;
  d["architectural"] = s.architectural;
  d["mode"] = ChoiceName(OptionId::kMode, static_cast<int>(s.mode));
  d["strict"] = s.strict;
  // An option the settings do not tell: None, as given.
  for (OptionInfo const& info : riravu::OptionTable()) {
    const std::string name = PythonName(info.name);
    if (!d.contains(name)) d[py::str(name)] = py::none();
  }
  return d;
}

// The length a length's precision rounds to, in inches; NaN for scientific
// lengths, whose step follows the exponent.
double Step(Held const& held) {
  namespace notations = quorin::units::lengthnotations;
  riravu::Settings const& s = *held.settings;
  CLengthFormatter const& f = s.length;
  switch (s.notation) {
    case riravu::LengthNotation::kFormatter:
      break;
    case riravu::LengthNotation::kEngineering:
      return std::pow(10.0, -s.engineering.decimals);
    case riravu::LengthNotation::kScientific:
      return std::numeric_limits<double>::quiet_NaN();
    case riravu::LengthNotation::kStation:
      return std::pow(10.0, -s.station.decimals) *
             notations::InchesPer(notations::StationUnit(s.station.length));
    case riravu::LengthNotation::kSurveyFeet:
      return std::pow(10.0, -f.length_precision()) * notations::kInchesPerSurveyFoot;
  }
  double step = f.GetLengthPrecisionAsLength();
  if (f.length_format() == kLengthFormatDecimal) {
    step *= quorin::units::conversion::toInchesFrom(f.length_unit());
  }
  return step;
}

// Settings for keyword options given as a dict, as a public function of
// `kind` and `op` takes them.
Held SettingsOf(int kind, int op, py::dict options) {
  if (kind < 0 || kind >= riravu::kKindCount || op < 0 || op > 2) {
    throw py::value_error("no such kind or operation");
  }
  static constexpr char const* kOps[] = {"write", "read", "parse"};
  const Function function{kOps[op], static_cast<Kind>(kind), static_cast<Op>(op)};
  py::tuple names(static_cast<py::ssize_t>(options.size()));
  std::vector<PyObject*> values;
  py::ssize_t i = 0;
  for (auto item : options) {
    names[i++] = py::reinterpret_borrow<py::object>(item.first);
    values.push_back(item.second.ptr());
  }
  riravu::Options given;
  int errors = kRaise;
  if (!TakeKeywords(function, values.data(), names.ptr(), given, errors)) {
    throw py::error_already_set();
  }
  SettingsPtr settings = Resolve(given);
  if (settings == nullptr) throw py::error_already_set();
  return Held{settings};
}

// The settings a LengthInfo or AngleInfo writes with (the library's
// MakeLengthFormatter and MakeAngleFormatter).
Held LengthInfoSettings(Observed<LengthInfo> const& o) {
  auto s = std::make_shared<riravu::Settings>();
  s->kind = Kind::kLength;
  s->length = quorin::units::MakeLengthFormatter(o.info);
  s->marker = !o.info.GetSuppressApproximateDisplay();
  return Held{s};
}

Held AngleInfoSettings(Observed<AngleInfo> const& o) {
  auto s = std::make_shared<riravu::Settings>();
  s->kind = Kind::kAngle;
  s->angle = quorin::units::MakeAngleFormatter(o.info);
  s->marker = !o.info.GetSuppressApproximateDisplay();
  return Held{s};
}

// The core's option table: (name, Python name, type, choices, the library
// values of the choices, kinds written, kinds read, help), kinds by name.
py::list OptionRows() {
  static constexpr char const* kTypes[] = {"choice", "count", "flag"};
  py::list rows;
  for (OptionInfo const& info : riravu::OptionTable()) {
    py::list choices;
    for (std::string_view c : info.choices) choices.append(py::str(c));
    py::list writes;
    py::list reads;
    for (int k = 0; k < riravu::kKindCount; ++k) {
      const py::str kind(riravu::KindName(static_cast<Kind>(k)));
      if (riravu::Takes(info, static_cast<Kind>(k), true)) writes.append(kind);
      if (riravu::Takes(info, static_cast<Kind>(k), false)) reads.append(kind);
    }
    py::list values;
    for (std::size_t i = 0; i < info.choices.size(); ++i) {
      values.append(riravu::ChoiceValue(info.id, static_cast<int>(i)));
    }
    rows.append(py::make_tuple(py::str(info.name), PythonName(info.name),
                               kTypes[static_cast<int>(info.type)], py::tuple(choices),
                               py::tuple(values), py::tuple(writes), py::tuple(reads),
                               py::str(info.help)));
  }
  return rows;
}

// The settings model's units: names and the library's UnitsInfo::Units.
py::dict InfoUnits() {
  py::dict d;
  d["in"] = static_cast<int>(UnitsInfo::kUnitsInches);
  d["ft"] = static_cast<int>(UnitsInfo::kUnitsFeet);
  d["mm"] = static_cast<int>(UnitsInfo::kUnitsMillimeters);
  d["cm"] = static_cast<int>(UnitsInfo::kUnitsCentimeters);
  d["m"] = static_cast<int>(UnitsInfo::kUnitsMeters);
  d["pt"] = static_cast<int>(UnitsInfo::kUnitsPoints);
  d["yd"] = static_cast<int>(UnitsInfo::kUnitsYards);
  d["rad"] = static_cast<int>(UnitsInfo::kUnitsRadians);
  d["deg"] = static_cast<int>(UnitsInfo::kUnitsDegrees);
  d["grad"] = static_cast<int>(UnitsInfo::kUnitsGradians);
  return d;
}

py::tuple LoadTranslations(std::string const& path) {
  const riravu::TranslationsLoad load = riravu::LoadTranslations(path);
  py::list keys;
  py::list warnings;
  for (std::string const& key : load.keys) keys.append(py::str(key));
  for (std::string const& warning : load.warnings) warnings.append(py::str(warning));
  return py::make_tuple(load.ok ? std::string() : load.error, load.error_number, keys, warnings);
}

void Connect(py::dict hooks) {
  const auto keep = [&hooks](char const* name, PyObject*& slot) {
    py::object f = hooks[name];
    Py_XDECREF(slot);
    slot = f.release().ptr();
  };
  keep("format_values", g_format_values);
  keep("read_texts", g_read_texts);
  keep("read_error", g_read_error);
  keep("warn_caution", g_warn_caution);
  // The enums by the index of their option in the core's table.
  py::dict enums = hooks["enums"];
  for (int i = 0; i < riravu::kOptionCount; ++i) {
    py::int_ index(i);
    if (!enums.contains(index)) continue;
    py::object e = enums[index];
    if (!PyType_Check(e.ptr())) throw py::type_error("enums: not a class");
    Py_XDECREF(g_option_enums[i]);
    g_option_enums[i] = e.release().ptr();
  }
}

// The public function `name`, with the docstring (and signature) `doc`,
// reported as a function of `module`.
py::object MakeFunction(std::string const& name, std::string doc, std::string const& module) {
  for (Public& p : g_public) {
    if (name != p.name) continue;
    if (p.def.ml_name != nullptr) throw py::value_error(name + " is made already");
    p.doc = std::move(doc);
    p.def = {p.name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(p.entry)),
             METH_FASTCALL | METH_KEYWORDS, p.doc.c_str()};
    py::str owner(module);
    PyObject* f = PyCFunction_NewEx(&p.def, nullptr, owner.ptr());
    if (f == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(f);
  }
  throw py::value_error("no public function " + name);
}

}  // namespace

PYBIND11_MODULE(_riravu, m) {
  m.doc() = "The compiled part of riravu, over the core (frontend/); use the riravu package.";

  for (int i = 0; i < riravu::kOptionCount; ++i) {
    const std::string name = PythonName(riravu::Info(static_cast<OptionId>(i)).name);
    g_option_names[i] = PyUnicode_InternFromString(name.c_str());
    if (g_option_names[i] == nullptr) throw py::error_already_set();
  }
  g_errors_name = PyUnicode_InternFromString("errors");
  if (g_errors_name == nullptr) throw py::error_already_set();

  py::class_<Held>(m, "Settings")
      .def("effective", &Effective)
      .def("step", &Step)
      .def_property_readonly("kind",
                             [](Held const& h) { return static_cast<int>(h.settings->kind); });

  m.def("connect", &Connect);
  m.def("make_function", &MakeFunction);
  m.def("settings", &SettingsOf);
  m.def("format_one", [](Held const& held, double value) {
    PyObject* text = WriteOne(*held.settings, value);
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(text);
  });
  m.def("format_many", &FormatMany);
  m.def("read_many", &ReadMany);
  m.def("options", &OptionRows);
  m.def("kinds", [] {
    py::list kinds;
    for (int k = 0; k < riravu::kKindCount; ++k) {
      kinds.append(py::str(riravu::KindName(static_cast<Kind>(k))));
    }
    return kinds;
  });
  m.def("nouns", [] {
    py::list nouns;
    for (int k = 0; k < riravu::kKindCount; ++k) {
      nouns.append(py::str(riravu::Noun(static_cast<Kind>(k))));
    }
    return nouns;
  });
  m.def("code_names", [] {
    py::list names;
    for (int c = 0; c < riravu::kCodeCount; ++c) names.append(py::str(riravu::CodeName(c)));
    return names;
  });
  m.def("code_reason", [](int code) { return std::string(riravu::CodeReason(code)); });
  m.def("caution_names", [] {
    py::list names;
    for (int c = 0; c < riravu::kCautionCount; ++c) names.append(py::str(riravu::CautionName(c)));
    return names;
  });
  m.def("set_decimal_separator", [](int unit) {
    return quorin::osutils::SetDecimalSeparator(static_cast<unsigned short>(unit));
  });
  m.def("decimal_separator",
        [] { return static_cast<int>(quorin::osutils::GetDecimalSeparator()); });
  m.def("load_translations", &LoadTranslations);
  m.def("clear_translations", [] { Localization::ClearTranslations(); });
  m.attr("version") = std::string(riravu::Version());
  m.attr("info_units") = InfoUnits();

  BindInfo<LengthInfo>(m, "LengthInfo");
  BindInfo<AngleInfo>(m, "AngleInfo");
  m.def("length_info_settings", &LengthInfoSettings);
  m.def("angle_info_settings", &AngleInfoSettings);
}
