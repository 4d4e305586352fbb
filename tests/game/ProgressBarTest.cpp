/*
 * Checks a bar made of a background, a scrolling fill and a frame on a headless host. Progress is
 * read from the width of the fill's clip rectangle, and the stripe animation from the x position
 * of the fill's container after a known number of frames.
 */
#include "application/components/progress/ProgressBar.h"

#include <cmath>

#include "platform/display/Image.h"

#include "WidgetHostFixture.h"
#include "application/components/progress/ScrollBackground.h"

namespace {

class ProgressBarTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        fill = std::make_shared<ScrollBackground>(host->tweenEngine(), solid(47, 17, 0x40C040FF), 235, 17, true, false);
        background = std::make_shared<platform::Image>(solid(239, 21, 0x202020FF));
        frame = std::make_shared<platform::Image>(solid(239, 21, 0xFFFFFF80));
        bar = std::make_shared<ProgressBar>(fill, background, frame);
        host->stage().addChild(bar);
    }

    std::shared_ptr<ScrollBackground> fill;
    std::shared_ptr<platform::Image> background;
    std::shared_ptr<platform::Image> frame;
    std::shared_ptr<ProgressBar> bar;
};

TEST_F(ProgressBarTest, TheFillShowsTheProgressBetweenBackgroundAndFrame) {
    ASSERT_EQ(bar->numChildren(), 3);
    EXPECT_EQ(bar->getChildAt(0), background);
    EXPECT_EQ(bar->getChildAt(1), fill);
    EXPECT_EQ(bar->getChildAt(2), frame);
    EXPECT_FLOAT_EQ(fill->clipRect()->width, 0.0f) << "a new bar starts empty";

    struct Case {
        float progress;
        float shown;  // units of the fill's 235
    };
    // Progress is held between 0 and 1 before it scales the width: 0.5 gives 117.5, 1.5 gives the
    // full 235, and a value that is not a number counts as 0.
    for (const Case& c : {Case{1.0f, 235.0f}, Case{0.5f, 117.5f}, Case{0.0f, 0.0f}, Case{1.5f, 235.0f},
                          Case{-1.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        bar->setProgress(c.progress);
        EXPECT_FLOAT_EQ(fill->clipRect()->width, c.shown) << c.progress;
    }
}

TEST_F(ProgressBarTest, StripesMoveEveryFrameBetweenStartAndStop) {
    bar->startAnimation(0.4f);
    frames(10);
    // The stripes start one tile width to the left, at -47, and ten frames at 0.4 move them 4
    // units.
    EXPECT_NEAR(fill->container().x(), -47.0f + 4.0f, 1e-3);
    bar->startAnimation(0.4f);  // a second start does not double the speed
    frames(5);
    // Five more frames add 2 units; two animations running together would have added 4.
    EXPECT_NEAR(fill->container().x(), -47.0f + 6.0f, 1e-3);
    bar->stopAnimation();
    frames(5);
    EXPECT_NEAR(fill->container().x(), -47.0f + 6.0f, 1e-3);

    // The bar is destroyed while its animation runs, and the frames at the end give a leftover
    // frame callback the chance to show itself.
    bar->startAnimation();
    bar->destroy();
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_FALSE(bar->isAnimating());
    frames(3);
}

}  // namespace
