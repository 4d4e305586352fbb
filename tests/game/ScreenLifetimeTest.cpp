#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayTweens.h"
#include "platform/display/Quad.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "WidgetHostFixture.h"
#include "application/states/AbstractState.h"

namespace {

// A screen that starts timed work on itself, on keys of its own and on one of its pictures and listens to the
// window manager, then forgets all of it: it kills nothing and drops nothing in its own destroy().
class BusyState final : public AbstractState {
public:
    BusyState(const GameServices& services, int& calls) : AbstractState(services), _calls(calls) {}

    void initialize() override {
        picture = std::make_shared<platform::Quad>(20.0f, 20.0f, 0xFF0000);
        view().addChild(picture);
        BusyState* self = this;
        platform::Quad* raw = picture.get();
        auto onScreen = [self] { self->note(); };
        auto onPicture = [self, raw] {
            raw->setY(raw->y() + 1.0f);
            self->note();
        };
        auto& tweens = services().tweens;
        auto& clock = services().clock;
        platform::TweenOptions screenOptions;
        screenOptions.onUpdate = onScreen;
        tweens.to(this, 2.0, {}, screenOptions);
        tweens.delayedCall(1.0, onScreen, this);
        clock.delayedCall(1.0, onScreen, this);
        platform::TweenOptions pictureOptions;
        pictureOptions.onUpdate = onPicture;
        tweens.to(raw, 2.0, {platform::tweens::x(picture, 300.0f)}, pictureOptions);
        clock.tween(raw, 2.0, {platform::tweens::alpha(picture, 0.2f)}, pictureOptions);
        clock.delayedCall(1.0, onPicture, raw);
        // Keys that are no owner: the screen's helpers bind them to its life.
        tween(&_fade, 2.0, {}, screenOptions);
        sequence(&_pulse, {platform::Tween::wait(0.5), platform::Tween::call(onScreen)}, {.repeat = -1});
        delayedCall(1.5, onScreen);
        slots() += _windowManager->onScreenShow.add([self](const std::string&) { self->note(); });
        onInitComplete();
    }

    std::shared_ptr<platform::Quad> picture;

private:
    void note() { ++_calls; }
    int& _calls;
    float _fade = 0.0f;
    float _pulse = 0.0f;
};

class ScreenLifetimeTest : public widgettest::WidgetHostTest {};

TEST_F(ScreenLifetimeTest, ADestroyedScreenLeavesNothingThatRunsAndOnlyItsOwnSlots) {
    int calls = 0;
    auto screen = std::make_shared<BusyState>(services(), calls);
    host->setActiveScreen(screen);
    std::vector<std::string> othersHeard;
    platform::ScopedConnection other =
        WindowManager::getInstance().onScreenShow.add([&](const std::string& id) { othersHeard.push_back(id); });
    frames(20);
    ASSERT_GT(calls, 0);

    const int before = calls;
    std::weak_ptr<platform::Quad> picture = screen->picture;
    screen->destroy();
    // Still held, as by the host until the switch takes it off: nothing of it runs.
    frames(120);
    EXPECT_EQ(calls, before);
    host->setActiveScreen(nullptr);
    screen.reset();
    frames(180);
    EXPECT_EQ(calls, before);
    EXPECT_TRUE(picture.expired());
    EXPECT_EQ(host->tweenEngine().size(), 0u);
    EXPECT_EQ(host->animationClock().size(), 0u);

    // The manager's other listeners stay: the screen dropped its own slot only.
    WindowManager::getInstance().onScreenShow.dispatch("overlay");
    EXPECT_EQ(othersHeard, (std::vector<std::string>{"overlay"}));
    EXPECT_EQ(calls, before);
}

}  // namespace
