/*
 * Checks the strip that fills an area with copies of one texture and scrolls, clips and tints
 * them. The tests follow the tile count from texture and area size, then the container's offset
 * while scrolling, then the drawn pixels and the colour tweens. Tweens run on the host's shared
 * engine, so they advance only when a test runs frames() or seconds(). The strip keeps its tween
 * channels apart from the tint it shows, and it flattens its container once a tint has settled.
 */
#include "application/components/progress/ScrollBackground.h"

#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Renderer.h"

#include "WidgetHostFixture.h"

using platform::Texture;
using widgettest::pixelIs;

namespace {

class ScrollBackgroundTest : public widgettest::WidgetHostTest {
protected:
    // Puts the strip on the stage, scrolling horizontally unless told otherwise. The stage and the
    // caller both refer to the same object.
    std::shared_ptr<ScrollBackground> strip(std::shared_ptr<Texture> texture, int width, int height, bool h = true,
                                            bool v = false) {
        auto s = std::make_shared<ScrollBackground>(host->tweenEngine(), std::move(texture), width, height, h, v);
        host->stage().addChild(s);
        return s;
    }
    // Needs at least one tile, and relies on tiles being Images, since the cast is unchecked.
    std::uint32_t tileColor(ScrollBackground& s) {
        return static_cast<platform::Image&>(*s.container().getChildAt(0)).color();
    }
};

TEST_F(ScrollBackgroundTest, TilesCoverTheAreaWithASpareColumnOrRowForScrolling) {
    auto texture = solid(50, 20, 0xFFFFFFFF);
    // A trimmed region tiles by its frame, rounded up.
    auto trimmed =
        Texture::subTexture(texture, {0.0f, 0.0f, 40.0f, 20.0f}, platform::Rectangle{-3.0f, 0.0f, 49.5f, 20.0f});
    struct Case {
        const char* name;
        std::shared_ptr<Texture> texture;
        int width, height;
        bool horizontal, vertical;
        int columns, rows, areaWidth;
    };
    // Columns are the width over the tile width, rounded up, plus one if that direction scrolls:
    // 112 / 50 gives 3, plus 1 is 4. Rows work alike: 30 / 20 gives 2, plus 1 is 3. The trimmed
    // frame of 49.5 counts as 50, so 100 needs 2 columns; unrounded it would need 3.
    const Case cases[] = {
        {"112 wide over 50", texture, 112, 20, true, false, 4, 1, 112},
        {"exact fit", texture, 100, 20, true, false, 3, 1, 100},
        {"no scrolling", texture, 112, 20, false, false, 3, 1, 112},
        {"both ways", texture, 112, 30, true, true, 4, 3, 112},
        {"width 0 takes the texture's", texture, 0, 0, true, false, 2, 1, 50},
        {"trimmed frame", trimmed, 100, 20, false, false, 2, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBackground s(host->tweenEngine(), c.texture, c.width, c.height, c.horizontal, c.vertical);
        EXPECT_EQ(s.columns(), c.columns);
        EXPECT_EQ(s.rows(), c.rows);
        EXPECT_EQ(s.container().numChildren(), c.columns * c.rows);
        // The reported width is the area's, not that of the tiles, which can reach further; the
        // clip rectangle hides the excess.
        EXPECT_EQ(s.width(), c.areaWidth);
        ASSERT_TRUE(s.clipRect());
        EXPECT_FLOAT_EQ(s.clipRect()->width, float(c.areaWidth));
    }

    // A rebuild keeps the tiles it already has.
    ScrollBackground s(host->tweenEngine(), texture, 112, 20, true, false);
    auto first = s.container().getChildAt(0);
    // 300 / 50 = 6 columns plus the spare one. The seventh starts at x = 300, just past the
    // visible edge, ready to scroll in.
    s.setWidth(300);
    EXPECT_EQ(s.columns(), 7);
    EXPECT_EQ(s.container().getChildAt(0), first);
    EXPECT_FLOAT_EQ(s.container().getChildAt(6)->x(), 300.0f);
}

TEST_F(ScrollBackgroundTest, ScrollingMovesByTheRemainderAndStaysWithinOneTexture) {
    auto s = strip(solid(50, 20, 0xFFFFFFFF), 112, 20);
    struct Step {
        float dx;
        // Whole textures drop out of a step and the rest wraps into -50 to 0. From 0, 30 passes 0
        // and becomes -20; -130 leaves -30, giving -50; 120 leaves 20, giving -30. In this range
        // the spare column keeps the right edge covered.
        float x;
    };
    // Starting from 0: each step's x after it.
    const Step steps[] = {{30.0f, -20.0f}, {-130.0f, -50.0f}, {120.0f, -30.0f},
                          {-25.0f, -5.0f}, {-45.5f, -0.5f},   {0.0f, -0.5f}};
    for (const Step& step : steps) {
        s->scrollX(step.dx);
        EXPECT_NEAR(s->container().x(), step.x, 1e-4) << "after " << step.dx;
        EXPECT_LE(s->container().x(), 0.0f);
        EXPECT_GE(s->container().x(), -50.0f);
    }
    // The strip was built without vertical scrolling, yet scrollY still moves it: 35 leaves 15
    // over the height of 20, which wraps to -5.
    s->scrollY(35.0f);
    EXPECT_NEAR(s->container().y(), -5.0f, 1e-4);
}

// Covers both a null texture and one of zero size, where there is no tile size to divide by. Every
// later call must still go through and leave the offset at 0.
TEST_F(ScrollBackgroundTest, AMissingOrEmptyTextureGivesAStripWithoutTiles) {
    auto empty = Texture::subTexture(solid(8, 8, 0xFFFFFFFF), {0.0f, 0.0f, 0.0f, 0.0f});
    for (auto texture : {std::shared_ptr<Texture>(), empty}) {
        auto s = strip(texture, 0, 0);
        EXPECT_EQ(s->columns(), 0);
        EXPECT_EQ(s->container().numChildren(), 0);
        s->setSize(100, 10);
        s->scroll(12.0f, 7.0f);
        s->setPercWidth(0.5f);
        s->tweenToColor(0xFF0000, 0.2);
        frames(20);
        EXPECT_FLOAT_EQ(s->container().x(), 0.0f);
        s->destroy();
    }
}

TEST_F(ScrollBackgroundTest, PercWidthShowsThatFractionFromTheLeft) {
    auto s = strip(solid(25, 10, 0x00FF00FF), 100, 10, false, false);
    struct Case {
        float fraction;
        int lastGreen;  // last column drawn green, -1 for none
    };
    // Half of 100 units shows columns 0 to 49, which ends on the edge between the second and third
    // 25-unit tiles. A fraction above 1 shows the same as 1.
    for (const Case& c : {Case{0.0f, -1}, Case{0.5f, 49}, Case{1.0f, 99}, Case{2.0f, 99}}) {
        SCOPED_TRACE(c.fraction);
        s->setPercWidth(c.fraction);
        auto bitmap = host->renderer().drawToBitmap(*s, 1.0f, true, 0, platform::Rectangle{0, 0, 100, 10});
        if (c.lastGreen >= 0) {
            EXPECT_TRUE(pixelIs(*bitmap, c.lastGreen, 5, 0x00FF00FF));
        }
        // At full width the next column would be 100, outside the bitmap. For fraction 0 the
        // column checked is 0, which must be empty.
        if (c.lastGreen < 99) {
            EXPECT_TRUE(pixelIs(*bitmap, c.lastGreen + 1, 5, 0x00000000));
        }
    }
}

TEST_F(ScrollBackgroundTest, ColourTweensStartFromTheirOwnChannels) {
    auto s = strip(solid(20, 10, 0xFFFFFFFF), 60, 10);
    // A night tint set directly is not where a tween starts: the channels still say white.
    s->setColor(0x203060);
    EXPECT_EQ(tileColor(*s), 0x203060u);
    EXPECT_EQ(s->_colR, 255u);
    // The channels already equal the target, so the tiles turn white at once. A one-second tween
    // starting from the night tint would still be dark here.
    s->tweenToColor(0xFFFFFF, 1.0);
    frames();
    EXPECT_EQ(tileColor(*s), 0xFFFFFFu);

    // Steps store whole channels and tint every tile with them.
    s->tweenToColor(0x000000, 1.0);
    seconds(0.5);
    // Halfway from white to black each channel lies strictly between its ends, and red and blue
    // stay equal as both run from 255 to 0.
    EXPECT_GT(s->_colR, 0u);
    EXPECT_LT(s->_colR, 255u);
    EXPECT_EQ(s->_colR, s->_colB);
    const std::uint32_t packed = (s->_colR << 16) | (s->_colG << 8) | s->_colB;
    for (const auto& tile : s->container().children()) EXPECT_EQ(static_cast<platform::Image&>(*tile).color(), packed);
    EXPECT_EQ(s->color(), packed);
    EXPECT_FALSE(s->container().isFlattened()) << "unflattened while the tint changes";
}

TEST_F(ScrollBackgroundTest, ANewColourTweenReplacesTheRunningOne) {
    auto s = strip(solid(20, 10, 0xFFFFFFFF), 60, 10);
    s->tweenToColor(0xFF0000, 1.0);
    seconds(0.5);
    s->tweenToColor(0x0000FF, 1.0);
    // The first would have ended here and cached the tiles under the second.
    seconds(0.6);
    EXPECT_FALSE(s->container().isFlattened());
    // The second tween has now run 0.6 + 0.5 = 1.1 seconds, past its end, so its exact colour is
    // set and the tiles are flattened again.
    seconds(0.5);
    EXPECT_EQ(s->color(), 0x0000FFu);
    EXPECT_EQ(tileColor(*s), 0x0000FFu);
    EXPECT_TRUE(s->container().isFlattened());

    // Destroying it mid-tween leaves nothing running.
    s->tweenToColor(0xFFFFFF, 1.0);
    frames();
    s->destroy();
    EXPECT_FALSE(host->tweenEngine().isTweening(s.get()));
    // Runs past the tween's full length, so a step left behind would act on the destroyed strip
    // during this test.
    seconds(1.0);
}

}  // namespace
