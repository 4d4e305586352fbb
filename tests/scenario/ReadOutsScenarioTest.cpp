#include <map>
#include <string>
#include <vector>

#include "GameScenarioFixture.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/WindowManager.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/setup/GameScreens.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/character/Character2DState.h"
#include "application/states/game/GameState.h"
#include "application/states/start/StartState.h"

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

// What a read-out answers while what it reads is not on view: nothing, or the game's own "game=none".
std::map<std::string, ReadOuts::Answer> absentAnswers() {
    const std::vector<std::string> noGame = {"game=none"};
    return {
        {"start", std::nullopt},   {"calendar", std::nullopt}, {"caravan", std::nullopt}, {"stash", std::nullopt},
        {"dressup", std::nullopt}, {"room", std::nullopt},     {"avatar", std::nullopt},  {"icons", std::nullopt},
        {"answer", noGame},        {"deck", noGame},           {"game", noGame},
    };
}

// Each screen's own read-out, which answers on that screen and on no other.
std::map<std::string, std::string> ownReadOuts() {
    return {{StartState::STATENAME, "start"},
            {AndroidCalendarState::STATENAME, "calendar"},
            {GameState::STATENAME, "deck"},
            {CaravanState::STATENAME, "caravan"},
            {Character2DState::STATENAME, "dressup"}};
}

void expectNothingOnView(const std::map<std::string, ReadOuts::Answer>& answers) {
    for (const auto& [name, absent] : absentAnswers()) {
        ASSERT_TRUE(answers.count(name)) << name << " is not registered";
        EXPECT_EQ(answers.at(name), absent) << name;
    }
}

TEST_F(ReadOutsScenarioTest, EveryReadOutAnswersBeforeStartOnEveryScreenAndAfterStop) {
    ASSERT_FALSE(anyService());
    {
        GameLauncher unstarted(GameLauncher::Frames::Stepped);
        expectNothingOnView(askAll(unstarted));
        EXPECT_FALSE(anyService());
    }

    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen(StartState::STATENAME); }));
    for (const GameScreen& screen : gameScreens()) {
        SCOPED_TRACE(screen.id);
        if (!onScreen(screen.id)) {
            ASSERT_TRUE(game->gotoScreen(screen.id));
            ASSERT_TRUE(runUntil([&] { return onScreen(screen.id); }, 30.0));
        }
        const auto answers = askAll(*game);
        const auto absent = absentAnswers();
        for (const auto& [id, name] : ownReadOuts())
            EXPECT_EQ(answers.at(name) != absent.at(name), id == screen.id) << name;
    }

    game->stop();
    EXPECT_FALSE(anyService());
    expectNothingOnView(askAll(*game));
    EXPECT_FALSE(anyService());
}

}  // namespace
