/*
 * Steps a TweenEngine by hand through update and checks how tweens, sequences and delayed calls on
 * it start, replace one another and end. Starting a tween with to() takes over its target unless
 * overwrite is off, while delayed calls leave the target's tweens alone. Callbacks may kill or
 * start tweens on the engine that is running them, so several tests change it from inside an
 * update. The rest concern lifetimes: targets that die before their tweens, and handles that
 * outlive the engine.
 */
#include "platform/tween/TweenEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TweenField.h"

using platform::Ease;
using platform::SequenceOptions;
using platform::Tween;
using platform::TweenEngine;
using platform::TweenHandle;
using platform::TweenOptions;
using platform::TweenProperty;

namespace {

// Its address serves as the target, and lifetime() is how the engine can find out that the box has
// been destroyed before it calls a setter into it.
struct Box {
    float x = 0.0f;
    float alpha = 0.0f;
    platform::Lifetime life;
    const platform::Lifetime& lifetime() const { return life; }
};

TweenProperty x(Box& b, float end) { return fieldOf(b.x, end); }

TEST(TweenEngine, StartingATweenReplacesTheTargetsRunningAndWaitingTweens) {
    TweenEngine engine;
    Box box, other;
    std::vector<std::string> completed;
    // The name is captured by value because the outer call has long returned when the completion
    // runs.
    auto done = [&](const char* name) { return [&completed, name] { completed.push_back(name); }; };

    engine.to(&box, 1.0, {x(box, 100)}, {.onComplete = done("running")});
    engine.to(&box, 1.0, {fieldOf(box.alpha, 1)}, {.delay = 5.0, .onComplete = done("waiting")});
    engine.to(&other, 1.0, {x(other, 50)}, {.onComplete = done("other target")});
    engine.update(0.5);
    // Read and not worked out, so that the test doesn't depend on the default ease.
    const float reached = box.x;

    // Replaces both of box's tweens, and starts from where the replaced one left x.
    engine.to(&box, 1.0, {x(box, 0)}, {.ease = Ease::Linear, .onComplete = done("replacement")});
    // With the default overwrite this would replace the x tween started just above; turning it off
    // lets both run on one target.
    engine.to(&box, 1.0, {fieldOf(box.alpha, 1)},
              {.ease = Ease::Linear, .overwrite = false, .onComplete = done("side by side")});
    engine.update(0.5);
    // Half of a linear second from reached to 0 leaves reached / 2. Had the new tween started from
    // the old start or end value, this would differ.
    EXPECT_FLOAT_EQ(box.x, reached / 2);
    engine.update(10.0);

    // The replaced tweens are missing because replacing is not completing. The other target comes
    // first, as it had a head start of 0.5 seconds.
    EXPECT_EQ(completed, (std::vector<std::string>{"other target", "replacement", "side by side"}));
    EXPECT_EQ(box.x, 0.0f);
    EXPECT_EQ(box.alpha, 1.0f);
    EXPECT_FALSE(engine.isTweening(&box));
}

TEST(TweenEngine, IsTweeningCoversTheDelayAndEndsBeforeTheCompletion) {
    TweenEngine engine;
    Box box;
    // Starts as true so that the test also fails if the completion never runs.
    bool tweeningInsideCompletion = true;
    engine.to(&box, 1.0, {x(box, 1)},
              {.delay = 1.0, .onComplete = [&] { tweeningInsideCompletion = engine.isTweening(&box); }});
    // Still within the delay of 1 second; the next update brings the total to 2.5, past the end at
    // 2.
    engine.update(0.5);
    EXPECT_TRUE(engine.isTweening(&box));
    engine.update(2.0);
    EXPECT_FALSE(tweeningInsideCompletion);
    EXPECT_FALSE(engine.isTweening(&box));
}

// Each case kills from inside one callback; the kill must take effect at once and nothing may be freed under
// the running callback (ASan checks the latter).
TEST(TweenEngine, KillInsideCallbacks) {
    struct Case {
        const char* name;
        bool killOther;          // kill the other box's tween rather than our own
        bool otherIsAddedFirst;  // the other tween has already run this frame
        int callback;            // 0 onStart, 1 onUpdate, 2 onComplete
        float ownX, otherX;      // after a step of 0.5 and then a long one
        bool ownCompletes, otherCompletes;
    };
    // The numbers follow from the order within a frame: onStart comes before the first value is
    // set, so own.x stays 0, while onUpdate comes after it, so own.x keeps the 5 of half a second.
    // In the same way, a tween killed before its turn stays at 0, and one that has already had its
    // turn keeps 5. The tween not killed runs on to 10.
    const Case cases[] = {
        {"own in onStart", false, false, 0, 0, 10, false, true},
        {"own in onUpdate", false, false, 1, 5, 10, false, true},
        {"own in onComplete", false, false, 2, 10, 10, true, true},
        {"other later in the frame", true, false, 1, 10, 0, true, false},
        {"other earlier in the frame", true, true, 1, 10, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenEngine engine;
        Box own, other;
        bool ownCompleted = false, otherCompleted = false;
        auto addOther = [&] {
            engine.to(&other, 1.0, {x(other, 10)},
                      {.ease = Ease::Linear, .onComplete = [&] { otherCompleted = true; }});
        };
        if (c.otherIsAddedFirst) addOther();
        TweenOptions options{.ease = Ease::Linear, .onComplete = [&] { ownCompleted = true; }};
        // The target is chosen here and held by value, so the callback needs neither the case nor
        // the choice again.
        auto kill = [&, target = c.killOther ? &other : &own] { engine.killTweensOf(target); };
        if (c.callback == 0) options.onStart = kill;
        if (c.callback == 1) options.onUpdate = kill;
        // This takes the place of the completion set above, so it has to record ownCompleted
        // itself before it kills.
        if (c.callback == 2)
            options.onComplete = [&, kill] {
                ownCompleted = true;
                kill();
            };
        engine.to(&own, 1.0, {x(own, 10)}, options);
        if (!c.otherIsAddedFirst) addOther();

        engine.update(0.5);
        engine.update(5.0);
        EXPECT_FLOAT_EQ(own.x, c.ownX);
        EXPECT_FLOAT_EQ(other.x, c.otherX);
        EXPECT_EQ(ownCompleted, c.ownCompletes);
        EXPECT_EQ(otherCompleted, c.otherCompletes);
    }
}

TEST(TweenEngine, ATweenStartedInsideACompletionChainsFromTheNextUpdate) {
    TweenEngine engine;
    Box box;
    engine.to(&box, 0.5, {x(box, 10)},
              {.onComplete = [&] { engine.to(&box, 1.0, {x(box, 0)}, {.ease = Ease::Linear}); }});
    // Ends the first tween exactly, so the one started in its completion takes no time from this
    // update. The next 0.5 of its 1 second brings x from 10 to 5.
    engine.update(0.5);
    EXPECT_FLOAT_EQ(box.x, 10.0f);
    engine.update(0.5);
    EXPECT_FLOAT_EQ(box.x, 5.0f);
    EXPECT_TRUE(engine.isTweening(&box));
}

TEST(TweenEngine, SequenceRunsStepsInTurnAndCarriesTheTimeOver) {
    TweenEngine engine;
    Box box;
    std::vector<std::string> log;
    std::vector<Tween> steps;
    // Steps name no target of their own; the one given to sequence() below stands for the whole,
    // for isTweening and for kills.
    steps.emplace_back(nullptr, 1.0, std::vector{x(box, 10)}, TweenOptions{.ease = Ease::Linear});
    steps.push_back(Tween::wait(0.5));
    steps.push_back(Tween::call([&] { log.push_back("call at " + std::to_string(box.x)); }));
    // Starts from wherever x is when the step starts, not from where it was when the sequence was made.
    steps.emplace_back(nullptr, 1.0, std::vector{x(box, 0)}, TweenOptions{.delayAfter = 0.5, .ease = Ease::Linear});
    engine.sequence(&box, std::move(steps), {.onComplete = [&] { log.push_back("done"); }});

    engine.update(0.75);
    EXPECT_FLOAT_EQ(box.x, 7.5f);
    engine.update(1.0);  // 0.25 to the end, 0.5 wait, 0.25 into the way back
    // The same number as before but on the way back: 10 has lost a quarter. The log shows that the
    // call ran in between, when x stood at exactly 10.
    EXPECT_FLOAT_EQ(box.x, 7.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"call at 10.000000"}));
    EXPECT_TRUE(engine.isTweening(&box));
    // With the 0.25 already spent, this completes the way back to 0, and the 0.5 of delayAfter
    // keeps the sequence from being done.
    engine.update(0.75);
    EXPECT_EQ(box.x, 0.0f);
    EXPECT_EQ(log.size(), 1u);  // still in the delay after
    engine.update(0.5);
    EXPECT_EQ(log.back(), "done");
    EXPECT_FALSE(engine.isTweening(&box));
}

TEST(TweenEngine, RepeatingSequencePulsesUntilKilled) {
    TweenEngine engine;
    Box strip;
    strip.alpha = 1.0f;
    bool completed = false;
    std::vector<Tween> pulse;
    pulse.emplace_back(nullptr, 0.5, std::vector{fieldOf(strip.alpha, 0.25f)}, TweenOptions{.ease = Ease::Linear});
    pulse.emplace_back(nullptr, 0.5, std::vector{fieldOf(strip.alpha, 1.0f)}, TweenOptions{.ease = Ease::Linear});
    pulse.push_back(Tween::wait(0.25));
    TweenHandle handle =
        engine.sequence(&strip, std::move(pulse), {.repeat = -1, .onComplete = [&] { completed = true; }});

    std::vector<float> seen;
    for (int i = 0; i < 10; ++i) {
        engine.update(0.25);
        seen.push_back(strip.alpha);
    }
    // One round lasts 0.5 + 0.5 + 0.25 = 1.25 seconds, five updates, so the second five values
    // repeat the first. Quarters are exact in binary, which lets the floats be compared for
    // equality.
    EXPECT_EQ(seen, (std::vector<float>{0.625f, 0.25f, 0.625f, 1, 1, 0.625f, 0.25f, 0.625f, 1, 1}));
    // A kill is not a completion, so onComplete stays silent, and alpha stays where it was.
    handle.kill();
    engine.update(0.25);
    EXPECT_EQ(strip.alpha, 1.0f);
    EXPECT_FALSE(handle.isActive());
    EXPECT_FALSE(completed);
}

TEST(TweenEngine, ZeroLengthSequenceRepeatingForeverRunsOnceAFrame) {
    TweenEngine engine;
    int calls = 0;
    std::vector<Tween> steps;
    steps.push_back(Tween::call([&] { ++calls; }));
    // A round takes no time, so carrying time over into the next one would never use it up; the
    // engine must stop after one round and go on in the next update.
    engine.sequence(nullptr, std::move(steps), {.repeat = -1});
    engine.update(0.1);
    engine.update(0.1);
    EXPECT_EQ(calls, 2);
}

TEST(TweenEngine, DelayedCallsFireOnceAndCancel) {
    TweenEngine engine;
    Box box;
    std::vector<std::string> fired;
    // Its only purpose is to be running when the delayed call with the same target is added below.
    engine.to(&box, 1.0, {x(box, 1)});
    engine.delayedCall(0.2, [&] { fired.push_back("plain"); });
    TweenHandle cancelled = engine.delayedCall(0.2, [&] { fired.push_back("by handle"); });
    engine.delayedCall(
        0.2, [&] { fired.push_back("by target"); }, &box);
    EXPECT_TRUE(engine.isTweening(&box));  // a delayed call does not replace the target's tweens

    engine.update(0.1);
    cancelled.kill();
    EXPECT_FALSE(cancelled.isActive());
    engine.killTweensOf(&box);
    // The two steps of 0.1 make up the delay of 0.2, so the cancellations above came while all
    // three calls were waiting. The long update after this would show a second firing.
    engine.update(0.1);
    engine.update(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"plain"}));
}

TEST(TweenEngine, TweenOfADeadTargetIsDroppedInsteadOfCalled) {
    TweenEngine engine;
    // Both boxes live on the heap so that they can be freed while the engine still holds their
    // tweens.
    auto box = std::make_shared<Box>();
    auto pulsing = std::make_shared<Box>();
    bool called = false;
    engine.to(box.get(), 1.0, {x(*box, 10)}, {.onComplete = [&] { called = true; }});
    std::vector<Tween> steps;
    steps.emplace_back(nullptr, 1.0, std::vector{x(*pulsing, 10)});
    steps.push_back(Tween::call([&] { called = true; }));
    // Repeating forever means that the sequence can't just have run out before its target dies.
    engine.sequence(pulsing.get(), std::move(steps), {.repeat = -1});
    engine.update(0.5);

    box.reset();  // the setters now point at freed memory: ASan reports any call
    pulsing.reset();
    engine.update(1.0);
    EXPECT_FALSE(called);
}

TEST(TweenEngine, KillAllAndHandlesOutliveTheEngine) {
    TweenHandle handle;
    Box box;
    {
        // The engine is destroyed at the end of this block, while the handle and the box live on.
        TweenEngine engine;
        handle = engine.to(&box, 1.0, {x(box, 10)});
        EXPECT_TRUE(handle.isActive());
        engine.killAll();
        EXPECT_FALSE(engine.isTweening(&box));
        // A second tween, after killAll has ended the first, so that the engine's destruction
        // meets one still running.
        handle = engine.to(&box, 1.0, {x(box, 10)});
    }
    EXPECT_FALSE(handle.isActive());
    // Must do nothing at all, as the engine the handle came from is gone.
    handle.kill();
}

}  // namespace
