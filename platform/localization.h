#pragma once

// The application's translations of the library's texts, by key.

#include "platform/quorin_ustring.h"
#include "platform/zavivoroded_export.h"

class ZAVIVORODED_API Localization {
 public:
  // The translation installed for `key`, or `default_text` (UTF-8) when there
  // is none; nullptr for either counts as the empty text. Thread-safe; takes
  // no lock and allocates nothing while no translation is installed.
  static quorin::utils::quorin_ustring LookupStringReturnUstring(char const* key,
                                                                 char const* default_text);

  // Installs (or replaces) the translation of `key`; a nullptr key is ignored.
  // Thread-safe: later lookups on any thread see it.
  static void SetTranslation(char const* key, quorin::utils::quorin_ustring const& text);

  // Removes every translation.
  static void ClearTranslations();
};
