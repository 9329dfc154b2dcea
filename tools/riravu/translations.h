#pragma once

#include <string>

namespace riravu {

// Installs the translations of a gettext .po file as the library's label
// translations (Localization::SetTranslation): each translated msgid, e.g.
// "Abbreviation for feet", becomes the key of its msgstr. Fuzzy, obsolete and
// untranslated entries, entries with a msgctxt and plural entries are left
// out. The file must be UTF-8 (or plain ASCII). False, with `error` set and
// nothing installed, when the file cannot be read or is not a valid .po file.
bool LoadTranslations(std::string const& path, std::string& error);

}  // namespace riravu
