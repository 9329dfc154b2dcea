#include "platform/localization.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Lookups run on every thread that formats, so they must not write shared
// memory: a reader lock alone makes every thread write the lock's cache line.
// The translations are an immutable snapshot instead. A writer builds a new
// one under the mutex, publishes it and bumps the generation; each thread
// keeps the snapshot it last saw and takes the mutex only to fetch a newer
// one, once per change. On the common path a lookup reads two shared atomics
// and its own thread's cache.

namespace {

using Texts = std::map<std::string, quorin::utils::quorin_ustring, std::less<>>;

// The two atomics every lookup reads have a cache line of their own, which
// only a publication writes: nothing written on a lookup's path shares it.
struct Store {
  alignas(64) std::atomic<std::uint64_t> generation{0};  // bumped after each publication
  // The size of the published snapshot: while it is 0 a lookup needs neither
  // the snapshot nor the mutex.
  std::atomic<std::size_t> count{0};
  alignas(64) std::mutex mutex;          // serialises writers and snapshot fetches
  std::shared_ptr<Texts const> current;  // the published snapshot; guarded by mutex
};

Store& TheStore() {
  static Store* store = new Store;  // never destroyed: lookups may run during exit
  return *store;
}

// The snapshot this thread last fetched, and the generation it belonged to.
struct Cache {
  std::uint64_t generation = 0;
  std::shared_ptr<Texts const> texts;
  ~Cache();
};

// Set once this thread's cache is destroyed (thread exit), so that a lookup
// made later, from another thread-local's destructor, does not touch it.
// Trivially destructible, so it stays readable to the end.
thread_local bool t_cacheGone = false;
thread_local Cache t_cache;

Cache::~Cache() { t_cacheGone = true; }

// Installs `texts` as the published snapshot; the caller holds the mutex.
void Publish(Store& store, std::shared_ptr<Texts const> texts) {
  store.count.store(texts->size(), std::memory_order_release);
  store.current = std::move(texts);
  store.generation.fetch_add(1, std::memory_order_release);
}

}  // namespace

quorin::utils::quorin_ustring Localization::LookupStringReturnUstring(char const* key,
                                                                      char const* default_text) {
  Store& store = TheStore();
  if (key == nullptr || store.count.load(std::memory_order_acquire) == 0) {
    return quorin::utils::quorin_ustring(default_text);
  }
  std::shared_ptr<Texts const> fetched;  // only for a thread past its cache's end
  Texts const* texts = nullptr;
  const std::uint64_t generation = store.generation.load(std::memory_order_acquire);
  if (t_cacheGone) {
    std::lock_guard lock(store.mutex);
    fetched = store.current;
    texts = fetched.get();
  } else {
    if (t_cache.generation != generation) {
      std::lock_guard lock(store.mutex);
      t_cache.texts = store.current;
      t_cache.generation = store.generation.load(std::memory_order_relaxed);
    }
    texts = t_cache.texts.get();
  }
  if (texts != nullptr) {
    const auto it = texts->find(std::string_view(key));
    if (it != texts->end()) return it->second;
  }
  return quorin::utils::quorin_ustring(default_text);
}

void Localization::SetTranslation(char const* key, quorin::utils::quorin_ustring const& text) {
  if (key == nullptr) return;
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  auto texts = store.current ? std::make_shared<Texts>(*store.current) : std::make_shared<Texts>();
  texts->insert_or_assign(std::string(key), text);
  Publish(store, std::move(texts));
}

void Localization::ClearTranslations() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  Publish(store, std::make_shared<Texts const>());
}
