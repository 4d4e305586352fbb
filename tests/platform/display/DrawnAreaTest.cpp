#include "platform/display/DrawnArea.h"

#include <gtest/gtest.h>

#include "platform/image/Bitmap.h"

using platform::Bitmap;
using platform::DrawnArea;

namespace {

// The cells as the header defines them, pixel by pixel: drawn when any pixel within one pixel of the cell has
// alpha, opaque when every pixel inside it is opaque.
void expectCells(const Bitmap& bitmap) {
    const DrawnArea area = DrawnArea::scan(bitmap);
    constexpr int C = DrawnArea::CELL;
    ASSERT_EQ(area.columns(), (bitmap.width() + C - 1) / C);
    ASSERT_EQ(area.rows(), (bitmap.height() + C - 1) / C);
    bool full = true;
    for (int r = 0; r < area.rows(); ++r)
        for (int c = 0; c < area.columns(); ++c) {
            bool drawn = false, opaque = true;
            for (int y = r * C - 1; y <= r * C + C; ++y)
                for (int x = c * C - 1; x <= c * C + C; ++x) {
                    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) continue;
                    const std::uint32_t alpha = bitmap.getPixel(x, y) & 0xFF;
                    drawn = drawn || alpha != 0;
                    const bool inside = x >= c * C && x < c * C + C && y >= r * C && y < r * C + C;
                    if (inside && alpha != 255) opaque = false;
                }
            full = full && drawn;
            EXPECT_EQ(area.drawn(c, r), drawn) << c << "," << r;
            EXPECT_EQ(area.opaque(c * C, r * C, c * C + C, r * C + C), opaque) << c << "," << r;
        }
    EXPECT_EQ(area.full(), full);
    // Each row's opaque runs, found in pieces and joined: a whole row is one span only where every pixel is opaque.
    for (int y = 0; y < bitmap.height(); ++y) {
        bool solid = true;
        for (int x = 0; x < bitmap.width(); ++x) solid = solid && (bitmap.getPixel(x, y) & 0xFF) == 255;
        EXPECT_EQ(area.opaqueSpan(0, bitmap.width(), y), solid) << "row " << y;
    }
}

}  // namespace

TEST(DrawnArea, CellsHoldWhatIsDrawnWithinAPixelOfThem) {
    struct Dot {
        const char* name;
        int x, y;
        std::uint32_t rgba;
    };
    const Dot dots[] = {
        {"a dot inside a cell", 40, 40, 0x102030FF},          {"a dot on a cell's last column", 31, 5, 0x10203001},
        {"a dot on a cell's first row", 5, 32, 0x10203080},   {"a dot at a corner of four cells", 32, 32, 0x102030FF},
        {"a dot in the short last cell", 69, 39, 0x102030FF}, {"a transparent dot", 40, 40, 0x10203000},
    };
    for (const Dot& dot : dots) {
        SCOPED_TRACE(dot.name);
        Bitmap bitmap(70, 40);
        bitmap.setPixel(dot.x, dot.y, dot.rgba);
        expectCells(bitmap);
    }
    SCOPED_TRACE("opaque everywhere but one pixel");
    Bitmap solid(70, 40, 0xFFFFFFFF);
    solid.setPixel(33, 0, 0xFFFFFFFE);
    expectCells(solid);
}

TEST(DrawnArea, ATallPictureScannedInPiecesGivesTheSameCells) {
    // More cell rows than one piece takes, with opaque and empty bands and dots across the pieces' edges.
    Bitmap bitmap(100, 700);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 100; ++x)
            if (y / 90 % 2 == 0) bitmap.setPixel(x, y, 0xFFFFFFFF);
    for (int y : {127, 128, 255, 256, 383, 511, 512, 699}) bitmap.setPixel((y * 7) % 100, y, 0x00000040);
    expectCells(bitmap);
}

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
