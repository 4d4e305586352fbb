#include "platform/display/Painter.h"
#include "platform/sound/SoundManager.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "HostFixture.h"
#include "tests/support/TweenField.h"

using namespace platform;
using hosttest::HostTest;
using hosttest::RecordingScreen;

namespace {

using Log = std::vector<std::string>;

// Records each time it is drawn.
class RecordingQuad final : public Quad {
public:
    RecordingQuad(Log& log) : Quad(64, 48), _log(log) {}
    void render(Painter& painter) override {
        _log.push_back("render");
        Quad::render(painter);
    }

private:
    Log& _log;
};

TweenProperty recorder(Log& log, const char* what) {
    // The setter logs instead of storing a value, so each step of the tween leaves one entry. The
    // text is kept as a bare pointer and must outlive the tween, as the string literals passed
    // here do.
    return TweenProperty{[&log, what](float) { log.push_back(what); }, [] { return 0.0f; }, 1.0f};
}

class FrameOrder : public HostTest {};

TEST_F(FrameOrder, EveryPartOfAFrameRunsInTheFixedOrder) {
    Log log;
    auto screen = std::make_shared<RecordingScreen>();
    auto quad = std::make_shared<RecordingQuad>(log);
    screen->root->addChild(quad);
    quad->onTouch.add([&](TouchEvent&) { log.push_back("input"); });
    quad->onEnterFrame.add([&](double) { log.push_back("enterFrame"); });
    screen->onUpdate = [&](double) {
        log.push_back("update");
        // A sound that cannot play ends on the sound step that follows, never inside play().
        host->soundManager().play("silent");
    };
    host->soundManager().addSound("silent", nullptr);
    host->soundManager().onSoundEnd.add([&](const std::string&) { log.push_back("sound"); });
    host->addFrameHook([&](double) { log.push_back("hooks"); });
    host->setActiveScreen(screen);
    host->setPlaying(true);

    TweenOptions forever;
    forever.repeat = -1;
    host->tweenEngine().to(platform::TweenTarget::unowned(&log), 10.0, {recorder(log, "tween")}, forever);
    host->animationClock().tween(platform::TweenTarget::unowned(&log), 10.0, {recorder(log, "clock")}, forever);
    // The touch is only queued here and is delivered by the next frame. The quad fills the 64 by
    // 48 stage, so 10, 10 lands on it.
    host->queueTouch(Host::TouchKind::Press, 10, 10);

    frames();
    EXPECT_EQ(log, (Log{"input", "tween", "clock", "enterFrame", "update", "sound", "hooks", "render"}));

    // Not playing: the screen's update (and so its sound) is left out, nothing else.
    log.clear();
    host->setPlaying(false);
    // Ends the press from the first frame, which gives the quad a touch event to log in this frame
    // as well.
    host->queueTouch(Host::TouchKind::Release, 10, 10);
    frames();
    EXPECT_EQ(log, (Log{"input", "tween", "clock", "enterFrame", "hooks", "render"}));
}

TEST_F(FrameOrder, EveryStepGetsTheFrameTime) {
    std::vector<double> seen;
    auto screen = std::make_shared<RecordingScreen>();
    screen->onUpdate = [&](double dt) { seen.push_back(dt); };
    host->addFrameHook([&](double dt) { seen.push_back(dt); });
    host->setActiveScreen(screen);
    host->setPlaying(true);
    // Called directly because frames() passes 1/60 s. The update and the hook each add one 0.25.
    host->advanceFrame(0.25);
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.25}));
    EXPECT_EQ(host->frameStats().frames(), 1);

    // Tweens move by the same time: a 1 s linear tween is a quarter through.
    float value = 0.0f;
    TweenOptions linear;
    // With linear easing the value follows time directly: 0.25 s of 1 s towards 1.0 gives 0.25.
    linear.ease = Ease::Linear;
    host->tweenEngine().to(platform::TweenTarget::unowned(&value), 1.0, {fieldOf(value, 1.0f)}, linear);
    host->advanceFrame(0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

}  // namespace
