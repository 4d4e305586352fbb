// Every text a screen shows is whole in the pack's font: on the lines it was written with, inside its box.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "platform/display/TreeSearch.h"

#include "application/data/UserData.h"
#include "application/states/game/GameState.h"
#include "application/states/game/MemoryGame.h"
#include "application/states/start/StartState.h"
#include "tests/scenario/GameScenarioFixture.h"

namespace {

class TextFitScenarioTest : public scenario::GameScenarioTest {
protected:
    // Each visible text that wraps onto more lines than it has, or whose letters leave its box.
    std::vector<std::string> brokenTexts() {
        std::vector<std::string> faults;
        std::function<void(platform::DisplayObject&)> walk = [&](platform::DisplayObject& object) {
            if (!object.visible()) return;
            if (auto* field = dynamic_cast<platform::TextField*>(&object); field && !field->text().empty()) {
                const int written = 1 + static_cast<int>(std::count(field->text().begin(), field->text().end(), '\n'));
                const platform::Rectangle box = field->textBounds();
                constexpr float SLACK = 0.5f;
                if (field->numLines() != written)
                    faults.push_back("\"" + field->text() + "\" on " + std::to_string(field->numLines()) + " lines");
                else if (box.x < -SLACK || box.y < -SLACK || box.x + box.width > field->boxWidth() + SLACK ||
                         box.y + box.height > field->boxHeight() + SLACK)
                    faults.push_back("\"" + field->text() + "\" outside its " +
                                     std::to_string(static_cast<int>(field->boxWidth())) + " x " +
                                     std::to_string(static_cast<int>(field->boxHeight())) + " box");
            }
            if (auto* container = object.asContainer())
                for (const auto& child : container->children()) walk(*child);
        };
        walk(host->stage());
        return faults;
    }
    std::vector<std::string> none() const { return {}; }
    // The stage of 1024 x 768 at a quarter of its pixels: the same logical stage, drawn faster.
    static scenario::Device smallScreen() {
        scenario::Device device;
        device.width = 512;
        device.height = 384;
        return device;
    }
    StartState* start() { return dynamic_cast<StartState*>(states().currentState()); }
    GameState* gameState() { return dynamic_cast<GameState*>(states().currentState()); }
};

// Four players' names on the start screen, the house signs' day numbers and the stash counts.
TEST_F(TextFitScenarioTest, NamesSignsAndCountsShowWhole) {
    launch(smallScreen());
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    ASSERT_TRUE(tapNamed("players"));
    for (int added = 1; added <= 3; ++added) {
        ASSERT_TRUE(tapNamed("add"));
        seconds(0.7);
    }
    EXPECT_EQ(brokenTexts(), none()) << "start screen";
    // The first player's button picks that player, a second tap closes the menu.
    ASSERT_TRUE(tapNamed("p0"));
    ASSERT_TRUE(tapNamed("p0"));
    seconds(0.5);
    ASSERT_TRUE(tapRoad("CalendarState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    seconds(2);
    EXPECT_EQ(brokenTexts(), none()) << "calendar";
    ASSERT_TRUE(tapRoad("CaravanState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    seconds(3);
    EXPECT_EQ(brokenTexts(), none()) << "caravan";
}

// "Du klarade" stands on one line above the count for the whole result.
TEST_F(TextFitScenarioTest, TheScoreBoardSaysDuKlaradeOnOneLine) {
    launch(smallScreen());
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    UserData::getInstance().isParkedAtNight = false;
    UserData::getInstance().setCurrentLevel(0);
    states().setState(GameState::STATENAME);
    ASSERT_TRUE(runUntil([&] { return onScreen(GameState::STATENAME); }));
    ASSERT_TRUE(tapNamed("btnClose"));
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(runUntil([&] { return gameState() && !gameState()->memoryGame()->touchLocked(); })) << i;
        const MemoryGame& play = *gameState()->memoryGame();
        const MemoryCardTripletData& question = gameState()->memoryCardTripletDataList().at(play.currentTripletIndex());
        tapAt(play.cardPositionX(question.correctSlot()), play.cardPositionY(question.correctSlot()));
    }
    ASSERT_TRUE(runUntil([&] { return findShown(host->stage(), "btnReplay"); }, 20));
    const bool saidIt = platform::findInTree(host->stage(), [](platform::DisplayObject& object) {
        auto* field = dynamic_cast<platform::TextField*>(&object);
        return field && field->visible() && field->text() == "Du klarade";
    });
    EXPECT_TRUE(saidIt);
    EXPECT_EQ(brokenTexts(), none());
}

}  // namespace
