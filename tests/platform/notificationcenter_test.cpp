#include "platform/notificationcenter.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(NotificationCenter, DeliversInOrderOfAdding) {
  CNotificationCenter centre;
  std::vector<std::string> seen;
  int sender = 0;
  const int a = centre.AddObserver([&](char const* name, void* who) {
    EXPECT_EQ(who, &sender);
    seen.push_back(std::string("a:") + name);
  });
  const int b = centre.AddObserver([&](char const* name, void*) { seen.push_back(std::string("b:") + name); });
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  centre.SendNotification("x", &sender);
  centre.RemoveObserver(a);
  centre.RemoveObserver(12345);  // unknown: ignored
  centre.SendNotification("y", &sender);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "b:x", "b:y"}));
  EXPECT_EQ(centre.AddObserver(nullptr), 0);
}

TEST(NotificationCenter, ObserversMayChangeTheListWhileNotified) {
  CNotificationCenter centre;
  std::vector<int> seen;
  int second = 0;
  int added = 0;
  centre.AddObserver([&](char const*, void*) {
    seen.push_back(1);
    centre.RemoveObserver(second);  // removed before its turn: not called
    if (added == 0) {
      added = centre.AddObserver([&](char const*, void*) { seen.push_back(3); });
    }
  });
  second = centre.AddObserver([&](char const*, void*) { seen.push_back(2); });
  centre.SendNotification("n", nullptr);
  EXPECT_EQ(seen, (std::vector<int>{1}));  // the one added during delivery waits
  centre.SendNotification("n", nullptr);
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 3}));
}

TEST(NotificationCenter, IsSafeAcrossThreads) {
  CNotificationCenter& centre = CNotificationCenter::Default();
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        const int token = centre.AddObserver([&](char const*, void*) { ++calls; });
        centre.SendNotification("threads", nullptr);
        centre.RemoveObserver(token);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_GE(calls.load(), 2000);  // each sender saw at least its own observer
  EXPECT_EQ(&CNotificationCenter::Default(), &centre);
}

}  // namespace
