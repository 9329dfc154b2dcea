#include "platform/notificationcenter.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Entry {
  int token;
  CNotificationCenter::Observer observer;
  std::atomic<bool> active{true};
  Entry(int t, CNotificationCenter::Observer o) : token(t), observer(std::move(o)) {}
};

using List = std::vector<std::shared_ptr<Entry>>;

}  // namespace

// The observer list is copied on write: a sender takes a reference to the
// current list under the lock and walks it unlocked, so observers may add and
// remove observers (or send) without deadlock, and sending allocates nothing.
struct CNotificationCenter::Impl {
  std::mutex mutex;
  std::shared_ptr<List const> list = std::make_shared<List const>();
  unsigned next_token = 0;
};

CNotificationCenter& CNotificationCenter::Default() {
  static CNotificationCenter* centre = new CNotificationCenter;  // outlives every static
  return *centre;
}

CNotificationCenter::CNotificationCenter() : impl_(std::make_unique<Impl>()) {}

CNotificationCenter::~CNotificationCenter() = default;

void CNotificationCenter::SendNotification(char const* name, void* sender) {
  std::shared_ptr<List const> list;
  {
    std::lock_guard lock(impl_->mutex);
    list = impl_->list;
  }
  for (auto const& entry : *list) {
    if (entry->active.load(std::memory_order_acquire)) entry->observer(name, sender);
  }
}

int CNotificationCenter::AddObserver(Observer observer) {
  if (!observer) return 0;
  std::lock_guard lock(impl_->mutex);
  // Tokens are positive and wrap after 2^31 - 1 additions.
  impl_->next_token = impl_->next_token % 0x7FFFFFFFu + 1;
  const int token = static_cast<int>(impl_->next_token);
  auto fresh = std::make_shared<List>(*impl_->list);
  fresh->push_back(std::make_shared<Entry>(token, std::move(observer)));
  impl_->list = std::move(fresh);
  return token;
}

void CNotificationCenter::RemoveObserver(int token) {
  std::shared_ptr<List const> old;  // released after the lock, outside it
  std::lock_guard lock(impl_->mutex);
  auto fresh = std::make_shared<List>();
  fresh->reserve(impl_->list->size());
  for (auto const& entry : *impl_->list) {
    if (entry->token == token) {
      entry->active.store(false, std::memory_order_release);
    } else {
      fresh->push_back(entry);
    }
  }
  old = std::exchange(impl_->list, std::move(fresh));
}
