/*
 * Steps a van by hand with fixed frame times and compares its speed, position and body angle with
 * exact numbers. makeVan puts a fresh van on the fixture's stage and lands it; hold and
 * releaseKeys then set the input that each van->update reads. The host's own frame loop never runs
 * here, so a van changes only through the update calls and setters a test makes. Held keys outlast
 * an update, and tests release them before making another van.
 */
#include "application/states/calendar/Van.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"

#include "WidgetHostFixture.h"
#include "application/framework/GameServices.h"
#include "application/framework/assets/AssetManagerExtended.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

class VanTest : public widgettest::WidgetHostTest {
protected:
    std::shared_ptr<Van> makeVan(Van::Tuning tuning = Van::NORMAL) {
        services = std::make_unique<GameServices>(GameServices::of(*host));
        auto van = std::make_shared<Van>(*services, assets, 24, tuning);
        // The qualified call reaches the two-argument base method; the one-argument setPosition
        // used further down also sets the speed to 0.
        van->DisplayObject::setPosition(0.0f, 328.0f);
        van->setGround(328.0f);
        // The van has to be on the stage before it is updated: off it, an update does nothing, as
        // the last test shows.
        host->stage().addChild(van);
        van->update(FRAME);  // lands on the road
        return van;
    }
    void hold(const char* key, float value = 1.0f) { host->input().setKeyValue(key, value); }
    void releaseKeys() { host->input().releaseKeys(); }

    AssetManagerExtended assets;
    // Hides the fixture's services() method inside this class, so a plain services() call does not
    // compile here.
    std::unique_ptr<GameServices> services;
};

TEST_F(VanTest, FullSteeringBuildsTheThrottleUntilTheSpeedLimit) {
    struct Case {
        Van::Tuning tuning;
        double acceleration;
        int limitFrame;
    };
    for (const Case& c : {Case{Van::NORMAL, 0.004, 67}, Case{Van::LOW_SPEC, 0.025, 27}}) {
        SCOPED_TRACE(c.limitFrame);
        auto van = makeVan(c.tuning);
        hold("right");
        for (int n = 1; n < c.limitFrame; ++n) {
            van->update(FRAME);
            // The throttle grows by the acceleration each frame and is added to the speed, giving
            // a triangular sum: after 3 normal frames 0.004 + 0.008 + 0.012 = 0.024.
            ASSERT_NEAR(van->speed, c.acceleration * n * (n + 1) / 2.0, 1e-3) << "frame " << n;
            ASSERT_LT(van->speed, Van::maxSpeed);
        }
        van->update(FRAME);
        // Normal tuning reaches 0.004 * 2211 = 8.844 in frame 66 and would reach 9.112 in frame
        // 67, so the limit of 9 cuts in there. Low spec goes from 8.775 in frame 26 to an uncut
        // 9.45 in frame 27.
        EXPECT_DOUBLE_EQ(van->speed, Van::maxSpeed);
        EXPECT_EQ(van->scaleX(), 1.0f);
        // A key still held would steer the next van during the landing update in makeVan and put
        // its speed one step ahead.
        releaseKeys();
        van->removeFromParent();
    }
}

TEST_F(VanTest, CoastingLosesTheSameShareOfSpeedPerSecondAtAnyStepAndStopsWithARock) {
    auto van = makeVan();
    hold("right");
    for (int i = 0; i < 67; ++i) van->update(FRAME);
    releaseKeys();
    van->update(FRAME);
    EXPECT_NEAR(van->speed, 9.0 * 0.92, 1e-4);
    // Two frames' worth of time at once loses what two frames lose, never more speed than one.
    van->update(2.0 * FRAME);
    // One frame and then a double one make three frames of decay: 9 * 0.92^3 is about 7.008.
    EXPECT_NEAR(van->speed, 9.0 * std::pow(0.92, 3), 1e-3);

    // From full speed a coast lasts 63 frames: the last one snaps to 0 and rocks the body.
    auto coaster = makeVan();
    hold("right");
    for (int i = 0; i < 67; ++i) coaster->update(FRAME);
    releaseKeys();
    // Decay alone leaves about 0.051 after 62 frames and would leave 0.047 after 63, so the exact
    // 0 below can only come from the snap.
    for (int i = 1; i < 63; ++i) {
        coaster->update(FRAME);
        ASSERT_GT(coaster->speed, 0.0) << "frame " << i;
    }
    coaster->update(FRAME);
    EXPECT_EQ(coaster->speed, 0.0);
    EXPECT_NEAR(coaster->body().rotation(), 0.03f, 1e-6);
    // The rock steps with the van's own frames and has settled after 2 s.
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        coaster->update(FRAME);
        largest = std::max(largest, std::fabs(coaster->body().rotation()));
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_LT(largest, 0.03f);
    // With the 60 frames above this makes 130, about 2.17 s, just past the settling time.
    for (int i = 0; i < 70; ++i) coaster->update(FRAME);
    EXPECT_EQ(coaster->body().rotation(), 0.0f);
}

TEST_F(VanTest, StepsOfNoTimeOrBadTimeLeaveTheVanAsItIsAndLongOnesStayFinite) {
    auto van = makeVan();
    hold("right");
    for (int i = 0; i < 20; ++i) van->update(FRAME);
    const float x = van->x();
    const double speed = van->speed;
    // NaN compares false with everything, so a check like dt <= 0 alone would let it through.
    for (double dt : {0.0, -FRAME, std::nan("")}) {
        van->update(dt);
        EXPECT_EQ(van->x(), x);
        EXPECT_EQ(van->speed, speed);
    }
    releaseKeys();
    for (double dt : {10.0, 1e6, 1e-9}) {
        van->update(dt);
        EXPECT_TRUE(std::isfinite(van->x()) && std::isfinite(van->y()) && std::isfinite(van->speed)) << dt;
    }
}

TEST_F(VanTest, RightWinsOverLeftAndAJumpLandsBackOnTheRoad) {
    auto van = makeVan();
    hold("left");
    // Right is pressed only half as far as left, so its win comes from precedence and not from the
    // larger value.
    hold("right", 0.5f);
    van->update(FRAME);
    EXPECT_GT(van->speed, 0.0);
    releaseKeys();

    hold("jump");
    van->update(FRAME);
    releaseKeys();
    EXPECT_LT(van->y(), 328.0f);
    // The jump frame above already counts as the first; the cap of 100 keeps a van that never
    // lands from hanging the test.
    int frames = 1;
    while (!van->isOnGround() && frames < 100) {
        van->update(FRAME);
        ++frames;
        ASSERT_LE(van->y(), 328.0f);
    }
    EXPECT_EQ(frames, 30);  // lands in frame 23, bounces once, settles 7 frames later
    EXPECT_EQ(van->y(), 328.0f);
}

TEST_F(VanTest, StoppedVanReportsHowFarItWasMovedAndAJumpToAPlaceStandsStill) {
    auto van = makeVan();
    van->stop();
    van->setX(van->x() + 10.0f);
    van->update(FRAME);
    // While stopped, the speed is the distance x moved since the last update: 10 after the setX,
    // then 0 once nothing moves it.
    EXPECT_EQ(van->speed, 10.0);
    van->update(FRAME);
    EXPECT_EQ(van->speed, 0.0);

    van->start();
    hold("right");
    for (int i = 0; i < 30; ++i) van->update(FRAME);
    releaseKeys();
    van->update(FRAME);
    van->setPosition(500.0f);
    EXPECT_EQ(van->speed, 0.0);
    // The jump to 500 must not be read as movement by the next update, unlike the setX on the
    // stopped van above.
    van->update(FRAME);
    EXPECT_EQ(van->speed, 0.0);
    EXPECT_EQ(van->x(), 500.0f);

    // Off the stage the van neither moves nor reads input.
    van->removeFromParent();
    EXPECT_FALSE(van->isStarted);
    hold("right");
    van->update(FRAME);
    EXPECT_EQ(van->x(), 500.0f);
}

}  // namespace
