#pragma once

#include "application/states/PlaceholderState.h"

// Stand-in for the developer test screen, which is registered but never entered.
class ExperimentState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "ExperimentState";

    explicit ExperimentState(const GameServices& services);
};
