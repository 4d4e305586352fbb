#include "application/states/calendar/AndroidCalendarState.h"

#include "application/data/UserData.h"

AndroidCalendarState::AndroidCalendarState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x2E6B3D,
                       {{"GameState",
                         [] {
                             UserData& userdata = UserData::getInstance();
                             userdata.isParkedAtNight = false;
                             userdata.setCurrentLevel(userdata.nextPlayableLevel());
                         }},
                        {"CaravanState"},
                        {"StartState"},
                        {"Character2DState"}}) {}
