#pragma once

#include <string>

#include <pybind11/pybind11.h>

namespace riravu_python {

// Installs the translations of a gettext .po file as the library's label
// translations, as the riravu tool's --translations does: each translated
// msgid ("Abbreviation for feet") becomes the key of its msgstr; fuzzy,
// obsolete, untranslated, plural and msgctxt entries are left out; the file
// must be UTF-8 (or ASCII). Returns (error, errno, keys): error "" and the
// installed keys on success; otherwise the message, the C errno of a file
// that could not be opened (0 else), and nothing installed.
pybind11::tuple LoadTranslations(std::string const& path);

// Removes every installed translation.
void ClearTranslations();

}  // namespace riravu_python
