#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/image/Bitmap.h"

#include "GameScenarioFixture.h"
#include "LocalHttpServer.h"
#include "application/framework/StatePreloader.h"
#include "application/states/start/StartState.h"

namespace {

using scenario::GameScenarioTest;

// The page views the game traces when no server is set, in order.
class NavigationScenarioTest : public GameScenarioTest {
protected:
    void SetUp() override {
        GameScenarioTest::SetUp();
        previous = platform::setTraceSink([this](std::string_view line) {
            if (line.rfind("Analytics (not sent): ", 0) == 0) views.emplace_back(line.substr(22));
        });
    }
    void TearDown() override {
        GameScenarioTest::TearDown();
        platform::setTraceSink(previous);
    }
    std::vector<std::string> pagesSince(std::size_t first) const {
        std::vector<std::string> pages;
        for (std::size_t i = first; i < views.size(); ++i) {
            const std::string& v = views[i];
            std::size_t at = v.find("page=");
            pages.push_back(v.substr(at + 5, v.find('&', at) - at - 5));
        }
        return pages;
    }
    bool overlayOnStage() { return states().transition() && states().transition()->parent() != nullptr; }
    // The screen's colour at a point of the screen, 0xRRGGBB.
    std::uint32_t screenColour(int x, int y) {
        const std::filesystem::path shot = folder / "shot.png";
        if (!host->screenshot(shot)) return 0xFFFFFFFF;
        auto bitmap = platform::Bitmap::loadFile(shot);
        return bitmap ? bitmap->getPixel(x, y) >> 8 : 0xFFFFFFFF;
    }

    platform::TraceSink previous;
    std::vector<std::string> views;
};

TEST_F(NavigationScenarioTest, ButtonsSwitchScreensBehindTheOverlayWithTheirPages) {
    drawn = Drawn::FullScreen;  // reads screen pixels
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    EXPECT_EQ(pagesSince(0), (std::vector<std::string>{"open-application", "startpage"}));

    struct Step {
        const char* road;
        const char* page;
        std::uint32_t colour;          // of the placeholder's stage; ANY_COLOUR where the screen covers it
        const char* button = nullptr;  // the old screen's own button on that road; none: a placeholder's
    };
    constexpr std::uint32_t ANY_COLOUR = 0xFFFFFFFF;
    const Step steps[] = {
        {"CalendarState", "calender", ANY_COLOUR},
        {"GameState", "game", ANY_COLOUR},
        {"CalendarState", "calender", ANY_COLOUR, "btnBack"},
        {"CaravanState", "caravan", ANY_COLOUR},
        {"Character2DState", "character", ANY_COLOUR},
        {"CaravanState", "caravan", ANY_COLOUR, "btnExit"},
        {"CalendarState", "calender", ANY_COLOUR},
        {"StartState", "startpage", ANY_COLOUR},
        {"ParentsState", "parentspage", 0xFFFFFF},
        {"StartState", "startpage", ANY_COLOUR},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.road);
        const std::size_t before = views.size();
        ASSERT_TRUE(step.button ? tapNamed(step.button) : tapRoad(step.road));
        EXPECT_EQ(pagesSince(before), std::vector<std::string>{step.page});
        // Once the old screen goes, the stage is covered black until the new one is on view.
        ASSERT_TRUE(runUntil([&] { return states().phase() == StateHandler::Phase::Destroying; }, 2.0));
        EXPECT_TRUE(overlayOnStage());
        EXPECT_EQ(screenColour(5, 5), 0x000000u);
        ASSERT_TRUE(runUntil([&] { return onScreen(step.road); }));
        EXPECT_FALSE(overlayOnStage());
        // Below the parents' close button, on its white page.
        const std::uint32_t shown = screenColour(5, 200);
        if (step.colour == ANY_COLOUR)
            EXPECT_NE(shown, 0x000000u);
        else
            EXPECT_EQ(shown, step.colour);
    }
    // The game's page carries the level entered from the calendar: the next playable one, 0, as 1.
    bool gameView = false;
    for (const std::string& v : views)
        if (v.find("page=game&") != std::string::npos) {
            gameView = true;
            EXPECT_NE(v.find("prop22=1"), std::string::npos) << v;
            EXPECT_NE(v.find("prop21=startgame"), std::string::npos) << v;
        }
    EXPECT_TRUE(gameView);
}

TEST_F(NavigationScenarioTest, SecondSwitchWhileOneRunsEndsOnTheLastScreen) {
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    // One call at every step of a running switch.
    for (StateHandler::Phase phase : {StateHandler::Phase::Covering, StateHandler::Phase::Destroying,
                                      StateHandler::Phase::Settling, StateHandler::Phase::Uncovering}) {
        const std::string from = states().currentState()->name();
        const std::string first = from == "CalendarState" ? "CaravanState" : "CalendarState";
        const std::string second = from == "StartState" ? "ParentsState" : "StartState";
        ASSERT_TRUE(states().setState(first));
        ASSERT_TRUE(runUntil([&] { return states().phase() == phase; }, 3.0)) << int(phase);
        const std::size_t before = views.size();
        ASSERT_TRUE(states().setState(second));
        EXPECT_EQ(pagesSince(before).size(), 1u);
        ASSERT_TRUE(runUntil([&] { return onScreen(second); })) << int(phase);
        EXPECT_EQ(host->activeScreen(), states().currentState());
        EXPECT_FALSE(overlayOnStage());
        // The screen works: its buttons lead on.
        ASSERT_TRUE(tapRoad(second == "StartState" ? "CalendarState" : "StartState"));
        ASSERT_TRUE(runUntil([&] { return !states().isSwitching(); }));
    }
}

// A switch to the screen on view makes it anew with all its files, whether it comes after the screen is shown or
// while the switch to it still runs.
TEST_F(NavigationScenarioTest, ASwitchToTheScreenOnViewShowsItWholeAgain) {
    struct Screen {
        const char* id;
        const char* readOut;
        const char* line;  // the start of a line that only the whole screen reads out
    };
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    for (const Screen& screen :
         {Screen{"Character2DState", "dressup", "menu=state_topmenu"},
          Screen{"CaravanState", "stash", "item.1=STICKER 24 "}, Screen{"GameState", "game", "level=2"}}) {
        // The game is asked for as the driver's level does, with its level set first.
        auto go = [&] {
            if (std::string(screen.id) == "GameState") return game->readOuts().ask("level", {"2"}).has_value();
            return states().setState(screen.id);
        };
        for (StateHandler::Phase when : {StateHandler::Phase::Idle, StateHandler::Phase::Settling}) {
            SCOPED_TRACE(std::string(screen.id) + (when == StateHandler::Phase::Idle ? " on view" : " switching"));
            ASSERT_TRUE(go());
            if (when == StateHandler::Phase::Idle)
                ASSERT_TRUE(runUntil([&] { return onScreen(screen.id); }));
            else
                ASSERT_TRUE(runUntil([&] { return states().phase() == when; }, 3.0));
            ASSERT_TRUE(go());
            ASSERT_TRUE(runUntil([&] { return onScreen(screen.id); }));
            const std::optional<std::vector<std::string>> lines = game->readOuts().ask(screen.readOut, {});
            ASSERT_TRUE(lines);
            EXPECT_TRUE(std::any_of(lines->begin(), lines->end(),
                                    [&](const std::string& line) { return line.rfind(screen.line, 0) == 0; }));
        }
    }
}

TEST_F(GameScenarioTest, AnalyticsServerReceivesEveryViewInOrder) {
    scenario::LocalHttpServer server;
    launch(Device(), {2015, 12, 10, 9, 0, 0, 0}, server.url());
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    ASSERT_TRUE(runUntil([&] {
        auto* start = dynamic_cast<StartState*>(states().currentState());
        return start && start->isReady();
    }));
    // A player added through the menu; the new player's own button closes it again.
    ASSERT_TRUE(tapNamed("players"));
    ASSERT_TRUE(tapNamed("add"));
    seconds(0.7);
    ASSERT_TRUE(tapNamed("p1"));
    seconds(0.7);
    ASSERT_TRUE(tapRoad("CalendarState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    ASSERT_TRUE(server.waitFor(4));
    std::vector<std::string> targets = server.targets();
    ASSERT_EQ(targets.size(), 4u);
    auto pageOf = [](const std::string& target) {
        std::size_t at = target.find("page=");
        return at == std::string::npos ? std::string() : target.substr(at + 5, target.find('&', at) - at - 5);
    };
    EXPECT_EQ(pageOf(targets[0]), "open-application");
    EXPECT_EQ(pageOf(targets[1]), "startpage");
    EXPECT_EQ(targets[1].find("prop39"), std::string::npos);
    EXPECT_EQ(pageOf(targets[2]), "startpage");
    EXPECT_NE(targets[2].find("prop39=3"), std::string::npos) << targets[2];
    EXPECT_EQ(pageOf(targets[3]), "calender");
    EXPECT_EQ(targets[3].find("prop39"), std::string::npos) << targets[3];
    for (const std::string& t : targets) {
        EXPECT_EQ(t.rfind("/collect?", 0), 0u) << t;
        EXPECT_NE(t.find("account=zedudurivirevirude"), std::string::npos) << t;
        EXPECT_NE(t.find("channel=duvazuzizu2015"), std::string::npos) << t;
    }
}

}  // namespace
