#include "application/states/caravan/CaravanState.h"

CaravanState::CaravanState() : PlaceholderState(STATENAME, 0x7A5C2E, {{"CalendarState"}, {"Character2DState"}}) {}
