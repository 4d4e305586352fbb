/*
 * Plays the room behind the memory game through its life: built from level 0's layout, its items
 * faded away, single ones brought back, and the dimming overlay lifted and restored. The deck and
 * the scene come from the same layout, which is what lets each question's row be found again as an
 * item in a furniture layer. Time moves only through seconds(), and the tests read alpha and
 * visibility between the steps.
 */
#include "application/states/game/GameRoom.h"

#include <nlohmann/json.hpp>

#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

#include "RoomFixture.h"
#include "application/data/FurnitureData.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/states/game/BuildTodayMemoryCardTripletDataList.h"
#include "application/states/game/GetTodayRoomItemPositions.h"

namespace {

class GameRoomTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        loadStateFiles({"images/room/{0}x/floor_0.jpg", "images/room/{0}x/wall_0_0.jpg",
                        "images/room/{0}x/wall_0_1.png", "images/room/{0}x/wall_0_2.png"});
    }
    // The room goes before the base fixture, because it was built on that fixture's services. It
    // is null when a test stopped before makeLevelRoom().
    void TearDown() override {
        if (gameRoom) gameRoom->destroy();
        gameRoom.reset();
        RoomTest::TearDown();
    }
    // Hands the room its deck first, then builds the scene, then puts it on the stage. The deck is
    // kept as a member so that it lives as long as the test.
    GameRoom& makeLevelRoom() {
        const std::vector<LayoutRecord> layout = GetTodayRoomItemPositions::roomItemPositions(0);
        BuildTodayMemoryCardTripletDataList builder(GameConstants::getInstance(), UserData::getInstance(), random);
        deck = builder.todayCardInGameList(layout);
        gameRoom = std::make_shared<GameRoom>(*services, 0u);
        gameRoom->setMemoryCardTripletDataList(deck);
        nlohmann::json list = nlohmann::json::array();
        // Each record passes through text, which turns its own JSON value into an nlohmann one.
        for (const LayoutRecord& record : layout) list.push_back(nlohmann::json::parse(record.toJson().dump()));
        gameRoom->reCreateScene(list);
        host->stage().addChild(gameRoom);
        return *gameRoom;
    }
    // Finds the item by the row's id within the layer of its type. The layer index is dereferenced
    // unchecked, so the row's type must have a layer.
    ImageExtendedPtr itemOf(const FurnitureData& row) const {
        return gameRoom->layer(*FurnitureLayer::layerIndexOf(row.type)).findItemById(static_cast<unsigned>(row.id));
    }

    std::vector<MemoryCardTripletData> deck;
    std::shared_ptr<GameRoom> gameRoom;
};

TEST_F(GameRoomTest, TakesTheLevelsMaterialsNoTouchAndItsEightItemsToRemember) {
    GameRoom& room = makeLevelRoom();
    EXPECT_FALSE(room.touchable());
    for (int i = 0; i < FurnitureLayer::NUM_LAYERS; ++i) EXPECT_FALSE(room.layer(i).touchable());
    const nlohmann::json records = room.records();
    for (const nlohmann::json& record : records)
        if (record["type"] == "FLOOR_MATERIAL" || record["type"] == "WALL_MATERIAL") {
            EXPECT_EQ(record["id"], 0) << record;
        }
    ASSERT_EQ(room.itemsToRemember().size(), 8u);
    for (const FurnitureData* row : room.itemsToRemember()) EXPECT_TRUE(itemOf(*row)) << row->libraryUID;
    // The overlay is the room's topmost child, at rest.
    EXPECT_EQ(room.getChildAt(room.numChildren() - 1), room.roomOverlay());
    EXPECT_FLOAT_EQ(room.roomOverlay()->alpha(), GameRoom::ROOM_OVERLAY_ALPHA_VALUE);
}

TEST_F(GameRoomTest, ItemsFadeAwayLastQuestionFirstAndComeBackOneAtATime) {
    GameRoom& room = makeLevelRoom();
    room.fadeAwayItemsToRemember();
    // The list is in question order: the front belongs to the first question, the back to the
    // last.
    const FurnitureData& first = *room.itemsToRemember().front();
    const FurnitureData& last = *room.itemsToRemember().back();
    // The last question's item starts after 0.25 s, the first one's only after 2 s.
    seconds(0.5);
    EXPECT_LT(itemOf(last)->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(itemOf(first)->alpha(), 1.0f);
    // 2.8 s in all. With eight items starting 0.25 s apart, the first question's item starts at 8
    // x 0.25 = 2 s and has had 0.8 s to fade.
    seconds(2.3);
    for (const FurnitureData* row : room.itemsToRemember())
        EXPECT_FALSE(itemOf(*row)->visible() && itemOf(*row)->alpha() > 0.0f);

    // Items are asked for by libraryUID here, while itemOf() looks them up by id. A UID that no
    // question uses leaves a trace message and brings nothing back.
    room.showFurniture(static_cast<unsigned>(first.libraryUID), 0.85);
    room.showFurniture(999999u);
    EXPECT_TRUE(traced("no item to remember"));
    seconds(3.0);
    EXPECT_TRUE(itemOf(first)->visible());
    EXPECT_FLOAT_EQ(itemOf(first)->alpha(), 1.0f);
    EXPECT_FALSE(itemOf(last)->visible() && itemOf(last)->alpha() > 0.0f);

    room.hideAllFurniture();
    EXPECT_FALSE(itemOf(first)->visible());
}

TEST_F(GameRoomTest, TwoQuickLiftsOfTheDimmingEndDimmedAndZeroAlphaHidesIt) {
    GameRoom& room = makeLevelRoom();
    room.hideAndShowRoomOverlay();
    seconds(0.3);
    EXPECT_LT(room.roomOverlay()->alpha(), GameRoom::ROOM_OVERLAY_ALPHA_VALUE);
    seconds(0.7);
    // This second lift starts 1.0 s after the first. Whatever the first one still had to do must
    // not leave the overlay at another alpha.
    room.hideAndShowRoomOverlay();
    seconds(2.1);
    EXPECT_FLOAT_EQ(room.roomOverlay()->alpha(), GameRoom::ROOM_OVERLAY_ALPHA_VALUE);
    EXPECT_TRUE(room.roomOverlay()->visible());

    room.setRoomOverlayAlpha(0.0f);
    // Alpha 0 also clears the visible flag, so showRoomOverlay() has to set it again as well as
    // raise the alpha.
    EXPECT_FALSE(room.roomOverlay()->visible());
    room.showRoomOverlay();
    seconds(0.6);
    EXPECT_TRUE(room.roomOverlay()->visible());
    EXPECT_FLOAT_EQ(room.roomOverlay()->alpha(), GameRoom::ROOM_OVERLAY_ALPHA_VALUE);
    // Its tweens end with the room.
    room.hideAndShowRoomOverlay();
    // The test still holds the room, so its overlay can be asked for after destroy(). TearDown()
    // calls destroy() once more, so a second call has to be harmless.
    room.destroy();
    EXPECT_FALSE(services->tweens.isTweening(room.roomOverlay().get()));
}

}  // namespace
