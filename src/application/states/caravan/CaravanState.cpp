#include "application/states/caravan/CaravanState.h"

CaravanState::CaravanState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x7A5C2E, {{"CalendarState"}, {"Character2DState"}}) {}
