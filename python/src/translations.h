#pragma once

#include <string>

#include <pybind11/pybind11.h>

namespace riravu_python {

// Installs the translations of a gettext .po file as the riravu tool's
// --translations does, with the same reader (tools/riravu/translations.h).
// Returns (error, errno, keys, warnings): error "" and the installed keys,
// with a warning for each key the library does not use, on success;
// otherwise the message, the C errno of a file that could not be opened (0
// else), and nothing installed.
pybind11::tuple LoadTranslations(std::string const& path);

// Removes every installed translation.
void ClearTranslations();

}  // namespace riravu_python
