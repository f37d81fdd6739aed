/*
 * Checks that an Event calls its listeners in the order they subscribed, and that a Subscription
 * owns its listener's place: destroying or resetting it ends the calls, even in the middle of an
 * invoke.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

using namespace vv;

TEST(Event, CallsInOrderAndSubscriptionsEndWithTheirScope) {
    Event<int> event;
    std::vector<int> seen;
    Subscription first = event.subscribe([&](int v) { seen.push_back(v); });
    {
        Subscription second = event.subscribe([&](int v) { seen.push_back(v * 10); });
        event.invoke(1);
    }
    event.invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    first.reset();
    event.invoke(3);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Event, AListenerMayUnsubscribeAnotherDuringInvoke) {
    Event<> event;
    int calls = 0;
    Subscription victim;
    // Captures victim by reference because it is filled in afterwards; killer must subscribe first
    // to run first.
    Subscription killer = event.subscribe([&] { victim.reset(); });
    victim = event.subscribe([&] { ++calls; });
    event.invoke();
    EXPECT_EQ(calls, 0);
    Event<> copy = event;
    EXPECT_EQ(copy.listenerCount(), 0u) << "a copied event starts without listeners";
}
