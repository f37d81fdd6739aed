#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Random.h"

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
    Subscription killer = event.subscribe([&] { victim.reset(); });
    victim = event.subscribe([&] { ++calls; });
    event.invoke();
    EXPECT_EQ(calls, 0);
    Event<> copy = event;
    EXPECT_EQ(copy.listenerCount(), 0u) << "a copied event starts without listeners";
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int v = a.range(0, 3);
        EXPECT_EQ(v, b.range(0, 3));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        const float f = a.range(-1.0f, 1.0f);
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}
