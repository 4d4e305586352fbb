/*
 * Renders the same small scene twice, once with the sky told which sprites lie over it and once
 * without, and demands identical pixels while comparing the fill. The fixture builds both scenes
 * from shared textures, and both go through one renderer, whose pixels and statistics are read
 * before the next render. One test varies how the covers are placed and blended; the other keeps a
 * cached scene and a plain one in step through a series of changes.
 */
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/CachedLayer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/image/Bitmap.h"

#include "RenderFixture.h"

using namespace platform;

namespace {

// A picture under opaque layers skips the cells they hide: the same pixels, less fill.
class HiddenUnder : public RenderFixture {
protected:
    // Opaque, every pixel its own colour, so a skipped cell that shows or a filter that reads it would be seen.
    static Bitmap gradient(int width, int height, int hole = 0) {
        Bitmap bitmap(width, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The hole is twice as wide as it is high. For the 128 by 72 wall with hole 12 it
                // spans x 52 to 75 and y 18 to 29, which at half scale is 12 by 6 pixels of the
                // stage.
                const bool inHole = hole > 0 && x >= width / 2 - hole && x < width / 2 + hole && y >= height / 4 &&
                                    y < height / 4 + hole;
                // 7 and 5 are odd, so neither byte repeats within 256 columns or rows and a
                // shifted pixel cannot match by chance.
                bitmap.setPixel(x, y,
                                inHole ? 0u
                                       : (static_cast<std::uint32_t>(x * 7 % 256) << 24) |
                                             (static_cast<std::uint32_t>(y * 5 % 256) << 16) |
                                             (static_cast<std::uint32_t>((x + y) % 256) << 8) | 0xFFu);
            }
        return bitmap;
    }
    // The handles let a test change one node later, and keep the floor alive after it leaves the
    // room.
    struct Scene {
        std::shared_ptr<Stage> stage;
        std::shared_ptr<Sprite> room, floor, walls;
        std::shared_ptr<Image> sky, wall;
    };
    // A sky, then a floor over its lower half and a wall with a hole over its upper half, the two overlapping.
    Scene scene(bool hidden, bool cached = false) {
        Scene s;
        s.stage = std::make_shared<Stage>(64.0f, 64.0f);
        s.stage->setPixelSize(64, 64);
        s.room = std::make_shared<Sprite>();
        s.sky = std::make_shared<Image>(_sky);
        s.sky->setScale(0.5f);
        s.floor = std::make_shared<Sprite>();
        auto ground = std::make_shared<Image>(_floor);
        // The 96 by 64 texture becomes 72 by 48, from y 29.6 to 77.6, so its top edge cuts through
        // a pixel row. The wall ends at y 36, which leaves an overlap of about six rows.
        ground->setPosition(-2.3f, 29.6f);
        ground->setScale(0.75f);
        s.floor->addChild(ground);
        s.walls = std::make_shared<Sprite>();
        s.wall = std::make_shared<Image>(_wall);
        s.wall->setScale(0.5f);
        s.walls->addChild(s.wall);
        s.room->addChild(s.sky);
        s.room->addChild(s.floor);
        s.room->addChild(s.walls);
        s.stage->addChild(s.room);
        if (hidden) s.sky->setHiddenUnder({s.floor, s.walls});
        s.room->setCached(cached);
        return s;
    }
    std::pair<std::shared_ptr<Bitmap>, double> draw(Stage& stage) {
        renderer().render(stage, false);
        return {renderer().readPixels(), renderer().drawStatsLastFrame().pixelsCovered};
    }
    // Walks the bounds of the first bitmap, so the second must be at least as large.
    static std::size_t differing(const Bitmap& a, const Bitmap& b) {
        std::size_t n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += a.getPixel(x, y) != b.getPixel(x, y);
        return n;
    }

    std::shared_ptr<Texture> _sky = textureOf(gradient(128, 128));
    std::shared_ptr<Texture> _floor = textureOf(gradient(96, 64));
    std::shared_ptr<Texture> _wall = textureOf(gradient(128, 72, 12));
    // Same size and colours as the wall, so swapping the two only closes or opens the hole.
    std::shared_ptr<Texture> _plainWall = textureOf(gradient(128, 72));
};

TEST_F(HiddenUnder, OnlyCoversDrawnOpaqueOverItHideCells) {
    struct Case {
        const char* name;
        void (*change)(Scene&);
        bool skips;
    };
    const Case cases[] = {
        {"as built", [](Scene&) {}, true},
        {"magnified off the grid",
         [](Scene& s) {
             s.room->setScale(1.37f);
             s.room->setPosition(-5.3f, -3.7f);
         },
         true},
        {"drawn at half alpha", [](Scene& s) { s.room->setAlpha(0.5f); }, false},
        {"covers multiplied",
         [](Scene& s) {
             s.floor->setBlendMode(BlendMode::Multiply);
             s.walls->setBlendMode(BlendMode::Multiply);
         },
         false},
        {"covers a shade translucent",
         [](Scene& s) {
             s.floor->setAlpha(0.99f);
             s.wall->setAlpha(0.99f);
         },
         false},
        {"covers drawn before it",
         [](Scene& s) {
             // Adding it again puts the sky last among the children, so it is drawn over its
             // covers.
             s.room->removeChild(s.sky);
             s.room->addChild(s.sky);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene hidden = scene(true), plain = scene(false);
        c.change(hidden);
        c.change(plain);
        const auto [a, fillHidden] = draw(*hidden.stage);
        const auto [b, fillPlain] = draw(*plain.stage);
        EXPECT_EQ(differing(*a, *b), 0u);
        // The saving must exceed 1228.8 of the stage's 4096 pixels; where nothing may be skipped,
        // the fill must match exactly.
        if (c.skips)
            EXPECT_LT(fillHidden, fillPlain - 64.0 * 64.0 * 0.3);
        else
            EXPECT_EQ(fillHidden, fillPlain);
    }
}

// Held in a cached room's texture with holes, the sky must be drawn again whole where its covers change, at
// once or frame after frame.
TEST_F(HiddenUnder, ACachedRoomShowsTheSkyWhereItsCoversChange) {
    Scene cached = scene(true, true), plain = scene(false);
    int f = 0;
    auto frames = [&](int count, const std::function<void(Scene&, int)>& change) {
        for (int i = 0; i < count; ++i) {
            change(cached, i);
            change(plain, i);
            const auto a = draw(*cached.stage).first;
            EXPECT_EQ(differing(*a, *draw(*plain.stage).first), 0u) << "frame " << f;
            ++f;
        }
    };
    // Makes one change, then holds still long enough for the room to cache every child again, so
    // the next change starts from a full cache.
    auto settle = [&](const std::function<void(Scene&)>& change) {
        frames(1, [&](Scene& s, int) { change(s); });
        frames(CachedLayer::SETTLE_FRAMES + 2, [](Scene&, int) {});
        EXPECT_EQ(cached.room->cache()->cachedCount(), cached.room->numChildren()) << "frame " << f;
    };
    settle([](Scene&) {});
    settle([&](Scene& s) { s.wall->setTexture(_plainWall); });
    settle([&](Scene& s) { s.wall->setTexture(_wall); });
    // The floor's top sinks from 29.6 to 57.6, and from the third frame (37.6) it is below the
    // wall, baring a growing strip of sky.
    frames(8, [](Scene& s, int i) { s.floor->setY(static_cast<float>(i * 4)); });
    settle([](Scene& s) { s.floor->setY(0.0f); });
    frames(8, [](Scene& s, int i) { s.walls->setVisible(i % 4 != 3); });
    // The last of the eight frames (7 % 4 is 3) left the walls invisible, so without the floor
    // nothing covers the sky.
    settle([](Scene& s) { s.room->removeChild(s.floor); });
}

}  // namespace
