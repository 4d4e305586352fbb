#pragma once

#include <array>

// Where the calendar's 24 houses stand along the road, and which one is nearest a point of it.
class CalendarRoad final {
public:
    static constexpr int HOUSES = 24;
    static constexpr double HOUSETOTALWIDTH = 10500.0;
    static constexpr double FIRST_HOUSE_X = 100.0;
    static constexpr double MIN_GAP = 350.0;

    using Positions = std::array<double, HOUSES>;

    // Spread by year, at least MIN_GAP apart; then pulled left so that a longer stretch of years before the next
    // house also shows as a longer gap.
    static Positions placeHouses(const std::array<int, HOUSES>& years);

    struct Nearest {
        int level = 0;
        int distance = 0;  // whole units, without sign
    };
    // A van exactly on a house counts as in the stretch that starts there.
    static Nearest nearest(const Positions& houses, double p);
};
