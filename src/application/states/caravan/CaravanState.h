#pragma once

#include "application/states/PlaceholderState.h"

// Stand-in for the caravan: to the calendar or the dress-up screen.
class CaravanState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "CaravanState";

    explicit CaravanState(const GameServices& services);
};
