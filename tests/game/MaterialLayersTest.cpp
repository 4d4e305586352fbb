/*
 * Tests how the room's wallpapers and floor change when a card is dragged over them and dropped,
 * and how their pictures arrive. A drag goes through trackItem(), which tints what the card would
 * change, and dropItem(), which changes the ids at once and clears the tint. The picture follows
 * when its file has loaded, so ids and textures are checked apart. The back wall's id is also kept
 * in UserData, which drops and removeAll() write but setUp() does not.
 */
#include <nlohmann/json.hpp>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

#include "RoomFixture.h"
#include "application/data/UserData.h"

using nlohmann::json;
using roomtest::RoomTest;

namespace {

// Compares the texture objects and not their pixels, so the picture must hold the very texture the
// store has under that name.
bool shows(const platform::Image& picture, const std::string& name) {
    return picture.texture() == AssetStore::getInstance().stateAssetsManager->getTexture(name);
}

// Reads the stored data itself, so a value changed only in memory is noticed.
int storedBackWall() { return UserData::getInstance().storeData()["users"][0]["backWall"].get<int>(); }

}  // namespace

TEST_F(RoomTest, TheWallHitTestFindsTheSideUnderAPoint) {
    struct Case {
        double x, y;
        int side;
    };
    // Side 0 is the back wall, 1 the left, 2 the right and -1 none. The left edge falls between x
    // 97 and 97.5, the right one at 652, and the back wall ends above y 350. The side walls reach
    // lower and slant: at y 420, x 70 is still on the left wall but x 80 is not.
    const Case cases[] = {{80, 300, 1},   {97, 300, 1},  {97.5, 300, 0}, {300, 300, 0}, {651.9, 349, 0},
                          {652, 300, 2},  {670, 300, 2}, {400, 400, -1}, {70, 420, 1},  {80, 420, -1},
                          {300, 350, -1}, {680, 420, 2}, {670, 440, -1}};
    for (const Case& c : cases) EXPECT_EQ(MaterialWallsLayer::hitTest(c.x, c.y), c.side) << c.x << ", " << c.y;
}

TEST_F(RoomTest, AWallpaperDropChangesTheWallUnderItOrAllThreeAndWritesTheBackWall) {
    Room& r = makeRoom();
    MaterialWallsLayer& walls = r.materialWalls();
    EXPECT_EQ(UserData::getInstance().backWall(), 24);
    struct Case {
        double x, y;
        std::array<unsigned, 3> ids;
    };
    // Each drop uses a new id, so every change shows.
    const Case cases[] = {{300, 450, {24, 24, 24}}, {80, 300, {24, 1, 24}}, {300, 300, {2, 1, 24}},
                          {670, 300, {2, 1, 3}},    {400, 400, {4, 4, 4}},  {400, 449, {5, 5, 5}}};
    unsigned id = 0;
    for (const Case& c : cases) {
        ImageExtendedPtr card = walls.createCurrentImage(id++, "WALL_MATERIAL");
        card->placeX(c.x);
        card->placeY(c.y);
        walls.trackItem(c.x, c.y);
        const int side = MaterialWallsLayer::hitTest(c.x, c.y);
        // The tint shows beforehand what the drop will do: one wall when the card is over it, all
        // three when it is over none, and nothing from y 450 down.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(walls.wallList()[s]->color(),
                      c.y < 450 && (side < 0 || side == s) ? MaterialLayer::TINT_COLOR : MaterialLayer::NO_COLOR);
        walls.dropItem(card);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(walls.wallId(s), c.ids[s]) << c.x << ", " << c.y << " side " << s;
            EXPECT_EQ(walls.wallList()[s]->color(), MaterialLayer::NO_COLOR);
        }
        // Wall 0 is the one that is stored. Both values must agree after each drop, also when the
        // drop left that wall alone.
        EXPECT_EQ(UserData::getInstance().backWall(), static_cast<int>(c.ids[0]));
        EXPECT_EQ(storedBackWall(), static_cast<int>(c.ids[0]));
    }
    // The ids were right at once, but the pictures may still have to load.
    seconds(0.5);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(shows(*walls.wallList()[s], MaterialWallsLayer::textureName(5, s)));
    // Removing everything goes back to material 24 and stores that too.
    walls.removeAll();
    EXPECT_EQ(storedBackWall(), 24);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(walls.wallId(s), 24u);
}

// The limit itself is outside: y 445 neither tints nor changes the floor, while 444 does both. The
// same card is used again after the drop that was turned down.
TEST_F(RoomTest, AFloorCardChangesTheFloorAbove445Only) {
    Room& r = makeRoom();
    MaterialFloorLayer& floor = r.materialFloor();
    ImageExtendedPtr card = floor.createCurrentImage(3, "FLOOR_MATERIAL");
    card->placeX(900);
    card->placeY(445);
    floor.trackItem(900, 445);
    EXPECT_EQ(floor.floorImage()->color(), MaterialLayer::NO_COLOR);
    floor.dropItem(card);
    EXPECT_EQ(floor.floorId(), 24u);
    card->placeY(444);
    floor.trackItem(900, 444);
    EXPECT_EQ(floor.floorImage()->color(), MaterialLayer::TINT_COLOR);
    floor.dropItem(card);
    EXPECT_EQ(floor.floorId(), 3u);
    EXPECT_EQ(floor.floorImage()->color(), MaterialLayer::NO_COLOR);
    json list = json::array();
    floor.aggregateItemArray(list);
    EXPECT_EQ(list, json::parse(R"([{"id":3,"type":"FLOOR_MATERIAL"}])"));
    floor.removeAll();
    EXPECT_EQ(floor.floorId(), 24u);
}

TEST_F(RoomTest, SetUpNeverWritesTheBackWall) {
    loadStateFiles({"images/room/{0}x/wall_7_0.jpg", "images/room/{0}x/wall_8_1.png", "images/room/{0}x/wall_9_2.png"});
    room = std::make_shared<Room>(*services);
    // The ids come in the order back, left, right, so index 1 must show material 8. The back wall
    // now has id 7, yet UserData stays at 24.
    room->materialWalls().setUp({7, 8, 9});
    EXPECT_EQ(UserData::getInstance().backWall(), 24);
    EXPECT_TRUE(shows(*room->materialWalls().wallList()[1], "wall_8_1"));
    // setUp() does not load on demand as setFloor() does: it throws for floor 13, which this test
    // has not loaded.
    EXPECT_THROW(room->materialFloor().setUp(13), std::invalid_argument);
}

TEST_F(RoomTest, AFloorNotYetLoadedLeavesTheOldOneUntilTheLatestIdHasLoaded) {
    Room& r = makeRoom();
    MaterialFloorLayer& floor = r.materialFloor();
    // The reference stays good through the test, because only the texture of this image is
    // exchanged.
    const platform::Image& picture = *floor.floorImage();
    floor.setFloor(10);
    // Asked for before 10 has arrived, so 10 is out of date when it does. Every frame is checked,
    // since a short flash of it would not be seen at the end.
    floor.setFloor(11);
    EXPECT_TRUE(shows(picture, "floor_24"));
    bool sawTen = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        sawTen = sawTen || shows(picture, "floor_10");
    }
    EXPECT_FALSE(sawTen);
    EXPECT_TRUE(shows(picture, "floor_11"));
    // Back to a loaded one: at once.
    floor.setFloor(10);
    EXPECT_TRUE(shows(picture, "floor_10"));
}

TEST_F(RoomTest, ALoadOnDemandAnswersOnlyItsOwnLoadAndNotAfterDestroy) {
    Room& r = makeRoom();
    MaterialFloorLayer& floor = r.materialFloor();
    // Another part's load finishing first does not show the floor early.
    AssetStore& store = AssetStore::getInstance();
    store.stateAssetsManager->enqueue(store.assetPathHelper->addPath("images/room/{0}x/wall_12_0.jpg"));
    store.loadStateAssets("RoomTest");
    // Asked for while the wall's load is still under way, so two loads are open at once.
    floor.setFloor(12);
    int calls = 0;
    // The callback also runs, once, when no such picture exists. Whoever waits must then look the
    // texture up and be ready to find none.
    floor.loadStaticTexture("floor_missing", [&calls] { ++calls; });
    seconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(floor.getStaticTexture("floor_missing"));
    EXPECT_TRUE(shows(*floor.floorImage(), "floor_12"));

    // A file that cannot be read leaves the floor as it was, never the missing-picture stand-in.
    const std::filesystem::path root = AssetStore::getInstance().stateAssetsManager->manager().root();
    // With the root moved to another folder the file of floor 14 cannot be found. The id changes
    // all the same and only the picture stays behind. The root is put back before the next load.
    AssetStore::getInstance().stateAssetsManager->setRoot(folder);
    floor.setFloor(14);
    seconds(1.0);
    EXPECT_TRUE(shows(*floor.floorImage(), "floor_12"));
    EXPECT_EQ(floor.floorId(), 14u);
    AssetStore::getInstance().stateAssetsManager->setRoot(root);

    floor.setFloor(13);
    // Floor 13 is still loading here. Its late arrival must not touch the destroyed room's image,
    // which the test can still read.
    r.destroy();
    seconds(1.0);
    EXPECT_TRUE(shows(*floor.floorImage(), "floor_12"));
}
