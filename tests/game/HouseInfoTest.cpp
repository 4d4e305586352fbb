/*
 * Tests the sign that swings in with a day, a count and stars for one house. update() hands over
 * the content, but the sign takes it on only when a swing-in begins, so a board in view keeps its
 * old texts and place. show() and hide() may be called at any moment of a swing, and the last call
 * decides. The tests step the clock into and past the swings to see which content shows.
 */
#include "application/states/calendar/HouseInfo.h"

#include <cmath>

#include "platform/tween/TweenEngine.h"

#include "WidgetHostFixture.h"

namespace {

class HouseInfoTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        outlined = solid(16, 16, 0xA8A8A8FF);
        filled = solid(16, 16, 0xFFD030FF);
        sign = std::make_shared<HouseInfo>(host->tweenEngine(), solid(80, 88, 0xE9D8B4FF), outlined, filled);
        host->stage().addChild(sign);
    }
    void TearDown() override {
        // The sign uses the host's tween engine, so it goes before the host does.
        sign.reset();
        WidgetHostTest::TearDown();
    }
    std::shared_ptr<platform::Texture> outlined;
    std::shared_ptr<platform::Texture> filled;
    std::shared_ptr<HouseInfo> sign;
};

TEST_F(HouseInfoTest, ContentShowsDayCountAndStarsAtTheSwingIn) {
    struct Case {
        int id, progress;
        const char* day;
        const char* count;
        int stars;
    };
    // The day is the id plus one. Progress 0 of 12 gives no star, 1 to 5 one, 6 two and 12 three.
    // 14 of 12 is held to the total and reads (12/12).
    const Case cases[] = {
        {0, 0, "1", "(0/12)", 0}, {4, 1, "5", "(1/12)", 1},    {4, 5, "5", "(5/12)", 1},
        {4, 6, "5", "(6/12)", 2}, {9, 12, "10", "(12/12)", 3}, {23, 14, "24", "(12/12)", 3},
    };
    for (const Case& c : cases) {
        // Names the case in one number: 2314 is id 23 with progress 14.
        SCOPED_TRACE(c.id * 100 + c.progress);
        sign->update(c.id, c.progress, 12, 100.0f * c.id);
        EXPECT_EQ(sign->id, c.id);
        EXPECT_EQ(sign->filledStars(), c.stars);
        sign->show();
        EXPECT_EQ(sign->dayText(), c.day);
        EXPECT_EQ(sign->countText(), c.count);
        EXPECT_EQ(sign->x(), 100.0f * c.id);
        seconds(1.1);
        EXPECT_NEAR(sign->board().alpha(), 1.0f, 1e-3);
        sign->hide();
        // Each case must end with the board fully hidden, or the next content would have to wait.
        seconds(0.6);
        EXPECT_EQ(sign->board().alpha(), 0.0f);
    }
}

TEST_F(HouseInfoTest, NewContentWaitsWhileTheBoardShows) {
    sign->update(2, 3, 12, 1810.0f);
    sign->show();
    seconds(1.1);
    sign->update(3, 0, 12, 2162.0f);
    EXPECT_EQ(sign->dayText(), "3");
    EXPECT_EQ(sign->x(), 1810.0f);
    sign->show();  // already showing: no second swing-in
    EXPECT_EQ(sign->dayText(), "3");
}

TEST_F(HouseInfoTest, ShowDuringASwingOutWaitsForItAndAHideThenLeavesItHidden) {
    sign->update(2, 3, 12, 1810.0f);
    sign->show();
    seconds(1.1);
    sign->update(3, 0, 12, 2162.0f);
    sign->hide();
    // A few frames put the show() in the middle of the swing-out.
    frames(5);
    sign->show();
    // The old board swings out first, with its old texts and place.
    EXPECT_EQ(sign->dayText(), "3");
    EXPECT_EQ(sign->x(), 1810.0f);
    EXPECT_GT(sign->board().rotation(), 0.0f);
    // The swing-out has ended and the waiting show() has begun, which brings in the new content:
    // id 3 reads as day 4.
    seconds(0.5);
    EXPECT_EQ(sign->dayText(), "4");
    EXPECT_EQ(sign->x(), 2162.0f);
    seconds(1.1);
    EXPECT_NEAR(sign->board().alpha(), 1.0f, 1e-3);
    EXPECT_NEAR(sign->board().rotation(), 0.0f, 1e-3);

    sign->update(5, 0, 12, 3262.0f);
    sign->hide();
    frames(5);
    sign->show();
    // This hide() cancels the show() that was still waiting. The content for id 5 is never taken
    // on, so the text stays at 4 and not 6.
    sign->hide();
    seconds(1.5);
    EXPECT_FALSE(sign->isShowing);
    EXPECT_EQ(sign->board().alpha(), 0.0f);
    EXPECT_EQ(sign->dayText(), "4");
    // hide() on a hidden sign starts nothing.
    sign->hide();
    EXPECT_FALSE(host->tweenEngine().isTweening(&sign->board()));
}

}  // namespace
