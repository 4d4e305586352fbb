#include "application/setup/GameScreens.h"

#include <memory>

#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/character/Character2DState.h"
#include "application/states/experiment/ExperimentState.h"
#include "application/states/game/GameState.h"
#include "application/states/parents/ParentsState.h"
#include "application/states/start/StartState.h"

namespace {

template <class Screen>
GameScreen screen() {
    GameScreen entry{Screen::STATENAME, [](const GameServices& services) -> std::shared_ptr<AbstractState> {
                         return std::make_shared<Screen>(services);
                     }};
    if constexpr (requires(ReadOuts & readOuts) { Screen::addReadOuts(readOuts); })
        entry.addReadOuts = &Screen::addReadOuts;
    return entry;
}

}  // namespace

const std::vector<GameScreen>& gameScreens() {
    static const std::vector<GameScreen> screens = {
        screen<StartState>(),            // the first, and where a lost switch falls back to
        screen<AndroidCalendarState>(),  // the road of houses
        screen<GameState>(),             // a house's memory game
        screen<CaravanState>(),          // the player's room
        screen<Character2DState>(),      // dress-up
        screen<ParentsState>(),          // behind the start screen's grown-ups' door
        screen<ExperimentState>(),       // the developers' own: no road of the game leads here
    };
    return screens;
}
