#include "frontend/translations.h"

#include <gettext-po.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/nearest.h"
#include "platform/localization.h"
#include "platform/quorin_ustring.h"

namespace riravu {

namespace {

// The label keys the library looks up (CLengthFormatter's label getters).
const std::vector<std::string> kKeys = {
    "Abbreviation for inch",       "Abbreviation for feet",   "Abbreviation for millimeter",
    "Abbreviation for centimeter", "Abbreviation for meter",  "Abbreviation for yard",
    "Abbreviation for liter",      "Abbreviation for gallon",
};

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t count = 0;
    char32_t c = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      count = 1;
      c = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      count = 2;
      c = byte & 0x0Fu;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      count = 3;
      c = byte & 0x07u;
    } else {
      return false;
    }
    if (i + count >= text.size()) return false;  // cut short
    for (std::size_t k = 1; k <= count; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3Fu);
    }
    const char32_t least = count == 1 ? 0x80 : count == 2 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += count + 1;
  }
  return true;
}

// A copy of `path` without the UTF-8 byte-order mark it starts with, for the
// .po reader, which takes none; "" when the file has none (or cannot be
// read, which the reader then reports). The caller removes the copy.
std::string WithoutByteOrderMark(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  char mark[3] = {};
  if (!in.read(mark, 3) || std::string_view(mark, 3) != "\xEF\xBB\xBF") return {};
  const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  char const* dir = std::getenv("TMPDIR");
  std::string copy =
      std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") + "/riravu-po-XXXXXX";
  const int fd = mkstemp(copy.data());
  if (fd < 0) return {};
  const bool written = write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
  close(fd);
  if (!written) {
    unlink(copy.c_str());
    return {};
  }
  return copy;
}

// The first problem the reader reported. The reader calls back through plain
// function pointers, so the handler keeps it here.
std::string g_first_problem;
std::string g_shown_as;  // the name of the copy the reader reads, if any
std::string g_path;      // the file as the caller named it

void Note(int severity, char const* file, std::size_t line, char const* text) {
  if (severity == PO_SEVERITY_WARNING || !g_first_problem.empty()) return;
  g_first_problem = file == nullptr                             ? ""
                    : !g_shown_as.empty() && g_shown_as == file ? g_path
                                                                : file;
  if (file != nullptr && line != static_cast<std::size_t>(-1)) {
    g_first_problem += ':';
    g_first_problem += std::to_string(line);
  }
  g_first_problem += ": ";
  g_first_problem += text != nullptr ? text : "invalid";
  while (!g_first_problem.empty() && g_first_problem.back() == '\n') g_first_problem.pop_back();
}

// After a fatal error the reader must not get control back: the handler
// jumps back to ReadFile.
std::jmp_buf g_abandon;

void OnProblem(int severity, po_message_t, char const* file, std::size_t line, std::size_t, int,
               char const* text) {
  Note(severity, file, line, text);
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(g_abandon, 1);
}

void OnProblemPair(int severity, po_message_t, char const* file, std::size_t line, std::size_t, int,
                   char const* text, po_message_t, char const*, std::size_t, std::size_t, int,
                   char const*) {
  Note(severity, file, line, text);
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(g_abandon, 1);
}

// po_file_read, or nullptr when it gave up on the file. Nothing with a
// destructor lives in this frame, so the jump back skips none.
po_file_t ReadFile(char const* path) {
  static const po_xerror_handler handler{OnProblem, OnProblemPair};
  if (setjmp(g_abandon) != 0) return nullptr;
  return po_file_read(path, &handler);
}

// One load at a time: the reader's handler state above is shared.
std::mutex g_loading;

struct FileFree {
  void operator()(po_file_t file) const { po_file_free(file); }
};
struct FreeText {
  void operator()(char* text) const { std::free(text); }
};

bool IsCaseless(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The charset a domain's header names; empty when it names none. "CHARSET"
// is the placeholder of a template that was never filled in.
bool HasReadableCharset(po_file_t file, char const* domain, std::string& charset) {
  // The header comes back as a copy of its own, for the caller to free,
  // although it is declared const.
  const std::unique_ptr<char, FreeText> header(
      const_cast<char*>(po_file_domain_header(file, domain)));
  if (!header) return true;
  const std::unique_ptr<char, FreeText> type(po_header_field(header.get(), "Content-Type"));
  if (!type) return true;
  const std::string_view text(type.get());
  const std::size_t at = text.find("charset=");
  if (at == std::string_view::npos) return true;
  std::string_view name = text.substr(at + 8);
  name = name.substr(0, name.find_first_of("; \t"));
  charset.assign(name);
  return IsCaseless(name, "UTF-8") || IsCaseless(name, "UTF8") || IsCaseless(name, "ASCII") ||
         IsCaseless(name, "US-ASCII") || name == "CHARSET";
}

}  // namespace

TranslationsLoad LoadTranslations(std::string const& path) {
  const std::lock_guard<std::mutex> lock(g_loading);
  TranslationsLoad load;
  g_first_problem.clear();
  // The reader is given the copy without the mark, if there is one; its
  // messages name the file as the caller gave it.
  const std::string copy = WithoutByteOrderMark(path);
  g_shown_as = copy;
  g_path = path;
  errno = 0;
  const std::unique_ptr<po_file, FileFree> file(
      ReadFile(copy.empty() ? path.c_str() : copy.c_str()));
  const int error_number = errno;
  if (!copy.empty()) unlink(copy.c_str());
  if (!file) {
    load.error_number = g_first_problem.empty() ? error_number : 0;
    load.error =
        g_first_problem.empty() ? path + ": " + std::strerror(error_number) : g_first_problem;
    return load;
  }
  if (!g_first_problem.empty()) {
    load.error = g_first_problem;
    return load;
  }
  std::vector<std::pair<char const*, char const*>> translations;
  for (char const* const* domain = po_file_domains(file.get()); *domain != nullptr; ++domain) {
    std::string charset;
    if (!HasReadableCharset(file.get(), *domain, charset)) {
      load.error = path + ": charset " + charset + ": only UTF-8 files are read";
      return load;
    }
    po_message_iterator_t messages = po_message_iterator(file.get(), *domain);
    while (po_message_t message = po_next_message(messages)) {
      char const* id = po_message_msgid(message);
      char const* text = po_message_msgstr(message);
      const bool usable =
          id[0] != '\0' && text != nullptr && text[0] != '\0' &&
          po_message_is_fuzzy(message) == 0 && po_message_is_obsolete(message) == 0 &&
          po_message_msgctxt(message) == nullptr && po_message_msgid_plural(message) == nullptr;
      if (!usable) continue;
      if (!IsUtf8(text)) {
        load.error = path + ": the translation of \"" + id +
                     "\" is not UTF-8 text; only UTF-8 files are read";
        po_message_iterator_free(messages);
        return load;
      }
      if (std::find(kKeys.begin(), kKeys.end(), id) == kKeys.end()) {
        std::string warning = path + ": warning: \"" + id + "\" is not a key the library uses";
        const std::string nearest = Nearest(id, kKeys);
        if (!nearest.empty()) warning += "; did you mean \"" + nearest + "\"?";
        load.warnings.push_back(std::move(warning));
      }
      translations.emplace_back(id, text);
    }
    po_message_iterator_free(messages);
  }
  for (auto const& [id, text] : translations) {
    Localization::SetTranslation(id, quorin::utils::quorin_ustring(text));
    load.keys.emplace_back(id);
  }
  load.ok = true;
  return load;
}

}  // namespace riravu
