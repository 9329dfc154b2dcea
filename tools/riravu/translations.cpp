/*
 * Reads a gettext .po file through libgettextpo and hands its usable entries to
 * Localization::SetTranslation. While the reader parses, its callbacks record the first
 * non-warning problem in a global string, which LoadTranslations clears beforehand and checks
 * afterwards. Each domain's charset is checked before its messages are gathered, and installing
 * starts only once every domain has passed. Ordinary failures come back as false with an error
 * text, but a fatal reader error ends the process.
 */
#include "tools/riravu/translations.h"

#include <gettext-po.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/localization.h"
#include "platform/quorin_ustring.h"

namespace riravu {

namespace {

// The first problem the reader reported. The reader calls back through plain
// function pointers, so the handler keeps it here.
std::string g_first_problem;

// Builds a "file:line: text" message: "de.po", 12 and "syntax error\n" give "de.po:12: syntax
// error". A line of -1 cast to size_t means that no line is known, so the number is left out.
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

// The reader must not get control back after a fatal error.
[[noreturn]] void Abandon() {
  // Note must already have run, since the message printed is the recorded one. std::exit does not
  // unwind the stack, so the caller of LoadTranslations never sees this failure.
  std::fprintf(stderr, "riravu: cannot read the translations: %s\n", g_first_problem.c_str());
  std::exit(2);
}

void OnProblem(int severity, po_message_t, char const* file, std::size_t line, std::size_t, int,
               char const* text) {
  Note(severity, file, line, text);
  if (severity == PO_SEVERITY_FATAL_ERROR) Abandon();
}

// Called for problems that involve two messages; only the first one's place and text are kept.
void OnProblemPair(int severity, po_message_t, char const* file, std::size_t line, std::size_t,
                   int, char const* text, po_message_t, char const*, std::size_t, std::size_t, int,
                   char const*) {
  Note(severity, file, line, text);
  if (severity == PO_SEVERITY_FATAL_ERROR) Abandon();
}

struct FileFree {
  void operator()(po_file_t file) const { po_file_free(file); }
};
struct FreeText {
  void operator()(char* text) const { std::free(text); }
};

// Folds only A-Z, by adding 32 ('U' 85 becomes 'u' 117), so the result does not depend on the
// locale.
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
  // Skips the 8 characters of "charset=" and stops at a separator or the end: "text/plain;
  // charset=ISO-8859-1" yields "ISO-8859-1".
  std::string_view name = text.substr(at + 8);
  name = name.substr(0, name.find_first_of("; \t"));
  charset.assign(name);
  return IsCaseless(name, "UTF-8") || IsCaseless(name, "UTF8") || IsCaseless(name, "ASCII") ||
         IsCaseless(name, "US-ASCII") || name == "CHARSET";
}

}  // namespace

bool LoadTranslations(std::string const& path, std::string& error) {
  g_first_problem.clear();
  const po_xerror_handler handler{OnProblem, OnProblemPair};
  // Cleared so that strerror below cannot report an error left from an earlier call.
  errno = 0;
  const std::unique_ptr<po_file, FileFree> file(po_file_read(path.c_str(), &handler));
  if (!file) {
    error = path + ": " + (g_first_problem.empty() ? std::strerror(errno) : g_first_problem);
    return false;
  }
  // The reader can report an error and still return a file, so a non-null result alone does not
  // mean success.
  if (!g_first_problem.empty()) {
    error = g_first_problem;
    return false;
  }
  // Holds pointers into memory owned by `file`, which must outlive the installing loop. Collecting
  // first means a bad charset in a later domain leaves nothing installed.
  std::vector<std::pair<char const*, char const*>> translations;
  for (char const* const* domain = po_file_domains(file.get()); *domain != nullptr; ++domain) {
    std::string charset;
    if (!HasReadableCharset(file.get(), *domain, charset)) {
      error = path + ": charset " + charset + ": only UTF-8 files are read";
      return false;
    }
    po_message_iterator_t messages = po_message_iterator(file.get(), *domain);
    while (po_message_t message = po_next_message(messages)) {
      char const* id = po_message_msgid(message);
      char const* text = po_message_msgstr(message);
      // The empty msgid is the header entry, not a label.
      const bool usable = id[0] != '\0' && text != nullptr && text[0] != '\0' &&
                          po_message_is_fuzzy(message) == 0 &&
                          po_message_is_obsolete(message) == 0 &&
                          po_message_msgctxt(message) == nullptr &&
                          po_message_msgid_plural(message) == nullptr;
      if (usable) translations.emplace_back(id, text);
    }
    po_message_iterator_free(messages);
  }
  for (auto const& [id, text] : translations) {
    Localization::SetTranslation(id, quorin::utils::quorin_ustring(text));
  }
  return true;
}

}  // namespace riravu
