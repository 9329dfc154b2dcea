#include "platform/localization.h"

#include <atomic>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace {

struct Store {
  std::shared_mutex mutex;
  std::map<std::string, quorin::utils::quorin_ustring, std::less<>> texts;
  // Mirrors texts.size(): lets a lookup skip the lock while nothing is installed.
  std::atomic<std::size_t> count{0};
};

Store& TheStore() {
  static Store* store = new Store;  // never destroyed: lookups may run during exit
  return *store;
}

}  // namespace

quorin::utils::quorin_ustring Localization::LookupStringReturnUstring(char const* key,
                                                                      char const* default_text) {
  Store& store = TheStore();
  if (key != nullptr && store.count.load(std::memory_order_acquire) != 0) {
    std::shared_lock lock(store.mutex);
    const auto it = store.texts.find(std::string_view(key));
    if (it != store.texts.end()) return it->second;
  }
  return quorin::utils::quorin_ustring(default_text);
}

void Localization::SetTranslation(char const* key, quorin::utils::quorin_ustring const& text) {
  if (key == nullptr) return;
  Store& store = TheStore();
  std::unique_lock lock(store.mutex);
  store.texts.insert_or_assign(std::string(key), text);
  store.count.store(store.texts.size(), std::memory_order_release);
}

void Localization::ClearTranslations() {
  Store& store = TheStore();
  std::unique_lock lock(store.mutex);
  store.texts.clear();
  store.count.store(0, std::memory_order_release);
}
