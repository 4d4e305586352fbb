#include "application/states/experiment/ExperimentState.h"

ExperimentState::ExperimentState() : PlaceholderState(STATENAME, 0x555555, {{"StartState"}}) {}
