/*
 * Checks how a finger on the stage becomes values for the actions left, right and jump. SetUp puts
 * a van at x 320 and ties the steering to the host's input and stage; the tests then press, move
 * and release, and read the action values back. The steering must leave alone touches on controls
 * and any touch while it is disabled.
 */
#include "application/states/calendar/TouchSteering.h"

#include "platform/display/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"

#include "WidgetHostFixture.h"

namespace {

class TouchSteeringTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        hero = std::make_shared<platform::Quad>(40.0f, 20.0f);
        hero->setPosition(320.0f, 300.0f);
        host->stage().addChild(hero);
        steering = std::make_unique<TouchSteering>("controller", 640.0f, host->input(), *hero);
        steering->setTouchTarget(&host->stage());
        steering->setEnabled(true);
    }
    // The steering works on the host's input and stage, so it is released while the host still
    // stands.
    void TearDown() override {
        steering.reset();
        WidgetHostTest::TearDown();
    }
    float value(const char* action) { return host->input().value(action); }

    std::shared_ptr<platform::Quad> hero;
    std::unique_ptr<TouchSteering> steering;
};

TEST_F(TouchSteeringTest, AFingerBesideTheVanSteersThatWayUpToFullAndAFlickJumps) {
    // A distance of 80 gives half strength; the 280 units to x 600 are capped at 1.
    press(240.0f, 400.0f);  // 80 units left of the van
    EXPECT_FLOAT_EQ(value("left"), 0.5f);
    EXPECT_EQ(value("right"), 0.0f);
    move(600.0f, 400.0f);  // far right: full
    EXPECT_EQ(value("left"), 0.0f);
    EXPECT_EQ(value("right"), 1.0f);
    // Sixty units upwards in one move count as a flick.
    move(600.0f, 340.0f);
    EXPECT_EQ(value("jump"), 1.0f);
    move(600.0f, 330.0f);  // one jump per flick
    EXPECT_EQ(value("jump"), 0.0f);
    release(600.0f, 330.0f);
    for (const char* action : {"left", "right", "jump"}) EXPECT_EQ(value(action), 0.0f) << action;

    // The keys are a source of their own.
    host->input().setKeyValue("left", 1.0f);
    // The key holds left while the finger steers right. Disabling the steering in mid-touch must
    // let go of the finger's action.
    press(600.0f, 400.0f);
    EXPECT_EQ(value("left"), 1.0f);
    steering->setEnabled(false);
    EXPECT_EQ(value("right"), 0.0f);
    release(600.0f, 400.0f);
}

TEST_F(TouchSteeringTest, PressesOnControlsAndWhileDisabledSteerNothing) {
    auto button = std::make_shared<platform::Button>(solid(60, 60, 0x3080C0FF));
    button->setPosition(20.0f, 20.0f);
    host->stage().addChild(button);
    // A control that is no button, pressed on a child of its own.
    auto control = std::make_shared<platform::Sprite>();
    auto face = std::make_shared<platform::Quad>(60.0f, 60.0f);
    control->addChild(face);
    control->setPosition(20.0f, 400.0f);
    host->stage().addChild(control);
    // The button needs no such call; other controls have to be registered.
    steering->addControl(control);
    // Both points lie far left of the van and would steer left if they were not on a control.
    for (const platform::Point at : {platform::Point{50.0f, 50.0f}, platform::Point{50.0f, 430.0f}}) {
        press(at.x, at.y);
        EXPECT_EQ(value("left"), 0.0f) << at.y;
        release(at.x, at.y);
    }
    // Beside it, the same finger steers.
    press(100.0f, 430.0f);
    EXPECT_GT(value("left"), 0.0f);
    release(100.0f, 430.0f);

    steering->setEnabled(false);
    press(100.0f, 400.0f);
    EXPECT_EQ(value("left"), 0.0f);
    release(100.0f, 400.0f);
}

}  // namespace
