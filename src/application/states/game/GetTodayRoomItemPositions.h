#pragma once

#include <vector>

#include "application/states/game/LayoutRecord.h"

// The fixed, furnished room of each playable level 0-23: the level's eight question items, its windows and the
// avatar's place.
class GetTodayRoomItemPositions final {
public:
    static constexpr unsigned NUM_ROOMS = 24;

    // A new list on every call, so the caller may change it; empty for the bonus level 24 and anything beyond.
    static std::vector<LayoutRecord> roomItemPositions(unsigned level);
};
