#include "application/states/character/Character2DState.h"

Character2DState::Character2DState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x6B3D8C, {{"CaravanState"}}) {}
