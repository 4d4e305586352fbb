/*
 * Drives an AnimationClock by hand with advanceTime and checks the tweens, delayed calls and plain
 * Animatable objects on it. The steps are mostly binary fractions, so the values expected can be
 * worked out exactly. Much of it concerns removal: by pointer, by target, by purge, from inside a
 * callback, or because the target has died. An object that has left the clock must get no more
 * time and no more calls.
 */
#include "platform/tween/AnimationClock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TweenField.h"

using platform::Animatable;
using platform::AnimationClock;
using platform::Tween;
using platform::TweenProperty;

namespace {

// Stands in for a frame clip: counts the time it was given.
struct Clip final : Animatable {
    double played = 0.0;
    // Runs after the time has been added, so a test can change the clock in the middle of its own
    // pass.
    std::function<void()> onAdvance;
    void advanceTime(double seconds) override {
        played += seconds;
        if (onAdvance) onAdvance();
    }
};

TEST(AnimationClock, TweenDefaultsToLinearAndLeavesTheClockWhenComplete) {
    AnimationClock clock;
    float scale = 0.0f;
    std::vector<float> progressSeen;
    // Declared before the call because the callback reads it; it is assigned by the time the first
    // advance runs that callback.
    std::shared_ptr<Tween> tween;
    tween = clock.tween(platform::TweenTarget::unowned(&scale), 2.0, {fieldOf(scale, 1.0f)},
                        {.onUpdate = [&] { progressSeen.push_back(tween->progress()); }});
    clock.advanceTime(0.5);
    clock.advanceTime(0.5);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_DOUBLE_EQ(tween->currentTime(), 1.0);
    EXPECT_TRUE(clock.containsTweens(&scale));
    // This brings the total to 2.5 of 2 seconds, and progress stops at 1. The earlier steps give
    // 0.5 / 2 = 0.25 and 1 / 2 = 0.5.
    clock.advanceTime(1.5);
    EXPECT_EQ(progressSeen, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_FALSE(clock.contains(tween.get()));
    EXPECT_FALSE(clock.containsTweens(&scale));
}

TEST(AnimationClock, NamedEaseOutTransitionIsCubic) {
    AnimationClock clock;
    float scale = 0.0f;
    clock.tween(platform::TweenTarget::unowned(&scale), 1.0, {fieldOf(scale, 1.0f)},
                {.ease = platform::transition("easeOut")});
    // Half way, the cubic ease-out gives 1 - (1 - 0.5)^3 = 0.875.
    clock.advanceTime(0.5);
    EXPECT_FLOAT_EQ(scale, 0.875f);
}

// The game's time bar: a count-down that a right answer rewinds while it runs, then freezes and reads.
TEST(AnimationClock, CountDownRewoundWhileOnTheClock) {
    AnimationClock clock;
    float fill = 1.0f;
    bool timeOut = false;
    auto countDown = clock.tween(platform::TweenTarget::unowned(&fill), 20.0, {fieldOf(fill, 0.0f)},
                                 {.onComplete = [&] { timeOut = true; }});
    // Forty steps of 0.25 make 10 of the 20 seconds, so fill has gone half way from 1 to 0.
    for (int i = 0; i < 40; ++i) clock.advanceTime(0.25);
    EXPECT_FLOAT_EQ(fill, 0.5f);

    // Negative time goes to the tween directly, not through the clock: 10 - 2.5 = 7.5 seconds, and
    // fill becomes 1 - 7.5 / 20 = 0.625.
    countDown->advanceTime(-2.5);
    EXPECT_DOUBLE_EQ(countDown->currentTime(), 7.5);
    EXPECT_FLOAT_EQ(fill, 0.625f);
    countDown->advanceTime(-100.0);  // never more than full
    EXPECT_FLOAT_EQ(fill, 1.0f);

    // The large rewind stopped at 0, so 15 seconds give exactly 15 / 20; a time left below zero
    // would show here as less.
    clock.advanceTime(15.0);
    EXPECT_FLOAT_EQ(countDown->progress(), 0.75f);
    // The next 10 seconds would carry the tween past its end, so both the frozen fill and the
    // missing onComplete depend on this removal.
    clock.remove(countDown.get());
    clock.advanceTime(10.0);
    EXPECT_FLOAT_EQ(fill, 0.25f);  // frozen where it was taken off
    EXPECT_FLOAT_EQ(countDown->progress(), 0.75f);
    EXPECT_FALSE(timeOut);
}

TEST(AnimationClock, TweenRemovedInsideItsOwnUpdateNeverCompletes) {
    AnimationClock clock;
    float p = 0.0f;
    bool completed = false;
    const void* key = &p;
    // Update and completion fall due in one step, so the clock has to notice the removal between
    // the two callbacks.
    clock.tween(platform::TweenTarget::unowned(key), 1.0, {fieldOf(p, 1.0f)},
                {.onUpdate = [&] { clock.removeTweens(key); }, .onComplete = [&] { completed = true; }});
    clock.advanceTime(2.0);  // reaches the end in the same step
    EXPECT_FALSE(completed);
    EXPECT_FALSE(clock.containsTweens(key));
}

TEST(AnimationClock, DelayedCallsFireOnceAndCancel) {
    AnimationClock clock;
    int owner = 0;
    std::vector<std::string> fired;
    clock.delayedCall(0.15, [&] { fired.push_back("plain"); });
    auto byHandle = clock.delayedCall(0.15, [&] { fired.push_back("by handle"); });
    clock.delayedCall(
        0.15, [&] { fired.push_back("by target"); }, platform::TweenTarget::unowned(&owner));
    // All three calls are still waiting at 0.1 of 0.15 seconds, so the two removals below come in
    // time. The final long advance shows that the remaining call doesn't fire twice.
    clock.advanceTime(0.1);
    clock.remove(byHandle.get());
    clock.removeTweens(&owner);
    clock.advanceTime(0.1);
    clock.advanceTime(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"plain"}));
}

TEST(AnimationClock, RemoveTweensTouchesOnlyThatTargetsTweens) {
    AnimationClock clock;
    float a = 0.0f, b = 0.0f;
    auto clip = std::make_shared<Clip>();
    clock.add(clip);
    clock.add(clip);  // once only
    clock.tween(platform::TweenTarget::unowned(&a), 1.0, {fieldOf(a, 1.0f)});
    clock.tween(platform::TweenTarget::unowned(&b), 1.0, {fieldOf(b, 1.0f)});
    clock.removeTweens(&a);
    clock.advanceTime(0.5);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Had the second add counted, the clip would have received 1.0.
    EXPECT_DOUBLE_EQ(clip->played, 0.5);
    // Takes off plain objects as well as tweens: neither b nor the clip moves in the next half
    // second.
    clock.purge();
    clock.advanceTime(0.5);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_DOUBLE_EQ(clip->played, 0.5);
}

TEST(AnimationClock, ObjectsChangedDuringAdvanceTakeEffectNextFrame) {
    AnimationClock clock;
    auto first = std::make_shared<Clip>();
    auto added = std::make_shared<Clip>();
    std::weak_ptr<Clip> watch = first;
    first->onAdvance = [&] {
        clock.add(added);
        clock.remove(first.get());
        first.reset();  // the clock now holds the last reference, while the clip is still running
    };
    clock.add(first);
    clock.advanceTime(0.25);
    // By the end of the pass the clock has let go of the removed clip, but not earlier, as its
    // callback was still running.
    EXPECT_TRUE(watch.expired());
    EXPECT_DOUBLE_EQ(added->played, 0.0);
    clock.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(added->played, 0.25);
}

TEST(AnimationClock, TweenOfADeadTargetIsDroppedInsteadOfCalled) {
    AnimationClock clock;
    // Passed to the clock as a plain pointer and not through unowned(), so the tween can tell when
    // its owner is gone.
    auto room = std::make_shared<OwnedFloat>();
    int calls = 0;
    clock.tween(room.get(), 1.0, {fieldOf(room->value, 1.0f)},
                {.onUpdate = [&] { ++calls; }, .onComplete = [&] { ++calls; }});
    clock.advanceTime(0.5);
    // Saved before the reset, since the address serves only as a key afterwards and is not
    // followed.
    const void* key = room.get();
    room.reset();
    clock.advanceTime(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(clock.containsTweens(key));
}

}  // namespace
