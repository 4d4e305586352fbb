#pragma once

#include "application/states/PlaceholderState.h"

// Stand-in for the parents' page: back to the start screen. It loads nothing and leaves the loop off.
class ParentsState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "ParentsState";

    explicit ParentsState(const GameServices& services);
};
