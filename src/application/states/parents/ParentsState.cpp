#include "application/states/parents/ParentsState.h"

ParentsState::ParentsState() : PlaceholderState(STATENAME, 0x3D6B8C, {{"StartState"}}, false, false) {}
