#pragma once

// The .po reader of riravu's --translations, shared with the Python package's
// load_translations, so that both install the same labels from a file.

#include <string>
#include <vector>

namespace riravu {

// What LoadTranslations made of a file.
struct TranslationsLoad {
  bool ok = false;
  // When !ok: why, naming the file ("labels.po:3: ...", "labels.po: No such
  // file or directory"), and the errno of a file that could not be opened
  // (0 for any other failure).
  std::string error;
  int error_number = 0;
  // When ok: the msgids installed, in file order, and a warning for each one
  // that is none of the library's label keys ("labels.po: warning:
  // "Abbreviation for foot" is not a key the library uses; did you mean
  // "Abbreviation for feet"?").
  std::vector<std::string> keys;
  std::vector<std::string> warnings;
};

// Installs the translations of a gettext .po file as the library's label
// translations (Localization::SetTranslation): each translated msgid, e.g.
// "Abbreviation for feet", becomes the key of its msgstr. Fuzzy, obsolete and
// untranslated entries, entries with a msgctxt and plural entries are left
// out. The file must be UTF-8 (or plain ASCII): a header naming another
// charset, or a translation that is not UTF-8 text, is refused. A UTF-8
// byte-order mark at its start is skipped. Nothing is installed when the file
// cannot be read or is not a valid .po file. A msgid that is none of the
// library's label keys is still installed, with a warning. Never exits or
// throws (but std::bad_alloc); one load runs at a time, from any thread. What
// the gettext reader had allocated when it gave up on an invalid file is not
// freed: its interface gives it no way back.
TranslationsLoad LoadTranslations(std::string const& path);

}  // namespace riravu
