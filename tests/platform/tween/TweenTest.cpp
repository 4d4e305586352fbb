/*
 * Drives single tweens by hand and compares the animated floats, the callbacks and the tween's
 * state after chosen amounts of time. Each test builds a tween over a float through fieldOf and
 * feeds it seconds with advanceTime, so no clock or frame loop takes part. The callbacks capture
 * locals by reference, so those are declared before the tween and outlive it.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "tests/support/TweenField.h"

using platform::Ease;
using platform::Tween;
using platform::TweenOptions;
using platform::TweenProperty;

namespace {

// Steps of a quarter second keep every time exact in binary.
constexpr double STEP = 0.25;

TEST(Tween, TimelineOfDelaysRepeatsAndYoyo) {
    struct Case {
        const char* name;
        double duration;
        TweenOptions options;
        std::vector<float> valuesAfterEachStep;  // x goes from 0 to 8
        int completesAtStep;                     // 1-based
    };
    // At the end of a cycle a plain repeat already reads the next cycle's start, 0, while yoyo
    // still reads 8 there and then turns back. A quarter into the default ease, 1 - 0.75 * 0.75
    // gives 0.4375, and 8 times that is 3.5.
    const Case cases[] = {
        {"plain", 1.0, {.ease = Ease::Linear}, {2, 4, 6, 8}, 4},
        {"delay before", 0.5, {.delay = 0.5, .ease = Ease::Linear}, {0, 0, 4, 8}, 4},
        {"delay after", 0.5, {.delayAfter = 0.5, .ease = Ease::Linear}, {4, 8, 8, 8}, 4},
        {"repeat", 0.5, {.ease = Ease::Linear, .repeat = 1}, {4, 0, 4, 8}, 4},
        {"yoyo", 0.5, {.ease = Ease::Linear, .repeat = 1, .yoyo = true}, {4, 8, 4, 0}, 4},
        {"yoyo twice", 0.5, {.ease = Ease::Linear, .repeat = 2, .yoyo = true}, {4, 8, 4, 0, 4, 8}, 6},
        {"forever", 0.5, {.ease = Ease::Linear, .repeat = -1, .yoyo = true}, {4, 8, 4, 0, 4, 8, 4, 0}, 0},
        {"zero duration", 0.0, {.delay = 0.5}, {0, 8, 8}, 2},
        {"default ease is quadratic out", 1.0, {}, {3.5f, 6, 7.5f, 8}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0.0f;
        int completedAt = 0, step = 0;
        TweenOptions options = c.options;
        // Set on a copy, as the cases are const. step is raised before advanceTime, so this
        // records the 1-based step that finished the tween and stays 0 for the endless case.
        options.onComplete = [&] { completedAt = step; };
        Tween tween(platform::TweenTarget::unowned(&x), c.duration, {fieldOf(x, 8.0f)}, options);
        for (float expected : c.valuesAfterEachStep) {
            ++step;
            tween.advanceTime(STEP);
            EXPECT_FLOAT_EQ(x, expected) << "after step " << step;
        }
        EXPECT_EQ(completedAt, c.completesAtStep);
        EXPECT_EQ(tween.isComplete(), c.completesAtStep != 0);
    }
}

TEST(Tween, ReadsStartValuesWhenItStartsAndCallsBackInOrder) {
    float x = 0.0f, y = 100.0f;
    std::vector<char> calls;
    Tween tween(platform::TweenTarget::unowned(&x), 1.0, {fieldOf(x, 10.0f), fieldOf(y, 0.0f)},
                {.delay = 0.5,
                 .ease = Ease::Linear,
                 .onStart = [&] { calls.push_back('s'); },
                 .onUpdate = [&] { calls.push_back('u'); },
                 .onComplete = [&] { calls.push_back('c'); }});
    tween.advanceTime(0.25);
    x = 6.0f;  // moved by someone else while the tween waits
    EXPECT_FALSE(tween.hasStarted());
    // 0.25 + 0.75 leaves 0.5 s after the delay. x runs from the 6 it had on starting, so halfway
    // to 10 is 8; a start value read at construction would give 5.
    tween.advanceTime(0.75);  // starts, then half a second in
    EXPECT_FLOAT_EQ(x, 8.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    tween.advanceTime(5.0);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(calls, (std::vector<char>{'s', 'u', 'u', 'c'}));
    tween.advanceTime(1.0);
    EXPECT_EQ(calls.size(), 4u);
}

TEST(Tween, EndsExactlyOnAnAwkwardEndValue) {
    float x = 0.1f;
    Tween tween(platform::TweenTarget::unowned(&x), 1.0 / 3.0, {fieldOf(x, 0.7f)}, {.ease = Ease::ElasticOut});
    // 25 frames are about 0.417 s, past the duration of 0.333 s. The exact comparison below leaves
    // no room for rounding in start plus change.
    for (int i = 0; i < 25; ++i) tween.advanceTime(1.0 / 60.0);
    EXPECT_TRUE(tween.isComplete());
    EXPECT_EQ(x, 0.7f);
}

TEST(Tween, NegativeAdvanceRewindsButNotPastTheStart) {
    float x = 0.0f;
    int updates = 0, starts = 0;
    Tween tween(platform::TweenTarget::unowned(&x), 2.0, {fieldOf(x, 8.0f)},
                {.delay = 1.0, .ease = Ease::Linear, .onStart = [&] { ++starts; }, .onUpdate = [&] { ++updates; }});
    // If this counted against the delay, the next 2.5 s would reach only 0.5 s of animation
    // instead of 1.5.
    tween.advanceTime(-1.0);  // nothing to rewind yet
    tween.advanceTime(2.5);
    EXPECT_DOUBLE_EQ(tween.currentTime(), 1.5);
    EXPECT_FLOAT_EQ(x, 6.0f);

    tween.advanceTime(-1.0);
    EXPECT_DOUBLE_EQ(tween.currentTime(), 0.5);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(tween.progress(), 0.25f);
    EXPECT_EQ(updates, 2);

    x = 5.0f;
    tween.advanceTime(-10.0);  // back to the start of the animation, not into the delay
    EXPECT_DOUBLE_EQ(tween.currentTime(), 0.0);
    EXPECT_FLOAT_EQ(x, 0.0f);  // the start value read at the start stays
    // A rewind into the 1 s delay would use up this whole step and leave x at 0; from time 0 it
    // gives 8 * 1 / 2 = 4.
    tween.advanceTime(1.0);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_EQ(starts, 1);

    tween.advanceTime(1.0);
    ASSERT_TRUE(tween.isComplete());
    tween.advanceTime(-1.0);  // a finished tween stays finished
    EXPECT_FLOAT_EQ(x, 8.0f);
}

TEST(Tween, KillInsideItsOwnCallbackStopsAtOnce) {
    for (int killIn : {0, 1}) {  // onStart, onUpdate
        SCOPED_TRACE(killIn);
        float x = 0.0f;
        bool completed = false;
        // The callback is made before the tween exists, so it goes through this pointer, which has
        // to be set before the first advanceTime.
        Tween* self = nullptr;
        TweenOptions options{.ease = Ease::Linear, .onComplete = [&] { completed = true; }};
        (killIn == 0 ? options.onStart : options.onUpdate) = [&] { self->kill(); };
        Tween tween(platform::TweenTarget::unowned(&x), 0.5, {fieldOf(x, 8.0f)}, options);
        self = &tween;
        tween.advanceTime(1.0);  // would also reach the end
        EXPECT_TRUE(tween.isKilled());
        EXPECT_FALSE(completed);
        // onStart runs before the first value is written and onUpdate after it, so the second case
        // keeps 8 although completion is withheld.
        EXPECT_FLOAT_EQ(x, killIn == 0 ? 0.0f : 8.0f);
    }
}

TEST(Tween, DeadTargetIsDroppedWithoutAnotherCall) {
    auto target = std::make_shared<OwnedFloat>();
    int calls = 0;
    Tween tween(target.get(), 1.0, {fieldOf(target->value, 8.0f)},
                {.onUpdate = [&] { ++calls; }, .onComplete = [&] { ++calls; }});
    tween.advanceTime(0.5);
    EXPECT_EQ(calls, 1);
    target.reset();  // the setter now points at freed memory: ASan reports any call
    tween.advanceTime(1.0);
    EXPECT_TRUE(tween.isKilled());
    EXPECT_EQ(calls, 1);
}

TEST(Tween, ResetRunsAgainFromFreshStartValues) {
    float x = 0.0f;
    Tween tween(platform::TweenTarget::unowned(&x), 1.0, {fieldOf(x, 8.0f)}, {.ease = Ease::Linear});
    tween.advanceTime(1.0);
    x = 4.0f;
    tween.reset();
    // Halfway from the fresh start 4 to 8 is 6; the old start 0 would give 4.
    tween.advanceTime(0.5);
    EXPECT_FLOAT_EQ(x, 6.0f);
}

}  // namespace
