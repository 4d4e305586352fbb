#include <map>
#include <string>
#include <vector>

#include "GameScenarioFixture.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/WindowManager.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

namespace {

using scenario::GameScenarioTest;

// A driver may ask any read-out at any time: before the game starts, on any screen, after it stops. Each answers
// its lines or says nothing is on view; none throws, and none makes the game's services to answer.
class ReadOutsScenarioTest : public GameScenarioTest {
protected:
    static bool anyService() {
        return StateHandler::hasInstance() || UserData::hasInstance() || AssetStore::hasInstance() ||
               SoundHandler::hasInstance() || WindowManager::hasInstance();
    }

    // Asks every registered read-out; what each answered, nothing for "not on view".
    static std::map<std::string, std::optional<std::vector<std::string>>> askAll(GameLauncher& launcher) {
        // Words a query reads without looking; "level" with a level out of range answers without switching.
        const std::map<std::string, std::vector<std::string>> words = {
            {"answer", {"right"}}, {"layout", {"1"}}, {"level", {"25"}}, {"link", {"https://example.invalid/"}}};
        std::map<std::string, std::optional<std::vector<std::string>>> answers;
        for (const std::string& name : launcher.readOuts().names()) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(launcher.readOutAbout(name).empty());
            auto it = words.find(name);
            const std::vector<std::string> args = it == words.end() ? std::vector<std::string>{} : it->second;
            std::optional<std::vector<std::string>> answer;
            EXPECT_NO_THROW(answer = launcher.readOut(name, args));
            if (answer) {
                for (const std::string& line : *answer) EXPECT_FALSE(line.empty());
            }
            answers[name] = answer;
        }
        return answers;
    }
};

TEST_F(ReadOutsScenarioTest, EveryReadOutAnswersBeforeStartOnEveryScreenAndAfterStop) {
    // Before start-up no screen is on view.
    const std::vector<std::string> screenReadOuts = {"start", "calendar", "caravan", "dressup", "stash", "room"};
    ASSERT_FALSE(anyService());
    {
        GameLauncher unstarted(GameLauncher::Frames::Stepped);
        const auto answers = askAll(unstarted);
        for (const std::string& name : screenReadOuts) EXPECT_FALSE(answers.at(name)) << name;
        EXPECT_FALSE(anyService());
    }

    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    const std::vector<std::string> screens = {"StartState",       "CalendarState", "GameState",      "CaravanState",
                                              "Character2DState", "ParentsState",  "ExperimentState"};
    for (const std::string& id : screens) {
        SCOPED_TRACE(id);
        if (id != "StartState") {
            ASSERT_TRUE(game->gotoScreen(id));
            ASSERT_TRUE(runUntil([&] { return onScreen(id); }, 30.0));
        }
        const auto answers = askAll(*game);
        // Each screen's own read-out answers on it and only on it.
        const std::map<std::string, std::string> own = {{"StartState", "start"},
                                                        {"CalendarState", "calendar"},
                                                        {"CaravanState", "caravan"},
                                                        {"Character2DState", "dressup"}};
        for (const auto& [screen, name] : own) EXPECT_EQ(answers.at(name).has_value(), screen == id) << name;
    }

    game->stop();
    EXPECT_FALSE(anyService());
    askAll(*game);
    EXPECT_FALSE(anyService());
}

}  // namespace
