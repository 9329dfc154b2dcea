#pragma once

// The application's translations of the library's texts, by key.
//
// Of the platform's translation services the units library calls only
// LookupStringReturnUstring(). SetTranslation() and ClearTranslations() are
// this library's own extensions, the application's side of the store, for
// the tool and the tests to install translations with.

#include "platform/quorin_ustring.h"
#include "platform/zavivoroded_export.h"

class ZAVIVORODED_API Localization {
 public:
  // The translation installed for `key`, or `default_text` (UTF-8) when there
  // is none; nullptr for either counts as the empty text. Thread-safe, and
  // scales across threads: a lookup writes no memory that other threads
  // read. It takes no lock while no translation is installed, and otherwise
  // only on a thread's first lookup after a change; it allocates nothing for
  // texts of up to 31 units.
  static quorin::utils::quorin_ustring LookupStringReturnUstring(char const* key,
                                                                 char const* default_text);

  // Installs (or replaces) the translation of `key`; a nullptr key is ignored.
  // Thread-safe: every lookup that starts after this returns, on any thread,
  // sees it. Copies all installed texts, so it is meant for setting up, not
  // for a hot path.
  static void SetTranslation(char const* key, quorin::utils::quorin_ustring const& text);

  // Removes every translation; thread-safe like SetTranslation.
  static void ClearTranslations();
};
