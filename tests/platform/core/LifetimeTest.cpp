/*
 * Checks when a LifeWatch reports the end of its Lifetime, and when a ReleaseQueue lets go of what
 * it was given. A watch ends through end() or through the owner's destruction, whichever comes
 * first. A released object stays alive until flush(), which also has to deal with objects queued
 * while it runs.
 */
#include "platform/core/Lifetime.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/core/ReleaseQueue.h"

namespace {

using platform::Lifetime;
using platform::LifeWatch;

TEST(Lifetime, WatchesEndWithTheOwnerOrItsEnd) {
    auto owner = std::make_unique<Lifetime>();
    const LifeWatch before = owner->watch();
    EXPECT_FALSE(before.ended());
    owner->end();
    EXPECT_TRUE(before.ended());
    // Asked for after the end, a watch has ended already.
    EXPECT_TRUE(owner->watch().ended());

    auto destroyed = std::make_unique<Lifetime>();
    const LifeWatch watch = destroyed->watch();
    destroyed.reset();
    EXPECT_TRUE(watch.ended());

    // Watching no one never ends.
    EXPECT_FALSE(LifeWatch{}.ended());
    EXPECT_FALSE(LifeWatch{}.bound());
}

TEST(Lifetime, ACopyLivesOnItsOwn) {
    Lifetime original;
    const LifeWatch watchOriginal = original.watch();
    {
        // Copying starts a separate life, so ending the copy leaves watches on the original
        // running.
        Lifetime copy = original;
        const LifeWatch watchCopy = copy.watch();
        copy.end();
        EXPECT_TRUE(watchCopy.ended());
        EXPECT_FALSE(watchOriginal.ended());
    }
    Lifetime assigned;
    assigned.end();
    assigned = original;  // keeps its own, ended life
    EXPECT_TRUE(assigned.ended());
    EXPECT_FALSE(watchOriginal.ended());
}

TEST(ReleaseQueue, HoldsUntilFlushAndFreesWhatDestructorsReleaseInTheSameFlush) {
    platform::ReleaseQueue queue;
    std::vector<int> freed;
    struct Noisy {
        Noisy(std::vector<int>& f, int i, platform::ReleaseQueue* c) : freed(f), id(i), chain(c) {}
        ~Noisy() {
            freed.push_back(id);
            // The new object gets a null chain, so the releases stop after one step.
            if (chain) chain->release(std::make_shared<Noisy>(freed, id + 10, nullptr));
        }
        std::vector<int>& freed;
        int id;
        platform::ReleaseQueue* chain;
    };
    auto first = std::make_shared<Noisy>(freed, 1, &queue);
    queue.release(first);
    // The queue is now the last owner, so an empty list proves that it holds the object.
    first.reset();
    EXPECT_TRUE(freed.empty());
    queue.flush();
    // Destroying 1 queues 11 in mid-flush, and the same flush frees that too.
    EXPECT_EQ(freed, (std::vector<int>{1, 11}));
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
