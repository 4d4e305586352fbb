#include "application/states/game/GameState.h"

GameState::GameState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x8C3D3D, {{"CalendarState"}, {"CaravanState"}}) {}
