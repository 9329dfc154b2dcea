// The WebAssembly side of the JavaScript package: the core (frontend/)
// behind a few calls. index.js decides nothing of its own: the option
// names, their values and defaults, what a unit alone means, the edges of
// the domain, the codes and every message come from here.
//
// Two kinds of call:
//  - embind functions for what is done once or on a failure: the tables
//    (options, kinds, codes, cautions), building the settings of an options
//    object (Set, then Resolve, giving a handle that index.js caches per
//    distinct options), the messages, the version;
//  - plain exports (rv_*) for the hot calls, which take and return numbers
//    only: a value written with the settings of a handle, a text read with
//    them, and the list calls. Texts cross through buffers in the module's
//    memory, so a call makes no JavaScript string on this side:
//      - a writer puts its UTF-16 text into the output buffer and returns
//        its length in units;
//      - a reader reads the UTF-16 text the caller wrote into the input
//        buffer and leaves its Reading in the result block;
//      - the list calls take a buffer of doubles, or one UTF-16 text with
//        the end of each item, and write all their answers at once.

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/units/typedinput.h"
#include "frontend/messages.h"
#include "frontend/options.h"
#include "frontend/quantities.h"
#include "platform/osutils.h"
#include "platform/quorin_ustring.h"

namespace {

using emscripten::val;
using quorin::utils::quorin_ustring;
namespace typedinput = quorin::units::typedinput;

// ---- Settings handles ----------------------------------------------------------

// The settings index.js resolved, by handle. A handle stays valid until
// ResetSettings; index.js keeps at most a few hundred.
std::vector<riravu::Settings> g_settings;

// The options being built (BeginOptions, SetOption, ResolveOptions) and the
// message of the last refusal.
riravu::Options g_options;
std::string g_message;

riravu::Settings const* SettingsOf(int handle) {
  return handle >= 0 && static_cast<std::size_t>(handle) < g_settings.size()
             ? &g_settings[static_cast<std::size_t>(handle)]
             : nullptr;
}

// JavaScript's spelling of a core name: "area-unit" is areaUnit.
std::string CamelCase(std::string_view core_name) {
  std::string out;
  bool upper = false;
  for (const char c : core_name) {
    if (c == '-') {
      upper = true;
      continue;
    }
    out.push_back(upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c);
    upper = false;
  }
  return out;
}

void BeginOptions(int kind) {
  g_options =
      riravu::Options(static_cast<riravu::Kind>(kind >= 0 && kind < riravu::kKindCount ? kind : 0));
}

// Sets the option of core name `name` (or the name as the caller spelled
// it, when it is none) to `text`; the SetResult, with the message at
// LastMessage() on a refusal.
int SetOption(std::string const& name, std::string const& text, std::string const& spelled) {
  return static_cast<int>(riravu::Set(g_options, name, text, &g_message, spelled, &CamelCase));
}

// The handle of the settings the options built mean, or -1 with the
// message at LastMessage().
int ResolveOptions() {
  riravu::Settings settings;
  if (!riravu::Resolve(g_options, settings, g_message)) return -1;
  g_settings.push_back(settings);
  return static_cast<int>(g_settings.size()) - 1;
}

void ResetSettings() { g_settings.clear(); }

// The value (choice index, count, 0 or 1) the core makes of `text` for the
// option of core name `name` of a value of `kind`, or -1 where it refuses
// it: index.js keeps the answers, and keys the settings it caches by them.
int OptionValue(int kind, std::string const& name, std::string const& text) {
  if (kind < 0 || kind >= riravu::kKindCount) return -1;
  riravu::Options options(static_cast<riravu::Kind>(kind));
  if (riravu::Set(options, name, text) != riravu::SetResult::kOk) return -1;
  for (const std::int8_t value : options.given) {
    if (value >= 0) return value;
  }
  return -1;
}

std::string LastMessage() { return g_message; }

// ---- Buffers -----------------------------------------------------------------

// A growable array of a trivially copyable type in memory of malloc's own,
// whose growth says when there is no memory instead of aborting the module
// (an std::vector's would abort, exceptions being off): see Memory below.
template <class T>
class Buffer {
 public:
  using value_type = T;
  Buffer() = default;
  explicit Buffer(std::size_t n) { (void)Resize(n); }
  Buffer(Buffer const&) = delete;
  Buffer& operator=(Buffer const&) = delete;
  ~Buffer() { std::free(data_); }

  T* data() { return data_; }
  T const* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  T& operator[](std::size_t i) { return data_[i]; }
  T const& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  void clear() { size_ = 0; }

  // Room for `n` elements at least; false, the buffer as it was, where none
  // can be had.
  [[nodiscard]] bool Reserve(std::size_t n);
  // `n` elements (those added uninitialised, or `fill`).
  [[nodiscard]] bool Resize(std::size_t n) {
    if (!Reserve(n)) return false;
    size_ = n;
    return true;
  }
  [[nodiscard]] bool Assign(std::size_t n, T const& fill) {
    if (!Resize(n)) return false;
    for (std::size_t i = 0; i < n; ++i) data_[i] = fill;
    return true;
  }
  [[nodiscard]] bool Append(T const* from, std::size_t n) {
    if (n > capacity_ - size_ && !Grow(size_ + n)) return false;
    for (std::size_t i = 0; i < n; ++i) data_[size_ + i] = from[i];
    size_ += n;
    return true;
  }
  [[nodiscard]] bool Push(T const& value) { return Append(&value, 1); }
  // Gives the memory back.
  void Release();
  void swap(Buffer& other) {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  // Room for `n`, twice the capacity where that can be had, so that adding
  // one element at a time costs amortised constant time.
  bool Grow(std::size_t n) { return (n < 2 * capacity_ && Reserve(2 * capacity_)) || Reserve(n); }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Longer than any text of one value: 309 whole digits, 64 decimals, marks
// and unit labels.
constexpr int kOutCapacity = 4096;
char16_t g_out[kOutCapacity];

// The input text of one reader call; grows for a long text.
Buffer<char16_t> g_in(1024);
int g_in_count = 0;
int g_in_handle = -1;

// Where a reader leaves its answer; index.js reads it through HEAPF64 and
// HEAP32 at rv_result().
struct Result {
  double value;
  std::int32_t ok, position, length, code, column, caution;
};
Result g_result;
riravu::Reading g_reading;

// The buffers of the list calls, kept between calls: 1,000,000 values
// allocate once.
Buffer<double> g_values;
Buffer<char16_t> g_texts;
Buffer<std::int32_t> g_ends;
// Per failure, refusal or caution of a list call: index, position, length,
// code, column, caution.
Buffer<std::int32_t> g_problems;
Buffer<riravu::Reading> g_problem_readings;
Buffer<riravu::Reading> g_distinct_readings;  // of a list read, by distinct text
Buffer<char16_t> g_joined;
Buffer<char> g_joined8;
quorin_ustring g_text;  // the text of one value, reused

// ---- Memory ------------------------------------------------------------------

// A list call whose buffers would outgrow the module's memory (WebAssembly
// gives it at most 2 GiB, some 10^8 values) must not abort the module, as a
// failed allocation does where exceptions are off. So the buffers of the
// list calls are Buffers: their memory comes from realloc, which says when
// there is none; the call is then refused (g_refused, read by
// rv_refused()), its buffers are released, and index.js throws a
// RangeError that names the limit. The module stays as usable as before. A
// growth also leaves room to spare for what the core allocates as it writes
// and reads, which would abort where a buffer took the last free bytes. An
// instance may bound the bytes its buffers hold below what the memory can
// give (SetListMemoryLimit: a page that keeps its memory small, and the
// tests).
std::size_t g_list_limit = 0;  // 0: what the module's memory can give
std::size_t g_list_bytes = 0;  // the capacities of the buffers, in bytes
bool g_refused = false;
constexpr std::size_t kHeadroom = std::size_t{16} << 20;

template <class T>
bool Buffer<T>::Reserve(std::size_t n) {
  if (n <= capacity_) return true;
  if (n > SIZE_MAX / sizeof(T)) return false;
  const std::size_t bytes = n * sizeof(T);
  const std::size_t had = capacity_ * sizeof(T);
  if (g_list_limit != 0 && g_list_bytes - had + bytes > g_list_limit) return false;
  void* grown = std::realloc(data_, bytes);
  if (grown == nullptr) return false;
  data_ = static_cast<T*>(grown);
  capacity_ = n;
  g_list_bytes += bytes - had;
  // The room to spare; where there is none, the buffer goes back to what it
  // held (a realloc that shrinks keeps its place).
  void* spare = std::malloc(kHeadroom);
  if (spare == nullptr) {
    const std::size_t keep = size_ > 0 ? size_ : 1;
    void* shrunk = std::realloc(data_, keep * sizeof(T));
    if (shrunk != nullptr) data_ = static_cast<T*>(shrunk);
    g_list_bytes -= bytes - keep * sizeof(T);
    capacity_ = keep;
    return false;
  }
  std::free(spare);
  return true;
}

template <class T>
void Buffer<T>::Release() {
  g_list_bytes -= capacity_ * sizeof(T);
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

void ReleaseLists();

// Refuses the list call under way: its buffers go back to malloc.
int Refuse() {
  g_refused = true;
  ReleaseLists();
  return 0;
}

void SetListMemoryLimit(double bytes) {
  g_list_limit = bytes >= 1 && bytes < 4294967296.0 ? static_cast<std::size_t>(bytes) : 0;
}

// The most the buffers of a list call may hold, in bytes.
double ListMemoryLimit() {
  return static_cast<double>(g_list_limit != 0 ? g_list_limit : emscripten_get_heap_max());
}

void Store(riravu::Reading const& r) {
  g_reading = r;
  g_result.value = r.value;
  g_result.ok = r.ok ? 1 : 0;
  g_result.position = r.position;
  g_result.length = r.length;
  g_result.code = static_cast<std::int32_t>(r.code);
  g_result.column = r.column;
  g_result.caution = static_cast<std::int32_t>(r.caution);
}

// ---- Messages ------------------------------------------------------------------

std::string Utf8Of(quorin_ustring const& text) {
  std::string utf8;
  riravu::AppendUtf8(utf8, text);
  return utf8;
}

// Why the last text read (at rv_input()) could not be read, or "" when it
// was.
std::string LastReadMessage() {
  riravu::Settings const* s = SettingsOf(g_in_handle);
  if (s == nullptr || g_reading.ok) return {};
  const quorin_ustring text(reinterpret_cast<unsigned short const*>(g_in.data()), g_in_count);
  return riravu::ReadMessage(s->kind, Utf8Of(text), text, g_reading);
}

// The caution of the last text read, or "".
std::string LastCautionMessage() {
  const quorin_ustring text(reinterpret_cast<unsigned short const*>(g_in.data()), g_in_count);
  return riravu::CautionMessage(Utf8Of(text), g_reading.caution);
}

// The text of item `index` of the last list read.
quorin_ustring ItemText(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= g_ends.size()) return {};
  const int start = index == 0 ? 0 : g_ends[static_cast<std::size_t>(index) - 1];
  const int end = g_ends[static_cast<std::size_t>(index)];
  return quorin_ustring(reinterpret_cast<unsigned short const*>(g_texts.data()) + start,
                        end - start);
}

// The message of problem `k` of the last list read of settings `handle`:
// why its text could not be read, or its caution.
std::string ProblemMessage(int handle, int k) {
  riravu::Settings const* s = SettingsOf(handle);
  if (s == nullptr || k < 0 || static_cast<std::size_t>(k) >= g_problem_readings.size()) return {};
  const quorin_ustring text = ItemText(g_problems[static_cast<std::size_t>(k) * 6]);
  riravu::Reading const& r = g_problem_readings[static_cast<std::size_t>(k)];
  return r.ok ? riravu::CautionMessage(Utf8Of(text), r.caution)
              : riravu::ReadMessage(s->kind, Utf8Of(text), text, r);
}

std::string WriteMessage(int handle, double value, int code) {
  riravu::Settings const* s = SettingsOf(handle);
  return riravu::WriteMessage(s != nullptr ? s->kind : riravu::Kind::kLength, value,
                              static_cast<riravu::Code>(code));
}

// ---- Tables --------------------------------------------------------------------

val Strings(std::span<std::string_view const> names) {
  val out = val::array();
  for (std::size_t i = 0; i < names.size(); ++i) out.set(i, std::string(names[i]));
  return out;
}

// The options, as [{ name, coreName, type, choices, writes, reads, help }],
// `writes` and `reads` the bits (1 << kind) of the kinds whose writing or
// reading takes the option.
val OptionTable() {
  static constexpr char const* kTypes[] = {"choice", "count", "flag"};
  val out = val::array();
  int i = 0;
  for (riravu::OptionInfo const& info : riravu::OptionTable()) {
    val option = val::object();
    option.set("name", CamelCase(info.name));
    option.set("coreName", std::string(info.name));
    option.set("type", std::string(kTypes[static_cast<int>(info.type)]));
    option.set("choices", Strings(info.choices));
    option.set("writes", info.writes);
    option.set("reads", info.reads);
    option.set("help", std::string(info.help));
    out.set(i++, option);
  }
  return out;
}

// { kinds, nouns, codes, reasons, cautions, cautionTexts }: the names by
// number, as the core writes them.
val Names() {
  val kinds = val::array();
  val nouns = val::array();
  for (int k = 0; k < riravu::kKindCount; ++k) {
    kinds.set(k, std::string(riravu::KindName(static_cast<riravu::Kind>(k))));
    nouns.set(k, std::string(riravu::Noun(static_cast<riravu::Kind>(k))));
  }
  val codes = val::array();
  val reasons = val::array();
  for (int c = 0; c < riravu::kCodeCount; ++c) {
    codes.set(c, std::string(riravu::CodeName(c)));
    reasons.set(c, std::string(riravu::CodeReason(c)));
  }
  val cautions = val::array();
  val texts = val::array();
  for (int c = 0; c < riravu::kCautionCount; ++c) {
    cautions.set(c, std::string(riravu::CautionName(c)));
    texts.set(c, std::string(typedinput::CautionText(static_cast<typedinput::ReadCaution>(c))));
  }
  val out = val::object();
  out.set("kinds", kinds);
  out.set("nouns", nouns);
  out.set("codes", codes);
  out.set("reasons", reasons);
  out.set("cautions", cautions);
  out.set("cautionTexts", texts);
  return out;
}

// Chooses the decimal separator; only before the first read or write.
bool SetDecimalSeparator(int separator) {
  return quorin::osutils::SetDecimalSeparator(static_cast<unsigned short>(separator));
}

std::string Version() { return std::string(riravu::Version()); }

}  // namespace

// ---- The hot calls -----------------------------------------------------------------

extern "C" {

// Writes `value` with the settings of `handle` into the output buffer: the
// length of the text in units; -1 for a missing value (NaN); -2 - code when
// the value is refused (kNotFinite, kOutOfRange) or the handle is not one.
EMSCRIPTEN_KEEPALIVE int rv_format(int handle, double value) {
  riravu::Settings const* s = SettingsOf(handle);
  if (s == nullptr) return -2 - static_cast<int>(riravu::Code::kNotAccepted);
  riravu::Code code = riravu::Code::kOk;
  const riravu::Written written = riravu::Write(*s, value, g_text, code);
  if (written == riravu::Written::kMissing) return -1;
  if (written == riravu::Written::kRefused) return -2 - static_cast<int>(code);
  int n = g_text.length();
  if (n > kOutCapacity) n = kOutCapacity;
  unsigned short const* units = g_text.c_str();
  for (int i = 0; i < n; ++i) g_out[i] = static_cast<char16_t>(units[i]);
  return n;
}

// Reads the `count` units at rv_input() with the settings of `handle`;
// the Reading goes to the result block. Returns its code plus its caution
// times 256: 0 for a text read without a doubt.
EMSCRIPTEN_KEEPALIVE int rv_read(int handle, int count) {
  riravu::Settings const* s = SettingsOf(handle);
  g_in_handle = handle;
  if (s == nullptr || count < 0 || static_cast<std::size_t>(count) > g_in.size()) {
    g_in_count = 0;
    Store(riravu::Reading());
    return g_result.code;
  }
  g_in_count = count;
  const quorin_ustring text(reinterpret_cast<unsigned short const*>(g_in.data()), count);
  Store(riravu::Read(*s, text));
  return g_result.code | (g_result.caution << 8);
}

// Room for an input text of `units` UTF-16 units.
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_input(int units) {
  g_refused = false;
  if (units > 0 && static_cast<std::size_t>(units) > g_in.size()) {
    if (!g_in.Resize(static_cast<std::size_t>(units))) return static_cast<std::uintptr_t>(Refuse());
  }
  return reinterpret_cast<std::uintptr_t>(g_in.data());
}

// Room for `count` doubles for rv_format_many.
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_values(int count) {
  g_refused = false;
  const auto n = static_cast<std::size_t>(count > 0 ? count : 0);
  if (!g_values.Resize(n)) return static_cast<std::uintptr_t>(Refuse());
  return reinterpret_cast<std::uintptr_t>(g_values.data());
}

}  // extern "C"

namespace {

// The texts of a list call, each distinct text once: a list of lengths
// repeats its texts (a cut list, a column of a table), and a JavaScript
// string made once and shared costs far less than one made per item, as a
// text read once costs less than one read again. An open-addressing table
// of the distinct texts of the call, emptied at each call; the texts it
// holds are those of up to 16 ASCII units other than NUL (nearly every text
// of a length), packed into two words, so that a lookup touches one slot.
struct Key {
  std::uint64_t a = 0, b = 0;
};

// Packs a text of 1 to 16 ASCII units other than NUL into `key` (never 0, 0).
bool Pack(unsigned short const* units, std::size_t n, Key& key) {
  if (n == 0 || n > 16) return false;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  unsigned any = 0;     // every unit or'ed: ASCII when below 0x80
  bool nonzero = true;  // no NUL
  const std::size_t first = n < 8 ? n : 8;
  for (std::size_t i = 0; i < first; ++i) {
    const unsigned u = units[i];
    any |= u;
    nonzero &= u != 0;
    a |= std::uint64_t{u} << (i * 8);
  }
  for (std::size_t i = 8; i < n; ++i) {
    const unsigned u = units[i];
    any |= u;
    nonzero &= u != 0;
    b |= std::uint64_t{u} << ((i - 8) * 8);
  }
  key.a = a;
  key.b = b;
  return any < 0x80 && nonzero;
}

// A text of the table and what it stands for: the value a reader gave it
// without a doubt, or a number (of its written text, or of its reading with
// a doubt or a refusal) as -1 - number.
struct Slot {
  std::uint64_t a, b;  // 0, 0: an empty slot
  double value;
  std::int32_t id;  // -1 when `value` is the value
  std::int32_t unused;
};
Buffer<Slot> g_table;
std::size_t g_distinct = 0;  // texts in the table
bool g_table_off = false;    // no room for the table: every item on its own

// Empties the table for a call of `count` items: room for up to 32768
// distinct texts at first, more as they come.
void StartDistinct(std::size_t count) {
  std::size_t size = 16;
  while (size < 2 * count && size < (std::size_t{1} << 16)) size *= 2;
  g_distinct = 0;
  g_table_off = !g_table.Assign(size, Slot{});
}

// The slot of `key`, or the empty slot where it goes.
std::size_t SlotOf(Buffer<Slot> const& table, Key key) {
  // The finalizer of MurmurHash3 over both words.
  std::uint64_t h = key.a ^ (key.b * 0x9E3779B97F4A7C15ull);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  const std::size_t mask = table.size() - 1;
  for (auto i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
    Slot const& slot = table[i];
    if ((slot.a == key.a && slot.b == key.b) || (slot.a == 0 && slot.b == 0)) return i;
  }
}

bool Empty(Slot const& slot) { return slot.a == 0 && slot.b == 0; }

// Whether the texts of a call repeat enough to be worth the table, at item
// `at`: a list whose first 4096 items are more than half distinct texts is
// written and read item by item from there.
bool Repeating(std::size_t at) { return !g_table_off && (at < 4096 || 2 * g_distinct <= at); }

// Fills the empty slot `at`; grows the table past half full.
void AddDistinct(std::size_t at, Key key, double value, std::int32_t id) {
  g_table[at] = Slot{key.a, key.b, value, id, 0};
  if (2 * ++g_distinct <= g_table.size()) return;
  Buffer<Slot> table;
  if (!table.Assign(2 * g_table.size(), Slot{})) {
    g_table_off = true;  // the items from here are written or read on their own
    return;
  }
  for (Slot const& slot : g_table) {
    if (!Empty(slot)) table[SlotOf(table, Key{slot.a, slot.b})] = slot;
  }
  g_table.swap(table);
}

Buffer<std::int32_t> g_ids;        // per value: its distinct text, -1 when missing
Buffer<std::int32_t> g_text_ends;  // per distinct text: its end in the joined text
int g_joined_units = 0;            // negated minus one for the two-byte text

void ReleaseLists() {
  g_values.Release();
  g_texts.Release();
  g_ends.Release();
  g_problems.Release();
  g_problem_readings.Release();
  g_distinct_readings.Release();
  g_joined.Release();
  g_joined8.Release();
  g_table.Release();
  g_ids.Release();
  g_text_ends.Release();
  g_distinct = 0;
  g_table_off = false;
}

}  // namespace

extern "C" {

// Writes the `count` values at rv_values() with the settings of `handle`:
// the distinct texts one after another in one text at rv_joined() (of
// rv_joined_units() units), the end of distinct text d at rv_text_ends()[d],
// and which text each value has at rv_ids() (-1 for a missing value).
// JavaScript decodes the joined text once and takes a substring per distinct
// text. One byte a unit while every unit is ASCII, the usual case, which
// JavaScript decodes fastest; two bytes a unit otherwise. Returns how many
// distinct texts; on a refused value, -1 - its index, the code in the result
// block.
EMSCRIPTEN_KEEPALIVE int rv_format_many(int handle, int count) {
  riravu::Settings const* s = SettingsOf(handle);
  if (s == nullptr || count < 0 || static_cast<std::size_t>(count) > g_values.size()) return 0;
  const auto n_values = static_cast<std::size_t>(count);
  g_refused = false;
  g_joined.clear();
  g_text_ends.clear();
  if (!g_ids.Resize(n_values) || !g_text_ends.Reserve(n_values)) return Refuse();
  StartDistinct(n_values);
  std::size_t used = 0;  // units in g_joined8 while ascii
  bool ascii = true;
  for (std::size_t at = 0; at < n_values; ++at) {
    riravu::Code code = riravu::Code::kOk;
    const riravu::Written written = riravu::Write(*s, g_values[at], g_text, code);
    if (written == riravu::Written::kRefused) {
      g_result.code = static_cast<std::int32_t>(code);
      return -1 - static_cast<int>(at);
    }
    if (written == riravu::Written::kMissing) {
      g_ids[at] = -1;
      continue;
    }
    unsigned short const* units = g_text.c_str();
    const auto n = static_cast<std::size_t>(g_text.length());
    Key key;
    const bool packed = Repeating(at) && Pack(units, n, key);
    std::size_t slot = 0;
    if (packed) {
      slot = SlotOf(g_table, key);
      if (!Empty(g_table[slot])) {
        g_ids[at] = g_table[slot].id;
        continue;
      }
    }
    const auto id = static_cast<std::int32_t>(g_text_ends.size());
    g_ids[at] = id;
    if (packed) AddDistinct(slot, key, 0.0, id);
    if (ascii) {
      // A packed text is ASCII already (Pack checked it).
      unsigned short any = 0;
      if (!packed) {
        for (std::size_t k = 0; k < n; ++k) any |= units[k];
      }
      if (any < 0x80) {
        if (g_joined8.size() < used + n) {
          const std::size_t room = 2 * (used + n) + 1024;
          if (!g_joined8.Resize(room)) return Refuse();
        }
        char* out = g_joined8.data() + used;
        for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<char>(units[k]);
        used += n;
        if (!g_text_ends.Push(static_cast<std::int32_t>(used))) return Refuse();
        continue;
      }
      ascii = false;  // the two-byte text from here
      if (!g_joined.Resize(used)) return Refuse();
      for (std::size_t k = 0; k < used; ++k) g_joined[k] = static_cast<unsigned char>(g_joined8[k]);
    }
    if (!g_joined.Append(reinterpret_cast<char16_t const*>(units), n) ||
        !g_text_ends.Push(static_cast<std::int32_t>(g_joined.size()))) {
      return Refuse();
    }
  }
  g_joined_units = ascii ? static_cast<int>(used) : -1 - static_cast<int>(g_joined.size());
  return static_cast<int>(g_text_ends.size());
}

EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_joined() {
  return g_joined_units < 0 ? reinterpret_cast<std::uintptr_t>(g_joined.data())
                            : reinterpret_cast<std::uintptr_t>(g_joined8.data());
}
EMSCRIPTEN_KEEPALIVE int rv_joined_units() { return g_joined_units; }
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_text_ends() {
  return reinterpret_cast<std::uintptr_t>(g_text_ends.data());
}
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_ids() {
  return reinterpret_cast<std::uintptr_t>(g_ids.data());
}

// Room for texts of `units` UTF-16 units in all and the ends of `count` items.
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_texts(int units) {
  g_refused = false;
  const auto n = static_cast<std::size_t>(units > 0 ? units : 0);
  if (!g_texts.Resize(n)) return static_cast<std::uintptr_t>(Refuse());
  return reinterpret_cast<std::uintptr_t>(g_texts.data());
}
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_ends(int count) {
  g_refused = false;
  const auto n = static_cast<std::size_t>(count > 0 ? count : 0);
  if (!g_ends.Resize(n)) return static_cast<std::uintptr_t>(Refuse());
  return reinterpret_cast<std::uintptr_t>(g_ends.data());
}

// Reads the `count` items of the UTF-16 text at rv_texts() (item i ends at
// unit ends[i]; a missing item, -1 - its end, is not read) with the settings
// of `handle`, each value into the doubles at rv_values() (NaN where it
// fails or is missing); returns how many items failed or carry a caution,
// their fields at rv_problems(), six ints each. A text that came before in
// the list is not read again: it has the reading it had.
EMSCRIPTEN_KEEPALIVE int rv_read_many(int handle, int count) {
  riravu::Settings const* s = SettingsOf(handle);
  g_problems.clear();
  g_problem_readings.clear();
  if (s == nullptr || count < 0 || static_cast<std::size_t>(count) > g_ends.size()) return 0;
  const auto n_items = static_cast<std::size_t>(count);
  g_refused = false;
  if (!g_values.Resize(n_items)) return Refuse();
  g_distinct_readings.clear();
  StartDistinct(n_items);
  auto const* units = reinterpret_cast<unsigned short const*>(g_texts.data());
  const auto total = static_cast<std::int32_t>(g_texts.size());
  std::int32_t start = 0;
  for (std::size_t at = 0; at < n_items; ++at) {
    std::int32_t end = g_ends[at];
    if (end < 0) {
      g_values[at] = __builtin_nan("");
      // The next item starts where this one would have ended; an end out of
      // order or past the texts leaves it where it is, inside the buffer.
      const std::int32_t after = -1 - end;
      if (after >= start && after <= total) start = after;
      g_ends[at] = start;  // ItemText sees an empty text
      continue;
    }
    if (end < start || end > total) {
      end = start;
      g_ends[at] = end;
    }
    unsigned short const* text_units = units + start;
    const auto n = static_cast<std::size_t>(end - start);
    start = end;
    Key key;
    const bool packed = Repeating(at) && Pack(text_units, n, key);
    std::size_t slot = 0;
    if (packed) {
      slot = SlotOf(g_table, key);
      Slot const& found = g_table[slot];
      if (found.id < 0 && !Empty(found)) {
        g_values[at] = found.value;
        continue;
      }
    }
    riravu::Reading r;
    if (packed && !Empty(g_table[slot])) {
      r = g_distinct_readings[static_cast<std::size_t>(g_table[slot].id)];
    } else {
      r = riravu::Read(*s, quorin_ustring(text_units, static_cast<int>(n)));
      if (packed) {
        const bool plain = r.ok && r.caution == typedinput::ReadCaution::kNone;
        const auto id = static_cast<std::int32_t>(g_distinct_readings.size());
        if (!plain) {
          if (!g_distinct_readings.Push(r)) return Refuse();
        }
        AddDistinct(slot, key, r.value, plain ? -1 : id);
      }
    }
    g_values[at] = r.ok ? r.value : __builtin_nan("");
    if (!r.ok || r.caution != typedinput::ReadCaution::kNone) {
      const std::int32_t fields[] = {
          static_cast<std::int32_t>(at),     r.position, r.length,
          static_cast<std::int32_t>(r.code), r.column,   static_cast<std::int32_t>(r.caution)};
      if (!g_problems.Append(fields, 6) || !g_problem_readings.Push(r)) return Refuse();
    }
  }
  return static_cast<int>(g_problem_readings.size());
}

EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_problems() {
  return reinterpret_cast<std::uintptr_t>(g_problems.data());
}
// Whether the last buffer request or list call was refused for memory.
EMSCRIPTEN_KEEPALIVE int rv_refused() { return g_refused ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_output() { return reinterpret_cast<std::uintptr_t>(g_out); }
EMSCRIPTEN_KEEPALIVE std::uintptr_t rv_result() {
  return reinterpret_cast<std::uintptr_t>(&g_result);
}

}  // extern "C"

EMSCRIPTEN_BINDINGS(riravu) {
  using emscripten::function;
  function("optionTable", &OptionTable);
  function("names", &Names);
  function("beginOptions", &BeginOptions);
  function("setOption", &SetOption);
  function("resolveOptions", &ResolveOptions);
  function("resetSettings", &ResetSettings);
  function("optionValue", &OptionValue);
  function("lastMessage", &LastMessage);
  function("lastReadMessage", &LastReadMessage);
  function("lastCautionMessage", &LastCautionMessage);
  function("problemMessage", &ProblemMessage);
  function("writeMessage", &WriteMessage);
  function("setDecimalSeparator", &SetDecimalSeparator);
  function("version", &Version);
  function("setListMemoryLimit", &SetListMemoryLimit);
  function("listMemoryLimit", &ListMemoryLimit);
}
