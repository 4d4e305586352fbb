/*
 * Runs the calendar's intro on simulated time over a bare view and records what it reports. SetUp
 * starts the run, so each test begins with the drive just under way; the callbacks count the dawns
 * and log each end, and seconds() moves the clock on. One test lets the run reach its end, the
 * other cuts it short with the close button.
 */
#include "application/states/calendar/CalendarIntro.h"

#include <vector>

#include "platform/display/Button.h"
#include "platform/tween/TweenEngine.h"

#include "WidgetHostFixture.h"
#include "application/states/calendar/Van.h"

namespace {

// The intro over a view with the van at the far end of the road; every end of the run finishes the intro, as the
// calendar does.
class CalendarIntroTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        view = std::make_shared<platform::Sprite>();
        host->stage().addChild(view);
        const AssetStore& store = AssetStore::getInstance();
        van = std::make_shared<Van>(services(), *store.stateAssetsManager, 0, Van::tuningFor(false, false));
        van->DisplayObject::setPosition(10500.0f, 328.0f);
        view->addChild(van);
        intro = std::make_unique<CalendarIntro>(
            CalendarIntro::Services{host->tweenEngine(), *store.stateAssetsManager, *store.mainAssetsManager}, *view,
            platform::Point{640, 480});
        intro->play(
            van, 100.0f, [this] { ++dawns; },
            [this](bool closePressed) {
                ends.push_back(closePressed);
                // finish() is called from inside the intro's own end callback, and its result is
                // kept to show that this call was the one that ended the run.
                finished.push_back(intro->finish());
            });
    }
    // Null once the button has left the view, which is how the tests see that the run has cleared
    // up.
    platform::Button* close() { return dynamic_cast<platform::Button*>(view->getChildByName("close").get()); }

    std::shared_ptr<platform::Sprite> view;
    std::shared_ptr<Van> van;
    std::unique_ptr<CalendarIntro> intro;
    int dawns = 0;
    std::vector<bool> ends;
    std::vector<bool> finished;
};

TEST_F(CalendarIntroTest, TheWholeRunDawnsThenEndsWithTheVanByTheFirstHouse) {
    // Stops 0.1 s short of the dawn. The 0.2 s step then lands 0.1 s past it, so the last step
    // also ends 0.1 s past END_AT.
    seconds(CalendarIntro::DAWN_AT - 0.1);
    EXPECT_EQ(dawns, 0);
    EXPECT_LT(van->x(), 10500.0f);
    seconds(0.2);
    EXPECT_EQ(dawns, 1);
    EXPECT_TRUE(ends.empty());
    seconds(CalendarIntro::END_AT - CalendarIntro::DAWN_AT);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(van->x(), 150.0f);
    EXPECT_EQ(close(), nullptr);
}

TEST_F(CalendarIntroTest, AClosePressEndsTheRunAtOnceAndNothingOfItFollows) {
    seconds(7.0);
    ASSERT_NE(close(), nullptr);
    close()->trigger();
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(close(), nullptr);
    EXPECT_FALSE(intro->finish()) << "once only";
    const float stopped = van->x();
    seconds(CalendarIntro::END_AT);
    EXPECT_FLOAT_EQ(van->x(), stopped) << "the drive ends with the run";
    // The press came before the dawn, so a count here could only come from a tween that outlived
    // the run.
    EXPECT_EQ(dawns, 0);
    EXPECT_EQ(ends.size(), 1u);

    intro->offerFirstRun([] {});
    seconds(5.5);
    EXPECT_TRUE(intro->firstRunShowing()) << "the offer after the run has tweens of its own";
}

}  // namespace
