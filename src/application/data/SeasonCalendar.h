#pragma once

#include <array>

#include "platform/core/Clock.h"

// The season's date rule: one level opens a day in the 2015 season, and a player plays the levels in order.
class SeasonCalendar final {
public:
    // Levels 0-23 open one a day; 24 is the bonus level, never opened by date.
    static constexpr int DAYS = 24;
    static constexpr int OUT_OF_SEASON = 24;

    // Today's level index 0-23 in the season, OUT_OF_SEASON outside it.
    static int todayIndex(const platform::LocalDateTime& now);
    // The first level not cleared, capped by today's index in the season and by the last day outside it.
    // cleared[i] for levels 0-23 (the bonus level's flag is never read).
    static int nextPlayableLevel(const std::array<bool, DAYS>& cleared, int todayIndex);
};
