#include "application/states/experiment/ExperimentState.h"

ExperimentState::ExperimentState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x555555, {{"StartState"}}) {}
