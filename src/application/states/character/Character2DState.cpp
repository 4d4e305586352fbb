#include "application/states/character/Character2DState.h"

Character2DState::Character2DState() : PlaceholderState(STATENAME, 0x6B3D8C, {{"CaravanState"}}) {}
