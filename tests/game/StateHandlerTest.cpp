/*
 * Runs StateHandler's screen switches frame by frame and checks their order, their timing and what
 * becomes of a switch that another one interrupts. The fixture registers TestState under the
 * game's own screen ids, and its instances write their steps into one shared Journal, which the
 * tests read back by name, count and time. With the overlay, a switch hides the old screen, covers
 * it, destroys it, creates and loads the new one, lets it settle, shows it and uncovers the stage.
 * Two further screens cover leaving from a screen's own button and files that start loading before
 * their screen exists.
 */
#include "application/framework/StateHandler.h"

#include <map>

#include "platform/display/Button.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"
#include "platform/sound/SoundManager.h"

#include "CoreFixture.h"
#include "application/framework/StatePreloader.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/setup/GameScreens.h"
#include "application/states/AbstractState.h"
#include "application/states/ScreenKit.h"

namespace {

using coretest::CoreTest;

// What the screens did, in order, with the time of each step.
struct Journal {
    struct Entry {
        std::string what;
        double at;
    };
    std::vector<Entry> entries;
    const CoreTest* test = nullptr;

    void add(std::string what, double at) { entries.push_back({std::move(what), at}); }
    std::vector<std::string> list() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.what);
        return out;
    }
    // Time of the first entry of that name, -1 when none.
    double at(const std::string& what) const {
        for (const Entry& e : entries)
            if (e.what == what) return e.at;
        return -1.0;
    }
    int count(const std::string& what) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of entries with that name.
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
};

// A screen that writes its life into the journal. It loads one small file of the pack, as a real screen does.
class TestState final : public AbstractState {
public:
    // The journal is kept by reference and has to outlive the screen, which still writes to it
    // from onDestroy().
    TestState(const GameServices& services, std::string id, Journal& journal, std::function<double()> now)
        : AbstractState(services), _id(std::move(id)), _journal(journal), _now(std::move(now)) {
        note("create");
    }
    bool loadAssets() override {
        // False means that nothing has to be loaded: this screen's files were the last ones loaded
        // and no load is running. Otherwise the state manager is emptied first, the file is queued
        // and the load is started under the screen's id, and only then is "load" noted.
        if (_assetstore->checkStateLoaded(_id) && !_assetstore->isLoading()) return false;
        _assetstore->clearStateManager();
        _assetstore->stateAssetsManager->enqueue(_assetstore->assetPathHelper->addPath("audio/sfx/clothes_on.mp3"));
        _assetstore->loadStateAssets(_id);
        note("load");
        return true;
    }
    void initialize() override {
        AbstractState::initialize();
        view().addChild(std::make_shared<platform::Quad>(640.0f, 480.0f, 0x336699));
        note("initialize");
        // Comes last, after the view is filled and the step is noted, because it reports the
        // screen as ready and the switch may go on from there.
        onInitComplete();
    }
    void show() override {
        // Noted before the base class acts, so whatever that sets off is journalled after this
        // step; hide() does the same.
        note("show");
        AbstractState::show();
    }
    void hide() override {
        note("hide");
        AbstractState::hide();
    }

private:
    void onDestroy() override { note("destroy"); }
    void note(const std::string& what) { _journal.add(_id + "." + what, _now()); }
    std::string _id;
    Journal& _journal;
    std::function<double()> _now;
};

class StateHandlerTest : public CoreTest {
protected:
    // The ids are registered here before a test can add its own. As the first registration of an
    // id is the one kept, the tests can rely on TestState behind the game's ids.
    void SetUp() override {
        CoreTest::SetUp();
        startHost();
        loadMainAssets();
        states = &StateHandler::getInstance();
        // The game's own ids and page views, with screens that note what is done to them.
        for (const GameScreen& screen : gameScreens())
            states->addState(
                screen.id,
                [this, id = screen.id](const GameServices& services) {
                    return std::make_shared<TestState>(services, id, journal, [this] { return now(); });
                },
                screen.pageView);
        states->setStartState(gameScreens().front().id);
        // Has no screen id in front, unlike the screens' own steps, as it marks the end of a whole
        // switch.
        states->onTransitionOutSignal.add([this] { journal.add("transitionOut", now()); });
    }

    // Runs frames until no switch runs (at most 5 s).
    void settle() {
        for (int i = 0; i < 300 && states->isSwitching(); ++i) frames();
        // A fatal assertion in a helper leaves only the helper, not the test that called it, so
        // the test goes on after a failure here.
        ASSERT_FALSE(states->isSwitching());
    }
    // Brings a test to its starting screen without the overlay, then empties the journal and the
    // page views, so that later counts and lists cover only the switch under test.
    void enter(const std::string& id) {
        ASSERT_TRUE(states->setState(id, false));
        settle();
        journal.entries.clear();
        tracking->views.clear();
    }
    // Having a transition object is not enough, since it stays around after a switch; only one
    // with a parent is covering anything.
    bool overlayOnStage() const { return states->transition() && states->transition()->parent() != nullptr; }

    StateHandler* states = nullptr;
    Journal journal;
};

TEST_F(StateHandlerTest, FirstSwitchWithoutTheOverlayEndsRightAfterShow) {
    ASSERT_TRUE(states->setState("StartState", false));
    // Made at once, inside the call.
    EXPECT_EQ(journal.list(), (std::vector<std::string>{"StartState.create", "StartState.load"}));
    EXPECT_EQ(states->currentStateName(), "StartState");
    bool overlaySeen = false;
    for (int i = 0; i < 120 && states->isSwitching(); ++i) {
        frames();
        // Collected over all frames, because an overlay that came and went between two checks at
        // the ends would be missed.
        overlaySeen |= overlayOnStage();
    }
    EXPECT_FALSE(overlaySeen);
    EXPECT_EQ(journal.list(), (std::vector<std::string>{"StartState.create", "StartState.load", "StartState.initialize",
                                                        "StartState.show", "transitionOut"}));
    // Equal to the last digit: with no overlay to fade out, the end of the switch comes at the
    // very time of the show.
    EXPECT_DOUBLE_EQ(journal.at("transitionOut"), journal.at("StartState.show"));
    EXPECT_EQ(tracking->pages(), std::vector<std::string>{"startpage"});
}

TEST_F(StateHandlerTest, SwitchCoversHidesDestroysLoadsAndUncoversInItsOrderAndTimes) {
    enter("StartState");
    // A sound of the old screen stays until the new screen's assets are in.
    SoundHandler& sounds = SoundHandler::getInstance();
    // It loops forever, so it cannot run out by itself: when it is gone, the switch has removed
    // it. It is taken from the main assets, which are loaded apart from those of a screen.
    sounds.addSound("old_loop", AssetStore::getInstance().mainAssetsManager->getSound("generic_button_bassy"),
                    SoundHandler::FX_SOUNDGROUP, platform::SoundManager::LOOP_FOREVER);
    sounds.playSound("old_loop");
    AbstractState* old = states->currentState();
    // A plain pointer, good only while the old screen lives. The loop below therefore reads it
    // only as long as no destroy has been noted.
    platform::DisplayObject* oldView = old->displayObject().get();

    const double t0 = now();
    ASSERT_TRUE(states->setState("CalendarState"));
    // Hiding happens inside the setState call, while the destroy waits for the overlay.
    EXPECT_EQ(journal.list(), std::vector<std::string>{"StartState.hide"});
    bool soundAtDestroy = false;
    // The limit of 2 s lets a destroy that never comes fail the checks below instead of looping
    // on.
    while (journal.at("StartState.destroy") < 0.0 && now() - t0 < 2.0) {
        frames();
        soundAtDestroy = sounds.sound().hasSound("old_loop");
        if (journal.at("StartState.destroy") < 0.0) {
            // Under the overlay until it is opaque.
            EXPECT_TRUE(oldView->stage() != nullptr);
            EXPECT_TRUE(overlayOnStage());
        }
    }
    // The overlay's fade-in takes 0.5 s. Steps happen only on frames, so one and a half frames of
    // difference are allowed.
    EXPECT_NEAR(journal.at("StartState.destroy") - t0, 0.5, 1.5 * STEP);
    EXPECT_FLOAT_EQ(states->transition()->alpha(), 1.0f);
    EXPECT_TRUE(soundAtDestroy);
    settle();

    EXPECT_EQ(journal.list(), (std::vector<std::string>{"StartState.hide", "StartState.destroy", "CalendarState.create",
                                                        "CalendarState.load", "CalendarState.initialize",
                                                        "CalendarState.show", "transitionOut"}));
    // The new screen is made 0.1 s after the old one is gone, so the two never exist side by side
    // in this switch.
    EXPECT_NEAR(journal.at("CalendarState.create") - journal.at("StartState.destroy"), 0.1, 1.5 * STEP);
    // Overlay in 0.5 s, 0.1 s after the destroy; the load ends within its frame here, then 0.15 s to its
    // completion and 0.1 s to settle; overlay out 0.2 s.
    EXPECT_NEAR(journal.at("CalendarState.show") - journal.at("CalendarState.create"), 0.15 + 0.1, 2.5 * STEP);
    EXPECT_NEAR(journal.at("transitionOut") - journal.at("CalendarState.show"), 0.2, 1.5 * STEP);
    EXPECT_FALSE(sounds.sound().hasSound("old_loop"));
    EXPECT_FALSE(overlayOnStage());
    EXPECT_FALSE(states->transition()->isRunning());
    EXPECT_EQ(tracking->pages(), std::vector<std::string>{"calender"});

    // The screen that was left is destroyed once; a new one's own load is the last, so it would not load again.
    EXPECT_EQ(journal.count("StartState.destroy"), 1);
    // TestState::loadAssets() returns false only if the store still has this screen's files as the
    // loaded ones, so nothing may have replaced them after the switch.
    EXPECT_FALSE(states->currentState()->loadAssets());
}

TEST_F(StateHandlerTest, PagesUnknownIdsAndRegistration) {
    enter("StartState");
    struct Case {
        const char* id;
        std::vector<std::string> pages;
        std::vector<std::pair<std::string, std::string>> params;
    };
    UserData::getInstance().setCurrentLevel(0);
    const Case cases[] = {
        {"CalendarState", {"calender"}, {}},   {"GameState", {"game"}, {{"prop22", "1"}, {"prop21", "startgame"}}},
        {"CaravanState", {"caravan"}, {}},     {"Character2DState", {"character"}, {}},
        {"ParentsState", {"parentspage"}, {}}, {"StartState", {"startpage"}, {}},
        {"ExperimentState", {}, {}},
    };
    // Each switch is settled before the next begins, so a round starts from a screen that is fully
    // shown. The views are cleared first and read straight after setState, which sends them at
    // once.
    for (const Case& c : cases) {
        tracking->views.clear();
        ASSERT_TRUE(states->setState(c.id));
        EXPECT_EQ(tracking->pages(), c.pages) << c.id;
        // ExperimentState has no page view, so there is no first element to look at.
        if (!tracking->views.empty()) {
            EXPECT_EQ(tracking->views[0].params, c.params) << c.id;
        }
        settle();
        EXPECT_EQ(states->currentState()->name(), c.id);
    }

    // An unknown id sends nothing and changes nothing but today's level.
    clock->set({2015, 12, 5, 9, 0, 0, 0});
    tracking->views.clear();
    AbstractState* before = states->currentState();
    EXPECT_FALSE(states->setState("NoSuchState"));
    EXPECT_TRUE(tracking->views.empty());
    EXPECT_EQ(states->currentState(), before);
    EXPECT_EQ(states->currentStateName(), "ExperimentState");
    EXPECT_FALSE(states->isSwitching());
    EXPECT_EQ(UserData::getInstance().todayDate(), 4);

    // A second registration of an id keeps the first.
    bool replacementMade = false;
    // Would return no screen at all if it were used; the flag shows that it was never called.
    states->addState("CalendarState", [&replacementMade](const GameServices&) -> std::shared_ptr<AbstractState> {
        replacementMade = true;
        return nullptr;
    });
    states->setState("CalendarState");
    settle();
    EXPECT_FALSE(replacementMade);
}

TEST_F(StateHandlerTest, SecondSetStateWhileTheOverlayFadesInEndsOnTheSecondScreen) {
    enter("StartState");
    states->setState("CalendarState");
    // Half of the 0.5 s fade-in, so the old screen is hidden but not yet destroyed.
    seconds(0.25);
    ASSERT_EQ(states->phase(), StateHandler::Phase::Covering);
    states->setState("CaravanState");
    // The old screen never hides twice, and goes only once the overlay is opaque.
    float alphaAtDestroy = -1.0f;
    while (journal.at("StartState.destroy") < 0.0) {
        frames();
        // Read in the very frame of the destroy. The start value of -1 is no possible alpha, so a
        // value never taken would fail the check.
        if (journal.at("StartState.destroy") >= 0.0) alphaAtDestroy = states->transition()->alpha();
    }
    EXPECT_FLOAT_EQ(alphaAtDestroy, 1.0f);
    settle();
    EXPECT_EQ(journal.count("StartState.hide"), 1);
    // A screen is made only after the old one is destroyed, so the first target is dropped without
    // having existed. Its page view was sent all the same, as that happens in setState.
    EXPECT_EQ(journal.count("CalendarState.create"), 0);
    EXPECT_EQ(journal.count("CaravanState.show"), 1);
    EXPECT_EQ(states->currentState()->name(), "CaravanState");
    EXPECT_EQ(tracking->pages(), (std::vector<std::string>{"calender", "caravan"}));
}

TEST_F(StateHandlerTest, SecondSetStateWhileTheNewScreenIsNotShownYetDropsItWithoutHiding) {
    enter("StartState");
    // In both phases the new screen exists but was never shown. It must therefore be destroyed
    // without a hide, and the overlay has to stay up until the second screen is ready.
    for (StateHandler::Phase stopAt : {StateHandler::Phase::Loading, StateHandler::Phase::Settling}) {
        // The counts below are for one round; without this the second round would add to those of
        // the first and its return to StartState.
        journal.entries.clear();
        states->setState("CalendarState");
        for (int i = 0; i < 120 && states->phase() != stopAt; ++i) frames();
        ASSERT_EQ(states->phase(), stopAt);
        ASSERT_EQ(journal.count("CalendarState.create"), 1);
        states->setState("GameState");

        bool overlayLeft = false;
        for (int i = 0; i < 300 && states->isSwitching(); ++i) {
            frames();
            // Only frames in which the switch is still running count, since the overlay rightly
            // leaves once it ends.
            overlayLeft |= states->isSwitching() && !overlayOnStage();
        }
        EXPECT_FALSE(overlayLeft) << "the stage was uncovered before the switch ended";
        EXPECT_EQ(journal.count("CalendarState.hide"), 0);
        EXPECT_EQ(journal.count("CalendarState.show"), 0);
        EXPECT_EQ(journal.count("CalendarState.destroy"), 1);
        EXPECT_EQ(journal.count("GameState.show"), 1);
        EXPECT_EQ(states->currentState()->name(), "GameState");
        // The host has to follow as well and may not be left with the screen that was dropped.
        EXPECT_EQ(host->activeScreen(), states->currentState());

        // Back where the next round starts.
        states->setState("StartState");
        settle();
    }
}

TEST_F(StateHandlerTest, SecondSetStateAsTheOverlayFadesOutHidesTheShownScreen) {
    enter("StartState");
    states->setState("CalendarState");
    for (int i = 0; i < 300 && states->phase() != StateHandler::Phase::Uncovering; ++i) frames();
    // Three frames are 0.05 s of the 0.2 s fade-out, enough to bring alpha below 1 with the
    // overlay still on stage.
    frames(3);
    ASSERT_EQ(states->phase(), StateHandler::Phase::Uncovering);
    const float alpha = states->transition()->alpha();
    ASSERT_LT(alpha, 1.0f);
    states->setState("GameState");
    // This screen has been shown already, so here it does get its hide, unlike one that is
    // replaced while loading or settling.
    EXPECT_EQ(journal.count("CalendarState.hide"), 1);
    // The fade turns back from where it stood: still covering at the next frame.
    frames();
    EXPECT_GT(states->transition()->alpha(), alpha);
    settle();
    // The fade-out that was cut short sends no signal; only the one that runs to its end does.
    EXPECT_EQ(journal.count("transitionOut"), 1);
    EXPECT_EQ(states->currentState()->name(), "GameState");
    EXPECT_FALSE(overlayOnStage());
}

TEST_F(StateHandlerTest, OnlyItsOwnLoadCompletionMovesTheSwitchOn) {
    enter("StartState");
    states->setState("CalendarState");
    for (int i = 0; i < 120 && states->phase() != StateHandler::Phase::Loading; ++i) frames();
    ASSERT_EQ(states->phase(), StateHandler::Phase::Loading);
    AssetStore& store = AssetStore::getInstance();
    const AssetStore::LoadId own = *store.lastStateLoadId();
    // Another load's completion arrives first.
    store.loadComplete.dispatch(own + 1000);
    EXPECT_EQ(states->phase(), StateHandler::Phase::Loading);
    EXPECT_EQ(journal.count("CalendarState.initialize"), 0);
    settle();
    EXPECT_EQ(journal.count("CalendarState.show"), 1);
}

// A screen that leaves from its own button without the overlay, so it is destroyed inside its own handler.
class LeavingState final : public AbstractState {
public:
    // The flag is shared with the test because it has to be read after the screen that sets it has
    // been freed.
    LeavingState(const GameServices& services, std::shared_ptr<bool> handledAfterDestroy)
        : AbstractState(services), _handledAfterDestroy(std::move(handledAfterDestroy)) {}
    void initialize() override {
        AbstractState::initialize();
        button = std::make_shared<platform::Button>(
            platform::Texture::fromBitmap(platform::Bitmap(100, 100, 0xFFFFFFFF), 1.0f));
        // The button belongs to the view of this screen, and the handler uses the screen after
        // setState has returned. That works only because the switch puts off freeing the screen;
        // freeing it inside the call would leave the line below reading a dead object.
        button->onTriggered.add([this](platform::DisplayObject*) {
            _statehandler->setState("CalendarState", false);
            // Destroyed by now, yet still alive: the screen is freed after this frame.
            *_handledAfterDestroy = isDestroyed;
        });
        view().addChild(button);
        onInitComplete();
    }
    std::shared_ptr<platform::Button> button;

private:
    std::shared_ptr<bool> _handledAfterDestroy;
};

TEST_F(StateHandlerTest, ScreenLeavingFromItsOwnButtonIsFreedAfterTheFrame) {
    auto handledAfterDestroy = std::make_shared<bool>(false);
    states->addState("Leaving", [handledAfterDestroy](const GameServices& services) {
        return std::make_shared<LeavingState>(services, handledAfterDestroy);
    });
    enter("Leaving");
    auto* leaving = static_cast<LeavingState*>(states->currentState());
    // Taken before the touch, as the screen pointer is no longer valid afterwards. Since the
    // screen and its view own the button, its expiry shows that the screen was freed too.
    std::weak_ptr<platform::Button> button = leaving->button;
    // The point 50, 50 is the middle of the 100 by 100 button at the view's origin. Press and
    // release go into separate frames, and the release triggers the handler.
    host->queueTouch(platform::Host::TouchKind::Press, 50, 50);
    frames();
    host->queueTouch(platform::Host::TouchKind::Release, 50, 50);
    frames();
    // The handler ran on after its screen was destroyed; the screen went at the end of the frame.
    EXPECT_TRUE(*handledAfterDestroy);
    EXPECT_TRUE(button.expired());
    settle();
    EXPECT_EQ(states->currentState()->name(), "CalendarState");
    EXPECT_EQ(journal.count("CalendarState.show"), 1);
}

// A screen whose files can start loading before it is made, as the first screen's do during start-up's waits.
class AheadState final : public AbstractState {
public:
    AheadState(const GameServices& services, Journal& journal) : AbstractState(services), _journal(journal) {}
    // Static, so the files can be queued before an instance exists. loadAssets() passes the same
    // id and function, by which a load started ahead is recognised as this screen's own.
    static void queue(screenkit::ScreenFiles& files) { files.add("audio/sfx/clothes_on.mp3"); }
    bool loadAssets() override { return screenkit::loadScreenFiles(*_assetstore, "Ahead", queue); }
    void initialize() override {
        AbstractState::initialize();
        // The time is of no interest here; the tests only count this entry.
        _journal.add("Ahead.initialize", 0.0);
        onInitComplete();
    }

private:
    Journal& _journal;
};

// As at start-up: no screen before, so nothing purges the files loaded ahead.
class AheadLoadTest : public StateHandlerTest, public testing::WithParamInterface<bool> {};

TEST_P(AheadLoadTest, FilesLoadedAheadAreTheFirstScreensOwnLoad) {
    // True lets the load finish before the switch starts; false starts the switch while it is
    // still running.
    const bool ended = GetParam();
    states->addState("Ahead",
                     [this](const GameServices& services) { return std::make_shared<AheadState>(services, journal); });
    AssetStore& store = AssetStore::getInstance();
    screenkit::loadScreenFiles(store, "Ahead", AheadState::queue);
    const AssetStore::LoadId ahead = *store.lastStateLoadId();
    bool aheadCompleted = false;
    // The connection ends with this scope, so the callback cannot reach the local flag after the
    // test has returned.
    platform::ScopedConnection watch = store.whenLoaded(ahead, [&aheadCompleted] { aheadCompleted = true; });
    if (ended) {
        for (int i = 0; i < 60 && !aheadCompleted; ++i) frames();
        ASSERT_TRUE(aheadCompleted);
    }
    ASSERT_TRUE(states->setState("Ahead", false));
    // Ended: handed over at once. Running: the switch waits for that load instead of starting another.
    EXPECT_EQ(journal.count("Ahead.initialize"), ended ? 1 : 0);
    // The same id as before the switch means that no second load was started, whether the first
    // had ended or not.
    EXPECT_EQ(*store.lastStateLoadId(), ahead);
    if (!ended) {
        for (int i = 0; i < 60 && !aheadCompleted; ++i) {
            // Checked before each frame runs, as the load may complete and the screen initialize
            // within one and the same frame.
            EXPECT_EQ(journal.count("Ahead.initialize"), 0);
            frames();
        }
        ASSERT_TRUE(aheadCompleted);
    }
    settle();
    EXPECT_EQ(journal.count("Ahead.initialize"), 1);
    EXPECT_EQ(*store.lastStateLoadId(), ahead);
    // The sound loaded ahead has to be still there, under its file name without path and
    // extension.
    EXPECT_TRUE(store.stateAssetsManager->getSound("clothes_on"));
}

// Names the two runs by what the flag stands for, so a failure reads "Ended" or "Running" instead
// of a number.
INSTANTIATE_TEST_SUITE_P(RunningOrEnded, AheadLoadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Ended" : "Running"; });

}  // namespace
