/*
 * Plays the calendar's turns between day and night over a small scene and checks the state at
 * chosen moments. make() builds the scene with a night of the given kind; dusk() and dawn() start
 * timed turns that seconds() plays out, while setNight() puts the full night in place at once.
 * Whether the overlay and the moon have a parent tells if they are showing. The overlay's turn is
 * shorter than the moon's, so the tests stop between the two ends.
 */
#include "application/states/calendar/CalendarNight.h"

#include <cmath>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"

#include "WidgetHostFixture.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/NightLights.h"

namespace {

constexpr float PI_F = static_cast<float>(std::numbers::pi);

// A road of three pictures with the night's overlay to go right above the middle one, under either kind of night.
class CalendarNightTest : public widgettest::WidgetHostTest {
protected:
    void make(CalendarNight::Kind kind) {
        view = std::make_shared<platform::Sprite>();
        road = std::make_shared<platform::Sprite>();
        view->addChild(road);
        host->stage().addChild(view);
        for (int i = 0; i < 3; ++i) road->addChild(std::make_shared<platform::Image>(solid(8, 8, 0x808080FF)));
        vanLights = std::make_shared<CalendarVanLights>(solid(130, 64, 0xFFF4B0FF));
        road->addChild(vanLights);
        foreground = std::make_shared<ScrollBackground>(services().tweens, solid(64, 64, 0xFFFFFFFF), 888, 64, true,
                                                        false, false, true);
        view->addChild(foreground);
        // The anchor is the road's child 1, so the overlay belongs at index 2, pushing the third
        // picture and the van's lights up by one.
        CalendarNight::Scene scene{*view, *road, road->getChildAt(1), nullptr, vanLights, foreground, {100, 55}, true};
        night = std::make_unique<CalendarNight>(services().tweens, *AssetStore::getInstance().stateAssetsManager, kind,
                                                std::move(scene), platform::Point{640, 480}, 888.0f, 1.0f, false);
    }
    // The parent is tested first because the overlay is in the road only while there is some night
    // to show; -1 stands for its absence.
    int overlayIndex() { return night->overlay().parent() ? road->getChildIndex(&night->overlay()) : -1; }
    bool moonUp() { return night->moon().parent() == view.get(); }

    std::shared_ptr<platform::Sprite> view;
    std::shared_ptr<platform::Sprite> road;
    std::shared_ptr<CalendarVanLights> vanLights;
    std::shared_ptr<ScrollBackground> foreground;
    std::unique_ptr<CalendarNight> night;
};

TEST_F(CalendarNightTest, DuskTurnsTheSkyAndDarkensTheRoadRightAboveItsPlace) {
    for (CalendarNight::Kind kind : {CalendarNight::Kind::Shade, CalendarNight::Kind::Lights}) {
        SCOPED_TRACE(static_cast<int>(kind));
        make(kind);
        // The road went into the view before the night was made, so the night has to slip its own
        // pictures in beneath it rather than add them on top.
        EXPECT_EQ(view->getChildIndex(&night->nightSky()), 1) << "the skies and the disc at the view's bottom";
        EXPECT_FALSE(night->nightSky().visible());
        night->dusk();
        EXPECT_FALSE(night->isDay());
        EXPECT_TRUE(night->isNightTime());
        EXPECT_EQ(overlayIndex(), 2);
        EXPECT_EQ(night->overlay().alpha(), 0.0f);
        EXPECT_TRUE(moonUp());
        // Outlasts the longest part of the turn, the 5 s of the moon, so every value below is at
        // its end.
        seconds(5.2);
        EXPECT_FLOAT_EQ(night->overlay().alpha(), CalendarNight::OVERLAY_ALPHA);
        EXPECT_FLOAT_EQ(night->moon().alpha(), CalendarNight::MOON_ALPHA);
        EXPECT_NEAR(night->moon().rotation(), PI_F, 1e-4);
        EXPECT_NEAR(night->disc().rotation(), PI_F, 1e-4);
        EXPECT_FLOAT_EQ(night->nightSky().alpha(), 1.0f);
        EXPECT_EQ(foreground->color(), CalendarNight::NIGHT_TINT);
        EXPECT_FLOAT_EQ(vanLights->alpha(), 1.0f);
        EXPECT_EQ(night->lights() != nullptr, kind == CalendarNight::Kind::Lights);
        // The headlight is optional, so its alpha is checked only where the night has made one.
        if (night->headlight()) {
            EXPECT_FLOAT_EQ(night->headlight()->image().alpha(), 1.0f);
        }
        night->destroy();
        // The lights object is still there after destroy(), but it must have let go of its
        // texture.
        if (night->lights()) {
            EXPECT_FALSE(night->lights()->hasTexture());
        }
        // Clears the stage so that the second kind is built on an empty one.
        host->stage().removeChildren(true);
    }
}

TEST_F(CalendarNightTest, DawnLiftsTheNightAndEndsNightTimeWithTheOverlay) {
    make(CalendarNight::Kind::Lights);
    night->setNight();
    EXPECT_FLOAT_EQ(night->overlay().alpha(), CalendarNight::OVERLAY_ALPHA);
    EXPECT_NEAR(night->disc().rotation(), PI_F, 1e-4);
    night->dawn();
    EXPECT_TRUE(night->isDay());
    EXPECT_TRUE(night->isNightTime()) << "until the overlay has gone";
    EXPECT_FLOAT_EQ(night->headlight()->image().alpha(), 0.0f);
    // Past the overlay's fade but well inside the moon's 5 s; the 3 s further down bring the total
    // to 5.2 s and finish the moon as well.
    seconds(2.2);
    EXPECT_FALSE(night->isNightTime());
    EXPECT_EQ(overlayIndex(), -1);
    EXPECT_TRUE(moonUp()) << "the moon sets over 5 s";
    seconds(3.0);
    EXPECT_FALSE(moonUp());
    // The disc goes on from half a turn to a whole one instead of turning back, and the cosine is
    // 1 whether the angle is then held as 0 or as two pi.
    EXPECT_NEAR(std::cos(night->disc().rotation()), 1.0f, 1e-4) << "on round to a whole turn";
    EXPECT_FLOAT_EQ(night->nightSky().alpha(), 0.0f);
    EXPECT_EQ(foreground->color(), 0xFFFFFFu);
}

TEST_F(CalendarNightTest, ADuskDuringADawnGoesOnFromWhereTheNightStands) {
    make(CalendarNight::Kind::Shade);
    night->setNight();
    night->dawn();
    // One second falls in the middle of the overlay's fade, which the two asserts below make sure
    // of: at either end the test would prove nothing.
    seconds(1.0);
    const float overlay = night->overlay().alpha();
    const float moon = night->moon().alpha();
    ASSERT_GT(overlay, 0.0f);
    ASSERT_LT(overlay, CalendarNight::OVERLAY_ALPHA);
    night->dusk();
    EXPECT_FLOAT_EQ(night->overlay().alpha(), overlay);
    EXPECT_FLOAT_EQ(night->moon().alpha(), moon);
    // By now 3.2 s have passed since dawn(), so a dawn still running would have taken the overlay
    // off the road.
    seconds(2.2);
    EXPECT_TRUE(night->isNightTime()) << "the dawn's end never comes";
    EXPECT_EQ(overlayIndex(), 2);
    EXPECT_FLOAT_EQ(night->overlay().alpha(), CalendarNight::OVERLAY_ALPHA);
    seconds(3.0);
    EXPECT_TRUE(moonUp());
    EXPECT_NEAR(night->moon().rotation(), PI_F, 1e-4);
}

TEST_F(CalendarNightTest, DestroyEndsATurnUnderWay) {
    make(CalendarNight::Kind::Shade);
    night->setNight();
    night->dawn();
    seconds(1.0);
    const float overlay = night->overlay().alpha();
    night->destroy();
    // With the second before destroy() this makes 6 s, longer than the whole dawn, so a surviving
    // tween would have changed the alpha and removed the moon.
    seconds(5.0);
    EXPECT_FLOAT_EQ(night->overlay().alpha(), overlay);
    EXPECT_TRUE(night->isNightTime()) << "the dawn's end never comes";
    EXPECT_TRUE(moonUp());
}

}  // namespace
