#pragma once

#include <string>
#include <vector>

namespace riravu {

// Installs the translations of a gettext .po file as the library's label
// translations (Localization::SetTranslation): each translated msgid, e.g.
// "Abbreviation for feet", becomes the key of its msgstr. Fuzzy, obsolete and
// untranslated entries, entries with a msgctxt and plural entries are left
// out. The file must be UTF-8 (or plain ASCII): a header naming another
// charset, or a translation that is not UTF-8 text, is refused. A UTF-8
// byte-order mark at its start is skipped. False, with `error` set and
// nothing installed, when the file cannot be read or is not a valid .po file.
// A msgid that is none of the library's label keys is still installed, and
// named in `warnings` ("labels.po: warning: "Abbreviation for foot" is not a
// key the library uses; did you mean "Abbreviation for feet"?").
bool LoadTranslations(std::string const& path, std::string& error,
                      std::vector<std::string>& warnings);

}  // namespace riravu
