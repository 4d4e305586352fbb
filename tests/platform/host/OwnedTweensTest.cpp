#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/display/DisplayTweens.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "HostFixture.h"

namespace {

using platform::Sprite;
using platform::Tween;
using platform::TweenOptions;

class OwnedTweensTest : public hosttest::HostTest {
protected:
    // Every kind of timed work, bound to the sprite, each callback reaching the sprite through a raw pointer so
    // that the sanitizer build reports any call after the sprite is freed.
    void startEverything(const std::shared_ptr<Sprite>& sprite) {
        Sprite* raw = sprite.get();
        auto& tweens = host->tweenEngine();
        auto& clock = host->animationClock();
        auto touch = [this, raw] {
            raw->setY(raw->y() + 1.0f);
            ++calls;
        };
        TweenOptions options;
        options.onUpdate = touch;
        options.onComplete = touch;
        tweens.to(raw, 1.0, {platform::tweens::x(sprite, 100.0f)}, options);
        tweens.delayedCall(0.5, touch, raw);
        std::vector<Tween> steps;
        steps.emplace_back(nullptr, 0.3, std::vector{platform::tweens::alpha(sprite, 0.0f)});
        steps.push_back(Tween::call(touch));
        tweens.sequence(raw, std::move(steps), {.repeat = -1, .overwrite = false});
        clock.tween(raw, 1.0, {platform::tweens::scale(sprite, 2.0f)}, options);
        clock.delayedCall(0.5, touch, raw);
    }

    int calls = 0;
};

TEST_F(OwnedTweensTest, NothingRunsOnceTheOwnerIsDestroyedOrDisposedWithoutAnyKill) {
    for (bool dispose : {false, true}) {
        SCOPED_TRACE(dispose ? "disposed, still held" : "destroyed");
        calls = 0;
        auto sprite = std::make_shared<Sprite>();
        host->stage().addChild(sprite);
        startEverything(sprite);
        frames(12);
        ASSERT_GT(calls, 0);
        const int before = calls;
        std::shared_ptr<Sprite> held = sprite;
        sprite->removeFromParent(dispose);
        if (!dispose) held.reset();
        sprite.reset();
        frames(120);
        EXPECT_EQ(calls, before);
        // Gone from both clocks, not just silent: nothing the owner started is held any more.
        EXPECT_EQ(host->tweenEngine().size(), 0u);
        EXPECT_EQ(host->animationClock().size(), 0u);
    }
}

TEST_F(OwnedTweensTest, AnOwnerDisposedInsideItsOwnCallbackStopsTheRestOfThatTween) {
    auto tweened = std::make_shared<Sprite>();
    auto sequenced = std::make_shared<Sprite>();
    int completions = 0, laterSteps = 0;
    TweenOptions options;
    options.onUpdate = [&] { tweened->dispose(); };
    options.onComplete = [&] { ++completions; };
    // Short enough to update and complete within one frame.
    host->tweenEngine().to(tweened, 0.01, {platform::tweens::x(tweened, 5.0f)}, options);
    std::vector<Tween> steps;
    steps.push_back(Tween::call([&] { sequenced->dispose(); }));
    steps.push_back(Tween::call([&] { ++laterSteps; }));
    host->tweenEngine().sequence(sequenced, std::move(steps));
    frames(3);
    EXPECT_EQ(tweened->x(), 5.0f);  // the update ran, then nothing more
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(laterSteps, 0);
}

}  // namespace
