#pragma once

// Process-wide, synchronous notifications by name.
//
// Of the platform's notification services the units library calls only
// Default() and SendNotification(). The observers (AddObserver(),
// RemoveObserver(), the Observer function type) are this library's own
// extensions, so that applications, the examples and the tests can listen.

#include <functional>
#include <memory>

#include "platform/zavivoroded_export.h"

class ZAVIVORODED_API CNotificationCenter {
 public:
  using Observer = std::function<void(char const* name, void* sender)>;

  // The centre of the process; never destroyed.
  static CNotificationCenter& Default();

  CNotificationCenter();
  ~CNotificationCenter();
  CNotificationCenter(CNotificationCenter const&) = delete;
  CNotificationCenter& operator=(CNotificationCenter const&) = delete;

  // Calls every observer with (name, sender) on the calling thread, in the
  // order they were added, and returns when all have returned. Observers
  // added during the delivery are not called for it; one removed during it is
  // not called after its removal. Sending takes no lock while observers run
  // and allocates nothing.
  void SendNotification(char const* name, void* sender);

  // Adds an observer (an empty function is ignored and gets token 0) and
  // returns its token, a positive number. May be called from any thread,
  // also from inside an observer.
  int AddObserver(Observer observer);

  // Removes the observer with that token; an unknown token is ignored. When
  // it returns, the observer is not called again, except by a delivery
  // already running on another thread that has passed it.
  void RemoveObserver(int token);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
