/*
 * Checks how a local date becomes a day index, and how that index limits the next level to play.
 * Indexes 0 to 23 are days of the season and 24 stands for any time outside it. The first two
 * tests call the pure functions with tables of cases; the last one goes through the user data with
 * a clock moved by hand.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/core/Clock.h"

#include "application/data/GameConstants.h"
#include "application/data/SeasonCalendar.h"
#include "application/data/UserData.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(Today, IndexByLocalDate) {
    struct Case {
        const char* when;
        int expected;
    };
    // The season opens just after midnight on 29 November, so midnight itself still gives 24.
    // Until 1 December the index stays 0, then it is the day of the month less one, and it stops
    // at 23 from the 24th to the year's end. Other years give 24.
    const Case cases[] = {
        {"2015-11-28T23:59:59.999", 24},
        {"2015-11-29T00:00:00.000", 24},
        {"2015-11-29T00:00:00.001", 0},
        {"2015-11-29T13:00:00", 0},
        {"2015-11-30", 0},
        {"2015-12-01", 0},
        {"2015-12-02", 1},
        {"2015-12-23T23:59:59", 22},
        {"2015-12-24", 23},
        {"2015-12-25", 23},
        {"2015-12-31T23:59:59", 23},
        {"2016-01-01", 24},
        {"2014-12-01", 24},
        {"2016-12-10", 24},
        {"2015-10-30", 24},
        {"2015-01-15", 24},
    };
    for (const Case& c : cases) {
        platform::LocalDateTime when;
        ASSERT_TRUE(platform::parseLocalDateTime(c.when, when)) << c.when;
        EXPECT_EQ(SeasonCalendar::todayIndex(when), c.expected) << c.when;
    }
}

TEST(Today, NextPlayableLevel) {
    // Both ends are included.
    auto clearedRange = [](int first, int last) {
        std::array<bool, 24> cleared{};
        for (int i = first; i <= last; ++i) cleared[static_cast<std::size_t>(i)] = true;
        return cleared;
    };
    std::array<bool, 24> gapAtThree = clearedRange(0, 2);
    gapAtThree[4] = true;
    struct Case {
        const char* what;
        std::array<bool, 24> cleared;
        int today;
        int expected;
    };
    // The result is the first level not cleared, but no later than today: with 0 to 9 cleared and
    // today 4, the candidate 10 is cut to 4. With everything cleared it is 23.
    const Case cases[] = {
        {"none cleared", {}, 4, 0},
        {"0-2 cleared", clearedRange(0, 2), 10, 3},
        {"capped by today on a cleared level", clearedRange(0, 9), 4, 4},
        {"first gap out of season", gapAtThree, 24, 3},
        {"all cleared out of season", clearedRange(0, 23), 24, 23},
        {"all cleared on the last day", clearedRange(0, 23), 23, 23},
        {"level 0 open in season", clearedRange(1, 23), 12, 0},
        {"level 0 open out of season", clearedRange(1, 23), 24, 0},
        {"first day", clearedRange(0, 5), 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SeasonCalendar::nextPlayableLevel(c.cleared, c.today), c.expected) << c.what;
}

// The store reads the injected clock, never the system's, and recomputes on demand.
TEST(Today, UserDataFollowsInjectedClock) {
    GameConstants::resetInstanceForTests();
    testsupport::TempFolder temp("today");
    const std::filesystem::path dir = temp.path() / "data";
    platform::LocalDateTime start;
    ASSERT_TRUE(platform::parseLocalDateTime("2015-12-05T08:00:00", start));
    platform::ManualClock clock(start);
    {
        // The inner scope closes the user data before the constants are reset.
        UserData userData(SingletonEnforcer{}, clock, dir);
        EXPECT_EQ(userData.todayDate(), 4);
        for (int level = 0; level < 10; ++level)
            userData.playerlevels()[static_cast<std::size_t>(level)].cleared = true;
        EXPECT_EQ(userData.nextPlayableLevel(), 4);

        // Three days on from 5 December is the 8th, index 7.
        clock.advance(3 * 24 * 3600.0);
        EXPECT_EQ(userData.todayDate(), 4);  // until the next recompute
        EXPECT_EQ(userData.setTodayDate(), 7);
        EXPECT_EQ(userData.nextPlayableLevel(), 7);

        // This lands in January, so the cap is gone and the first open level, 10, comes through.
        clock.advance(30 * 24 * 3600.0);
        EXPECT_EQ(userData.setTodayDate(), 24);
        EXPECT_EQ(userData.nextPlayableLevel(), 10);
    }
    GameConstants::resetInstanceForTests();
}

}  // namespace
