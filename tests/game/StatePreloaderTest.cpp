/*
 * Checks the preloader overlay through the places and visibility of its display objects, since its
 * parts are reached by child index alone. SetUp builds the overlay over a controllable random
 * source and keeps raw pointers to the moving parts. One test sets the position by hand from -1 to
 * 1, one lets the clock drive it, and one sends a touch through the overlay to what lies below.
 */
#include "application/framework/StatePreloader.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

#include "CoreFixture.h"

namespace {

// A random source that returns what it is told.
class FixedRandom final : public platform::Random {
public:
    // The overlay reads this object itself, so a test may change the value after SetUp has built
    // the overlay.
    double value = 0.0;
    double next() override { return value; }
};

class StatePreloaderTest : public coretest::CoreTest {
protected:
    // The assets are loaded before the overlay is built. The child indexes below mirror its
    // display tree, so a child added or moved there shifts them.
    void SetUp() override {
        CoreTest::SetUp();
        startHost();
        loadMainAssets();
        overlay = std::make_shared<StatePreloader>(640.0f, 480.0f, random);
        auto* container = overlay->getChildAt(1)->asContainer();
        strip = container->getChildAt(0).get();
        zoom = container->getChildAt(3)->asContainer()->getChildAt(0).get();
        circle = container->getChildAt(4).get();
        for (int i = 0; i < 3; ++i) dots[i] = container->getChildAt(6 + i).get();
    }
    // In child order 6, 7, 8, which the table of expected dots follows.
    std::vector<bool> dotsShown() const { return {dots[0]->visible(), dots[1]->visible(), dots[2]->visible()}; }

    FixedRandom random;
    std::shared_ptr<StatePreloader> overlay;
    platform::DisplayObject* strip = nullptr;
    platform::DisplayObject* zoom = nullptr;
    platform::DisplayObject* circle = nullptr;
    platform::DisplayObject* dots[3] = {};
};

TEST_F(StatePreloaderTest, PositionSweepsTheStripsAcrossTheCircleAndEmptiesTheDots) {
    const platform::Rectangle ring = circle->getBounds(circle->parent());
    overlay->setPosition(-1.0);
    EXPECT_NEAR(strip->getBounds(strip->parent()).left(), ring.left() - 60.0f, 1e-3);
    EXPECT_NEAR(zoom->x(), ring.left() - 20.0f, 1e-3);
    overlay->setPosition(1.0);
    EXPECT_NEAR(strip->getBounds(strip->parent()).right(), ring.right() + 60.0f, 1e-3);
    EXPECT_NEAR(zoom->x() + zoom->width(), ring.right() + 20.0f, 1e-3);

    struct Case {
        double perc;
        std::vector<bool> shown;  // first, second, third dot
    };
    const Case cases[] = {
        {0.0, {true, true, true}},    {0.19, {true, true, true}},   {0.2, {true, true, false}},
        {0.3, {true, false, false}},  {0.4, {false, false, false}}, {0.5, {false, false, false}},
        {0.6, {false, false, false}}, {0.61, {true, false, false}}, {0.75, {true, true, false}},
        {0.8, {true, true, false}},   {0.81, {true, true, true}},   {1.0, {true, true, true}},
    };
    for (const Case& c : cases) {
        // The table counts progress from 0 to 1 while the position runs from -1 to 1: 0.75 becomes
        // 0.5.
        overlay->setPosition(c.perc * 2.0 - 1.0);
        EXPECT_EQ(dotsShown(), c.shown) << "perc " << c.perc;
    }
}

TEST_F(StatePreloaderTest, AnimationTicksSixtyTimesASecondOnASineFromTheRightHalf) {
    random.value = 0.5;  // phase pi/2: the far right of the sweep
    overlay->start();
    // Starting already makes one step of 0.012; the second that follows adds 60 more, hence 61
    // steps below.
    EXPECT_NEAR(overlay->position(), std::sin(std::acos(-1.0) / 2.0 + 0.012), 1e-9);
    overlay->advance(1.0);
    EXPECT_NEAR(overlay->position(), std::sin(std::acos(-1.0) / 2.0 + 61 * 0.012), 1e-6);
    overlay->stop();
    const double stopped = overlay->position();
    overlay->advance(1.0);
    EXPECT_DOUBLE_EQ(overlay->position(), stopped);
}

TEST_F(StatePreloaderTest, TouchesPassThroughToTheScreenBelow) {
    auto below = std::make_shared<platform::Quad>(640.0f, 480.0f, 0x123456);
    host->stage().addChild(below);
    host->stage().addChild(overlay);
    // The overlay was added last and lies on top, yet the hit must be the quad.
    EXPECT_EQ(host->stage().hitTest({320.0f, 200.0f}), below.get());
}

}  // namespace
