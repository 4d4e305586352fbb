#include "platform/display/DrawnArea.h"

#include <gtest/gtest.h>

#include "platform/image/Bitmap.h"

using namespace platform;

namespace {

// Atlas regions start anywhere inside a cell, so an opaque span is told from the row's own pixels.
TEST(DrawnArea, AnOpaqueSpanIsExactWithinARow) {
    Bitmap bitmap(70, 3, 0);
    for (int x = 0; x < 70; ++x) {
        bitmap.setPixel(x, 0, x == 40 ? 0x102030FE : 0x102030FF);
        if (x >= 3) bitmap.setPixel(x, 1, 0x405060FF);
    }
    const DrawnArea area = DrawnArea::scan(bitmap);
    struct Case {
        int x0, x1, y;
        bool opaque;
    };
    const Case cases[] = {
        {0, 40, 0, true},  {0, 41, 0, false}, {40, 41, 0, false}, {41, 70, 0, true},
        {-5, 12, 0, true}, {2, 10, 1, false}, {3, 70, 1, true},   {3, 90, 1, true},
        {0, 5, 2, false},  {0, 70, 3, false}, {0, 10, -1, false}, {20, 20, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << ".." << c.x1 << " of row " << c.y);
        EXPECT_EQ(area.opaqueSpan(c.x0, c.x1, c.y), c.opaque);
    }
}

}  // namespace
