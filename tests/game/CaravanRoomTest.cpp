/*
 * Exercises the caravan's room through the two ways an item can move: a finger on the stage that
 * lifts a placed item, and the notify calls that report a pick, drag, drop and select from the
 * stash. Each test builds a room with makeCaravan(), plays such a sequence and then reads the
 * layers, the save counter and the list in UserData. A move that is cut or cancelled must save
 * nothing and leave nothing behind, while a completed one ends with the room's list saved.
 */
#include "application/states/caravan/CaravanRoom.h"

#include <nlohmann/json.hpp>

#include "platform/display/Image.h"
#include "platform/host/Host.h"

#include "RoomFixture.h"
#include "application/components/scrollmenu/ScrollMenuItem.h"
#include "application/data/UserData.h"

namespace {

using nlohmann::json;
using roomtest::RoomTest;

const json STICKER = {{"id", 5}, {"type", "STICKER"}, {"x", 180}, {"y", 300}, {"scale", 1}};
const json WINDOW = {{"id", 3}, {"type", "WINDOW"}, {"x", 300}, {"y", 250}, {"scale", 1}};

// The caravan's room at full scale at the stage's origin, enabled, its interactive layer on top: room units are
// stage units and the trash band is the stage's bottom 40 units.
class CaravanRoomTest : public RoomTest {
protected:
    CaravanRoom& makeCaravan(const json& records = json::array()) {
        caravan = std::make_shared<CaravanRoom>(*services);
        room = caravan;
        host->stage().addChild(caravan);
        interactive = std::make_shared<platform::Sprite>();
        host->stage().addChild(interactive);
        caravan->setInteractiveContainer(interactive);
        caravan->reCreateScene(records);
        caravan->setEnabled(true);
        // A test that builds rooms in a loop shares this log between them, so it starts empty for
        // each room.
        trashShown.clear();
        caravan->showTrashIconSignal.add([this](bool visible, double) { trashShown.push_back(visible); });
        return *caravan;
    }
    void touch(platform::Host::TouchKind kind, float x, float y) {
        // The touch is only queued here; the frame that follows lets the room handle it before the
        // next one is sent.
        host->queueTouch(kind, x, y);
        frames();
    }
    static ScrollMenu::ItemPtr entry(int id, const std::string& type) {
        auto item = std::make_shared<ScrollMenuItem>();
        item->id = id;
        item->type = type;
        return item;
    }
    const json& saved() const { return UserData::getInstance().caravanList(); }
    // The saved list also holds records that a test did not put in, such as the avatar's, so the
    // checks look at one type at a time.
    json savedOfType(const std::string& type) const {
        json out = json::array();
        for (const json& record : saved())
            if (record["type"] == type) out.push_back(record);
        return out;
    }

    std::shared_ptr<CaravanRoom> caravan;
    std::shared_ptr<platform::Sprite> interactive;
    std::vector<bool> trashShown;
};

TEST_F(CaravanRoomTest, APlacedItemFollowsTheFingerAndIsThrownAwayOnlyOverTheBand) {
    CaravanRoom& r = makeCaravan(json::array({STICKER}));
    // The stage is 480 high and the band 40, so its top edge is at 440.
    EXPECT_EQ(r.trashBand().y, 440.0f);
    touch(platform::Host::TouchKind::Press, 180.0f, 290.0f);
    ASSERT_TRUE(r.liftedImage());
    EXPECT_EQ(r.liftedImage()->parent(), interactive.get());
    touch(platform::Host::TouchKind::Move, 200.0f, 300.0f);
    // The anchor rises 25 units above where the finger holds it.
    EXPECT_DOUBLE_EQ(r.liftedImage()->placeX(), 200.0);
    // The press was 10 units above the sticker's anchor at 300, and that grip is kept: 300 + 10 -
    // 25 = 285. The press was level with the anchor in x, so x is simply the finger's 200.
    EXPECT_DOUBLE_EQ(r.liftedImage()->placeY(), 285.0);
    EXPECT_EQ(r.saves(), 0) << "a drag saves nothing";
    touch(platform::Host::TouchKind::Move, 200.0f, 470.0f);
    EXPECT_FALSE(r.liftedImage()->isOutside);
    touch(platform::Host::TouchKind::Move, 200.0f, 300.0f);
    EXPECT_TRUE(r.liftedImage()->isOutside) << "dragged back out of the band it stays";
    touch(platform::Host::TouchKind::Move, 200.0f, 470.0f);
    touch(platform::Host::TouchKind::Release, 200.0f, 470.0f);
    EXPECT_FALSE(r.liftedImage());
    EXPECT_TRUE(r.wallLayer().itemList().empty());
    EXPECT_TRUE(removeSoundPlays());
    EXPECT_EQ(r.saves(), 1);
    EXPECT_TRUE(savedOfType("STICKER").empty());
    // One entry for each change, not for each move: hidden before the band is reached, shown on
    // entering, hidden on leaving, shown again on the way back and hidden by the release.
    EXPECT_EQ(trashShown, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(CaravanRoomTest, ATouchWithoutAMoveLeavesTheItemWhereItWas) {
    CaravanRoom& r = makeCaravan(json::array({STICKER, WINDOW}));
    // Both points lie above their item's anchor, the sticker's by 10 and the window's by 50, so a
    // release that placed the item anew from the finger would show up as a changed record.
    for (const platform::Point at : {platform::Point{180.0f, 290.0f}, platform::Point{300.0f, 200.0f}}) {
        touch(platform::Host::TouchKind::Press, at.x, at.y);
        ASSERT_TRUE(r.liftedImage());
        touch(platform::Host::TouchKind::Release, at.x, at.y);
    }
    EXPECT_EQ(savedOfType("STICKER"), json::array({STICKER}));
    EXPECT_EQ(savedOfType("WINDOW"), json::array({WINDOW}));
    EXPECT_FALSE(removeSoundPlays());
}

// A touch that ends without a release (focus lost, the room switched off) puts the item back as it was lifted,
// also over the band.
TEST_F(CaravanRoomTest, ACutTouchPutsTheLiftedItemBack) {
    for (const bool byFocus : {true, false}) {
        SCOPED_TRACE(byFocus ? "focus lost" : "room disabled");
        CaravanRoom& r = makeCaravan(json::array({WINDOW, STICKER}));
        touch(platform::Host::TouchKind::Press, 300.0f, 200.0f);
        ASSERT_TRUE(r.liftedImage());
        // The window is taken into the band first, because an ordinary release there would throw
        // it away.
        touch(platform::Host::TouchKind::Move, 250.0f, 470.0f);
        ASSERT_FALSE(r.liftedImage()->isOutside);
        // Kept here because the room drops its own hold on the lifted image when the touch is cut.
        const auto window = r.liftedImage();
        if (byFocus) {
            // A frame runs while the focus is away, so that the room handles the loss before the
            // focus returns.
            host->notifyFocus(false);
            frames();
            host->notifyFocus(true);
        } else {
            r.setEnabled(false);
        }
        frames();
        EXPECT_FALSE(r.liftedImage());
        EXPECT_EQ(window->parent(), &r.windowLayer());
        EXPECT_DOUBLE_EQ(window->placeX(), 300.0);
        EXPECT_DOUBLE_EQ(window->placeY(), 250.0);
        EXPECT_EQ(r.windowLayer().itemList().size(), 1u);
        // The window's sky mask has to come back with it, exactly once: none would leave the
        // window without its mask, two would mean a leftover from the drag.
        EXPECT_EQ(r.windowLayer().skyMaskList().size(), 1u);
        EXPECT_FALSE(r.windowLayer().marker());
        EXPECT_FALSE(r.windowLayer().currentMask());
        EXPECT_FALSE(removeSoundPlays());
        EXPECT_EQ(r.saves(), 0);
        EXPECT_EQ(trashShown.back(), false);
        r.destroy();
        host->stage().removeChildren();
    }
}

TEST_F(CaravanRoomTest, ASaveWhileAnItemIsLiftedKeepsItWhereItWasLiftedFrom) {
    CaravanRoom& r = makeCaravan(json::array({STICKER}));
    touch(platform::Host::TouchKind::Press, 180.0f, 290.0f);
    touch(platform::Host::TouchKind::Move, 400.0f, 200.0f);
    // A save can come in the middle of a drag. It must write the place the sticker was lifted
    // from, yet not disturb the drag itself.
    r.saveToDisk();
    EXPECT_EQ(savedOfType("STICKER"), json::array({STICKER}));
    EXPECT_DOUBLE_EQ(r.liftedImage()->placeX(), 400.0) << "the finger still holds it";
    touch(platform::Host::TouchKind::Release, 400.0f, 200.0f);
    EXPECT_EQ(savedOfType("STICKER")[0]["x"], 400);
}

// A stash drag placed by its select, or cancelled by a drop that no select follows: a cancel leaves no marker,
// mask, tint or pending picture, and the next tap adds a fresh item.
TEST_F(CaravanRoomTest, AStashDragIsPlacedBySelectOrCancelledByItsDrop) {
    struct Case {
        const char* type;
        int id;
        int layer;
    };
    // The window and the sticker go through the same steps, but only the window brings a sky mask
    // with it, so the mask checks matter most in the first case.
    for (const Case c : {Case{"WINDOW", 24, FurnitureLayer::WINDOW}, Case{"STICKER", 24, FurnitureLayer::STICKER}}) {
        SCOPED_TRACE(c.type);
        CaravanRoom& r = makeCaravan();
        FurnitureLayer& layer = r.layer(c.layer);
        const auto item = entry(c.id, c.type);
        // Up out of the strip, then back and released over it.
        r.notifyPickFromStash(item, {300.0f, 460.0f});
        ASSERT_TRUE(r.stashImage());
        EXPECT_TRUE(layer.marker());
        r.notifyDragFromStash({300.0f, 300.0f}, true);
        // A picture from the stash has no grip to keep, so its anchor is just 25 units above the
        // finger: 300 - 25 = 275.
        EXPECT_DOUBLE_EQ(r.stashImage()->placeY(), 275.0);
        // The last argument says whether the release was outside the strip. With false no select
        // will follow, so the drop itself has to clear everything away.
        r.notifyDropItemFromStash(item, {300.0f, 460.0f}, false);
        EXPECT_FALSE(r.stashImage());
        EXPECT_FALSE(layer.marker());
        EXPECT_TRUE(interactive->children().empty());
        EXPECT_FALSE(r.windowLayer().currentMask());
        EXPECT_TRUE(r.windowLayer().maskContainer()->children().empty());
        EXPECT_EQ(r.saves(), 0);

        // A tap then adds one item at random, with its mask.
        r.notifySelectItemFromStash(item);
        EXPECT_EQ(layer.itemList().size(), 1u);
        EXPECT_EQ(r.saves(), 1);

        // Out of the strip and released outside: placed where its marker stands.
        r.notifyPickFromStash(item, {500.0f, 460.0f});
        r.notifyDragFromStash({500.0f, 250.0f}, true);
        // Read before the drop, since this is the place the select has to give the new item.
        const double markerX = layer.marker()->placeX(), markerY = layer.marker()->placeY();
        r.notifyDropItemFromStash(item, {500.0f, 250.0f}, true);
        // A drop outside the strip adds nothing yet: the placement waits as pending until the
        // select arrives and completes it.
        EXPECT_TRUE(r.isPending());
        r.notifySelectItemFromStash(item);
        ASSERT_EQ(layer.itemList().size(), 2u);
        EXPECT_DOUBLE_EQ(layer.itemList().back()->placeX(), markerX);
        EXPECT_DOUBLE_EQ(layer.itemList().back()->placeY(), markerY);
        EXPECT_FALSE(r.stashImage());
        // The tap saved once and the placement once; the cancelled drag before them added nothing.
        EXPECT_EQ(r.saves(), 2);
        if (c.layer == FurnitureLayer::WINDOW) {
            EXPECT_EQ(r.windowLayer().skyMaskList().size(), 2u);
        }
        r.destroy();
        host->stage().removeChildren();
    }
}

TEST_F(CaravanRoomTest, AMaterialCardActsOnlyAboveItsLineAndACancelUntintsIt) {
    CaravanRoom& r = makeCaravan();
    const auto floor = entry(24, "FLOOR_MATERIAL");
    r.notifyPickFromStash(floor, {300.0f, 460.0f});
    r.notifyDragFromStash({300.0f, 400.0f}, true);
    EXPECT_EQ(r.materialFloor().floorImage()->color(), MaterialLayer::TINT_COLOR);
    r.notifyDropItemFromStash(floor, {300.0f, 460.0f}, false);
    EXPECT_EQ(r.materialFloor().floorImage()->color(), MaterialLayer::NO_COLOR);

    // Released outside the strip but below the floor's line: the same list is saved.
    const auto wallpaper = entry(24, "WALL_MATERIAL");
    r.notifyPickFromStash(wallpaper, {300.0f, 460.0f});
    r.notifyDragFromStash({50.0f, 480.0f}, true);
    r.notifyDropItemFromStash(wallpaper, {50.0f, 480.0f}, true);
    // Taken after the drop and before the select, so the comparison covers the select alone. The
    // select still counts as a save although the list stays the same.
    const json before = r.records();
    r.notifySelectItemFromStash(wallpaper);
    EXPECT_EQ(r.records(), before);
    EXPECT_EQ(r.saves(), 1);
    for (const auto& wall : r.materialWalls().wallList()) EXPECT_EQ(wall->color(), MaterialLayer::NO_COLOR);
}

TEST_F(CaravanRoomTest, TheAvatarMovesButIsNeverThrownAway) {
    CaravanRoom& r = makeCaravan();
    const auto avatar = r.roomLayer().characterImage();
    // The room was built from an empty list and chose the avatar's place itself, so the point to
    // press is worked out from its bounds.
    const platform::Rectangle box = avatar->getBounds(&host->stage());
    const float x = box.x + box.width / 2.0f, y = box.y + box.height / 2.0f;
    touch(platform::Host::TouchKind::Press, x, y);
    ASSERT_EQ(r.liftedImage(), avatar);
    // At 475 the finger is inside the band, which starts at 440, where a sticker would be thrown
    // away on release.
    touch(platform::Host::TouchKind::Move, x, 475.0f);
    touch(platform::Host::TouchKind::Release, x, 475.0f);
    EXPECT_EQ(r.roomLayer().itemList().size(), 1u);
    EXPECT_EQ(savedOfType("CHARACTER").size(), 1u);
    // The room may send no signal at all or a single hide; what counts is that the trash icon is
    // never shown for the avatar.
    EXPECT_TRUE(trashShown.empty() || trashShown == std::vector<bool>{false});
    EXPECT_FALSE(removeSoundPlays());
}

}  // namespace
