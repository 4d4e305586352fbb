#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/display/CachedLayer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

#include "RenderFixture.h"

using namespace platform;

namespace {

// Draws that cannot change a pixel are left out: fill is what a frame costs on a fill-limited device.
class Fill : public RenderFixture {
protected:
    // The stage (64 x 64 pixels) drawn into the window, read back.
    std::shared_ptr<Bitmap> frame(Stage& stage) {
        renderer().render(stage, false);
        return renderer().readPixels();
    }
    static std::shared_ptr<Stage> stage64() {
        auto stage = std::make_shared<Stage>(64.0f, 64.0f);
        stage->setPixelSize(64, 64);
        stage->setColor(0x204060);
        return stage;
    }
    // A 96 x 80 picture that is transparent but for a soft-edged blob and a few lone pixels.
    static Bitmap paddedPicture() {
        Bitmap bitmap(96, 80, 0);
        for (int y = 40; y < 70; ++y)
            for (int x = 50; x < 90; ++x) {
                const auto a = static_cast<std::uint32_t>(std::min(255, 20 + (x - 50) * 6 + (y - 40) * 3));
                bitmap.setPixel(x, y,
                                (static_cast<std::uint32_t>(x * 5) << 24) | (static_cast<std::uint32_t>(y * 3) << 16) |
                                    0x8000u | a);
            }
        bitmap.setPixel(3, 2, 0xFF0000FF);
        bitmap.setPixel(33, 64, 0x00FF0080);
        bitmap.setPixel(95, 0, 0xFFFFFF10);
        return bitmap;
    }
    // A picture of a texture, scaled and placed, in a blend mode.
    static std::shared_ptr<Image> picture(const std::shared_ptr<Texture>& texture, float scale, float x = 0.0f,
                                          float y = 0.0f, BlendMode mode = BlendMode::Normal) {
        auto image = std::make_shared<Image>(texture);
        image->setScale(scale);
        image->setPosition(x, y);
        image->setBlendMode(mode);
        return image;
    }
    // A room of pictures on a 64 x 64 stage, cached or not.
    static std::pair<std::shared_ptr<Stage>, std::shared_ptr<Sprite>>
    roomOfPictures(bool cached, std::initializer_list<std::shared_ptr<Image>> pictures) {
        auto stage = stage64();
        auto room = std::make_shared<Sprite>();
        for (const auto& p : pictures) room->addChild(p);
        stage->addChild(room);
        room->setCached(cached);
        return {stage, room};
    }
    // A back, a block on it and a multiplied shade over its corner, for rooms that zoom.
    static std::pair<std::shared_ptr<Stage>, std::shared_ptr<Sprite>> blockRoom(bool cached) {
        return roomOfPictures(cached,
                              {picture(solidTexture(8, 8, 0x806040FF), 8.0f),
                               picture(solidTexture(8, 8, 0x20E0A0FF), 2.5f, 14.0f, 22.0f),
                               picture(solidTexture(8, 8, 0xC0C0FFFF), 4.0f, 32.0f, 0.0f, BlendMode::Multiply)});
    }
    // A cached scene and its plain twin drawn: the cached one's draws, and how many pixels differ.
    std::pair<DrawStats, std::size_t> twinFrames(Stage& cached, Stage& plain) {
        auto a = frame(cached);
        const DrawStats stats = renderer().drawStatsLastFrame();
        return {stats, differing(*a, *frame(plain))};
    }
    // Pixels further apart than filtering at the block room's edges makes them (their steps are 96 to 128).
    static std::size_t farApart(const Bitmap& a, const Bitmap& b) {
        std::size_t n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const std::uint32_t p = a.getPixel(x, y), q = b.getPixel(x, y);
                for (int shift = 8; shift < 32; shift += 8) {
                    const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                    if (d > 100 || d < -100) {
                        ++n;
                        break;
                    }
                }
            }
        return n;
    }
    static std::size_t differing(const Bitmap& a, const Bitmap& b) {
        std::size_t n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += a.getPixel(x, y) != b.getPixel(x, y);
        return n;
    }
};

TEST_F(Fill, APaddedPictureDrawsOnlyItsPixelsAndTheSamePixels) {
    const Bitmap picture = paddedPicture();
    auto scanned = textureOf(picture);
    auto whole = Texture::fromSource(renderer().createTexture(picture), 1.0f);
    ASSERT_TRUE(scanned && whole);
    ASSERT_NE(scanned->source()->drawnArea(), nullptr);
    ASSERT_EQ(whole->source()->drawnArea(), nullptr);
    struct Case {
        const char* name;
        float x, y, scale, rotation;
        BlendMode mode;
        bool region;
        bool trimmed;  // turned, it draws one quad over the drawn cells, which here reach every corner
    };
    const Case cases[] = {
        {"as it is", 0, 0, 1, 0, BlendMode::Normal, false, true},
        {"magnified off the grid", -37.3f, -20.6f, 1.37f, 0, BlendMode::Normal, false, true},
        {"shrunk and turned", 30.5f, -4.25f, 0.61f, 0.4f, BlendMode::Normal, false, false},
        {"half a turn, added", 70.5f, 60.25f, 0.7f, std::numbers::pi_v<float>, BlendMode::Add, false, true},
        {"multiplied", -20.25f, -10.5f, 1.1f, 0, BlendMode::Multiply, false, true},
        {"an atlas region of it", -1.5f, -3.5f, 1.6f, 0, BlendMode::Normal, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double fill[2] = {};
        std::shared_ptr<Bitmap> shots[2];
        for (int i = 0; i < 2; ++i) {
            std::shared_ptr<Texture> texture = i == 0 ? scanned : whole;
            if (c.region) texture = Texture::subTexture(texture, {20, 30, 72, 46});
            auto stage = stage64();
            auto image = std::make_shared<Image>(texture);
            image->setPosition(c.x, c.y);
            image->setScale(c.scale);
            image->setRotation(c.rotation);
            image->setBlendMode(c.mode);
            stage->addChild(image);
            shots[i] = frame(*stage);
            fill[i] = renderer().drawStatsLastFrame().pixelsCovered;
        }
        EXPECT_EQ(differing(*shots[0], *shots[1]), 0u);
        if (c.trimmed)
            EXPECT_LT(fill[0], fill[1] * 0.8);
        else
            EXPECT_LE(fill[0], fill[1] + 1.0);
    }
}

// Turned, a picture is drawn over little more than its drawn cells: a neighbour on the page that marks the cells
// past the region's end drawn does not widen it, nor does the gap between parts that lie apart.
TEST_F(Fill, ATurnedPictureDrawsNearItsDrawnPartsOnly) {
    const auto blob = [](Bitmap& page, int x0, int y0) {
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + 12; ++x) page.setPixel(x, y, 0xF0C040FF);
    };
    struct Case {
        const char* name;
        std::function<void(Bitmap&)> paint;
        Rectangle region;
    };
    const Case cases[] = {
        {"a neighbour past the region's end",
         [&](Bitmap& page) {
             blob(page, 8, 68);
             for (int y = 0; y < 80; ++y) page.setPixel(70, y, 0x40A0F0FF);
         },
         {0, 0, 64, 80}},
        {"two parts far apart",
         [&](Bitmap& page) {
             blob(page, 4, 4);
             blob(page, 80, 68);
         },
         {0, 0, 96, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap page(96, 80, 0);
        c.paint(page);
        const auto scanned = textureOf(page);
        const auto whole = Texture::fromSource(renderer().createTexture(page), 1.0f);
        ASSERT_TRUE(scanned && whole);
        double fill[2] = {};
        std::shared_ptr<Bitmap> shots[2];
        for (int i = 0; i < 2; ++i) {
            auto stage = stage64();
            auto image = picture(Texture::subTexture(i == 0 ? scanned : whole, c.region), 0.6f, 14.0f, -8.0f);
            image->setRotation(0.4f);
            stage->addChild(image);
            shots[i] = frame(*stage);
            fill[i] = renderer().drawStatsLastFrame().pixelsCovered;
        }
        EXPECT_EQ(differing(*shots[0], *shots[1]), 0u);
        EXPECT_LT(fill[0], fill[1] * 0.6);
    }
}

// A draw clip leaves out what an opaque band paints over later: the same pixels for less fill, while bounds and
// touches keep the whole object; a cover inside a clipped container darkens only what the clip lets through.
TEST_F(Fill, ADrawClipLimitsDrawingAlone) {
    auto soft = solidTexture(8, 8, 0xC0602080);
    const auto scene = [&](bool clipped) {
        auto stage = stage64();
        auto back = std::make_shared<Image>(soft);
        back->setScale(8.0f);
        if (clipped) back->setDrawClip(Rectangle{-64.0f, -64.0f, 192.0f, 64.0f + 24.5f});
        auto band = std::make_shared<Quad>(64.0f, 40.0f, 0xE0E0E0);
        band->setY(24.0f);
        band->setTouchable(false);
        stage->addChild(back);
        stage->addChild(band);
        return std::make_pair(stage, back);
    };
    auto [whole, wholeBack] = scene(false);
    auto [clipped, clippedBack] = scene(true);
    const auto drawn = frame(*whole);
    const double wholeFill = renderer().drawStatsLastFrame().pixelsCovered;
    const auto left = frame(*clipped);
    ASSERT_TRUE(drawn && left);
    EXPECT_EQ(differing(*drawn, *left), 0u);
    EXPECT_NEAR(wholeFill - renderer().drawStatsLastFrame().pixelsCovered, 64.0 * 39.0, 64.0);
    EXPECT_EQ(clippedBack->getBounds(clipped.get()).height, 64.0f);
    EXPECT_EQ(clipped->hitTest({10.0f, 50.0f}), clippedBack.get());

    const auto darkened = [&](float coverHeight, bool clip) {
        auto stage = stage64();
        auto back = std::make_shared<Image>(soft);
        back->setScale(8.0f);
        auto group = std::make_shared<Sprite>();
        auto cover = std::make_shared<Quad>(64.0f, coverHeight, 0x000000);
        cover->setAlpha(0.5f);
        cover->setBlendMode(BlendMode::Multiply);
        group->addChild(cover);
        if (clip) group->setDrawClip(Rectangle{0.0f, 0.0f, 64.0f, 24.0f});
        stage->addChild(back);
        stage->addChild(group);
        return frame(*stage);
    };
    const auto byClip = darkened(64.0f, true), byHeight = darkened(24.0f, false);
    ASSERT_TRUE(byClip && byHeight);
    EXPECT_EQ(differing(*byClip, *byHeight), 0u);
}

TEST_F(Fill, ObjectsWhoseAlphaRoundsToNothingAreNotDrawnButStillTouched) {
    struct Case {
        const char* name;
        float parentAlpha, alpha;
        int quads;
    };
    const Case cases[] = {
        {"just under half a step", 1.0f, 0.49f / 255.0f, 0},
        {"one step", 1.0f, 1.0f / 255.0f, 1},
        {"a product that rounds to nothing", 0.1f, 0.01f, 0},
        {"a product of one step", 0.5f, 2.0f / 255.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = stage64();
        auto group = std::make_shared<Sprite>();
        group->setAlpha(c.parentAlpha);
        auto q = std::make_shared<Quad>(64.0f, 64.0f, 0xFFFFFF);
        q->setAlpha(c.alpha);
        group->addChild(q);
        stage->addChild(group);
        frame(*stage);
        EXPECT_EQ(renderer().drawStatsLastFrame().quads, c.quads);
        EXPECT_EQ(stage->hitTest({10.0f, 10.0f}), q.get());
    }
}

TEST_F(Fill, WhatAnOpaquePictureCoversLaterIsNotDrawn) {
    auto opaque = solidTexture(8, 8, 0x336699FF);
    auto translucent = solidTexture(8, 8, 0x336699FE);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DisplayObject>()> make;
        int quads;  // of the background quad, a picture under the cover and the cover
    };
    auto cover = [](const std::shared_ptr<Texture>& texture, float scale) {
        auto image = std::make_shared<Image>(texture);
        image->setScale(scale);
        return image;
    };
    const Case cases[] = {
        {"an opaque picture over all", [&] { return cover(opaque, 8.0f); }, 1},
        {"inside a container",
         [&] {
             auto box = std::make_shared<Sprite>();
             box->addChild(cover(opaque, 8.0f));
             box->addChild(std::make_shared<Quad>(4.0f, 4.0f));
             return box;
         },
         2},
        {"short of an edge", [&] { return cover(opaque, 7.9f); }, 3},
        {"an opaque quad over all", [] { return std::make_shared<Quad>(64.0f, 64.0f, 0x102030); }, 1},
        {"black multiplied over all",
         [] {
             auto quad = std::make_shared<Quad>(64.0f, 64.0f, 0x000000);
             quad->setBlendMode(BlendMode::Multiply);
             return quad;
         },
         0},  // folded too: the window is cleared to black
        {"black multiplied at less than full alpha",
         [] {
             auto quad = std::make_shared<Quad>(64.0f, 64.0f, 0x000000);
             quad->setBlendMode(BlendMode::Multiply);
             quad->setAlpha(0.99f);
             return quad;
         },
         2},  // not a cover, yet folded: what lies below is drawn darkened in its place
        {"a pixel not opaque", [&] { return cover(translucent, 8.0f); }, 3},
        {"at less than full alpha",
         [&] {
             auto image = cover(opaque, 8.0f);
             image->setAlpha(0.99f);
             return image;
         },
         3},
        {"multiplied",
         [&] {
             auto image = cover(opaque, 8.0f);
             image->setBlendMode(BlendMode::Multiply);
             return image;
         },
         3},
        {"turned",
         [&] {
             auto image = cover(opaque, 20.0f);
             image->setPosition(32, -60);
             image->setRotation(0.3f);
             return image;
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = stage64();
        stage->addChild(std::make_shared<Quad>(64.0f, 64.0f, 0xFF0000));
        auto under = std::make_shared<Image>(solidTexture(4, 4, 0x00FF00FF));
        under->setPosition(10, 10);
        stage->addChild(under);
        stage->addChild(c.make());
        frame(*stage);
        EXPECT_EQ(renderer().drawStatsLastFrame().quads, c.quads);
    }
}

// A room-like scene: an opaque back, a translucent middle layer, a child that moves, a multiply shade on top.
TEST_F(Fill, ACachedContainerShowsTheSamePixelsAndDrawsOnlyWhatMoves) {
    auto back = solidTexture(8, 8, 0x806040FF);
    auto middle = solidTexture(8, 8, 0x40C08080);
    auto shade = solidTexture(8, 8, 0x8080FFFF);
    auto build = [&](bool cached) {
        auto stage = stage64();
        auto room = std::make_shared<Sprite>();
        room->setPosition(3.5f, 2.25f);
        auto b = std::make_shared<Image>(back);
        b->setScale(7.0f);
        auto m = std::make_shared<Image>(middle);
        m->setPosition(4, 4);
        m->setScale(3.0f);
        auto moving = std::make_shared<Sprite>();
        moving->addChild(std::make_shared<Quad>(6.0f, 6.0f, 0xFFFF00));
        auto s = std::make_shared<Image>(shade);
        s->setScale(7.0f);
        s->setBlendMode(BlendMode::Multiply);
        room->addChild(b);
        room->addChild(m);
        room->addChild(moving);
        room->addChild(s);
        stage->addChild(room);
        room->setCached(cached);
        return std::make_tuple(stage, room, moving);
    };
    auto [cachedStage, cachedRoom, cachedMoving] = build(true);
    auto [plainStage, plainRoom, plainMoving] = build(false);
    double plainFill = 0.0;
    auto step = [&](int frameIndex, float movingX) {
        cachedMoving->setX(movingX);
        plainMoving->setX(movingX);
        auto a = frame(*cachedStage);
        const DrawStats stats = renderer().drawStatsLastFrame();
        auto b = frame(*plainStage);
        plainFill = renderer().drawStatsLastFrame().pixelsCovered;
        EXPECT_EQ(differing(*a, *b), 0u) << "frame " << frameIndex;
        return stats;
    };
    int f = 0;
    // At rest: once settled, the whole room is one quad.
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(f++, 10.0f);
    EXPECT_EQ(cachedRoom->cache()->cachedCount(), 4u);
    EXPECT_EQ(step(f++, 10.0f).quads, 1);
    // Moving a little: only the part it covers is drawn again, into the texture, which keeps every child.
    for (int i = 0; i < 5; ++i) {
        const DrawStats moved = step(f++, 12.0f + static_cast<float>(i));
        EXPECT_EQ(cachedRoom->cache()->cachedCount(), 4u);
        EXPECT_LT(moved.pixelsCovered, plainFill * 0.6);
    }
    // Moving a large part: what lies below the moving child stays in the texture; it and the shade are drawn.
    cachedMoving->setScale(6.0f);
    plainMoving->setScale(6.0f);
    for (int i = 0; i < 5; ++i) step(f++, 12.0f + static_cast<float>(i));
    EXPECT_EQ(cachedRoom->cache()->cachedCount(), 2u);
    EXPECT_EQ(step(f++, 20.0f).quads, 3);
    // A change the properties do not show is drawn once marked.
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(f++, 20.0f);
    EXPECT_EQ(cachedRoom->cache()->cachedCount(), 4u);
    cachedRoom->markCacheDirty();
    EXPECT_GT(step(f++, 20.0f).quads, 1);
    EXPECT_EQ(step(f++, 20.0f).quads, 1);
    // Moved on the target, it draws directly for that frame.
    cachedRoom->setX(5.0f);
    plainRoom->setX(5.0f);
    EXPECT_EQ(step(f++, 20.0f).quads, 4);
}

// A zoom: the settled room follows its container as one quad, where the room drawn directly would be, and within a
// few frames of rest it is drawn again exactly.
TEST_F(Fill, ACachedContainerThatKeepsMovingFollowsAsOneQuadAndIsExactSoonAfterRest) {
    auto [cachedStage, cachedRoom] = blockRoom(true);
    auto [plainStage, plainRoom] = blockRoom(false);
    // Scaled about the stage's centre, as a zoom in and then out again.
    auto place = [](Sprite& room, float scale) {
        room.setScale(scale);
        room.setPosition(32.0f - 32.0f * scale, 32.0f - 32.0f * scale);
    };
    auto step = [&](float scale) {
        place(*cachedRoom, scale);
        place(*plainRoom, scale);
        auto a = frame(*cachedStage);
        const DrawStats stats = renderer().drawStatsLastFrame();
        auto b = frame(*plainStage);
        return std::make_tuple(a, b, stats);
    };
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(1.0f);
    ASSERT_EQ(cachedRoom->cache()->cachedCount(), 3u);
    const float zoom[] = {1.02f, 1.06f, 1.12f, 1.2f, 1.3f, 1.25f, 1.18f};
    for (std::size_t i = 0; i < std::size(zoom); ++i) {
        SCOPED_TRACE(zoom[i]);
        auto [a, b, stats] = step(zoom[i]);
        // The first step draws exactly; from the second on, the texture follows.
        if (i == 0) {
            EXPECT_EQ(differing(*a, *b), 0u);
            continue;
        }
        EXPECT_EQ(stats.quads, 1);
        // Filtering softens the edges by less than a pixel's step; a quad a pixel off or scaled wrong shows.
        EXPECT_EQ(farApart(*a, *b), 0u);
    }
    // At rest it is drawn again in bands while the moved texture is shown, no frame paying for the whole room (with
    // its quad: more than the room and half the stage); from the last band on it has the pixels of direct drawing.
    auto rest = [&](float scale, int bands = CachedLayer::REST_BANDS) {
        for (int i = 0; i < bands + 1; ++i) {
            SCOPED_TRACE(i);
            auto [a, b, stats] = step(scale);
            EXPECT_LT(stats.pixelsCovered, renderer().drawStatsLastFrame().pixelsCovered + 32.0 * 64.0);
            if (i + 1 < bands)
                EXPECT_EQ(farApart(*a, *b), 0u);
            else
                EXPECT_EQ(differing(*a, *b), 0u);
        }
    };
    rest(1.18f);
    EXPECT_EQ(std::get<2>(step(1.18f)).quads, 1);
    EXPECT_EQ(cachedRoom->cache()->cachedCount(), 3u);

    // Zoomed again while the block moves: around where it was and is, the texture follows; there, the room is drawn
    // directly; the back goes into the texture in bands.
    step(1.2f);
    step(1.22f);
    for (int i = 0; i < CachedLayer::REST_BANDS + 2; ++i) {
        SCOPED_TRACE(i);
        for (Sprite* room : {cachedRoom.get(), plainRoom.get()})
            room->getChildAt(1)->setX(14.25f + 0.25f * static_cast<float>(i));
        auto [a, b, stats] = step(1.24f + 0.01f * static_cast<float>(i));
        EXPECT_LT(stats.pixelsCovered, renderer().drawStatsLastFrame().pixelsCovered + 32.0 * 64.0);
        EXPECT_EQ(farApart(*a, *b), 0u);
    }
    rest(1.32f);

    // Zoomed out from there: the texture holds only what was on view, and the room around it is drawn directly.
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(1.32f);
    ASSERT_EQ(cachedRoom->cache()->cachedCount(), 3u);
    const float out[] = {1.3f, 1.24f, 1.16f, 1.08f, 1.0f};
    for (std::size_t i = 0; i < std::size(out); ++i) {
        SCOPED_TRACE(out[i]);
        auto [a, b, stats] = step(out[i]);
        if (i == 0) continue;
        EXPECT_LT(stats.pixelsCovered, renderer().drawStatsLastFrame().pixelsCovered);
        // Shrunk, a texture drawn larger may move a hard edge by a pixel, less than a side of the block; a gap
        // between it and what is drawn around it, or a part left out, is a line of the stage or more.
        EXPECT_LT(farApart(*a, *b), 32u);
    }
    rest(1.0f, CachedLayer::AROUND_BANDS);
}

// Zoomed out and come to rest, a small change while the room goes into its texture in bands is drawn into the bands
// already in, and they go on: no frame draws the whole room and its quad, and every frame is exact.
TEST_F(Fill, ASmallChangeWhileTheRestBandsAreUnderWayIsPatchedIntoThem) {
    auto [cachedStage, cachedRoom] = blockRoom(true);
    auto [plainStage, plainRoom] = blockRoom(false);
    // The cached room's frame, its draws, and how many pixels differ from the plain one's and how many far apart.
    auto step = [&](float scale, float blockX = 14.0f, float blockY = 22.0f) {
        for (Sprite* room : {cachedRoom.get(), plainRoom.get()}) {
            room->setScale(scale);
            room->setPosition(32.0f - 32.0f * scale, 32.0f - 32.0f * scale);
            room->getChildAt(1)->setPosition(blockX, blockY);
        }
        auto a = frame(*cachedStage);
        const DrawStats stats = renderer().drawStatsLastFrame();
        auto b = frame(*plainStage);
        return std::make_tuple(stats, differing(*a, *b), farApart(*a, *b));
    };
    const auto underRoomAndQuad = [&](const DrawStats& stats) {
        return stats.pixelsCovered < renderer().drawStatsLastFrame().pixelsCovered + 32.0 * 64.0;
    };
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(1.32f);
    ASSERT_EQ(cachedRoom->cache()->cachedCount(), 3u);
    // Zoomed out, the block moving at the first step and on the way: that step is drawn exactly; from the next on,
    // the texture is shown where it reaches, the room drawn directly around it and where the block was and is.
    const float out[] = {1.3f, 1.24f, 1.2f, 1.16f};
    for (std::size_t i = 0; i < std::size(out); ++i) {
        SCOPED_TRACE(out[i]);
        const auto [stats, differ, far] = step(out[i], 14.0f, i < 2 ? 23.0f : 25.0f);
        EXPECT_TRUE(underRoomAndQuad(stats));
        if (i == 0)
            EXPECT_EQ(differ, 0u);
        else
            EXPECT_LT(far, 32u);
    }
    for (int i = 0; i < CachedLayer::AROUND_BANDS + 2; ++i) {
        SCOPED_TRACE(i);
        const auto [stats, differ, far] =
            step(1.16f, i == 0 ? 14.0f : 14.5f + 0.25f * static_cast<float>(i % 2), 25.0f);
        EXPECT_TRUE(underRoomAndQuad(stats));
        if (i > 0) {
            EXPECT_EQ(differ, 0u);
        }
    }
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) EXPECT_EQ(std::get<1>(step(1.16f, 14.5f, 25.0f)), 0u);
    EXPECT_EQ(cachedRoom->cache()->cachedCount(), 3u);
    EXPECT_EQ(std::get<0>(step(1.16f, 14.5f, 25.0f)).quads, 1);
}

// A room coming on view: its still layers go into the texture a band a frame, each shown from there once drawn,
// so no frame draws the whole room and its quad, and every frame has the pixels of direct drawing.
TEST_F(Fill, ARoomComingOnViewGoesIntoItsTextureInBands) {
    auto back = solidTexture(8, 8, 0x806040FF);
    auto middle = solidTexture(8, 8, 0x40C08080);
    auto shade = solidTexture(8, 8, 0xC0C0FFFF);
    auto build = [&](bool cached) {
        auto made = roomOfPictures(cached, {picture(back, 8.0f), picture(middle, 6.0f, 5.0f, 7.0f),
                                            picture(shade, 8.0f, 0.0f, 0.0f, BlendMode::Multiply)});
        made.second->setPosition(0.5f, 0.25f);
        return made;
    };
    auto [cachedStage, cachedRoom] = build(true);
    auto [plainStage, plainRoom] = build(false);
    DrawStats stats;
    for (int i = 0; i < CachedLayer::SETTLE_FRAMES + CachedLayer::AROUND_BANDS + 2; ++i) {
        SCOPED_TRACE(i);
        auto [cached, differ] = twinFrames(*cachedStage, *plainStage);
        stats = cached;
        EXPECT_EQ(differ, 0u);
        EXPECT_LT(stats.pixelsCovered, renderer().drawStatsLastFrame().pixelsCovered + 32.0 * 64.0);
    }
    EXPECT_EQ(cachedRoom->cache()->cachedCount(), 3u);
    EXPECT_EQ(stats.quads, 1);
}

// A small change while the room comes on view is drawn into the bands already in: they go on, and the whole room is
// in the texture once they are, every frame exact.
TEST_F(Fill, ASmallChangeWhileARoomComesOnViewIsDrawnIntoItsBands) {
    auto [cachedStage, cachedRoom] = blockRoom(true);
    auto [plainStage, plainRoom] = blockRoom(false);
    for (int i = 0; i < CachedLayer::AROUND_BANDS + 2; ++i) {
        SCOPED_TRACE(i);
        for (Sprite* room : {cachedRoom.get(), plainRoom.get()}) room->getChildAt(1)->setX(i < 3 ? 14.0f : 15.5f);
        auto [stats, differ] = twinFrames(*cachedStage, *plainStage);
        EXPECT_EQ(differ, 0u);
        EXPECT_LT(stats.pixelsCovered, renderer().drawStatsLastFrame().pixelsCovered + 32.0 * 64.0);
    }
    EXPECT_EQ(cachedRoom->cache()->cachedCount(), 3u);
    EXPECT_EQ(twinFrames(*cachedStage, *plainStage).first.quads, 1);
}

// A room's layer spans the room but each of its items is small: moving one redraws that item's old and new places,
// not the layer's bounds.
TEST_F(Fill, OneItemOfALargeLayerRedrawsOnlyWhereItWasAndIs) {
    auto back = solidTexture(8, 8, 0x806040FF);
    auto item = solidTexture(4, 4, 0x20E0A0C0);
    auto shade = solidTexture(8, 8, 0xC0C0FFFF);
    auto build = [&](bool cached) {
        auto stage = stage64();
        auto room = std::make_shared<Sprite>();
        auto layer = std::make_shared<Sprite>();
        // Items in the corners, so the layer covers the whole room.
        for (const float at : {1.0f, 59.0f}) layer->addChild(picture(item, 1.0f, at, at));
        auto moving = picture(item, 1.0f, 20.0f, 30.0f);
        layer->addChild(moving);
        // Not black: a black cover over the whole window is folded into what lies below when drawn directly.
        auto overlay = std::make_shared<Quad>(64.0f, 64.0f, 0x203040);
        overlay->setAlpha(0.0f);
        room->addChild(picture(back, 8.0f));
        room->addChild(layer);
        room->addChild(picture(shade, 8.0f, 0.0f, 0.0f, BlendMode::Multiply));
        room->addChild(overlay);
        stage->addChild(room);
        room->setCached(cached);
        return std::make_tuple(stage, room, moving, overlay);
    };
    auto [cachedStage, cachedRoom, cachedMoving, cachedOverlay] = build(true);
    auto [plainStage, plainRoom, plainMoving, plainOverlay] = build(false);
    auto step = [&](float x, float overlayAlpha) {
        cachedMoving->setX(x);
        plainMoving->setX(x);
        cachedOverlay->setAlpha(overlayAlpha);
        plainOverlay->setAlpha(overlayAlpha);
        const auto [stats, differ] = twinFrames(*cachedStage, *plainStage);
        EXPECT_EQ(differ, 0u) << "at " << x << ", overlay " << overlayAlpha;
        return stats;
    };
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(20.0f, 0.0f);
    ASSERT_EQ(cachedRoom->cache()->cachedCount(), 4u);
    const double screen = 64.0 * 64.0;
    EXPECT_LE(step(20.0f, 0.0f).pixelsCovered, screen);
    // Three layers drawn again over two places of the item (4 x 4, a pixel wider each side for filtering), and
    // the texture shown: well under the layer's own bounds.
    for (const float x : {21.0f, 40.5f, 10.0f}) {
        const DrawStats moved = step(x, 0.0f);
        EXPECT_EQ(cachedRoom->cache()->cachedCount(), 4u);
        EXPECT_LE(moved.pixelsCovered, screen + 3 * 2 * 7.0 * 7.0);
    }
    // A moving item goes on being drawn into the texture: the room stays one quad and that part.
    for (int i = 0; i < 5; ++i) EXPECT_LE(step(10.0f + static_cast<float>(i), 0.0f).pixelsCovered, screen * 1.2);
    // A picture on top fading over the room is drawn over the texture, which is never drawn again for it; faded
    // out, it costs nothing.
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(14.0f, 0.0f);
    for (const float alpha : {0.1f, 0.3f, 0.0f, 0.0f, 0.2f}) {
        EXPECT_LE(step(14.0f, alpha).pixelsCovered, alpha > 0.0f ? screen * 2.0 : screen);
        EXPECT_EQ(cachedRoom->cache()->cachedCount(), 3u);
    }
    // At rest over the texture, it is shown with it as one quad, and set aside again at its next change.
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(14.0f, 0.2f);
    EXPECT_EQ(step(14.0f, 0.2f).quads, 1);
    EXPECT_LE(step(14.0f, 0.4f).pixelsCovered, screen * 2.0);
}

// A window's view of the sky: a picture over the whole room, masked by a group of quads off the display list. Moving
// one quad redraws where it was and is, not the picture.
TEST_F(Fill, AMovedQuadOfAMaskRedrawsOnlyWhereItWasAndIs) {
    auto back = solidTexture(8, 8, 0x806040FF);
    auto sky = solidTexture(8, 8, 0x4080FFFF);
    auto build = [&](bool cached) {
        auto stage = stage64();
        auto room = std::make_shared<Sprite>();
        auto layer = std::make_shared<Sprite>();
        auto view = picture(sky, 8.0f);
        auto mask = std::make_shared<Sprite>();
        auto far = std::make_shared<Quad>(4.0f, 4.0f, 0x000000);
        far->setPosition(56.0f, 2.0f);
        auto moving = std::make_shared<Quad>(5.0f, 5.0f, 0x000000);
        moving->setPosition(10.0f, 40.0f);
        mask->addChild(far);
        mask->addChild(moving);
        view->setMask(mask);
        layer->addChild(view);
        room->addChild(picture(back, 8.0f));
        room->addChild(layer);
        stage->addChild(room);
        room->setCached(cached);
        return std::make_tuple(stage, room, moving);
    };
    auto [cachedStage, cachedRoom, cachedMoving] = build(true);
    auto [plainStage, plainRoom, plainMoving] = build(false);
    auto step = [&](float x) {
        cachedMoving->setX(x);
        plainMoving->setX(x);
        const auto [stats, differ] = twinFrames(*cachedStage, *plainStage);
        EXPECT_EQ(differ, 0u) << "at " << x;
        return stats;
    };
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(10.0f);
    ASSERT_EQ(cachedRoom->cache()->cachedCount(), 2u);
    // Two layers over two places of the quad (5 x 5, a pixel wider each side), and the texture shown.
    for (const float x : {12.0f, 30.5f, 20.0f}) EXPECT_LE(step(x).pixelsCovered, 64.0 * 64.0 + 2 * 2 * 8.0 * 8.0);
}

}  // namespace

namespace {

// A full-window cover of one colour is folded into what lies below it: the frame on the window against the same
// stage drawn as it is into a texture.
class FoldedCover : public RenderFixture {
protected:
    static int maxChannelDifference(const Bitmap& a, const Bitmap& b) {
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const Rgba p = channels(a.getPixel(x, y)), q = channels(b.getPixel(x, y));
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        return worst;
    }
    static std::shared_ptr<Quad> cover(std::uint32_t rgb, float alpha, BlendMode mode, float size = 64.0f) {
        auto quad = std::make_shared<Quad>(size, size, rgb);
        quad->setAlpha(alpha);
        quad->setBlendMode(mode);
        return quad;
    }
};

TEST_F(FoldedCover, GivesThePixelsOfTheDrawnCoverWithoutItsFill) {
    auto soft = solidTexture(8, 8, 0xC0602080);
    auto added = solidTexture(8, 8, 0x204080FF);
    auto shade = solidTexture(8, 8, 0x80C0FFFF);
    struct Case {
        const char* name;
        std::function<void(Sprite& top)> covers;
        int skipped;  // quads of covers left out
    };
    const Case cases[] = {
        {"black multiplied", [&](Sprite& top) { top.addChild(cover(0x000000, 0.75f, BlendMode::Multiply)); }, 1},
        {"black over", [&](Sprite& top) { top.addChild(cover(0x000000, 0.4f, BlendMode::Normal)); }, 1},
        {"a colour multiplied", [&](Sprite& top) { top.addChild(cover(0x8040C0, 0.6f, BlendMode::Multiply)); }, 1},
        {"two, one in a fading parent, a picture between",
         [&](Sprite& top) {
             top.addChild(cover(0x000000, 0.5f, BlendMode::Multiply));
             top.addChild(std::make_shared<Image>(soft));
             auto fading = std::make_shared<Sprite>();
             fading->setAlpha(0.5f);
             fading->setBlendMode(BlendMode::Multiply);
             fading->addChild(cover(0x406080, 1.0f, BlendMode::Auto, 80.0f));
             top.addChild(fading);
         },
         2},
        {"short of an edge", [&](Sprite& top) { top.addChild(cover(0x000000, 0.5f, BlendMode::Multiply, 63.0f)); }, 0},
        {"white over", [&](Sprite& top) { top.addChild(cover(0xFFFFFF, 0.5f, BlendMode::Normal)); }, 0},
        {"added", [&](Sprite& top) { top.addChild(cover(0x000000, 0.5f, BlendMode::Add)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<Stage>(64.0f, 64.0f);
        stage->setPixelSize(64, 64);
        stage->setColor(0x204060);
        // Below the covers, a draw of each blend mode; above them, a quad they leave as it is.
        auto scene = std::make_shared<Sprite>();
        auto back = std::make_shared<Image>(soft);
        back->setScale(6.0f);
        auto add = std::make_shared<Image>(added);
        add->setPosition(20, 20);
        add->setScale(3.0f);
        add->setBlendMode(BlendMode::Add);
        auto multiplied = std::make_shared<Image>(shade);
        multiplied->setPosition(30, 4);
        multiplied->setScale(3.0f);
        multiplied->setBlendMode(BlendMode::Multiply);
        scene->addChild(back);
        scene->addChild(add);
        scene->addChild(multiplied);
        stage->addChild(scene);
        auto top = std::make_shared<Sprite>();
        c.covers(*top);
        stage->addChild(top);
        stage->addChild(std::make_shared<Quad>(10.0f, 10.0f, 0xE0E0E0));

        renderer().render(*stage, false);
        const int quads = renderer().drawStatsLastFrame().quads;
        auto folded = renderer().readPixels();
        auto drawn = renderer().captureStage(1.0f);
        ASSERT_TRUE(folded && drawn);
        EXPECT_LE(maxChannelDifference(*folded, *drawn), 2);
        const int all = 4 + top->numChildren();
        EXPECT_EQ(quads, all - c.skipped);
    }
}

// A cached room's dim, drawn over its texture, is folded into the room in every frame of a zoom, its rest and a fade
// of the dim meanwhile: the frames are those of a twin whose dim is drawn (a clip leaves it out of the fold).
TEST_F(FoldedCover, OverACachedRoomGivesThePixelsOfTheDrawnDimWhileItZoomsAndComesToRest) {
    auto back = solidTexture(8, 8, 0x806040FF);
    auto block = solidTexture(8, 8, 0x20E0A0FF);
    auto shade = solidTexture(8, 8, 0xC0C0FFFF);
    struct Twin {
        std::shared_ptr<Stage> stage;
        std::shared_ptr<Sprite> room;
        std::shared_ptr<Quad> dim;
    };
    auto build = [&](bool folded) {
        Twin t{std::make_shared<Stage>(64.0f, 64.0f), std::make_shared<Sprite>(),
               cover(0x000000, 0.25f, BlendMode::Auto)};
        t.stage->setPixelSize(64, 64);
        t.stage->setColor(0x204060);
        auto add = [&](const std::shared_ptr<Texture>& texture, float scale, float x, float y, BlendMode mode) {
            auto image = std::make_shared<Image>(texture);
            image->setScale(scale);
            image->setPosition(x, y);
            image->setBlendMode(mode);
            t.room->addChild(image);
        };
        add(back, 8.0f, 0.0f, 0.0f, BlendMode::Normal);
        add(block, 2.5f, 14.0f, 22.0f, BlendMode::Normal);
        add(shade, 4.0f, 32.0f, 0.0f, BlendMode::Multiply);
        if (folded) {
            t.room->addChild(t.dim);
        } else {
            auto clipped = std::make_shared<Sprite>();
            clipped->setDrawClip(Rectangle{-1000.0f, -1000.0f, 3000.0f, 3000.0f});
            clipped->addChild(t.dim);
            t.room->addChild(clipped);
        }
        t.stage->addChild(t.room);
        t.room->setCached(true);
        t.room->drawOverCache(*t.room->getChildAt(3));
        return t;
    };
    Twin folded = build(true), drawn = build(false);
    auto step = [&](float scale, float dim) {
        for (Twin* t : {&folded, &drawn}) {
            t->room->setScale(scale);
            t->room->setPosition(32.0f - 32.0f * scale, 32.0f - 32.0f * scale);
            t->dim->setAlpha(dim);
        }
        renderer().render(*folded.stage, false);
        const int foldedQuads = renderer().drawStatsLastFrame().quads;
        auto a = renderer().readPixels();
        renderer().render(*drawn.stage, false);
        const int drawnQuads = renderer().drawStatsLastFrame().quads;
        auto b = renderer().readPixels();
        EXPECT_TRUE(a && b && maxChannelDifference(*a, *b) <= 2);
        // At rest the twin may show its dim with the room from a second texture, one quad as well.
        EXPECT_LE(foldedQuads, drawnQuads);
        return foldedQuads < drawnQuads;
    };
    for (int i = 0; i <= CachedLayer::SETTLE_FRAMES + 1; ++i) step(1.0f, 0.25f);
    ASSERT_EQ(folded.room->cache()->cachedCount(), 3u);
    // Zoomed in while the dim fades out, at rest, then zoomed out with the dim back.
    const float zoom[] = {1.02f, 1.06f, 1.12f, 1.2f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.24f, 1.12f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < std::size(zoom); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(step(zoom[i], 0.25f * (1.0f - static_cast<float>(std::min<std::size_t>(i, 5)) / 6.0f)));
    }
    for (int i = 0; i <= CachedLayer::AROUND_BANDS + 1; ++i) {
        SCOPED_TRACE(i);
        step(1.0f, 0.25f);
    }
}

}  // namespace
