/*
 * Drives the start screen and the parents screen by tapping named buttons and stepping frames,
 * then checks the state machine, the screen objects and the stored file. A test first launches the
 * game and steps it until the screen it needs is up, because a tap that lands too early has no
 * effect. Time is measured by counting frames, 60 to a second. UserData and GameConstants are
 * shared singletons, so some tests set values on them directly and then look at how the screen
 * answers. Page views and web view calls go to recorders that the tests read back.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/sound/SoundManager.h"
#include "platform/webview/RecordingWebViews.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/states/ScreenKit.h"
#include "application/states/parents/ParentsState.h"
#include "application/states/start/StartState.h"
#include "tests/scenario/GameScenarioFixture.h"
#include "tests/support/PageLog.h"

namespace {

using testsupport::PageLog;

class StartScreenScenarioTest : public scenario::GameScenarioTest {
protected:
    // Null while there is no current state or it is another screen, so conditions test start()
    // before they call anything on it.
    StartState* start() { return dynamic_cast<StartState*>(states().currentState()); }
    // Reads the file anew on each call. A file that can't be opened gives an empty text, not a
    // failure.
    std::string storeText() {
        std::ifstream file(storeFile());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The start screen of a second visit, through the state machine.
    void revisitStart() {
        // The screen being left is a StartState too, so start() alone can't tell old from new; the
        // wait also needs the switch to be over. A failed ASSERT here returns from this helper
        // only, not from the test that called it.
        ASSERT_TRUE(states().setState(StartState::STATENAME));
        ASSERT_TRUE(runUntil([&] { return !states().isSwitching() && start() && start()->isReady(); }));
    }
};

TEST_F(StartScreenScenarioTest, ButtonsActOnlyOnceTheCoverHasFaded) {
    launch();
    ASSERT_TRUE(runUntil([&] { return start() && states().currentState()->isInitialized; }));
    // From showing: the start-up picture's 0.5 s, then the cover's 1 s.
    ASSERT_TRUE(runUntil([&] { return onScreen(StartState::STATENAME); }));
    EXPECT_FALSE(start()->isReady());
    // The tap finds the button, hence true, yet the screen must not begin to leave while the cover
    // is still fading.
    EXPECT_TRUE(tapNamed("play"));
    EXPECT_FALSE(start()->isLeaving());
    ASSERT_TRUE(runUntil([&] { return start()->isReady(); }, 2.0));
    // A later visit has no start-up picture: 1 s after showing.
    ASSERT_TRUE(states().setState(StartState::STATENAME));
    ASSERT_TRUE(runUntil([&] { return !states().isSwitching() && start(); }));
    int frames = 0;
    // The local counter hides the fixture's frames(), hence this->. The limit of 200 ends the loop
    // if the screen never gets ready.
    while (!start()->isReady() && frames < 200) {
        this->frames();
        ++frames;
    }
    // One second is 60 frames; less the 0.2 s already run, 12 frames, about 48 are expected, which
    // lies within 40 to 60.
    EXPECT_LE(frames, 60);
    EXPECT_GE(frames, 40);  // the overlay's 0.2 s already ran when the switch ended
}

TEST_F(StartScreenScenarioTest, PlayLeavesTwoSecondsAfterThePressAndIgnoresASecondOne) {
    launch();
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    ASSERT_TRUE(tapNamed("play"));
    EXPECT_TRUE(start()->isLeaving());
    // A second press finds a screen that takes no touches.
    EXPECT_TRUE(tapNamed("play"));
    // Starts at 2 to count the two taps above, so that 120 frames, 2 s, are measured from the
    // first press. Had the second press restarted the delay, the count would still be close, so
    // isLeaving() is checked separately above.
    int frames = 2;
    while (!states().isSwitching() && frames < 300) {
        this->frames();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 2);
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
}

TEST_F(StartScreenScenarioTest, StripsMovePerStep) {
    launch();
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    // Reads the x of the first piece in each strip. A strip that isn't found reads 0 both times,
    // so its distance is 0 and the comparison below fails.
    auto offsets = [&] {
        std::vector<float> x;
        for (const char* name : {"hills", "houses", "foreground"}) {
            auto* strip = findShown(*start()->displayObject(), name);
            x.push_back(strip ? strip->asContainer()->children().front()->x() : 0.0f);
        }
        return x;
    };
    const std::vector<float> before = offsets();
    frames(10);
    const std::vector<float> after = offsets();
    // In the order of the names above. Over 10 steps the strips move -1.2, -6 and -12.
    const float speeds[] = {-0.12f, -0.6f, -1.2f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i] - before[i], speeds[i] * 10.0f, 1e-3f) << i;
}

TEST_F(StartScreenScenarioTest, MenuAddsPlayersUpToFourAndStaysOpen) {
    launch();
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    UserData::getInstance().setHasSeenIntro(true);
    revisitStart();
    EXPECT_TRUE(findShown(host->stage(), "intro"));
    ASSERT_TRUE(tapNamed("players"));
    EXPECT_TRUE(start()->isMenuOpen());
    auto pages = std::make_shared<PageLog>();
    // Put in place only after both visits, so the log holds nothing but the views caused by the
    // presses on "add".
    GameConstants::getInstance().tracking = pages;
    for (int added = 1; added <= 3; ++added) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(tapNamed("add"));
        // One page view per added player, counting one more than the players there now.
        ASSERT_EQ(pages->views.size(), static_cast<std::size_t>(added));
        // The first press turns one player into two and reports 3; the third makes four and
        // reports 5.
        EXPECT_EQ(pages->views.back(), "startpage prop39=" + std::to_string(added + 2));
        seconds(0.7);
        EXPECT_TRUE(start()->isMenuOpen());
        EXPECT_EQ(UserData::getInstance().numberOfUsers(), added + 1);
        // Indexes start at 0, so the newest player, now the current one, has the index equal to
        // the number added.
        EXPECT_EQ(UserData::getInstance().currentUser(), added);
        // A new player has not seen the intro.
        EXPECT_FALSE(findShown(host->stage(), "intro"));
        EXPECT_TRUE(findShown(host->stage(), "p" + std::to_string(added)));
    }
    EXPECT_FALSE(findShown(host->stage(), "add"));
    // The player who has seen the intro brings its button back; the current one's own button closes the menu.
    ASSERT_TRUE(tapNamed("p0"));
    EXPECT_EQ(UserData::getInstance().currentUser(), 0);
    EXPECT_TRUE(start()->isMenuOpen());
    ASSERT_TRUE(tapNamed("p0"));
    EXPECT_FALSE(start()->isMenuOpen());
    EXPECT_TRUE(findShown(host->stage(), "intro"));
}

TEST_F(StartScreenScenarioTest, TouchOnTheSceneClosesTheMenu) {
    launch();
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    ASSERT_TRUE(tapNamed("players"));
    ASSERT_TRUE(start()->isMenuOpen());
    // Press and release are queued in separate frames, so each is handled in a step of its own.
    // The point has to miss the menu's buttons.
    host->queueTouch(platform::Host::TouchKind::Press, 40.0f, 300.0f);
    frames();
    host->queueTouch(platform::Host::TouchKind::Release, 40.0f, 300.0f);
    frames();
    EXPECT_FALSE(start()->isMenuOpen());
}

TEST_F(StartScreenScenarioTest, IntroButtonClearsTheStoredFlag) {
    launch();
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    UserData::getInstance().setHasSeenIntro(true);
    revisitStart();
    // Shows that the file exists and spells the flag this way; without it the search for its
    // absence below would also pass on an empty text.
    ASSERT_NE(storeText().find("\"hasSeenIntro\":true"), std::string::npos);
    ASSERT_TRUE(tapNamed("intro"));
    EXPECT_FALSE(UserData::getInstance().hasSeenIntro());
    // No frames are stepped after the tap, so the cleared flag must already be on disk here.
    EXPECT_EQ(storeText().find("\"hasSeenIntro\":true"), std::string::npos);
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
}

class ParentsScenarioTest : public scenario::GameScenarioTest {
protected:
    void openParents() {
        ASSERT_TRUE(runUntil([&] { return onScreen(StartState::STATENAME); }));
        ASSERT_TRUE(tapRoad("ParentsState"));
        ASSERT_TRUE(runUntil([&] { return onScreen(ParentsState::STATENAME); }));
    }
};

TEST_F(ParentsScenarioTest, PageLiesBelowTheTopAndGoesWithTheScreen) {
    auto views = std::make_shared<platform::RecordingWebViews>();
    // Set before launch(), as is the drawing mode, so that both are in place when the game starts.
    webViews = views;
    scenario::Device device;
    device.width = 1280;
    device.height = 960;
    drawn = Drawn::FullScreen;  // the page's place is in screen pixels
    launch(device);
    openParents();
    ASSERT_EQ(views->calls().size(), 2u);
    // Full width, from 132 down to the bottom edge: 132 + 828 = 960.
    EXPECT_EQ(views->calls()[0], "attach 0,132,1280,828");
    // rfind with position 0 matches only at the very start. The folders in between depend on the
    // machine, so they are left unchecked.
    EXPECT_EQ(views->calls()[1].rfind("load file://", 0), 0u) << views->calls()[1];
    EXPECT_NE(views->calls()[1].find("pages/parents/index.html"), std::string::npos);

    // Only the first press leaves: a second one while the switch runs queues nothing.
    ASSERT_TRUE(tapNamed("close"));
    EXPECT_TRUE(states().isSwitching());
    EXPECT_FALSE(host->soundManager().isPlaying(screenkit::BUTTON_SOUND));
    ASSERT_TRUE(tapNamed("close"));
    ASSERT_TRUE(runUntil([&] { return onScreen(StartState::STATENAME); }));
    EXPECT_EQ(views->calls().back(), "dispose");
    // The third call, after attach and load: the view is detached before it is disposed of. A
    // single view made shows that the second press opened no other.
    EXPECT_EQ(views->calls()[2], "detach");
    EXPECT_EQ(views->viewsMade(), 1);
}

TEST_F(ParentsScenarioTest, WithoutWebViewsOnlyTheWhitePageShows) {
    // With false the recorder hands out no view, so the screen has to open, show its own page and
    // close without one.
    webViews = std::make_shared<platform::RecordingWebViews>(false);
    launch();
    openParents();
    EXPECT_TRUE(findShown(host->stage(), "parentsPage"));
    EXPECT_TRUE(findShown(host->stage(), "close"));
    EXPECT_FALSE(webViews->lastView());
    ASSERT_TRUE(tapRoad("StartState"));
    ASSERT_TRUE(runUntil([&] { return onScreen(StartState::STATENAME); }));
}

}  // namespace
