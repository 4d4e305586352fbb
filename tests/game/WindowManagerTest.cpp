/*
 * Runs the window manager on a headless host and checks the order in which screens show, hide and
 * are destroyed, and what the cover does meanwhile. The screens and the manager's two signals
 * write into one shared log, so a single comparison covers the order between them. SetUp registers
 * a factory for each id, and showScreen runs it to make the screen. Tests clear the log before the
 * step they examine and move time on with seconds(), which drives fades, guard time and
 * auto-close.
 */
#include "application/framework/WindowManager.h"

#include <functional>
#include <vector>

#include "platform/display/Quad.h"

#include "WidgetHostFixture.h"
#include "application/ui/screens/AbstractScreen.h"

namespace {

using Log = std::vector<std::string>;

// A 200 x 100 overlay at (220, 190) that reports what happens to it. A slow one waits for finishHide().
class LoggingScreen final : public AbstractScreen {
public:
    LoggingScreen(const std::string& screenId, const GameServices& services, Log& log, bool slow)
        : AbstractScreen(screenId, services), _log(log), _slow(slow) {
        addChild(std::make_shared<platform::Quad>(200.0f, 100.0f, 0xF0F0F0));
        // Centred on the 640 x 480 stage: x runs from 220 to 420 and y from 190 to 290. A tap at
        // (300, 230) therefore hits the screen and one at (50, 50) hits only the cover.
        setPosition(220.0f, 190.0f);
    }
    void show() override {
        // Logged before the base call, so whatever that call sets off appears after this entry.
        _log.push_back("show " + id);
        AbstractScreen::show();
    }
    void hide() override {
        _log.push_back("hide " + id);
        // A slow screen returns without calling the base, so it stays current until the test calls
        // finishHide(). The destroy and onScreenHide entries follow only then.
        if (!_slow) finishHide();
    }
    void finishHide() { AbstractScreen::hide(); }
    void destroy() override {
        _log.push_back("destroy " + id);
        AbstractScreen::destroy();
    }

private:
    // Refers to the fixture's log, which is still alive when TearDown resets the manager.
    Log& _log;
    bool _slow;
};

class WindowManagerTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        // Must come first: it resets the singletons and makes the host, and a manager fetched
        // earlier would be the discarded one.
        WidgetHostTest::SetUp();
        below = std::make_shared<platform::Quad>(640.0f, 480.0f, 0x204080);
        below->onTouch.add([this](platform::TouchEvent&) { ++touchesBelow; });
        host->stage().addChild(below);
        manager = &WindowManager::getInstance();
        for (const char* id : {"a", "b", "c"}) add(id, false);
        add("slow", true);
        manager->onScreenShow.add([this](const std::string& id) { log.push_back("onScreenShow " + id); });
        manager->onScreenHide.add([this](const std::string& id) { log.push_back("onScreenHide " + id); });
    }
    void add(const std::string& id, bool slow) {
        manager->addScreen(id, [this, slow](const std::string& screenId, const GameServices& services) {
            auto screen = std::make_shared<LoggingScreen>(screenId, services, log, slow);
            // Weak, so the list keeps no screen alive and expired() tells whether the manager has
            // let go. The index follows the order of making, not the id.
            made.push_back(screen);
            return screen;
        });
    }
    void tap(float x, float y) {
        // Press and release each run one frame, so a tap also moves the clock by 1/30 s.
        press(x, y);
        release(x, y);
    }
    bool coverShown() { return manager->cover()->stage() != nullptr; }

    WindowManager* manager = nullptr;
    std::shared_ptr<platform::Quad> below;
    int touchesBelow = 0;
    Log log;
    std::vector<std::weak_ptr<LoggingScreen>> made;
};

TEST_F(WindowManagerTest, AScreenShowsOnACoverThatTakesEveryTouchBelow) {
    auto screen = manager->showScreen("a");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(manager->hasScreen());
    EXPECT_EQ(log, (Log{"show a", "onScreenShow a"}));
    auto& stage = host->stage();
    // The screen is the topmost child and the cover lies directly beneath it, above everything
    // else on the stage.
    EXPECT_EQ(stage.getChildIndex(screen.get()), stage.numChildren() - 1);
    EXPECT_EQ(stage.getChildIndex(manager->cover().get()), stage.numChildren() - 2);
    seconds(0.5);
    EXPECT_FLOAT_EQ(manager->cover()->alpha(), WindowManager::COVER_ALPHA);

    // Off the screen, on the cover: nothing below hears it, and without closeOnTouchOutside nothing closes.
    tap(50.0f, 50.0f);
    // Three seconds outlast the guard time, so the second tap shows that it is the missing option,
    // and not the guard, that keeps the screen open.
    seconds(3.0);
    tap(50.0f, 50.0f);
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(manager->hasScreen());

    log.clear();
    manager->hideAllScreens();
    EXPECT_EQ(log, (Log{"hide a", "destroy a", "onScreenHide a"}));
    EXPECT_FALSE(manager->hasScreen());
    EXPECT_EQ(screen->parent(), nullptr);
    seconds(0.4);
    EXPECT_FALSE(coverShown());
    tap(50.0f, 50.0f);
    EXPECT_GT(touchesBelow, 0);
    // The test's own pointer kept the screen alive for the parent check; it has to go before
    // made[0] can expire.
    screen.reset();
    frames();
    EXPECT_TRUE(made[0].expired()) << "the manager lets go of a hidden screen";
}

TEST_F(WindowManagerTest, UnknownIdsAndHidingNothingChangeNothing) {
    EXPECT_EQ(manager->showScreen("none"), nullptr);
    EXPECT_FALSE(coverShown());
    manager->hideAllScreens();
    frames();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(coverShown());

    manager->showScreen("a");
    log.clear();
    // An unknown id must be found out before the current screen is told to hide, or the log would
    // hold "hide a".
    EXPECT_EQ(manager->showScreen("none"), nullptr);
    EXPECT_TRUE(log.empty()) << "the current screen stays";
    EXPECT_EQ(manager->currentScreen()->id, "a");
}

TEST_F(WindowManagerTest, ATouchOutsideClosesTheScreenOnlyAfterTheGuardTime) {
    manager->showScreen("a", true);
    seconds(1.5);
    tap(50.0f, 50.0f);
    EXPECT_TRUE(manager->hasScreen());
    tap(300.0f, 230.0f);  // on the screen itself
    seconds(1.0);
    tap(300.0f, 230.0f);
    EXPECT_TRUE(manager->hasScreen());
    // The first outside tap came about 1.5 s after showing and was ignored; this one comes at
    // about 2.6 s and closes. The guard time has to lie between the two.
    tap(50.0f, 50.0f);
    EXPECT_FALSE(manager->hasScreen());
    EXPECT_FALSE(manager->closeOnTouchOutside());
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(WindowManagerTest, AReplacementShowsOnTheSameCoverAfterTheOldOneHides) {
    manager->showScreen("a");
    seconds(0.5);
    log.clear();
    manager->showScreen("b");
    EXPECT_EQ(log, (Log{"hide a", "destroy a", "onScreenHide a", "show b", "onScreenShow b"}));
    // Checked in each frame for half a second, longer than the 0.4 s in which a cover goes away
    // elsewhere, so even a brief dip between the two screens fails.
    for (int i = 0; i < 30; ++i) {
        frames();
        ASSERT_TRUE(coverShown());
        ASSERT_FLOAT_EQ(manager->cover()->alpha(), WindowManager::COVER_ALPHA);
    }
}

TEST_F(WindowManagerTest, OnlyTheLatestWaitingScreenFollowsAndKeepsItsAutoClose) {
    auto slow = std::static_pointer_cast<LoggingScreen>(manager->showScreen("slow"));
    log.clear();
    manager->showScreen("b");
    manager->showScreen("c", false, true, 1.0);
    // Each new request tells the current screen to hide again, so hide() can arrive twice before
    // the first one has finished. The waiting b is destroyed before that second call.
    EXPECT_EQ(log, (Log{"hide slow", "destroy b", "hide slow"})) << "b never shows, and is not leaked";
    frames();
    // Screens are made when asked for, even if they must wait: made[0] is slow, made[1] is b and
    // made[2] is c.
    EXPECT_TRUE(made[1].expired());

    // The old screen takes longer to hide than c's auto-close time, which counts from c's own showing.
    seconds(1.2);
    log.clear();
    slow->finishHide();
    EXPECT_EQ(log, (Log{"destroy slow", "onScreenHide slow", "show c", "onScreenShow c"}));
    seconds(0.9);
    EXPECT_TRUE(manager->hasScreen());
    seconds(0.2);
    EXPECT_FALSE(manager->hasScreen()) << "the auto-close asked for with c survived the hide of slow";

    // A waiting screen goes too when everything is hidden.
    slow = std::static_pointer_cast<LoggingScreen>(manager->showScreen("slow"));
    manager->showScreen("a");
    log.clear();
    manager->hideAllScreens();
    slow->finishHide();
    // The waiting screen is destroyed first and never shown; only then is the current one told to
    // hide. The earlier "hide slow" from asking for a was cleared from the log.
    EXPECT_EQ(log, (Log{"destroy a", "hide slow", "destroy slow", "onScreenHide slow"}));
    seconds(0.4);
    EXPECT_FALSE(coverShown());
}

TEST_F(WindowManagerTest, AutoCloseHidesTheScreenAfterItsTime) {
    manager->showScreen("a", false, true, 2.0);
    seconds(1.9);
    EXPECT_TRUE(manager->hasScreen());
    seconds(0.2);
    EXPECT_FALSE(manager->hasScreen());

    manager->showScreen("b", false, true, 1.0);
    // Switching auto-close off after showing cancels the running 1 s, so the screen is still there
    // after 1.5 s.
    manager->setAutoClose(false);
    seconds(1.5);
    EXPECT_TRUE(manager->hasScreen());
}

}  // namespace
