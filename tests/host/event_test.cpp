/*
 * Checks what Event guarantees about order and about handlers added or removed, above all while
 * Invoke is running. The handlers record into locals captured by reference, and the record is
 * compared afterwards.
 */
#include "host/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::Event;
using host::EventToken;

TEST(Event, CallsHandlersInSubscriptionOrder) {
  Event<int> e;
  std::vector<std::string> calls;
  e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, RemoveByTokenDuringInvokeIsSafe) {
  Event<> e;
  std::vector<int> calls;
  EventToken self = 0, second = 0;
  self = e.Add([&] {
    calls.push_back(1);
    e.Remove(self);    // removes itself
    e.Remove(second);  // and one that has not run yet
  });
  second = e.Add([&] { calls.push_back(2); });
  e.Add([&] { calls.push_back(3); });
  e.Invoke();
  e.Invoke();
  // The first Invoke gives 1 and 3, the second only 3.
  EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, HandlerAddedDuringInvokeRunsNextTime) {
  Event<> e;
  int late = 0;
  e.Add([&] {
    // late is still 0 here on the second Invoke, so another handler is added; it must wait too,
    // which keeps late at 1.
    if (late == 0) e.Add([&] { ++late; });
  });
  e.Invoke();
  EXPECT_EQ(late, 0);
  e.Invoke();
  EXPECT_EQ(late, 1);
}

TEST(Event, RemovingUnknownTokenIsHarmless) {
  Event<> e;
  EXPECT_FALSE(e.Remove(42));
  EventToken t = e.Add([] {});
  EXPECT_TRUE(e.Remove(t));
  EXPECT_FALSE(e.Remove(t));
}
