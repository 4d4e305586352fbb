#include "application/states/parents/ParentsState.h"

ParentsState::ParentsState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x3D6B8C, {{"StartState"}}, false, false) {}
