#include "application/data/AssetSizes.h"

#include <gtest/gtest.h>
#include <string_view>

#include "application/data/CatalogueRows.h"

namespace {

// Room geometry the layers clamp to: the back wall's span for wall items, the floor strip for rugs, the floor's
// narrowest row for standing pieces.
constexpr double WALL_SPAN_W = 653 - 97, WALL_SPAN_H = 349 - 110;
constexpr double FLOOR_SPAN_W = 670 - 80, FLOOR_SPAN_H = 450 - 348;
constexpr double BACK_ROW_W = 652.69 - 96.31;
// Ceiling pieces in the level layouts hang with their bottom between y 197 and 460 below the ceiling line at 100.
constexpr double CEILING_MIN_H = 197 - 100, CEILING_MAX_H = 460 - 100;

TEST(AssetSizes, FurnitureTableFollowsTheCatalogue) {
    ASSERT_EQ(AssetSizes::FURNITURE.size(), CatalogueRows::FURNITURE.size());
    for (const auto& row : CatalogueRows::FURNITURE) {
        const auto& size = AssetSizes::FURNITURE[static_cast<std::size_t>(row.uid)];
        EXPECT_EQ(size.level, row.level) << "uid " << row.uid;
        EXPECT_EQ(size.id, row.id) << "uid " << row.uid;
    }
}

TEST(AssetSizes, EveryPieceFitsWhereItsLayerPutsIt) {
    for (const auto& row : CatalogueRows::FURNITURE) {
        const AssetSizes::Size s = AssetSizes::furniture(row.uid);
        const std::string_view type = row.type;
        SCOPED_TRACE(testing::Message() << "uid " << row.uid << " " << type << " " << s.w << " x " << s.h);
        ASSERT_GT(s.w, 0);
        ASSERT_GT(s.h, 0);
        if (type == "ROOM") {
            // Stacked items rest zHeightOffset below the top: that surface must lie inside the picture.
            EXPECT_GT(s.h, row.zHeightOffset);
            EXPECT_LE(s.w, BACK_ROW_W);
        } else if (type == "WALL") {
            EXPECT_LE(s.w, WALL_SPAN_W);
            EXPECT_LE(s.h, WALL_SPAN_H);
        } else if (type == "FLOOR") {
            EXPECT_LE(s.w, FLOOR_SPAN_W);
            EXPECT_LE(s.h, FLOOR_SPAN_H);
        } else {
            ASSERT_EQ(type, "CEILING");
            if (row.inGame && row.level < 24) {
                EXPECT_GE(s.h, CEILING_MIN_H);
                EXPECT_LE(s.h, CEILING_MAX_H);
            }
        }
    }
}

TEST(AssetSizes, WindowsFrameTheirGlassOnTheBackWall) {
    for (int id = 0; id <= 26; ++id) {
        if (id == 25) continue;  // no window 25
        SCOPED_TRACE(testing::Message() << "window " << id);
        const AssetSizes::Rect glass = AssetSizes::windowGlass(id);
        const AssetSizes::Size picture = AssetSizes::window(id);
        EXPECT_LE(glass.x + glass.w, picture.w);
        EXPECT_LE(glass.y + glass.h, picture.h);
        EXPECT_LE(picture.w, WALL_SPAN_W);
        EXPECT_LE(picture.h, WALL_SPAN_H);
    }
    const AssetSizes::Rect first = AssetSizes::windowGlass(0);
    EXPECT_DOUBLE_EQ(first.x, 8);
    EXPECT_DOUBLE_EQ(first.y, 11.5);
    EXPECT_DOUBLE_EQ(first.w, 110.5);
    EXPECT_DOUBLE_EQ(first.h, 164);
}

TEST(AssetSizes, LookupsOutsideTheTablesGiveNothing) {
    EXPECT_DOUBLE_EQ(AssetSizes::furniture(-1).w, 0);
    EXPECT_DOUBLE_EQ(AssetSizes::furniture(262).h, 0);
    EXPECT_DOUBLE_EQ(AssetSizes::windowGlass(27).w, 0);
    EXPECT_FALSE(AssetSizes::namedSize("NO_SUCH_SIZE"));
}

}  // namespace
