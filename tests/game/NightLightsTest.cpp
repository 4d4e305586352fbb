/*
 * Draws a night overlay on a headless stage and reads back screen pixels to check it: black except
 * where lights were added, and redrawn only on request. Other cases cover removing lights by id
 * and releasing the render texture, which is followed through the count of live texture sources.
 */
#include "application/states/calendar/NightLights.h"

#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

#include "CoreFixture.h"

namespace {

class NightLightsTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // One pixel per stage unit, so colourAt can use stage points directly as pixel positions.
        startHost(640, 480, 1.0);
    }
    // The screen's colour at a stage point, 0xRRGGBB, after one more frame.
    std::uint32_t colourAt(int x, int y) {
        frames();
        std::shared_ptr<platform::Bitmap> screen = host->capture();
        // The shift drops the alpha byte of 0xRRGGBBAA. A failed capture gives a colour that no
        // test here expects, so it cannot pass as black or white.
        return screen ? screen->getPixel(x, y) >> 8 : 0xDEAD00;
    }
    static std::shared_ptr<platform::Quad> light(float x, float y, std::uint32_t colour) {
        auto quad = std::make_shared<platform::Quad>(20.0f, 20.0f, colour);
        quad->setPosition(x, y);
        return quad;
    }
};

TEST_F(NightLightsTest, DarkEverywhereButWhereItsLightsAreDrawnInOrderAtTheirPlaces) {
    auto night = std::make_shared<NightLights>(200.0f, 100.0f, 2.0f);
    EXPECT_FALSE(night->touchable());
    EXPECT_FLOAT_EQ(night->width(), 200.0f);
    host->stage().addChild(night);
    auto white = light(10.0f, 10.0f, 0xFFFFFF);
    // White covers 10 to 30 across and red 20 to 40, so x = 15 shows white alone and x = 25 shows
    // both.
    auto red = light(20.0f, 10.0f, 0xFF0000);
    red->setAlpha(0.5f);
    night->addLight("a", white);
    night->addLight("b", red);
    EXPECT_EQ(colourAt(100, 50), 0x000000u) << "black where no light is";
    EXPECT_EQ(colourAt(15, 15), 0xFFFFFFu);
    // The later light over the earlier one, at its own alpha.
    const std::uint32_t over = colourAt(25, 15);
    // Half red over white keeps red at 255 and halves green to about 128; the tolerances allow for
    // rounding in blending.
    EXPECT_NEAR(static_cast<int>(over >> 16), 255, 2);
    EXPECT_NEAR(static_cast<int>((over >> 8) & 0xFF), 128, 3);

    // A light moved shows only where it stands now once redrawn: the texture is cleared first.
    white->setPosition(100.0f, 60.0f);
    // Now 40 units wide, the light reaches from (100, 60) to (140, 100). The point (135, 95) is
    // lit only if the scale is applied as well as the position.
    white->setScale(2.0f);
    EXPECT_EQ(colourAt(15, 15), 0xFFFFFFu) << "nothing changes before a redraw";
    night->update();
    EXPECT_EQ(colourAt(15, 15), 0x000000u);
    EXPECT_EQ(colourAt(135, 95), 0xFFFFFFu);
    night->destroy();
}

TEST_F(NightLightsTest, RemoveLightTakesEveryLightOfThatIdAndGivesTheLast) {
    NightLights night(100.0f, 100.0f, 1.0f);
    auto first = light(0, 0, 0xFFFFFF), second = light(0, 0, 0xFFFFFF), other = light(0, 0, 0xFFFFFF);
    EXPECT_EQ(night.removeLight("a"), nullptr) << "no list yet";
    night.addLight("a", first);
    night.addLight("b", other);
    night.addLight("a", second);
    // Both lights under "a" go, but only the one added last is returned, which leaves the single
    // light of "b".
    EXPECT_EQ(night.removeLight("a"), second);
    EXPECT_EQ(night.numLights(), 1u);
    EXPECT_EQ(night.removeLight("a"), nullptr);
    night.destroy();
    EXPECT_EQ(night.removeLight("b"), nullptr) << "the texture is gone";
}

// Also with no light ever added, destroy() lets the GPU texture go.
TEST_F(NightLightsTest, DestroyReleasesTheRenderTextureWithOrWithoutLights) {
    for (bool withLight : {false, true}) {
        SCOPED_TRACE(withLight ? "with a light" : "without lights");
        // Read again on each pass before the object is built, so the one extra source counted
        // below belongs to this overlay.
        const std::int64_t before = platform::TextureSource::liveCount();
        auto night = std::make_shared<NightLights>(888.0f, 720.0f, 2.0f);
        host->stage().addChild(night);
        if (withLight) night->addLight("headlight", light(0, 0, 0xFFFFFF));
        frames();
        EXPECT_EQ(platform::TextureSource::liveCount(), before + 1);
        night->destroy();
        EXPECT_EQ(night->parent(), nullptr);
        EXPECT_FALSE(night->hasTexture());
        frames();
        EXPECT_EQ(platform::TextureSource::liveCount(), before) << "the object itself is still held";
        night->update();  // harmless afterwards
    }
}

}  // namespace
