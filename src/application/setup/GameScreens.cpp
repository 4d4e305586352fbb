#include "application/setup/GameScreens.h"

#include <memory>
#include <utility>

#include "application/data/UserData.h"
#include "application/framework/AbstractTracking.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/character/Character2DState.h"
#include "application/states/experiment/ExperimentState.h"
#include "application/states/game/GameState.h"
#include "application/states/parents/ParentsState.h"
#include "application/states/start/StartState.h"

namespace {

template <class Screen>
GameScreen screen(StateHandler::PageView pageView = {}) {
    GameScreen entry{Screen::STATENAME,
                     [](const GameServices& services) -> std::shared_ptr<AbstractState> {
                         return std::make_shared<Screen>(services);
                     },
                     nullptr, std::move(pageView)};
    if constexpr (requires(ReadOuts & readOuts) { Screen::addReadOuts(readOuts); })
        entry.addReadOuts = &Screen::addReadOuts;
    if constexpr (requires(AssetStore & store) { Screen::loadFilesAhead(store); })
        entry.loadFilesAhead = &Screen::loadFilesAhead;
    return entry;
}

StateHandler::PageView page(const char* name) {
    return [name](AbstractTracking& tracking, const UserData&) { tracking.trackPage(name); };
}

// A game's page counts its level from one.
void gamePage(AbstractTracking& tracking, const UserData& player) {
    tracking.trackPage(AbstractTracking::P_GAME, {{AbstractTracking::LEVEL, player.currentLevel() + 1},
                                                  {AbstractTracking::TRACK_GAME, std::string("startgame")}});
}

}  // namespace

const std::vector<GameScreen>& gameScreens() {
    static const std::vector<GameScreen> screens = {
        screen<StartState>(page(AbstractTracking::P_START)),  // the first, and where a lost switch falls back to
        screen<AndroidCalendarState>(page(AbstractTracking::P_CALENDER)),  // the road of houses
        screen<GameState>(gamePage),                                       // a house's memory game
        screen<CaravanState>(page(AbstractTracking::P_CARAVAN)),           // the player's room
        screen<Character2DState>(page(AbstractTracking::P_CHARACTER)),     // dress-up
        screen<ParentsState>(page(AbstractTracking::P_PARENTS)),           // behind the start screen's grown-ups' door
        screen<ExperimentState>(),  // the developers' own: no road of the game leads here
    };
    return screens;
}
