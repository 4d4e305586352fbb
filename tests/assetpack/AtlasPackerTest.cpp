/*
 * Checks the sheet packer from both sides. Mixed, thin, uniform and single rects must keep their
 * sizes, lie inside the sheet, stand apart by the padding and waste little room; sets that cannot
 * fit must give no sheet.
 */
#include "tools/assetpack/AtlasPacker.h"

#include <gtest/gtest.h>

#include "tools/assetpack/Random.h"

using namespace assetpack;

namespace {

// One axis with a wide enough gap is sufficient. With padding 2, a rect at x 0 of width 10 clears
// one at x 12; one at x 11 is too close unless their rows are apart.
bool apart(const PixelRect& a, const PixelRect& b, int padding) {
    return a.x + a.w + padding <= b.x || b.x + b.w + padding <= a.x || a.y + a.h + padding <= b.y ||
           b.y + b.h + padding <= a.y;
}

}  // namespace

TEST(AtlasPacker, PlacesEveryRectInsideTheSheetApartByThePadding) {
    Random random(7);
    struct Case {
        const char* what;
        std::vector<PixelRect> sizes;
    };
    std::vector<PixelRect> mixed, thin, same;
    for (int i = 0; i < 300; ++i) mixed.push_back({0, 0, 4 + random.index(120), 4 + random.index(160)});
    for (int i = 0; i < 60; ++i) thin.push_back({0, 0, 1 + random.index(3), 200 + random.index(300)});
    for (int i = 0; i < 64; ++i) same.push_back({0, 0, 130, 130});
    const Case cases[] = {{"mixed", mixed}, {"thin and tall", thin}, {"all alike", same}, {"one", {{0, 0, 640, 480}}}};
    for (const Case& c : cases) {
        const auto sheet = packRects(c.sizes, 2, 2048);
        ASSERT_TRUE(sheet) << c.what;
        long long used = 0;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const PixelRect& p = sheet->places[i];
            EXPECT_EQ(p.w, c.sizes[i].w) << c.what;
            EXPECT_EQ(p.h, c.sizes[i].h) << c.what;
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= sheet->width && p.y + p.h <= sheet->height)
                << c.what << " #" << i;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_TRUE(apart(p, sheet->places[j], 2)) << c.what << " #" << i << " touches #" << j;
            // Counted in 64 bits, with the padding added once per axis. The single 640 by 480 rect
            // counts 642 * 482 = 309444, which allows a sheet of up to 622984 pixels.
            used += static_cast<long long>(p.w + 2) * (p.h + 2);
        }
        // Tight: the sheet wastes no more than the padded rects cover (a generous bound for any shape mix).
        EXPECT_LE(static_cast<long long>(sheet->width) * sheet->height, 2 * used + 64 * 64) << c.what;
    }
}

TEST(AtlasPacker, GivesNothingWhenTheRectsCannotFit) {
    // Side by side or stacked, these two need 1600 + 2 + 1600 = 3202, well over the limit of 2048.
    EXPECT_FALSE(packRects({{0, 0, 1600, 1600}, {0, 0, 1600, 1600}}, 2, 2048));
    EXPECT_FALSE(packRects({{0, 0, 2049, 1}}, 2, 2048));
    // Padding is owed between rects and not at the sheet's edge, so a lone rect as large as the
    // limit still fits.
    const auto exact = packRects({{0, 0, 2048, 2048}}, 2, 2048);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->width, 2048);
    EXPECT_EQ(exact->height, 2048);
}
