#include "tools/drive/GameLink.h"

#include "application/framework/StateHandler.h"
#include "application/setup/GameLauncher.h"
#include "application/states/calendar/AlternateCalendarState.h"

namespace drive {

std::unique_ptr<GameHooks> makeGameHooks() { return std::make_unique<GameLauncher>(GameLauncher::Frames::Stepped); }

bool useCalendarVariant() {
    StateHandler& states = StateHandler::getInstance();
    if (states.hasState(AlternateCalendarState::STATENAME)) return false;
    // The state machine keeps an id's first class, so the game's own registration later leaves this one.
    states.addState<AlternateCalendarState>(AlternateCalendarState::STATENAME);
    return true;
}

}  // namespace drive
