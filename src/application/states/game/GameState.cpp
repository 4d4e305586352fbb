#include "application/states/game/GameState.h"

GameState::GameState() : PlaceholderState(STATENAME, 0x8C3D3D, {{"CalendarState"}, {"CaravanState"}}) {}
