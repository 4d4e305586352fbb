/*
 * Checks the flicker of the van's lights, first the table of alpha values and then the counter
 * that walks through it one entry a frame. on() and off() set the alpha directly and leave the
 * counter alone, so a flicker started again takes up the next entry.
 */
#include "application/states/calendar/CalendarVanLights.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/display/Image.h"

#include "WidgetHostFixture.h"

namespace {

class CalendarVanLightsTest : public widgettest::WidgetHostTest {};

TEST_F(CalendarVanLightsTest, FlickerTableStaysInItsBandWithTheGivenEnds) {
    const auto& t = CalendarVanLights::FLICKER;
    std::array<int, CalendarVanLights::TABLE_SIZE> hundredths{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Floats cannot hold most hundredths exactly, so the values are rounded to whole numbers
        // for exact comparison, and the check below limits how far each may lie from its
        // hundredth.
        hundredths[i] = static_cast<int>(std::lround(t[i] * 100.0f));
        EXPECT_NEAR(t[i] * 100.0f, hundredths[i], 1e-3) << i;
        EXPECT_GE(hundredths[i], 90) << i;
        EXPECT_LE(hundredths[i], 100) << i;
    }
    const int start[] = {95, 93, 93, 92, 91, 95, 94, 96, 95, 90, 98, 96};
    const int end[] = {90, 92, 93, 93, 94, 93};
    EXPECT_TRUE(std::equal(std::begin(start), std::end(start), hundredths.begin()));
    EXPECT_TRUE(std::equal(std::begin(end), std::end(end), hundredths.end() - 6));
    EXPECT_EQ(std::count(hundredths.begin(), hundredths.end(), 90), 8);
    EXPECT_EQ(std::count(hundredths.begin(), hundredths.end(), 100), 6);
    const double mean = std::accumulate(hundredths.begin(), hundredths.end(), 0.0) / 100.0 / t.size();
    EXPECT_NEAR(mean, 0.948, 0.0005);
    // Irregular: no run of one value longer than two.
    for (std::size_t i = 2; i < t.size(); ++i)
        EXPECT_FALSE(hundredths[i] == hundredths[i - 1] && hundredths[i] == hundredths[i - 2]) << i;
}

TEST_F(CalendarVanLightsTest, FlickerStepsOncePerFrameWrapsAndGoesOnWhereItStopped) {
    auto lights = std::make_shared<CalendarVanLights>(solid(130, 64, 0xFFF4B0FF));
    host->stage().addChild(lights);
    EXPECT_EQ(lights->image().alpha(), 0.0f);
    lights->on();
    EXPECT_EQ(lights->image().alpha(), 1.0f);
    lights->flicker();
    lights->flicker();  // a second start does not step twice a frame
    frames();
    EXPECT_EQ(lights->counter(), 1);
    EXPECT_EQ(lights->image().alpha(), CalendarVanLights::FLICKER[1]);
    // With the frame before, this makes 139 steps and reaches the table's last index; one more
    // frame wraps to 0.
    frames(138);
    EXPECT_EQ(lights->counter(), 139);
    frames();
    EXPECT_EQ(lights->counter(), 0);
    EXPECT_EQ(lights->image().alpha(), CalendarVanLights::FLICKER[0]);
    frames(4);
    lights->off();
    EXPECT_EQ(lights->image().alpha(), 0.0f);
    frames(3);
    // Four frames after the wrap left the counter at 4, and the three dark frames must not move
    // it.
    EXPECT_EQ(lights->counter(), 4);
    lights->on();
    lights->flicker();
    frames();
    EXPECT_EQ(lights->counter(), 5);
    lights->destroy();
}

}  // namespace
