#include "platform/host/NativeImageLayer.h"

#include <gtest/gtest.h>

using platform::NativeImageLayer;

namespace {

TEST(NativeImageLayer, CoversTheScreenWithoutEverShrinking) {
    struct Case {
        int imageW, imageH, screenW, screenH;
        float scale, x, y, width, height;
    };
    const Case cases[] = {
        // Exactly the screen.
        {1024, 768, 1024, 768, 1.0f, 0, 0, 1024, 768},
        // Smaller both ways, same proportions: fills the screen.
        {512, 384, 1024, 768, 2.0f, 0, 0, 1024, 768},
        // Larger both ways: kept at its size and cropped evenly on all sides.
        {1200, 900, 1024, 768, 1.0f, -88, -66, 1200, 900},
        // Narrower but taller: scaled until it covers the width, the extra height cropped.
        {800, 1000, 1024, 768, 1.28f, 0, -256, 1024, 1280},
        // Wider but lower: scaled until it covers the height.
        {2048, 384, 1024, 768, 2.0f, -1536, 0, 4096, 768},
        // Smaller, other proportions: the larger ratio wins so no edge shows.
        {640, 480, 1024, 600, 1.6f, 0, -84, 1024, 768},
        // A picture with no pixels is left alone.
        {0, 0, 1024, 768, 1.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto p = NativeImageLayer::cover(c.imageW, c.imageH, c.screenW, c.screenH);
        SCOPED_TRACE(testing::Message() << c.imageW << "x" << c.imageH << " on " << c.screenW << "x" << c.screenH);
        EXPECT_FLOAT_EQ(p.scale, c.scale);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.width, c.width);
        EXPECT_FLOAT_EQ(p.height, c.height);
    }
}

}  // namespace
