/*
 * Checks the order in which a Signal calls its listeners, and what happens when a listener, a
 * connection or the signal itself goes away, even during a dispatch. add() returns a Connection
 * that can drop its slot later, and a ScopedConnection drops it at the end of its scope. Counters
 * and lists captured by reference record the calls.
 */
#include "platform/core/Signal.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using platform::Connection;
using platform::Signal;

TEST(Signal, DispatchesInOrderAndAddOnceRunsOnce) {
    Signal<int> s;
    std::vector<int> calls;
    s.add([&](int v) { calls.push_back(v); });
    s.addOnce([&](int v) { calls.push_back(v * 10); });
    s.dispatch(1);
    s.dispatch(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
}

TEST(Signal, ListenerRemovingItselfAndALaterOneDuringDispatch) {
    Signal<> s;
    int first = 0, second = 0;
    // Declared before the listeners because the first one captures c2, which is assigned after
    // that listener is added.
    Connection c1, c2;
    c1 = s.add([&] {
        ++first;
        c1.disconnect();
        c2.disconnect();
    });
    c2 = s.add([&] { ++second; });
    s.dispatch();
    s.dispatch();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(s.numListeners(), 0u);
}

TEST(Signal, OwnerDestroyedDuringDispatchIsSafe) {
    struct Owner {
        Signal<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // This destroys the signal while its own dispatch() is still on the stack.
    owner->changed.add([&] { owner.reset(); });
    owner->changed.add([&] { ++after; });
    owner->changed.dispatch();
    EXPECT_EQ(owner, nullptr);
    // A destroyed signal is emptied like removeAll(): the rest of the dispatch calls no one.
    EXPECT_EQ(after, 0);
}

TEST(Signal, ScopedConnectionDropsOnlyItsOwnSlot) {
    Signal<> s;
    int kept = 0, scoped = 0;
    s.add([&] { ++kept; });
    {
        platform::ScopedConnection c = s.add([&] { ++scoped; });
        s.dispatch();
    }
    s.dispatch();
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(scoped, 1);
}

TEST(Signal, ConnectionOutlivesSignal) {
    Connection c;
    {
        Signal<> s;
        c = s.add([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    // Disconnecting after the signal has gone must do no harm.
    c.disconnect();
}
