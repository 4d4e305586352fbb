/*
 * Steps a tween engine by hand over quads, so the seconds given to each update fix how far a
 * property has come when it is checked.
 */
#include "platform/display/DisplayTweens.h"

#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

using namespace platform;

namespace {

TEST(DisplayTweens, AlphaTweenRevealsAHiddenObject) {
    TweenEngine engine;
    auto q = std::make_shared<Quad>(10, 10);
    q->setVisible(false);
    q->setAlpha(0);
    TweenOptions linear;
    linear.ease = Ease::Linear;
    engine.to(q.get(), 1.0, {tweens::alpha(q, 1.0f)}, linear);
    // No time has passed, so alpha is still 0 and the quad stays hidden; half of the one-second
    // tween then gives 0.5 under the linear ease.
    engine.update(0.0);
    EXPECT_FALSE(q->visible());
    engine.update(0.5);
    EXPECT_TRUE(q->visible());
    EXPECT_NEAR(q->alpha(), 0.5f, 1e-4);

    // Fading out leaves the visibility flag as it is.
    engine.to(q.get(), 1.0, {tweens::alpha(q, 0.0f)}, linear);
    engine.update(1.0);
    EXPECT_EQ(q->alpha(), 0.0f);
    EXPECT_TRUE(q->visible());
}

TEST(DisplayTweens, PropertiesSetTheirFieldAndForgetAGoneObject) {
    TweenEngine engine;
    auto q = std::make_shared<Quad>(10, 20);
    // From 3.0 a quarter turn ends near 4.571, which is above PI, so the quad reports about
    // -1.712.
    q->setRotation(3.0f);
    engine.to(q.get(), 1.0,
              {tweens::x(q, 30), tweens::y(q, -10), tweens::scale(q, 2), tweens::rotation(q, 3.0f + PI / 2)});
    engine.update(1.0);
    EXPECT_FLOAT_EQ(q->x(), 30);
    EXPECT_FLOAT_EQ(q->y(), -10);
    EXPECT_FLOAT_EQ(q->scaleX(), 2);
    EXPECT_FLOAT_EQ(q->scaleY(), 2);
    EXPECT_NEAR(q->rotation(), 3.0f + PI / 2 - 2 * PI, 1e-4);  // turned past PI, kept in range

    engine.to(q.get(), 1.0, {tweens::width(q, 5), tweens::height(q, 80)});
    engine.update(0.5);
    // Drops the test's reference halfway through; the check is that the next update completes.
    q.reset();
    engine.update(0.5);  // nothing left to set
    SUCCEED();
}

}  // namespace
