/*
 * Checks which houses on the calendar road are open, where it is day, and how the house sign
 * reacts. Open means cleared or next to clear, whatever the date, while daylight goes by the date
 * in December and by the open houses in other months. The sign tests pass a house index with a
 * distance: showNearestSign brings a sign up, and followSign keeps it in step as the nearest house
 * changes.
 */
#include "application/states/calendar/CalendarDays.h"

#include "platform/tween/TweenEngine.h"

#include "WidgetHostFixture.h"
#include "application/states/calendar/HouseInfo.h"

namespace {

// A player with the first three days cleared, houses 500 units apart.
class CalendarDaysTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        // Levels 0 to 2 cleared make level 3 the next one, so 3 is the last open house and 4 the
        // first closed one.
        for (int level = 0; level < 3; ++level) user().playerlevels()[static_cast<std::size_t>(level)].cleared = true;
        for (std::size_t i = 0; i < houseX.size(); ++i) houseX[i] = 100.0 + 500.0 * static_cast<double>(i);
    }
    static UserData& user() { return UserData::getInstance(); }
    // Today from the clock: 10 December is day index 9, a day in March is out of season.
    void today(platform::LocalDateTime date) {
        // The clock must be set first, because setTodayDate takes the day from it.
        clock->set(date);
        user().setTodayDate();
    }

    CalendarRoad::Positions houseX{};
};

TEST_F(CalendarDaysTest, DaylightFollowsTheDateInDecemberAndTheClearedHousesOutOfIt) {
    struct Case {
        bool december;
        int level, distance;
        bool open, day;
    };
    // On 10 December level 9 is lit though still closed, and level 10 is dark. In March level 3 is
    // lit as the next house and level 4 is dark.
    const Case cases[] = {
        {true, 0, 0, true, true},     {true, 3, 0, true, true},      {true, 9, 0, false, true},
        {true, 10, 0, false, false},  {true, 23, 300, false, false}, {false, 2, 0, true, true},
        {false, 3, 0, true, true},    {false, 4, 0, false, false},   {false, -1, 0, false, false},
        {false, 24, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.december << " level " << c.level);
        today(c.december ? platform::LocalDateTime{2015, 12, 10, 12, 0, 0, 0}
                         : platform::LocalDateTime{2016, 3, 10, 12, 0, 0, 0});
        const CalendarDays days(user(), houseX);
        EXPECT_EQ(days.isDecember(), c.december);
        EXPECT_EQ(days.isClearedOrNext(c.level), c.open);
        // Indexes outside the road are tried on isClearedOrNext alone; isDayAt is asked about real
        // houses.
        if (c.level >= 0 && c.level < CalendarRoad::HOUSES) {
            EXPECT_EQ(days.isDayAt(c.level, c.distance), c.day);
        }
    }
}

TEST_F(CalendarDaysTest, BeyondTheLastHouseTheRoadIsDark) {
    today({2016, 3, 10, 12, 0, 0, 0});
    // With all levels cleared, darkness can come from the distance alone. The limit itself still
    // counts as day.
    for (auto& level : user().playerlevels()) level.cleared = true;
    const CalendarDays days(user(), houseX);
    EXPECT_TRUE(days.isDayAt(23, CalendarDays::FAR_END_NIGHT));
    EXPECT_FALSE(days.isDayAt(23, CalendarDays::FAR_END_NIGHT + 1)) << "the road past the last house is dark";
}

TEST_F(CalendarDaysTest, TheSignShowsTheNearOpenHouseAndSwingsOutBeforeChangingHouse) {
    today({2016, 3, 10, 12, 0, 0, 0});
    user().playerlevels()[1].collectedClothes = {4, 5, 6, 7, 8, 9};
    const CalendarDays days(user(), houseX);
    auto sign = std::make_shared<HouseInfo>(host->tweenEngine(), solid(80, 88, 0xE9D8B4FF), solid(16, 16, 0xA8A8A8FF),
                                            solid(16, 16, 0xFFD030FF));
    host->stage().addChild(sign);

    // SIGN_DISTANCE itself is still near enough here, whereas followSign below takes the sign out
    // at that same distance. House 1 stands at 100 + 500 = 600, and its six collected clothes give
    // "(6/12)".
    days.showNearestSign(*sign, {1, CalendarDays::SIGN_DISTANCE});
    EXPECT_TRUE(sign->isShowing);
    EXPECT_EQ(sign->id, 1);
    EXPECT_EQ(sign->pendingCount(), "(6/12)");
    EXPECT_FLOAT_EQ(sign->x(), 600.0f);
    days.showNearestSign(*sign, {5, 10});
    EXPECT_FALSE(sign->isShowing) << "a closed house has no sign";

    days.showNearestSign(*sign, {1, 10});
    // Changing house takes two calls: the first hides the sign and stores house 2 with its day,
    // index plus one, and the second shows it.
    days.followSign(*sign, {2, 200});
    EXPECT_FALSE(sign->isShowing) << "another house: out first, with its content waiting";
    EXPECT_EQ(sign->id, 2);
    EXPECT_EQ(sign->pendingDay(), "3");
    days.followSign(*sign, {2, 200});
    EXPECT_TRUE(sign->isShowing);
    days.followSign(*sign, {2, CalendarDays::SIGN_DISTANCE});
    EXPECT_FALSE(sign->isShowing) << "out of reach";
    days.followSign(*sign, {4, 10});
    EXPECT_FALSE(sign->isShowing);
    EXPECT_EQ(sign->id, 2) << "a closed house keeps the board it had";
}

}  // namespace
