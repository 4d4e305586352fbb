/*
 * Checks the layer of standing furniture, where an item has a floor row (yPos) and a height above
 * the floor (zPos). The row sets scale and drawing order, and the height lets items stand on one
 * another. The tests lift, move and drop items as the interactive room does and follow the marker,
 * the target under the held item, the fall of a stack that lost its support, and the avatar, which
 * is moved through its hit area. That hit area is the first entry of the item list, so furniture
 * begins at index 1.
 */
#include <nlohmann/json.hpp>

#include "RoomFixture.h"
#include "application/data/GameConstants.h"

using nlohmann::json;
using roomtest::RoomTest;

namespace {

// Saved form of a standing item. The scale follows from the floor row alone, so a stacked item
// given its support's yPos also gets its support's scale.
json standing(int uid, double x, double yPos, double zPos) {
    return {{"id", uid},    {"type", "ROOM"}, {"x", x},
            {"yPos", yPos}, {"zPos", zPos},   {"scale", FurnitureRoomLayer::scaleOf(yPos)}};
}

// The uid is used as the index into the library.
const FurnitureData& row(int uid) {
    return GameConstants::getInstance().FURNITURE_LIBRARY[static_cast<std::size_t>(uid)];
}

// Lifts a placed item as the interactive room does at touch start.
void lift(FurnitureRoomLayer& layer, const ImageExtendedPtr& item) {
    // The marker is made from the item, and running tweens are ended before the items above it are
    // gathered. The flag starts as a drop inside the room; a test that throws the item away clears
    // it afterwards.
    item->removeFromParent();
    layer.createMarker(*item);
    layer.killTweens();
    layer.setItemsAboveCurrentItem(*item);
    item->isOutside = true;
}

// Places the held item first and then tracks the same point, since trackItem reads the item as
// well as the coordinates.
void moveTo(FurnitureRoomLayer& layer, const ImageExtendedPtr& item, double x, double y) {
    item->placeX(x);
    item->placeY(y);
    layer.trackItem(x, y, *item);
}

}  // namespace

TEST_F(RoomTest, DepthGivesScaleAndFloorRowAndTheItemsDepthPushesTheMarkerForward) {
    Room& r = makeRoom();
    FurnitureRoomLayer& layer = r.roomLayer();
    struct Case {
        double y, depth, scale, row;
    };
    // The scale runs from 0.75 at y 350 to 1 at y 452 and stays there beyond either end. The row
    // is held between 350 plus the depth and 452. For y 360 and depth 30 the row becomes 380,
    // while the scale is still that of 360, about 0.775. For y 420 the scale is 1 - 0.25 * 32 /
    // 102 = 47/51.
    const Case cases[] = {
        {360, 30, 1 - 0.25 * (1 - 10.0 / 102), 380},  // the scale stays the finger's
        {300, 5, 0.75, 355},
        {349, 0, 0.75, 350},
        {500, 5, 1.0, 452},
        {420, 0, 47.0 / 51.0, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        ImageExtendedPtr held = layer.createCurrentImage(2, "ROOM");
        // Overrides the depth the marker got from the picked item, so a case can choose its own.
        layer.marker()->depth = c.depth;
        moveTo(layer, held, 300, c.y);
        EXPECT_NEAR(held->placeScale(), c.scale, 1e-12);
        EXPECT_NEAR(layer.marker()->placeScale(), c.scale, 1e-12);
        EXPECT_DOUBLE_EQ(layer.marker()->yPos, c.row);
        EXPECT_DOUBLE_EQ(layer.marker()->placeY(), c.row);
        // Shown only where the item will not land under the finger.
        EXPECT_EQ(layer.marker()->visible(), c.row != c.y);
        layer.removeMarker();
    }
    // The side walls close in towards the back: the left bound is about 96.3 at row 350 and 62 at
    // row 450, as the held item below shows.
    EXPECT_NEAR(FurnitureRoomLayer::leftBound(350), 96.3137, 1e-4);
    EXPECT_NEAR(FurnitureRoomLayer::rightBound(350), 652.6863, 1e-4);
    // Held at the left edge of the front row, the marker keeps inside the slanted side wall.
    ImageExtendedPtr held = layer.createCurrentImage(0, "ROOM");
    moveTo(layer, held, 0, 450);
    EXPECT_NEAR(layer.marker()->placeX() - layer.marker()->width() / 2, 62.0, 1e-4);
}

TEST_F(RoomTest, TheHighestItemWhoseUpperHalfHoldsTheBottomIsTheTargetAndTiesGoToTheEarlier) {
    Room& r = makeRoom();
    // The first two are alike and stand on the same row, so at x 310, between them, both qualify
    // and the list order decides.
    r.reCreateScene(json::array({standing(0, 300, 420, 0), standing(0, 320, 420, 0), standing(1, 500, 380, 0)}));
    FurnitureRoomLayer& layer = r.roomLayer();
    const auto& items = layer.itemList();
    const ImageExtendedPtr first = items[1], second = items[2], tall = items[3];

    ImageExtendedPtr held = layer.createCurrentImage(4, "ROOM");
    // Three quarters of the height above its base, so well inside the upper half. The later check
    // at one quarter is inside the lower half.
    const double upperHalf = first->placeY() - first->height() * 0.75;
    moveTo(layer, held, 310, upperHalf);
    EXPECT_EQ(layer.snappingCandidate(), first);
    EXPECT_EQ(first->color(), FurnitureLayer::TINT_COLOR);
    EXPECT_EQ(second->color(), FurnitureLayer::NO_COLOR);
    // With a target the marker takes over its top as zPos, its floor row and its scale, so the
    // item will stand on it and not before or behind it.
    EXPECT_DOUBLE_EQ(layer.marker()->zPos, first->zTop());
    EXPECT_DOUBLE_EQ(layer.marker()->yPos, 420.0);
    EXPECT_DOUBLE_EQ(layer.marker()->placeScale(), first->placeScale());

    // The lower half of an item holds nothing.
    moveTo(layer, held, 310, first->placeY() - first->height() * 0.25);
    // Leaving the target must undo everything at once: no candidate, no tint, and the marker back
    // on the floor.
    EXPECT_FALSE(layer.snappingCandidate());
    EXPECT_EQ(first->color(), FurnitureLayer::NO_COLOR);
    EXPECT_DOUBLE_EQ(layer.marker()->zPos, 0.0);

    // The avatar's hit area counts like any item.
    const ImageExtendedPtr& hitArea = layer.characterImage();
    moveTo(layer, held, hitArea->placeX(), hitArea->placeY() - hitArea->height() * 0.9);
    EXPECT_EQ(layer.snappingCandidate(), hitArea);
    held->isOutside = true;
    // Placing the item on the hit area gives it that area's top as its height and clears the tint.
    layer.addCurrentItem(held);
    EXPECT_DOUBLE_EQ(held->zPos, hitArea->zTop());
    EXPECT_EQ(hitArea->color(), FurnitureLayer::NO_COLOR);
    (void)tall;
}

TEST_F(RoomTest, AStackLosingItsSupportFallsInItsShape) {
    // The table is lifted from under the box and the cup, then put elsewhere, thrown away, or
    // dropped on the box it used to carry.
    struct Case {
        const char* what;
        bool thrownAway;
        bool dropOnLowerWatched;
    };
    const Case cases[] = {
        {"moved away", false, false}, {"thrown away", true, false}, {"dropped on its own stack", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the room of the previous case is destroyed before the
        // next is made.
        if (room) room->destroy();
        Room& r = makeRoom();
        FurnitureRoomLayer& layer = r.roomLayer();
        // A table, a box on it and a cup on the box.
        const double s = FurnitureRoomLayer::scaleOf(400);
        // The scene is built in three calls because an item's zPos is the top of the one below,
        // known only once that exists. The calls add to the room and do not replace it.
        r.reCreateScene(json::array({standing(0, 300, 400, 0)}));
        const ImageExtendedPtr table = layer.itemList()[1];
        const double boxZ = table->zTop();
        r.reCreateScene(json::array({standing(5, 300, 400, boxZ)}));
        const ImageExtendedPtr box = layer.itemList()[2];
        const double cupZ = box->zTop();
        r.reCreateScene(json::array({standing(4, 302, 400, cupZ)}));
        const ImageExtendedPtr cup = layer.itemList()[3];
        // The cup's height above the box's base. The fall must keep it: with a box 40 high the cup
        // ends at 40, not at 0.
        const double gap = cupZ - boxZ;
        ASSERT_GT(gap, 0.0);

        lift(layer, table);
        // The cup does not touch the table but is watched too, since it rests on it through the
        // box.
        ASSERT_EQ(layer.watchList(), (std::vector<ImageExtendedPtr>{box, cup}));
        if (c.dropOnLowerWatched) {
            // Over the box, which falls with the cup: the table must follow them.
            moveTo(layer, table, box->placeX(), box->placeY() - box->height() * 0.9);
            ASSERT_EQ(layer.snappingCandidate(), box);
        } else {
            moveTo(layer, table, 550, 440);
        }
        table->isOutside = !c.thrownAway;
        layer.dropItem(table);
        frames(1);
        // Asked one frame after the drop, before the longer wait for the fall.
        const bool soundPlayed = removeSoundPlays();
        seconds(0.6);
        EXPECT_DOUBLE_EQ(box->zPos, 0.0);
        EXPECT_NEAR(cup->zPos, gap, 1e-9);
        // The drawn y must meet the place computed from row and height, which shows that the fall
        // has ended and matches the stored values.
        EXPECT_FLOAT_EQ(box->y(), static_cast<float>(box->spaceY()));
        EXPECT_FLOAT_EQ(cup->y(), static_cast<float>(cup->spaceY()));
        EXPECT_NEAR(box->placeScale(), s, 1e-12);
        if (c.thrownAway) {
            // The hit area, the box and the cup remain.
            EXPECT_EQ(layer.itemList().size(), 3u);
            EXPECT_FALSE(table->parent());
            EXPECT_TRUE(soundPlayed);
        } else if (c.dropOnLowerWatched) {
            // The target was itself falling, so the table must end on the box's top after the
            // fall, not where that top was when the table was dropped.
            EXPECT_NEAR(table->zPos, box->zTop(), 1e-9);
            EXPECT_FLOAT_EQ(table->y(), static_cast<float>(table->spaceY()));
        } else {
            EXPECT_DOUBLE_EQ(table->zPos, 0.0);
            EXPECT_FALSE(soundPlayed);
        }
        EXPECT_EQ(box->color(), FurnitureLayer::NO_COLOR);
    }
}

TEST_F(RoomTest, TheAvatarFollowsItsHitAreaLosesItsShadowWhenStackedAndIsPutDownByRemoveAll) {
    Room& r = makeRoom();
    r.reCreateScene(json::array({standing(0, 300, 420, 0)}));
    FurnitureRoomLayer& layer = r.roomLayer();
    const ImageExtendedPtr table = layer.itemList()[1];
    const ImageExtendedPtr& hitArea = layer.characterImage();
    const Character& avatar = *r.character();

    lift(layer, hitArea);
    // The marker of the avatar is fully transparent, unlike the 0.2 of a furniture marker.
    EXPECT_FLOAT_EQ(layer.marker()->alpha(), 0.0f);
    moveTo(layer, hitArea, 300, table->placeY() - table->height() * 0.8);
    EXPECT_FLOAT_EQ(avatar.x(), 300.0f);
    // The avatar is drawn at 0.7 of the hit area's scale and, as checked after the drop, 67 times
    // that scale below it.
    EXPECT_NEAR(avatar.scaleX(), 0.7 * hitArea->scaleX(), 1e-6);
    layer.dropItem(hitArea);
    EXPECT_DOUBLE_EQ(hitArea->zPos, table->zTop());
    EXPECT_FALSE(avatar.isShadowVisible());
    EXPECT_FLOAT_EQ(avatar.y(), static_cast<float>(hitArea->spaceY() + 67 * hitArea->scaleY()));
    // Thrown away it never is.
    lift(layer, hitArea);
    // The flag that removes furniture has no such effect on the hit area, which keeps its place at
    // the front of the list.
    hitArea->isOutside = false;
    layer.dropItem(hitArea);
    EXPECT_EQ(layer.itemList().front(), hitArea);

    // Empties the layer except for the hit area, which returns to the floor; with the stack gone
    // the shadow comes back.
    layer.removeAll();
    ASSERT_EQ(layer.itemList().size(), 1u);
    EXPECT_DOUBLE_EQ(hitArea->zPos, 0.0);
    EXPECT_FLOAT_EQ(hitArea->y(), static_cast<float>(hitArea->yPos));
    EXPECT_TRUE(avatar.isShadowVisible());
    EXPECT_FALSE(table->parent());
}

TEST_F(RoomTest, DepthSortDrawsFartherItemsFirstAndTheAvatarBesideItsHitArea) {
    Room& r = makeRoom();
    r.reCreateScene(json::array(
        {standing(1, 200, 440, 0), standing(1, 300, 360, 0), standing(2, 250, 400, 0), standing(4, 260, 400, 30)}));
    FurnitureRoomLayer& layer = r.roomLayer();
    std::vector<std::string> order;
    // The order of the children is the drawing order, the first being the farthest back.
    for (const auto& child : layer.children())
        order.push_back(child->name() + "@" + std::to_string(static_cast<int>(child->y())));
    auto named = [](int uid) { return GameConstants::getInstance().getFurnitureTextureName(uid); };
    // Sorting goes by floor row, not by drawn y. The item on row 400 at height 30 is drawn at 370
    // yet comes after the one at 400, as the higher of two on a row. The avatar is drawn at about
    // 481 but stays with its hit area on row 420, before the item at 440.
    const std::vector<std::string> expected = {named(1) + "@360",
                                               named(2) + "@400",
                                               named(4) + "@370",
                                               "character_hitarea@420",
                                               "character@" + std::to_string(static_cast<int>(420 + 67 * 47.0 / 51)),
                                               named(1) + "@440"};
    EXPECT_EQ(order, expected);
}

TEST_F(RoomTest, ATappedItemStandsOnTheFloorAndDrops) {
    Room& r = makeRoom();
    FurnitureRoomLayer& layer = r.roomLayer();
    // A table already stands in the room, yet the tapped item must land on the floor and not on
    // top of it.
    r.reCreateScene(json::array({standing(0, 300, 400, 0)}));
    random.values = {0.5, 0.999};
    layer.addNewItem(4, "ROOM");
    const ImageExtendedPtr item = layer.itemList().back();
    EXPECT_DOUBLE_EQ(item->zPos, 0.0);
    EXPECT_LT(item->yPos, 413.0);
    // The depth pushes the nearest-to-the-wall row forward here as it does for the marker.
    EXPECT_GE(item->yPos, 350 + row(4).depth);
    // The stored row is final at once, while the picture starts at 30 and falls to that row during
    // the next second.
    EXPECT_FLOAT_EQ(item->y(), 30.0f);
    seconds(1.0);
    EXPECT_FLOAT_EQ(item->y(), static_cast<float>(item->yPos));
    EXPECT_NEAR(item->placeScale(), FurnitureRoomLayer::scaleOf(item->yPos), 1e-12);
}

TEST_F(RoomTest, AStackedItemRevealedOverAHiddenSupportLandsOnItsFloorRow) {
    Room& r = makeRoom();
    r.reCreateScene(json::array({standing(0, 300, 400, 0)}));
    FurnitureRoomLayer& layer = r.roomLayer();
    const ImageExtendedPtr table = layer.itemList()[1];
    r.reCreateScene(json::array({standing(4, 300, 400, table->zTop())}));
    const ImageExtendedPtr cup = layer.itemList()[2];

    layer.fadeAway(row(0), 0.0);
    seconds(1.0);
    layer.gameAnimateIn(row(4), 0.0);
    seconds(1.0);
    // A table that was faded out still holds the cup, so the drop ends at the stacked place.
    EXPECT_FLOAT_EQ(cup->y(), static_cast<float>(cup->spaceY()));

    // A table hidden by hideNow no longer holds it: the same drop now ends on the floor row, 400.
    layer.hideNow(row(0));
    layer.gameAnimateIn(row(4), 0.0);
    seconds(1.0);
    EXPECT_FLOAT_EQ(cup->y(), 400.0f);
    // A kill mid-drop puts it back where it rests.
    layer.gameAnimateIn(row(4), 0.0);
    frames(10);
    layer.killTweens();
    EXPECT_FLOAT_EQ(cup->y(), static_cast<float>(cup->spaceY()));
}
