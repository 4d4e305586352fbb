/*
 * Checks the fixed furniture layouts of the 24 levels against the item data, the picture sizes and
 * the depth model of the floor. Level 0 is compared record by record, while the other levels are
 * held to rules: value ranges, layer edges, no overlaps, and stacks that rest on something.
 * Further tests cover the text answer that prints a layout and the depth functions that the rules
 * rely on. Levels count from 0, so 23 is the last one with records.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "application/data/AssetSizes.h"
#include "application/data/GameConstants.h"
#include "application/framework/ReadOuts.h"
#include "application/states/game/GameState.h"
#include "application/states/game/GetTodayRoomItemPositions.h"
#include "application/states/game/StandingDepth.h"

namespace {

using Records = std::vector<LayoutRecord>;

class RoomLayoutsTest : public ::testing::Test {
protected:
    void TearDown() override { GameConstants::resetInstanceForTests(); }
    // The comma expression resets the singleton before fetching it, so each test starts from fresh
    // constants; TearDown resets it again for the tests that follow.
    GameConstants& gc = (GameConstants::resetInstanceForTests(), GameConstants::getInstance());
};

struct Box {
    double left, top, right, bottom;
};

// Positive area in common; edges that only touch do not count.
bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

AssetSizes::Size furnitureSize(int uid) {
    // The uid is the index into the size table. A negative uid becomes a huge index, which at()
    // rejects by throwing instead of reading outside the table.
    const AssetSizes::FurnitureSize& f = AssetSizes::FURNITURE.at(static_cast<std::size_t>(uid));
    return {f.w, f.h};
}

// The picture of a flat record: bottom centre at (x, y), scale 1.
Box flatBox(const LayoutRecord& r) {
    // Windows have their own size lookup, because a window's id is a level and not a furniture
    // uid.
    const AssetSizes::Size s = r.type == "WINDOW" ? AssetSizes::window(r.id) : furnitureSize(r.id);
    return {r.x - s.w / 2, r.y - s.h, r.x + s.w / 2, r.y};
}

// Width on the floor: the avatar stands on its hit area.
double standingWidth(const LayoutRecord& r) {
    // Standing pictures shrink with depth, so the width is scaled here, unlike in flatBox.
    const double w = r.type == "CHARACTER" ? AssetSizes::CHARACTER_HITAREA.w : furnitureSize(r.id).w;
    return w * r.scale;
}

std::string describe(const LayoutRecord& r) { return r.type + " " + std::to_string(r.id); }

TEST_F(RoomLayoutsTest, LevelZeroIsTheFixedRoom) {
    // The columns are id, type, x, y, yPos, zPos and scale. Flat records place themselves with y,
    // standing ones with yPos and zPos, and the other columns stay 0. For the row 391.875 the
    // scale is 0.75 + 0.25 * 41.875 / 102, about 0.8526.
    const Records expected = {
        {0, "WINDOW", 553.75, 349, 0, 0, 1},
        {3, "WALL", 296.375, 229.625, 0, 0, 1},
        {0, "CHARACTER", 145, 0, 420, 0, 0.9675245098039216},
        {0, "ROOM", 321.125, 0, 391.875, 0, 0.8526348039215687},
        {2, "ROOM", 345.75, 0, 391.875, 66.07919730392157, 0.8526348039215687},
        {4, "ROOM", 257.875, 0, 391.875, 66.07919730392157, 0.8526348039215687},
        {5, "ROOM", 451.75, 0, 437.875, 0, 0.9653799019607843},
        {7, "ROOM", 311.5, 0, 408.875, 0, 0.8943014705882353},
        {9, "ROOM", 550, 0, 432.25, 0, 0.951593137254902},
        {6, "CEILING", 498.125, 228.5, 0, 0, 1},
    };
    const Records got = GetTodayRoomItemPositions::roomItemPositions(0);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        // Compares what is written out: flat records print y, standing ones yPos and zPos, so a
        // difference in a field that is not printed does not show here.
        EXPECT_EQ(got[i].toJson(), expected[i].toJson());
    }
    // The dumped text also pins the order of the keys and the form of the numbers, such as 145.0.
    EXPECT_EQ(got[2].toJson().dump(),
              R"({"id":0,"type":"CHARACTER","x":145.0,"yPos":420.0,"zPos":0.0,"scale":0.9675245098039216})");
}

TEST_F(RoomLayoutsTest, NoRoomBeyondTheLastDay) {
    for (unsigned level : {24u, 25u, 1000u, UINT_MAX})
        EXPECT_TRUE(GetTodayRoomItemPositions::roomItemPositions(level).empty()) << level;
}

TEST_F(RoomLayoutsTest, EveryCallGivesAFreshList) {
    Records first = GetTodayRoomItemPositions::roomItemPositions(3);
    const Records untouched = GetTodayRoomItemPositions::roomItemPositions(3);
    // The edits touch one list only. If they reached data shared between calls, the next list
    // would differ from the one taken before them.
    first.front().x = -1;
    first.pop_back();
    const Records again = GetTodayRoomItemPositions::roomItemPositions(3);
    ASSERT_EQ(again.size(), untouched.size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].toJson(), untouched[i].toJson());
}

// Every room keeps the rules of a level layout, on the picture sizes of the pack.
TEST_F(RoomLayoutsTest, EveryRoomIsFurnishedWithinTheRules) {
    // What each level must hold: the number of records, the number of windows, and the uids of the
    // items that stand on other items.
    struct Level {
        std::size_t records;
        int windows;
        std::set<int> stacked;
    };
    const Level levels[24] = {
        {10, 1, {2, 4}},
        {10, 1, {18, 20, 21}},
        {11, 2, {30, 33}},
        {10, 1, {40, 41, 44}},
        {11, 2, {54, 57, 58}},
        {12, 3, {64, 66}},
        {10, 1, {70, 71, 72, 73}},
        {11, 2, {84, 85, 86}},
        {12, 3, {94, 95, 97}},
        {12, 3, {}},
        {12, 3, {112, 113, 117}},
        {11, 2, {120}},
        {11, 2, {133, 137}},
        {11, 2, {140, 145}},
        {12, 3, {156}},
        {11, 2, {163, 166, 167}},
        {11, 2, {176, 177}},
        {11, 2, {182, 183}},
        {11, 2, {191, 201}},
        {12, 3, {205, 208, 209}},
        {11, 2, {}},
        {11, 2, {}},
        {11, 2, {234}},
        {11, 2, {244}},
    };
    // Bounds of the values over the whole table: x, y or yPos, zPos, scale.
    struct Range {
        double lo, hi;
        // The small margin absorbs rounding in computed values such as 172.92710135524797.
        bool holds(double v) const { return v >= lo - 1e-9 && v <= hi + 1e-9; }
    };
    struct Bounds {
        Range x, y, z, scale;
    };
    const std::map<std::string, Bounds> bounds = {
        {"WINDOW", {{172.875, 572}, {259.5, 349}, {0, 0}, {1, 1}}},
        {"WALL", {{125.375, 578.75}, {229.625, 293.5}, {0, 0}, {1, 1}}},
        {"CEILING", {{130.75, 551.25}, {197, 460}, {0, 0}, {1, 1}}},
        {"FLOOR", {{156.875, 538.75}, {383.375, 450}, {0, 0}, {1, 1}}},
        {"ROOM", {{125.625, 635}, {356.75, 450}, {0, 172.92710135524797}, {0.75, 0.9950980392156863}}},
        {"CHARACTER", {{137.5, 624.375}, {396.375, 438.125}, {0, 0}, {0.8636642156862745, 0.9675245098039216}}},
    };
    // Flat layers: left, right, lowest top edge, lowest bottom.
    struct FlatLayer {
        double left, right, topAtLeast, bottomAtMost;
    };
    const std::map<std::string, FlatLayer> flatLayers = {
        {"FLOOR", {80, 670, 348, 450}},
        {"WALL", {97, 653, 110, 349}},
        {"WINDOW", {97, 653, 110, 349}},
        {"CEILING", {62, 688, 100, 0}},
    };

    // Each level gets two passes: the first checks every record alone and collects counts and
    // uids, the second compares records with one another.
    for (unsigned level = 0; level < 24; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Level& want = levels[level];
        const Records list = GetTodayRoomItemPositions::roomItemPositions(level);
        EXPECT_EQ(list.size(), want.records);

        int characters = 0;
        int windows = 0;
        std::set<int> furniture;
        std::set<int> stacked;
        for (const LayoutRecord& r : list) {
            SCOPED_TRACE(describe(r));
            // Stops at an unknown type, for which the lookup on the next line would throw.
            ASSERT_TRUE(bounds.count(r.type));
            const Bounds& b = bounds.at(r.type);
            EXPECT_TRUE(b.x.holds(r.x)) << r.x;
            EXPECT_TRUE(b.y.holds(r.isStanding() ? r.yPos : r.y));
            EXPECT_TRUE(b.scale.holds(r.scale)) << r.scale;
            if (r.type == "CHARACTER") {
                ++characters;
                EXPECT_EQ(r.id, 0);
                EXPECT_EQ(r.zPos, 0);
            } else if (r.type == "WINDOW") {
                ++windows;
                // All windows of a level carry the level as their id, so they are counted and not
                // checked for duplicates.
                EXPECT_EQ(r.id, static_cast<int>(level));
            } else {
                const FurnitureData* row = gc.furnitureByUid(r.id);
                // The depth and height lookups further down use this row without another check, so
                // a missing one ends the test here.
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->level, static_cast<int>(level));
                EXPECT_TRUE(row->inGame);
                EXPECT_EQ(row->type, r.type);
                EXPECT_TRUE(furniture.insert(r.id).second) << "twice";
            }
            if (!r.isStanding()) {
                EXPECT_EQ(r.scale, 1);
                const Box box = flatBox(r);
                const FlatLayer& layer = flatLayers.at(r.type);
                EXPECT_GE(box.left, layer.left);
                EXPECT_LE(box.right, layer.right);
                // Ceiling items must hang from 100 exactly, while other flat pictures may lie
                // anywhere between their layer's top and bottom limits.
                if (r.type == "CEILING") {
                    EXPECT_EQ(box.top, 100);
                } else {
                    EXPECT_GE(box.top, layer.topAtLeast);
                    EXPECT_LE(box.bottom, layer.bottomAtMost);
                }
                // The remaining checks concern the floor and its depth, which flat records do not
                // have.
                continue;
            }
            EXPECT_TRUE(b.z.holds(r.zPos)) << r.zPos;
            // The depth scale of the row, but for the two records drawn at another scale.
            const bool otherScale = (level == 0 && r.type == "CHARACTER") || (level == 1 && r.id == 14);
            if (!otherScale) {
                EXPECT_NEAR(r.scale, 0.75 + 0.25 * (r.yPos - 350) / 102, 1e-12);
            }
            const double w = standingWidth(r);
            // The floor is narrower at the back, so the side limits depend on the row: the left
            // one is about 96.31 at 350 and 62 at 450.
            EXPECT_GE(r.x - w / 2, StandingDepth::leftBound(r.yPos));
            EXPECT_LE(r.x + w / 2, StandingDepth::rightBound(r.yPos));
            if (r.zPos > 0) {
                stacked.insert(r.id);
                // An item on top of another is not held to the floor depth rule; its row is
                // checked against its support in the second pass.
                continue;
            }
            const double depth = r.type == "CHARACTER" ? 5.0 : gc.furnitureByUid(r.id)->depth;
            // The floor begins at row 350, and an item needs its own depth in front of that: a
            // depth of 40 requires a yPos of at least 390.
            EXPECT_GE(r.yPos, 350 + depth);
        }
        EXPECT_EQ(characters, 1);
        EXPECT_EQ(windows, want.windows);
        const std::vector<int> questionItems = gc.getFurnitureInGameForLevel(static_cast<int>(level));
        // Equal sets mean that the level's items are all placed and no others are. Together with
        // the check for duplicates, each appears exactly once.
        EXPECT_EQ(furniture, std::set<int>(questionItems.begin(), questionItems.end()));
        EXPECT_EQ(stacked, want.stacked);

        for (std::size_t i = 0; i < list.size(); ++i) {
            const LayoutRecord& a = list[i];
            // A stacked item rests on the top of an item of its row that it overlaps, and its stack stands on
            // the floor.
            if (a.type == "ROOM" && a.zPos > 0) {
                SCOPED_TRACE("stacked " + describe(a));
                // The support must share the exact row, have its top at the item's zPos and
                // overlap it sideways. In level 0, items 2 and 4 at zPos 66.079 share the row
                // 391.875 with item 0, which stands on the floor.
                const bool onSupport = std::any_of(list.begin(), list.end(), [&](const LayoutRecord& s) {
                    if (&s == &a || s.type != "ROOM" || s.yPos != a.yPos) return false;
                    const AssetSizes::Size size = furnitureSize(s.id);
                    const double top =
                        StandingDepth::topOf(s.zPos, size.h, gc.furnitureByUid(s.id)->zHeightOffset, s.scale);
                    return std::abs(top - a.zPos) < 1e-9 &&
                           StandingDepth::overlapSideways(a.x, standingWidth(a), s.x, standingWidth(s));
                });
                EXPECT_TRUE(onSupport);
                // A support may itself be stacked, so this asks separately for an item of the same
                // row at floor height.
                EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const LayoutRecord& s) {
                    return s.type == "ROOM" && s.yPos == a.yPos && s.zPos == 0;
                }));
            }
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const LayoutRecord& b = list[j];
                SCOPED_TRACE(describe(a) + " and " + describe(b));
                if (!a.isStanding() && !b.isStanding()) {
                    // Windows and wall pictures share one surface, so they may not cover each
                    // other. Other flat types are compared only within their own type.
                    const bool wallPair = (a.type == "WINDOW" && (b.type == "WINDOW" || b.type == "WALL")) ||
                                          (b.type == "WINDOW" && a.type == "WALL");
                    if (a.type == b.type || wallPair) {
                        EXPECT_FALSE(overlaps(flatBox(a), flatBox(b)));
                    }
                } else if (a.isStanding() && b.isStanding() && a.zPos == 0 && b.zPos == 0 &&
                           StandingDepth::overlapSideways(a.x, standingWidth(a), b.x, standingWidth(b))) {
                    // Two things on the floor that overlap sideways need rows at least 10 apart,
                    // the character included. Rows 391.875 and 408.875, for example, are 17 apart.
                    // Stacked items are left out, since they share the row of their support.
                    EXPECT_GE(std::abs(a.yPos - b.yPos), 10);
                }
            }
        }
    }
}

TEST(LayoutReadOutTest, PrintsTheRecordsOfALevel) {
    ReadOuts readOuts;
    GameState::addReadOuts(readOuts);
    const ReadOuts::Answer level0 = readOuts.ask("layout", {"0"});
    ASSERT_TRUE(level0);
    // One line with the count comes first, then ten records, so record i is found at index i + 1.
    ASSERT_EQ(level0->size(), 11u);
    EXPECT_EQ(level0->front(), "records=10");
    EXPECT_EQ((*level0)[1], R"({"id":0,"type":"WINDOW","x":553.75,"y":349.0,"scale":1.0})");
    EXPECT_EQ((*level0)[5], R"({"id":2,"type":"ROOM","x":345.75,"yPos":391.875,"zPos":66.07919730392157,)"
                            R"("scale":0.8526348039215687})");
    // A level past the last one is still a valid question and gives a count of 0, unlike the
    // malformed arguments below.
    EXPECT_EQ(readOuts.ask("layout", {"24"}), (std::vector<std::string>{"records=0"}));
    // No argument, text, a negative number, trailing letters, two arguments and a number too large
    // for 32 bits must all give the same error line.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{}, {"x"}, {"-1"}, {"3a"}, {"1", "2"}, {"99999999999"}})
        EXPECT_EQ(readOuts.ask("layout", bad), (std::vector<std::string>{"error=layout takes one level number"}));
}

TEST(StandingDepthTest, DepthModelAndSideWalls) {
    // Rows outside 350 to 452 are held at the nearer end, so 300 scales like 350 and 500 like 452.
    // Between them the scale grows evenly from 0.75 to 1.
    EXPECT_DOUBLE_EQ(StandingDepth::scaleAt(350), 0.75);
    EXPECT_DOUBLE_EQ(StandingDepth::scaleAt(300), 0.75);
    EXPECT_DOUBLE_EQ(StandingDepth::scaleAt(452), 1.0);
    EXPECT_DOUBLE_EQ(StandingDepth::scaleAt(500), 1.0);
    EXPECT_DOUBLE_EQ(StandingDepth::scaleAt(420), 1.0 - 0.25 * (1.0 - 70.0 / 102.0));
    EXPECT_DOUBLE_EQ(StandingDepth::floorRow(340), 350);
    EXPECT_DOUBLE_EQ(StandingDepth::floorRow(460), 452);
    // The expected value is rounded to two decimals, hence the tolerance of half a hundredth.
    EXPECT_NEAR(StandingDepth::leftBound(350), 96.31, 0.005);
    EXPECT_NEAR(StandingDepth::rightBound(350), 652.69, 0.005);
    EXPECT_DOUBLE_EQ(StandingDepth::leftBound(450), 62);
    EXPECT_DOUBLE_EQ(StandingDepth::rightBound(450), 687);
    EXPECT_FALSE(StandingDepth::overlapSideways(0, 10, 10, 10));  // edges that only touch
    // The arguments are centre and width in pairs: 0 with 10 ends at 5, and 9.9 with 10 begins at
    // 4.9, so they share 0.1.
    EXPECT_TRUE(StandingDepth::overlapSideways(0, 10, 9.9, 10));
}

}  // namespace
