// riravu._riravu: the library's formatters and readers for Python.
//
// The pure-Python layer (riravu/__init__.py) turns option names into the
// library's values and array-likes into flat arrays; this module does the
// work. Every loop over many values runs without the GIL: the inputs are
// copied into C++ buffers first, under the GIL, then read or written with it
// released, and the results turned into Python objects under it again.

#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/units/angleformatter.h"
#include "common/units/angleinfo.h"
#include "common/units/lengthformatter.h"
#include "common/units/lengthinfo.h"
#include "common/units/scaleformatter.h"
#include "common/units/settingsformatters.h"
#include "common/units/typedinput.h"
#include "common/units/unitconversion.h"
#include "platform/notificationcenter.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"
#include "python/src/translations.h"
#include "tools/riravu/choices.h"

namespace py = pybind11;

namespace {

using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;
using quorin::units::AngleInfo;
using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;

// What a call formats or reads. kScaleArchitectural writes the architectural
// form where a scale has one and the ratio elsewhere.
enum Kind : int {
  kLength = 0,
  kArea = 1,
  kVolume = 2,
  kAngle = 3,
  kScale = 4,
  kScaleArchitectural = 5
};

// The settings of one call: immutable once built, so any number of threads
// may use one.
struct Settings {
  CLengthFormatter length;
  CAngleFormatter angle;
  bool marker = true;  // false: no "~ " in front of a rounded value
};

quorin_ustring WriteMarked(Settings const& s, int kind, double value) {
  switch (kind) {
    case kLength:
      return s.length.Format(value);
    case kArea:
      return s.length.FormatArea(value, !s.length.suppress_units_display());
    case kVolume:
      return s.length.FormatVolume(value, !s.length.suppress_units_display());
    case kAngle:
      return s.angle.Format(value);
    case kScaleArchitectural: {
      quorin_ustring text = typedinput::FormatArchitecturalScale(value);
      if (!text.empty()) return text;
      return ScaleFormatter::Format(value);
    }
    default:
      return ScaleFormatter::Format(value);
  }
}

quorin_ustring Write(Settings const& s, int kind, double value) {
  quorin_ustring text = WriteMarked(s, kind, value);
  if (!s.marker) quorin::units::DropApproximateMarker(text);
  return text;
}

// One reading; code -1 is a refusal of a strict parser, which says no more.
struct Outcome {
  bool ok;
  double value;
  int code;
  int position;
  int length;
  int column;
  int caution;
};

Outcome FromTyped(typedinput::Reading const& r, int text_length) {
  if (r.ok && !std::isfinite(r.value)) {
    // A parser may take a number beyond the double range as an infinity;
    // no caller here wants one.
    return {false, 0.0, static_cast<int>(typedinput::ReadCode::kOutOfRange), 0, text_length, 1, 0};
  }
  if (r.ok) return {true, r.value, 0, 0, 0, 0, static_cast<int>(r.caution)};
  return {false, 0.0, static_cast<int>(r.code), r.position, r.length, r.column, 0};
}

Outcome Read(Settings const& s, int kind, bool strict, typedinput::ReadMode mode,
             quorin_ustring const& text) {
  if (strict) {
    double value = 0.0;
    bool ok = false;
    switch (kind) {
      case kLength:
        ok = s.length.Parse(text, value);
        break;
      case kArea:
        ok = s.length.ParseArea(text, value);
        break;
      case kVolume:
        ok = s.length.ParseVolume(text, value);
        break;
      case kAngle:
        ok = s.angle.Parse(text, value);
        break;
      default:
        value = ScaleFormatter::Parse(text);
        ok = value != 0.0;
        break;
    }
    if (ok && std::isfinite(value)) return {true, value, 0, 0, 0, 0, 0};
    return {false, 0.0, -1, 0, 0, 0, 0};
  }
  switch (kind) {
    case kLength:
      return FromTyped(typedinput::ReadLength(text, s.length, mode), text.length());
    case kArea:
      return FromTyped(typedinput::ReadArea(text, s.length, mode), text.length());
    case kVolume:
      return FromTyped(typedinput::ReadVolume(text, s.length, mode), text.length());
    case kAngle:
      return FromTyped(typedinput::ReadAngle(text, mode), text.length());
    default:
      return FromTyped(typedinput::ReadScale(text, mode), text.length());
  }
}

// ---- Text between Python and the library ------------------------------------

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
    for (Py_ssize_t i = 0; i < n; ++i) {
      const Py_UCS4 c = p[i];
      if (c >= 0x10000) {
        out.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        out.push_back(static_cast<std::uint16_t>(c));
      }
    }
  }
  return true;
}

// Appends fixed-width UCS4 text (a numpy str_ item), up to its first NUL. A
// value beyond U+10FFFF (numpy does not check the data of a view) is no
// character: it becomes U+FFFD.
void AppendUcs4(const Py_UCS4* p, Py_ssize_t width, std::vector<std::uint16_t>& out) {
  for (Py_ssize_t i = 0; i < width && p[i] != 0; ++i) {
    const Py_UCS4 c = p[i];
    if (c > 0x10FFFF) {
      out.push_back(0xFFFD);
    } else if (c >= 0x10000) {
      out.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<std::uint16_t>(c));
    }
  }
}

// A new str of UTF-16 units; ASCII, the usual case, is copied straight in.
PyObject* NewStr(const std::uint16_t* units, Py_ssize_t n) {
  std::uint16_t all = 0;
  for (Py_ssize_t i = 0; i < n; ++i) all |= units[i];
  if (all < 0x80) {
    PyObject* s = PyUnicode_New(n, 127);
    if (s == nullptr) return nullptr;
    auto* out = static_cast<Py_UCS1*>(PyUnicode_DATA(s));
    for (Py_ssize_t i = 0; i < n; ++i) out[i] = static_cast<Py_UCS1>(units[i]);
    return s;
  }
  int order = -1;  // little-endian, as the units are in memory here
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(units), n * 2, "surrogatepass",
                               &order);
}

py::str ToStr(quorin_ustring const& text) {
  PyObject* s = NewStr(text.c_str(), text.length());
  if (s == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

// The library counts a text's units in an int.
constexpr std::size_t kMostUnits = static_cast<std::size_t>(std::numeric_limits<int>::max());

quorin_ustring FromStr(py::handle str) {
  std::vector<std::uint16_t> units;
  if (!AppendUnits(str.ptr(), units)) throw py::error_already_set();
  if (units.size() > kMostUnits) throw py::value_error("text is too long to read");
  return quorin_ustring(units.data(), static_cast<int>(units.size()));
}

// Counts UCS4 characters of UTF-16 units (a surrogate pair is one).
Py_ssize_t CodePoints(const std::uint16_t* units, Py_ssize_t n) {
  Py_ssize_t count = 0;
  for (Py_ssize_t i = 0; i < n; ++i) {
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    const bool after_high = i > 0 && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF;
    if (!(low && after_high)) ++count;
  }
  return count;
}

// ---- Formatting ---------------------------------------------------------------

py::str FormatOne(Settings const& s, int kind, double value) {
  return ToStr(Write(s, kind, value));
}

// Formats a flat float64 array into an array of the given shape: numpy str_
// when every value is a number, object (None for NaN) otherwise. For the
// objects the texts go to rows of kStride units first (the rare longer one
// to a list of its own) without the GIL.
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

py::object FormatManyObjects(Settings const& s, int kind, const double* in, py::ssize_t n,
                             std::vector<py::ssize_t> const& shape);

// The usual case, no NaN: the texts go straight into a str_ array as wide as
// the widest of the first few thousand; the rare wider text later on is kept
// aside and the array widened once at the end.
py::object FormatMany(Settings const& s, int kind, py::array_t<double, py::array::c_style> values,
                      std::vector<py::ssize_t> const& shape) {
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
  {
    py::gil_scoped_release release;
    for (py::ssize_t i = 0; i < n && !missing; ++i) missing = std::isnan(in[i]);
    const py::ssize_t sample = n < 2048 ? n : 2048;
    for (py::ssize_t i = 0; i < sample && !missing; ++i) {
      const quorin_ustring text = Write(s, kind, in[i]);
      const py::ssize_t w = CodePoints(text.c_str(), text.length());
      if (w > width) width = w;
    }
  }
  if (missing) return FormatManyObjects(s, kind, in, n, shape);
  py::array out(py::dtype("<U" + std::to_string(width)), shape);
  auto* chars = static_cast<Py_UCS4*>(out.mutable_data());
  std::vector<std::pair<py::ssize_t, quorin_ustring>> wider;
  py::ssize_t widest = width;
  {
    py::gil_scoped_release release;
    for (py::ssize_t i = 0; i < n; ++i) {
      quorin_ustring text = Write(s, kind, in[i]);
      if (!ToRow(text, chars + i * width, width)) {
        const py::ssize_t w = CodePoints(text.c_str(), text.length());
        if (w > widest) widest = w;
        wider.emplace_back(i, std::move(text));
      }
    }
  }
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
py::object FormatManyObjects(Settings const& s, int kind, const double* in, py::ssize_t n,
                             std::vector<py::ssize_t> const& shape) {
  Texts t;
  {
    py::gil_scoped_release release;
    t.rows.resize(static_cast<std::size_t>(n) * kStride);
    t.sizes.resize(static_cast<std::size_t>(n));
    for (py::ssize_t i = 0; i < n; ++i) {
      const double v = in[i];
      if (std::isnan(v)) {
        t.sizes[static_cast<std::size_t>(i)] = Texts::kMissing;
        continue;
      }
      quorin_ustring text = Write(s, kind, v);
      const int count = text.length();
      if (count <= kStride) {
        std::memcpy(&t.rows[static_cast<std::size_t>(i) * kStride], text.c_str(),
                    static_cast<std::size_t>(count) * 2);
        t.sizes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count);
      } else {
        t.sizes[static_cast<std::size_t>(i)] = Texts::kLong;
        t.longer.emplace_back(i, std::move(text));
      }
    }
  }
  std::size_t next_long = 0;
  const auto units_of = [&t, &next_long](py::ssize_t i, const std::uint16_t*& units, int& count) {
    const std::uint8_t size = t.sizes[static_cast<std::size_t>(i)];
    if (size == Texts::kLong) {
      quorin_ustring const& text = t.longer[next_long++].second;
      units = text.c_str();
      count = text.length();
    } else {
      units = &t.rows[static_cast<std::size_t>(i) * kStride];
      count = size;
    }
  };
  {
    py::array out(py::dtype("O"), shape);
    auto** items = static_cast<PyObject**>(out.mutable_data());
    for (py::ssize_t i = 0; i < n; ++i) {
      PyObject* item;
      if (t.sizes[static_cast<std::size_t>(i)] == Texts::kMissing) {
        item = Py_None;
        Py_INCREF(item);
      } else {
        const std::uint16_t* units = nullptr;
        int count = 0;
        units_of(i, units, count);
        item = NewStr(units, count);
        if (item == nullptr) throw py::error_already_set();
      }
      Py_XDECREF(items[i]);
      items[i] = item;
    }
    return out;
  }
}

// ---- Reading ------------------------------------------------------------------

py::tuple ReadOne(Settings const& s, int kind, bool strict, int mode, py::handle text) {
  const quorin_ustring units = FromStr(text);
  const Outcome o = Read(s, kind, strict, static_cast<typedinput::ReadMode>(mode), units);
  return py::make_tuple(o.ok, o.value, o.code, o.position, o.length, o.column, o.caution);
}

// Reads the texts of a list, a tuple or a flat numpy array of objects or of
// str_. Returns (values, failures, cautions): a float64 array with NaN where
// a text was missing (None or NaN) or unreadable, a list of (index, code,
// position, length, column) and a list of (index, caution). A non-str item
// raises TypeError naming its index.
py::tuple ReadMany(Settings const& s, int kind, bool strict, int mode, py::handle texts,
                   std::string const& argument) {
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
    } else if (item == Py_None || (PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item)))) {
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
  };
  std::vector<Failure> failures;
  std::vector<std::pair<py::ssize_t, int>> cautions;
  // In blocks: the texts of one are copied under the GIL, then read without
  // it, so the buffers stay small and warm.
  constexpr py::ssize_t kBlock = 16384;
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
    const auto read_mode = static_cast<typedinput::ReadMode>(mode);
    std::int64_t begin = 0;
    for (py::ssize_t i = first; i < last; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - first);
      const std::int64_t end = ends[k];
      if (missing[k] != 0) {
        out[i] = std::nan("");
      } else {
        const quorin_ustring text(units.data() + begin, static_cast<int>(end - begin));
        const Outcome o = Read(s, kind, strict, read_mode, text);
        if (o.ok) {
          out[i] = o.value;
          if (o.caution != 0) cautions.emplace_back(i, o.caution);
        } else {
          out[i] = std::nan("");
          failures.push_back({i, o});
        }
      }
      begin = end;
    }
  }
  py::list failure_list;
  for (Failure const& f : failures) {
    failure_list.append(py::make_tuple(f.index, f.outcome.code, f.outcome.position,
                                       f.outcome.length, f.outcome.column));
  }
  py::list caution_list;
  for (auto const& [index, caution] : cautions) caution_list.append(py::make_tuple(index, caution));
  return py::make_tuple(values, failure_list, caution_list);
}

// ---- The scalar fast path of format_length --------------------------------------

// format_length(66.5): one positional float or int and no keywords is written
// with a default formatter here; every other call goes to the Python function
// registered by _set_format_length_fallback.
CLengthFormatter const& DefaultLengthFormatter() {
  static const CLengthFormatter formatter;
  return formatter;
}
PyObject* g_format_length_fallback = nullptr;

PyObject* FastFormatLength(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  if (nargs == 1 && kwnames == nullptr) {
    PyObject* arg = args[0];
    double value = 0.0;
    bool have = false;
    if (PyFloat_CheckExact(arg)) {
      value = PyFloat_AS_DOUBLE(arg);
      have = true;
    } else if (PyLong_CheckExact(arg)) {
      value = PyLong_AsDouble(arg);
      if (value == -1.0 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();  // the fallback says what is wrong
      } else {
        have = true;
      }
    }
    if (have && std::isfinite(value)) {
      const quorin_ustring text = DefaultLengthFormatter().Format(value);
      return NewStr(text.c_str(), text.length());
    }
  }
  if (g_format_length_fallback == nullptr) {
    PyErr_SetString(PyExc_RuntimeError, "riravu is not initialised");
    return nullptr;
  }
  return PyObject_Vectorcall(g_format_length_fallback, args, static_cast<size_t>(nargs), kwnames);
}

PyMethodDef g_fast_format_length = {
    "format_length", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(FastFormatLength)),
    METH_FASTCALL | METH_KEYWORDS, nullptr};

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

Settings MakeSettings(int format, int unit, int precision, int area_unit, int area_precision,
                      int volume_unit, int volume_precision, bool suppress_units, bool force_inches,
                      bool show_fraction, int angle_precision, bool no_marker) {
  Settings s;
  s.marker = !no_marker;
  s.length.SetFormatterData(
      {precision, static_cast<ELengthFormat>(format), static_cast<ELengthUnit>(unit),
       area_precision, static_cast<EAreaUnit>(area_unit), volume_precision,
       static_cast<EVolumeUnit>(volume_unit), suppress_units, force_inches, show_fraction});
  s.angle.set_precision(angle_precision);
  return s;
}

py::tuple SettingsFields(Settings const& s) {
  CLengthFormatter const& f = s.length;
  return py::make_tuple(static_cast<int>(f.length_format()), static_cast<int>(f.length_unit()),
                        f.length_precision(), static_cast<int>(f.area_unit()), f.area_precision(),
                        static_cast<int>(f.volume_unit()), f.volume_precision(),
                        f.suppress_units_display(), f.force_inch_display(), f.show_fraction(),
                        s.angle.precision(), !s.marker);
}

// The names of one of the tool's options and the library's values for them,
// in the tool's order.
template <typename E, std::size_t N>
py::dict ChoiceTable(riravu::Choice<E> const (&choices)[N]) {
  py::dict table;
  for (riravu::Choice<E> const& choice : choices)
    table[choice.name] = static_cast<int>(choice.value);
  return table;
}

std::string VersionText() {
  // "@(#)PROGRAM:RiravuDezaz  PROJECT:common_units-26.2.242\n": the version
  // follows the last '-'.
  std::string text(reinterpret_cast<char const*>(RiravuDezazVersionString));
  text = text.substr(0, text.find('\n'));
  return text.substr(text.rfind('-') + 1);
}

}  // namespace

PYBIND11_MODULE(_riravu, m) {
  m.doc() = "The compiled part of riravu; use the riravu package.";

  py::class_<Settings>(m, "Settings")
      .def(py::init(&MakeSettings))
      .def("fields", &SettingsFields)
      .def("step", [](Settings const& s) { return s.length.GetLengthPrecisionAsLength(); });

  m.def("format_one", &FormatOne);
  m.def("format_many", &FormatMany);
  m.def("read_one", &ReadOne);
  m.def("read_many", &ReadMany);
  m.def("reason_text", [](int code) {
    return std::string(typedinput::ReasonText(static_cast<typedinput::ReadCode>(code)));
  });
  m.def("caution_text", [](int caution) {
    return std::string(typedinput::CautionText(static_cast<typedinput::ReadCaution>(caution)));
  });
  m.def("set_decimal_separator", [](int unit) {
    return quorin::osutils::SetDecimalSeparator(static_cast<unsigned short>(unit));
  });
  m.def("decimal_separator",
        [] { return static_cast<int>(quorin::osutils::GetDecimalSeparator()); });
  m.def("load_translations", &riravu_python::LoadTranslations);
  m.def("clear_translations", &riravu_python::ClearTranslations);
  // The fast entry point, made once from the Python function it falls back
  // to, whose docstring it takes.
  m.def("make_format_length", [m](py::object fallback) -> py::object {
    static std::string doc;
    if (g_format_length_fallback != nullptr) throw py::value_error("made already");
    doc = py::str(fallback.attr("__doc__"));
    g_fast_format_length.ml_doc = doc.c_str();
    g_format_length_fallback = fallback.release().ptr();
    PyObject* fast = PyCFunction_NewEx(&g_fast_format_length, nullptr, m.ptr());
    if (fast == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(fast);
  });
  m.attr("version") = VersionText();
  m.attr("formats") = ChoiceTable(riravu::kFormats);
  m.attr("length_units") = ChoiceTable(riravu::kLengthUnits);
  m.attr("area_units") = ChoiceTable(riravu::kAreaUnits);
  m.attr("volume_units") = ChoiceTable(riravu::kVolumeUnits);
  m.attr("modes") = ChoiceTable(riravu::kModes);

  BindInfo<LengthInfo>(m, "LengthInfo");
  BindInfo<AngleInfo>(m, "AngleInfo");
  m.def("length_info_settings", [](Observed<LengthInfo> const& o, int angle_precision) {
    Settings s;
    s.length = quorin::units::MakeLengthFormatter(o.info);
    s.angle.set_precision(angle_precision);
    s.marker = !o.info.GetSuppressApproximateDisplay();
    return s;
  });
  m.def("angle_info_settings", [](Observed<AngleInfo> const& o) {
    Settings s;
    s.angle = quorin::units::MakeAngleFormatter(o.info);
    s.marker = !o.info.GetSuppressApproximateDisplay();
    return s;
  });
}
