/*
 * Turns the houses' years into places along the road and finds the house closest to a point;
 * nearest() relies on the rising order that placeHouses() leaves.
 */
#include "application/states/calendar/CalendarRoad.h"

#include <algorithm>
#include <cmath>

CalendarRoad::Positions CalendarRoad::placeHouses(const std::array<int, HOUSES>& years) {
    Positions x{};
    const double first = years.front();
    // At least 1, so that equal years do not divide by zero.
    const double span = std::max(1.0, static_cast<double>(years.back()) - first);
    double prev = FIRST_HOUSE_X;
    for (int i = 0; i < HOUSES; ++i) {
        x[i] = FIRST_HOUSE_X + (years[i] - first) / span * HOUSETOTALWIDTH;
        // The first house works out at 100 and is pushed to 450, as prev starts at 100.
        if (x[i] < prev + MIN_GAP) x[i] = prev + MIN_GAP;
        prev = std::trunc(x[i]);
    }
    prev = HOUSETOTALWIDTH + FIRST_HOUSE_X + MIN_GAP;
    double d = 1.0;
    for (int i = HOUSES - 1; i >= 0; --i) {
        // Ten years to the next house keep at least 350 + 20 units between the two.
        if (i < HOUSES - 1) d = std::max(static_cast<double>(years[i + 1] - years[i]), 1.0);
        if (x[i] > prev - MIN_GAP - 2.0 * d) x[i] = prev - MIN_GAP - 2.0 * d;
        prev = std::trunc(x[i]);
    }
    return x;
}

CalendarRoad::Nearest CalendarRoad::nearest(const Positions& houses, double p) {
    int level = 0;
    if (p < houses.front()) {
        level = 0;
    } else if (p >= houses.back()) {
        level = HOUSES - 1;
    } else {
        for (int i = 0; i < HOUSES - 1; ++i) {
            if (houses[i] <= p && p < houses[i + 1]) {
                const double f = (p - houses[i]) / (houses[i + 1] - houses[i]);
                // The exact middle goes to the right: between 450 and 850, 650 gives the house at
                // 850.
                level = f < 0.5 ? i : i + 1;
                break;
            }
        }
    }
    return {level, static_cast<int>(std::fabs(p - houses[level]))};
}
