/*
 * Hands the riravu reader's result to Python: one load call, its keys and warnings copied into new
 * lists, and the error text replaced by an empty string whenever the load reports ok. Clearing
 * forwards to Localization.
 */
#include "python/src/translations.h"

#include "platform/localization.h"
#include "tools/riravu/translations.h"

namespace riravu_python {

pybind11::tuple LoadTranslations(std::string const& path) {
  const riravu::TranslationsLoad load = riravu::LoadTranslations(path);
  pybind11::list keys;
  pybind11::list warnings;
  for (std::string const& key : load.keys) keys.append(pybind11::str(key));
  for (std::string const& warning : load.warnings) warnings.append(pybind11::str(warning));
  return pybind11::make_tuple(load.ok ? std::string() : load.error, load.error_number, keys,
                              warnings);
}

void ClearTranslations() { Localization::ClearTranslations(); }

}  // namespace riravu_python
