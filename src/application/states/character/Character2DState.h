#pragma once

#include "application/states/PlaceholderState.h"

// Stand-in for the dress-up screen, which always leads back to the caravan.
class Character2DState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "Character2DState";

    explicit Character2DState(const GameServices& services);
};
