#include "python/src/translations.h"

#include <gettext-po.h>

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/localization.h"
#include "platform/quorin_ustring.h"

namespace riravu_python {

namespace {

// The reader reports through plain function pointers, and after a fatal
// error it must not get control back: the handler jumps back to ReadFile.
// One load at a time (the GIL is held, and this lock makes sure).
std::mutex g_loading;
std::string g_first_problem;
std::jmp_buf g_abandon;

void Note(int severity, char const* file, std::size_t line, char const* text) {
  if (severity == PO_SEVERITY_WARNING || !g_first_problem.empty()) return;
  g_first_problem = file != nullptr ? file : "";
  if (file != nullptr && line != static_cast<std::size_t>(-1)) {
    g_first_problem += ':';
    g_first_problem += std::to_string(line);
  }
  g_first_problem += ": ";
  g_first_problem += text != nullptr ? text : "invalid";
  while (!g_first_problem.empty() && g_first_problem.back() == '\n') g_first_problem.pop_back();
}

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
// destructor lives in this frame, so the jump back skips none. What the
// reader had allocated when it gave up is lost: the price of its interface.
po_file_t ReadFile(char const* path) {
  static const po_xerror_handler handler{OnProblem, OnProblemPair};
  if (setjmp(g_abandon) != 0) return nullptr;
  return po_file_read(path, &handler);
}

bool IsCaseless(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The charset a domain's header names, if any; true when it is one the
// labels can be read in. "CHARSET" is an unfilled template's placeholder.
bool HasReadableCharset(po_file_t file, char const* domain, std::string& charset) {
  char* header = const_cast<char*>(po_file_domain_header(file, domain));
  if (header == nullptr) return true;
  char* type = po_header_field(header, "Content-Type");
  std::free(header);
  if (type == nullptr) return true;
  std::string text(type);
  std::free(type);
  const std::size_t at = text.find("charset=");
  if (at == std::string::npos) return true;
  std::string name = text.substr(at + 8);
  name = name.substr(0, name.find_first_of("; \t"));
  charset = name;
  return IsCaseless(name, "UTF-8") || IsCaseless(name, "UTF8") || IsCaseless(name, "ASCII") ||
         IsCaseless(name, "US-ASCII") || name == "CHARSET";
}

}  // namespace

pybind11::tuple LoadTranslations(std::string const& path) {
  const std::lock_guard<std::mutex> lock(g_loading);
  g_first_problem.clear();
  errno = 0;
  po_file_t file = ReadFile(path.c_str());
  const int error_number = errno;
  pybind11::list keys;
  if (file == nullptr) {
    const std::string error =
        g_first_problem.empty() ? path + ": " + std::strerror(error_number) : g_first_problem;
    return pybind11::make_tuple(error, g_first_problem.empty() ? error_number : 0, keys);
  }
  std::string error = g_first_problem;
  std::vector<std::pair<std::string, std::string>> translations;
  for (char const* const* domain = po_file_domains(file); error.empty() && *domain != nullptr;
       ++domain) {
    std::string charset;
    if (!HasReadableCharset(file, *domain, charset)) {
      error = path + ": charset " + charset + ": only UTF-8 files are read";
      break;
    }
    po_message_iterator_t messages = po_message_iterator(file, *domain);
    while (po_message_t message = po_next_message(messages)) {
      char const* id = po_message_msgid(message);
      char const* text = po_message_msgstr(message);
      const bool usable =
          id[0] != '\0' && text != nullptr && text[0] != '\0' &&
          po_message_is_fuzzy(message) == 0 && po_message_is_obsolete(message) == 0 &&
          po_message_msgctxt(message) == nullptr && po_message_msgid_plural(message) == nullptr;
      if (usable) translations.emplace_back(id, text);
    }
    po_message_iterator_free(messages);
  }
  po_file_free(file);
  if (!error.empty()) return pybind11::make_tuple(error, 0, keys);
  for (auto const& [id, text] : translations) {
    Localization::SetTranslation(id.c_str(), quorin::utils::quorin_ustring(text));
    keys.append(pybind11::str(id));
  }
  return pybind11::make_tuple(std::string(), 0, keys);
}

void ClearTranslations() { Localization::ClearTranslations(); }

}  // namespace riravu_python
