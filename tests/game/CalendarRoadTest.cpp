/*
 * Checks where the houses stand along the calendar's road and which of them is nearest to a given
 * point. Both tests place the houses from the same level years, so a change to the placement
 * shifts the second test's results too.
 */
#include "application/states/calendar/CalendarRoad.h"

#include <gtest/gtest.h>

#include "application/data/GameConstants.h"

namespace {

TEST(CalendarRoadTest, HousesStandByTheirYearsWithRoomForEveryGap) {
    const CalendarRoad::Positions x = CalendarRoad::placeHouses(GameConstants::getInstance().LEVEL_YEARS);
    const double expected[] = {448,  800,  1810, 2162, 2712, 3262, 3812, 4164, 4714, 5066, 5616,  6066,
                               6516, 6886, 7256, 7626, 7996, 8366, 8736, 9106, 9458, 9828, 10198, 10598};
    for (int i = 0; i < CalendarRoad::HOUSES; ++i) EXPECT_DOUBLE_EQ(x[i], expected[i]) << "house " << i;
    GameConstants::resetInstanceForTests();
}

TEST(CalendarRoadTest, NearestHouseSplitsEachStretchInTheMiddle) {
    const CalendarRoad::Positions x = CalendarRoad::placeHouses(GameConstants::getInstance().LEVEL_YEARS);
    GameConstants::resetInstanceForTests();
    struct Case {
        double p;
        int level;
        int distance;
    };
    // Houses 0 and 1 stand at 448 and 800, with their middle at 624. At 623.9 the first is 175.9
    // away, cut to 175; at 624.0 the tie goes to the second, 176 away.
    const Case cases[] = {
        {-400.0, 0, 848},
        {447.5, 0, 0},
        {623.9, 0, 175},
        {624.0, 1, 176},
        // On a house, as the van stands after every game: that house, not the one of the last frame.
        {448.0, 0, 0},
        {800.0, 1, 0},
        {2162.0, 3, 0},
        {10598.0, 23, 0},
        {10898.5, 23, 300},
        {12000.0, 23, 1402},
    };
    for (const Case& c : cases) {
        const CalendarRoad::Nearest n = CalendarRoad::nearest(x, c.p);
        EXPECT_EQ(n.level, c.level) << c.p;
        EXPECT_EQ(n.distance, c.distance) << c.p;
    }
}

}  // namespace
