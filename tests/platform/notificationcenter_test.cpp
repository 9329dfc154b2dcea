/*
 * Exercises a notification centre that keeps a list of observers, hands out an integer token for
 * each and calls them one after another with a name and an opaque sender pointer. The tests append
 * to a log or raise a counter from inside the observers and then compare the outcome, so both who
 * was called and in what order is pinned. Single-threaded list rules are checked on a local
 * centre, nesting and one of the threaded cases on the shared Default() centre. Observers capture
 * test locals by reference, so those put on the shared centre must be removed before the test
 * returns.
 */
#include "platform/notificationcenter.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/units/lengthinfo.h"

using quorin::units::LengthInfo;
using quorin::units::UnitsInfo;

namespace {

TEST(NotificationCenter, DeliversInOrderOfAdding) {
  CNotificationCenter centre;
  std::vector<std::string> seen;
  int sender = 0;
  const int a = centre.AddObserver([&](char const* name, void* who) {
    EXPECT_EQ(who, &sender);
    seen.push_back(std::string("a:") + name);
  });
  const int b = centre.AddObserver(
      [&](char const* name, void*) { seen.push_back(std::string("b:") + name); });
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  centre.SendNotification("x", &sender);
  centre.RemoveObserver(a);
  centre.RemoveObserver(12345);  // unknown: ignored
  centre.SendNotification("y", &sender);
  // `a` hears only "x" because it is removed between the two sends; the unknown token 12345 takes
  // nothing else away, so `b` still hears "y".
  EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "b:x", "b:y"}));
  // An empty observer is refused with token 0, which cannot clash with a real one since real
  // tokens are positive.
  EXPECT_EQ(centre.AddObserver(nullptr), 0);
}

TEST(NotificationCenter, ObserversMayChangeTheListWhileNotified) {
  CNotificationCenter centre;
  std::vector<int> seen;
  // Declared ahead of the first observer and captured by reference, because the token it holds
  // exists only after the second AddObserver below.
  int second = 0;
  int added = 0;
  centre.AddObserver([&](char const*, void*) {
    seen.push_back(1);
    centre.RemoveObserver(second);  // removed before its turn: not called
    // Without this guard each delivery would add another observer and the second log would no
    // longer be predictable.
    if (added == 0) {
      added = centre.AddObserver([&](char const*, void*) { seen.push_back(3); });
    }
  });
  second = centre.AddObserver([&](char const*, void*) { seen.push_back(2); });
  centre.SendNotification("n", nullptr);
  EXPECT_EQ(seen, (std::vector<int>{1}));  // the one added during delivery waits
  centre.SendNotification("n", nullptr);
  // The log is not cleared between the sends: the first leaves {1}, the second adds 1 and then 3.
  // In that second round `second` is removed again, although its token is already gone, and
  // nothing happens.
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
  // 4 threads times 500 rounds make 2000 sends. A send may also reach observers other threads have
  // registered at that moment, so only the lower bound is fixed.
  EXPECT_GE(calls.load(), 2000);  // each sender saw at least its own observer
  EXPECT_EQ(&CNotificationCenter::Default(), &centre);
}

TEST(NotificationCenter, HandsOutDistinctTokensAndForgetsRemovedObservers) {
  CNotificationCenter centre;
  std::vector<int> order;
  int sender = 0;
  int t1 = centre.AddObserver([&](char const* name, void* s) {
    EXPECT_STREQ(name, "n");
    EXPECT_EQ(s, &sender);
    order.push_back(1);
  });
  int t2 = centre.AddObserver([&](char const*, void*) { order.push_back(2); });
  int t3 = centre.AddObserver([&](char const*, void*) { order.push_back(3); });
  EXPECT_GT(t1, 0);
  EXPECT_GT(t2, 0);
  EXPECT_GT(t3, 0);
  EXPECT_NE(t1, t2);
  EXPECT_NE(t2, t3);
  // A default-constructed Observer holds no function and is refused just as nullptr is.
  EXPECT_EQ(centre.AddObserver(CNotificationCenter::Observer()), 0);
  centre.SendNotification("n", &sender);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  centre.RemoveObserver(t2);
  centre.RemoveObserver(12345);
  order.clear();
  centre.SendNotification("n", &sender);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(&CNotificationCenter::Default(), &CNotificationCenter::Default());
}

TEST(NotificationCenter, SkipsObserversRemovedAndAddedDuringADelivery) {
  CNotificationCenter centre;
  std::vector<int> order;
  int t_late = 0;
  int t3 = 0;
  int t_self = 0;
  bool added = false;
  centre.AddObserver([&](char const*, void*) {
    order.push_back(1);
    if (!added) {
      added = true;
      t_late = centre.AddObserver([&](char const*, void*) { order.push_back(4); });
    }
  });
  centre.AddObserver([&](char const*, void*) {
    order.push_back(2);
    centre.RemoveObserver(t3);
  });
  t3 = centre.AddObserver([&](char const*, void*) { order.push_back(3); });
  // The observer reads its own token through the reference when it runs, by which time the
  // assignment has been made. Removing itself in mid-call must not disturb the delivery that is
  // calling it.
  t_self = centre.AddObserver([&](char const*, void*) {
    order.push_back(5);
    centre.RemoveObserver(t_self);
  });
  centre.SendNotification("n", nullptr);
  // 3 was removed before its turn; 4 was added during the delivery.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 5}));
  order.clear();
  centre.SendNotification("n", nullptr);
  // 3 and 5 are gone for good, and 4, added last, is now called after 2.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
  centre.RemoveObserver(t_late);
  order.clear();
  centre.SendNotification("n", nullptr);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(NotificationCenter, DeliversANestedNotificationToEveryObserverFirst) {
  // An observer that answers a unit change by setting the precision: the
  // nested notification reaches every observer before the outer delivery
  // goes on.
  std::vector<std::string> order;
  LengthInfo length;
  int first = CNotificationCenter::Default().AddObserver([&](char const* name, void* sender) {
    order.push_back(std::string("1 ") + name);
    // Only the units change is answered; the precision change that follows is just logged, so the
    // nesting stops at one level.
    if (name == UnitsInfo::kUnitsChanged) static_cast<UnitsInfo*>(sender)->SetPrecision(1);
  });
  int second = CNotificationCenter::Default().AddObserver(
      [&](char const* name, void*) { order.push_back(std::string("2 ") + name); });
  length.SetUnits(UnitsInfo::kUnitsMeters);
  // Both lambdas refer to `order`, so leaving them on the shared centre would let later tests
  // write into a dead vector.
  CNotificationCenter::Default().RemoveObserver(first);
  CNotificationCenter::Default().RemoveObserver(second);
  std::string const units = UnitsInfo::kUnitsChanged;
  std::string const precision = UnitsInfo::kPrecisionChanged;
  // Observer 1 logs the units change and sets the precision inside that call, so both observers
  // log the precision before observer 2 gets its turn with the units.
  EXPECT_EQ(order, (std::vector<std::string>{"1 " + units, "1 " + precision, "2 " + precision,
                                             "2 " + units}));
  EXPECT_EQ(length.GetPrecision(), 1);
}

TEST(NotificationCenter, DeliversToASteadyObserverWhileOthersComeAndGo) {
  CNotificationCenter centre;
  std::atomic<int> calls{0};
  int steady = centre.AddObserver([&](char const*, void*) { calls.fetch_add(1); });
  std::atomic<bool> stop{false};
  std::vector<std::thread> churn;
  for (int t = 0; t < 3; ++t) {
    churn.emplace_back([&] {
      while (!stop.load()) {
        int token = centre.AddObserver([](char const*, void*) {});
        centre.RemoveObserver(token);
      }
    });
  }
  for (int k = 0; k < 20000; ++k) centre.SendNotification("n", nullptr);
  // The churning threads loop until they see this flag, so it has to be set before the joins or
  // they would wait for ever.
  stop = true;
  for (auto& t : churn) t.join();
  centre.RemoveObserver(steady);
  // Exact, unlike the other threaded test: this thread alone sends, the steady observer is
  // registered throughout, and the observers that come and go count nothing. A lower or higher
  // number means a delivery skipped or repeated it.
  EXPECT_EQ(calls.load(), 20000);
}

}  // namespace
