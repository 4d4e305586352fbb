#include <SDL.h>

#include "HostFixture.h"

using namespace platform;
using hosttest::HostTest;
using hosttest::RecordingScreen;

namespace {

struct SeenTouch {
    TouchPhase phase;
    float x, y;
};

class HostInput : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        button = std::make_shared<Quad>(20, 20);
        button->setPosition(10, 10);
        host->stage().addChild(button);
        button->onTouch.add([this](TouchEvent& event) {
            for (const Touch& t : event.touches) seen.push_back({t.phase, t.globalX, t.globalY});
        });
        host->onFocusLost.add([this] { ++lost; });
        host->onFocusGained.add([this] { ++gained; });
    }
    std::vector<TouchPhase> phases() const {
        std::vector<TouchPhase> out;
        for (const auto& s : seen) out.push_back(s.phase);
        return out;
    }

    std::shared_ptr<Quad> button;
    std::vector<SeenTouch> seen;
    int lost = 0, gained = 0;
};

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST_F(HostInput, TouchesArriveInTheNextFrameInStageUnits) {
    // A stage of half the screen's size: a unit is two pixels. Window events come in pixels, queued touches
    // in units.
    host->setStageSize(32, 24);
    button->setPosition(5, 5);
    pushMouse(SDL_MOUSEMOTION, 24, 24);  // no press yet: not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 24, 24);
    EXPECT_TRUE(seen.empty());
    frames();
    host->queueTouch(Host::TouchKind::Move, 40, 40);  // held: still the button's, even off it
    host->queueTouch(Host::TouchKind::Release, 40, 40);
    host->queueTouch(Host::TouchKind::Release, 40, 40);  // a second release has no touch to end
    frames();
    EXPECT_EQ(phases(), (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].x, 12);
    EXPECT_FLOAT_EQ(seen[2].y, 40);
}

TEST_F(HostInput, LosingFocusEndsTheTouchOnce) {
    host->queueTouch(Host::TouchKind::Press, 15, 15);
    frames();
    SDL_Event windowLost{};
    windowLost.type = SDL_WINDOWEVENT;
    windowLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&windowLost);
    host->notifyFocus(false);  // a second loss without a return does nothing
    frames();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(phases(), (std::vector{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(host->stage().numActiveTouches(), 0);
    EXPECT_FALSE(host->hasFocus());

    // The finger still on the glass when focus returns is not a touch any more.
    host->notifyFocus(true);
    host->queueTouch(Host::TouchKind::Move, 16, 16);
    host->queueTouch(Host::TouchKind::Release, 16, 16);
    frames();
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(seen.size(), 2u);

    host->queueTouch(Host::TouchKind::Press, 15, 15);
    frames();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HostInput, KeysAndControlsDriveTheNamedActions) {
    struct Case {
        const char* key;
        const char* action;
    };
    const Case cases[] = {{"left", "left"}, {"Right", "right"}, {"space", "jump"}, {"Up", "jump"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(host->queueKey(c.key, true)) << c.key;
        frames();
        EXPECT_TRUE(host->isActionActive(c.action)) << c.key;
        host->queueKey(c.key, false);
        frames();
        EXPECT_FALSE(host->isActionActive(c.action)) << c.key;
    }
    EXPECT_FALSE(host->queueKey("no such key", true));
    EXPECT_TRUE(host->queueKey("a", true));  // a key, though no action
    frames();

    // A key held when focus goes never reports its release: it is let go; the on-screen control is not.
    host->setActionValue("right", 1.0f);
    host->queueKey("left", true);
    frames();
    host->notifyFocus(false);
    frames();
    EXPECT_FALSE(host->isActionActive("left"));
    EXPECT_TRUE(host->isActionActive("right"));
}

TEST_F(HostInput, ScreenGoesUnderWhatIsOnTheStageAndIsInitializedOnce) {
    auto overlay = std::make_shared<Quad>(64, 48);
    host->stage().addChild(overlay);
    auto first = std::make_shared<RecordingScreen>();
    int updates = 0;
    first->onUpdate = [&](double) { ++updates; };
    // The screen's display is on the stage by the time it initializes.
    first->onInitialize = [&] { EXPECT_EQ(first->root->stage(), &host->stage()); };
    host->setActiveScreen(first);
    EXPECT_EQ(first->initializeCalls, 1);
    EXPECT_EQ(host->stage().getChildIndex(first->root.get()), 0);
    EXPECT_EQ(host->stage().getChildIndex(overlay.get()), host->stage().numChildren() - 1);

    frames(2);
    EXPECT_EQ(updates, 0);
    host->setPlaying(true);
    frames(2);
    host->setPlaying(false);
    frames();
    EXPECT_EQ(updates, 2);

    auto second = std::make_shared<RecordingScreen>();
    host->setActiveScreen(second);
    EXPECT_EQ(first->root->parent(), nullptr);
    EXPECT_EQ(host->activeScreen(), second.get());
    host->setActiveScreen(nullptr);
    EXPECT_EQ(second->root->parent(), nullptr);
    EXPECT_EQ(host->activeScreen(), nullptr);
    EXPECT_EQ(first->initializeCalls, 1);
}

}  // namespace
