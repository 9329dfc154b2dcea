#pragma once

// Records what the default notification centre delivers while a recorder
// lives, so tests of the settings model can check the name pointer, the
// sender and the count of every notification, and that none was sent.

#include <ostream>
#include <utility>
#include <vector>

#include "common/units/unitsinfo.h"
#include "platform/notificationcenter.h"

struct Notification {
  char const* name;  // compared as a pointer: the setters send the very constants
  void* sender;
  bool operator==(Notification const&) const = default;
};

inline void PrintTo(Notification const& n, std::ostream* out) {
  *out << '{' << (n.name ? n.name : "(null)") << " @" << static_cast<void const*>(n.name)
       << ", sender " << n.sender << '}';
}

// The notification `info` sends about itself.
inline Notification Sent(char const* name, quorin::units::UnitsInfo& info) {
  return {name, static_cast<quorin::units::UnitsInfo*>(&info)};
}

class NotificationRecorder {
 public:
  NotificationRecorder()
      : token_(CNotificationCenter::Default().AddObserver([this](char const* name, void* sender) {
          seen_.push_back({name, sender});
        })) {}
  ~NotificationRecorder() { CNotificationCenter::Default().RemoveObserver(token_); }
  NotificationRecorder(NotificationRecorder const&) = delete;
  NotificationRecorder& operator=(NotificationRecorder const&) = delete;

  // What was delivered since the last call.
  std::vector<Notification> Take() { return std::exchange(seen_, {}); }

 private:
  std::vector<Notification> seen_;
  int token_;
};
