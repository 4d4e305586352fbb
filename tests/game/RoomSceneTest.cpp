/*
 * Builds rooms from JSON record lists and reads them back, checking that a layout survives the
 * round trip. The tests take a Room from makeRoom(), feed reCreateScene() an array and then
 * inspect records(), the layers or the avatar. SAVED is the shared reference: one test expects it
 * back unchanged, another mixes unusable records into it and expects the same result. Skipped
 * records leave trace lines, which the tests read from the fixture.
 */
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/display/Image.h"

#include "RoomFixture.h"
#include "application/data/UserData.h"
#include "application/states/caravan/FurnitureRoomLayer.h"
#include "application/states/caravan/FurnitureWindowLayer.h"
#include "application/states/caravan/MaterialFloorLayer.h"
#include "application/states/caravan/MaterialWallsLayer.h"
#include "application/states/character/Character.h"

using nlohmann::json;
using roomtest::RoomTest;

namespace {

// records() writes these four at the end even when the loaded list names no materials, so expected
// lists must finish with them in this order: floor, then wall sides 0, 1 and 2.
const json DEFAULT_MATERIALS = json::parse(R"([{"id":24,"type":"FLOOR_MATERIAL"},
    {"side":0,"id":24,"type":"WALL_MATERIAL"},{"side":1,"id":24,"type":"WALL_MATERIAL"},
    {"side":2,"id":24,"type":"WALL_MATERIAL"}])");

// One of every item record, in save order, with reals as layouts carry them.
const json SAVED = json::parse(R"([
    {"id":15,"type":"FLOOR","x":250.12345678901234,"y":430,"scale":1},
    {"id":3,"type":"WINDOW","x":300,"y":250,"scale":1},
    {"id":4,"type":"WINDOW","x":340.25,"y":260,"scale":1},
    {"id":3,"type":"WALL","x":520,"y":220,"scale":1},
    {"id":5,"type":"STICKER","x":180,"y":300,"scale":1},
    {"id":13,"type":"WALL","x":400,"y":200,"scale":1},
    {"id":0,"type":"CHARACTER","x":560,"yPos":430,"zPos":0,"scale":0.9607843137254902},
    {"id":0,"type":"ROOM","x":330,"yPos":400,"zPos":0,"scale":0.8725490196078431},
    {"id":4,"type":"ROOM","x":320,"yPos":400,"zPos":67.62254901960785,"scale":0.8725490196078431},
    {"id":6,"type":"CEILING","x":420,"y":228.5,"scale":1},
    {"id":24,"type":"FLOOR_MATERIAL"},
    {"side":0,"id":24,"type":"WALL_MATERIAL"},{"side":1,"id":24,"type":"WALL_MATERIAL"},
    {"side":2,"id":24,"type":"WALL_MATERIAL"}])");

}  // namespace

// Index 0 is the sky, 1 and 2 the materials, 3 to 7 the furniture layers and 8 the shadow. The
// shadow must stay last, since its multiply blend darkens only what is already drawn beneath it.
TEST_F(RoomTest, ChildrenStandInDrawingOrderAndTheSizeIsTheSkys) {
    Room& r = makeRoom();
    ASSERT_EQ(r.numChildren(), 9);
    EXPECT_EQ(r.getChildAt(0)->name(), "sky_day");
    EXPECT_EQ(r.getChildAt(1).get(), &r.materialFloor());
    EXPECT_EQ(r.getChildAt(2).get(), &r.materialWalls());
    for (int i = 0; i < FurnitureLayer::NUM_LAYERS; ++i) EXPECT_EQ(r.getChildAt(3 + i).get(), &r.layer(i));
    EXPECT_EQ(r.getChildAt(8)->name(), "shadow_multiply");
    EXPECT_EQ(r.getChildAt(8)->blendMode(), platform::BlendMode::Multiply);

    EXPECT_DOUBLE_EQ(r.width(), 775.0);
    EXPECT_DOUBLE_EQ(r.height(), 562.5);
    // Masks parked far outside and items off the sky never change it.
    r.reCreateScene(json::parse(R"([{"id":15,"type":"FLOOR","x":2000,"y":2000,"scale":1}])"));
    // Scaling acts on the fixed size: 775 * 0.856 = 663.4 and 562.5 * 0.856 = 481.5. An item at
    // 2000, 2000 counted into the bounds would make both larger.
    r.setScale(0.856f);
    EXPECT_NEAR(r.width(), 663.4, 1e-3);
    EXPECT_NEAR(r.height(), 481.5, 1e-3);
}

TEST_F(RoomTest, AnEmptyListLeavesTheAvatarAtItsFirstPlace) {
    Room& r = makeRoom();
    r.reCreateScene(json::array());
    // The scale follows from the depth: 1 - 0.25 * (1 - 70/102) = 1 - 8/102 = 47/51, about 0.9216.
    // The avatar gets a record although the list held none.
    json expected = json::array({json{{"id", 0},
                                      {"type", "CHARACTER"},
                                      {"x", 600},
                                      {"yPos", 420},
                                      {"zPos", 0},
                                      {"scale", 1.0 - 0.25 * (1.0 - 70.0 / 102.0)}}});
    for (const json& m : DEFAULT_MATERIALS) expected.push_back(m);
    EXPECT_EQ(r.records(), expected);
    EXPECT_NEAR(expected[0]["scale"].get<double>(), 47.0 / 51.0, 1e-15);

    const FurnitureRoomLayer& standing = r.roomLayer();
    const Character& avatar = *r.character();
    // The avatar's own scale is 0.7 times the record's, and it is drawn 67 scaled units below the
    // recorded yPos of 420.
    EXPECT_FLOAT_EQ(avatar.scaleX(), 0.7f * 47.0f / 51.0f);
    EXPECT_FLOAT_EQ(avatar.x(), 600.0f);
    EXPECT_FLOAT_EQ(avatar.y(), 420.0f + 67.0f * 47.0f / 51.0f);
    EXPECT_FALSE(avatar.touchable());
    EXPECT_TRUE(avatar.isShadowVisible());
    // The fully transparent image in the room layer takes the touches in place of the visible
    // avatar, which is not touchable.
    EXPECT_EQ(standing.characterImage()->alpha(), 0.0f);
    EXPECT_TRUE(standing.characterImage()->touchable());
}

TEST_F(RoomTest, ASavedListComesBackToTheLastDigitAndInSaveOrder) {
    Room& r = makeRoom();
    r.reCreateScene(SAVED);
    // A copy of its own, so it outlives the first room, which is destroyed before the second one
    // is built from it.
    const json written = r.records();
    EXPECT_EQ(written, SAVED);
    // The text is compared as well because json equality treats 1 and 1.0 as equal, while dump()
    // shows the difference in number type.
    EXPECT_EQ(written.dump(), SAVED.dump());
    // Written again from a second room built from the first one's records: still the same.
    r.destroy();
    Room& again = makeRoom();
    again.reCreateScene(written);
    EXPECT_EQ(again.records().dump(), SAVED.dump());
    // Overlapping windows of a saved room all stay.
    EXPECT_EQ(again.windowLayer().itemList().size(), 2u);
}

TEST_F(RoomTest, LaterMaterialAndAvatarRecordsWinAndAStackedRecordStandsWithoutSupport) {
    // Both the losing and the winning material ids are listed here: floors 5 and 6, and walls 7
    // and 3 for side 0.
    loadStateFiles({"images/room/{0}x/floor_5.jpg", "images/room/{0}x/floor_6.jpg", "images/room/{0}x/wall_7_0.jpg",
                    "images/room/{0}x/wall_3_0.jpg"});
    Room& r = makeRoom();
    r.reCreateScene(json::parse(R"([
        {"side":0,"id":3,"type":"WALL_MATERIAL"},
        {"id":5,"type":"FLOOR_MATERIAL"},
        {"id":0,"type":"CHARACTER","x":100,"yPos":380,"zPos":0,"scale":0.8},
        {"id":1,"type":"ROOM","x":300,"yPos":400,"zPos":40,"scale":0.9},
        {"id":0,"type":"CHARACTER","x":500,"yPos":410,"zPos":25,"scale":0.85},
        {"id":6,"type":"FLOOR_MATERIAL"},
        {"side":0,"id":7,"type":"WALL_MATERIAL"}])"));
    frames(2);
    EXPECT_EQ(r.materialFloor().floorId(), 6u);
    EXPECT_EQ(r.materialWalls().wallId(0), 7u);
    // The last wall for side 0 is also stored in the UserData singleton, which is state outside
    // the room.
    EXPECT_EQ(UserData::getInstance().backWall(), 7);

    const auto& items = r.roomLayer().itemList();
    // Two CHARACTER records give one avatar, so only it and the ROOM item remain. The avatar comes
    // first, with the values of its later record.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0]->x(), 500.0f);
    // An item is drawn at yPos - zPos: 410 - 25 = 385 here and 400 - 40 = 360 for the other item,
    // which keeps its height with nothing under it.
    EXPECT_FLOAT_EQ(items[0]->y(), 385.0f);
    // A raised avatar shows no shadow; at zPos 0, as in the empty-list test, it does.
    EXPECT_FALSE(r.character()->isShadowVisible());
    EXPECT_FLOAT_EQ(items[1]->y(), 360.0f);
}

// Covers unknown types and ids, missing fields, wrong value types, numbers out of range and an
// entry that is no object. One such record must not stop the load or disturb its neighbours.
TEST_F(RoomTest, BadRecordsAreSkippedWithATraceAndTheRestBuilds) {
    Room& r = makeRoom();
    const std::vector<std::string> bad = {
        R"({"id":1,"type":"SOFA","x":1,"y":2,"scale":1})",
        R"({"id":3,"type":"ROOM","x":1,"yPos":400,"zPos":0,"scale":1})",  // uid 3 hangs on the wall
        R"({"id":999,"type":"FLOOR","x":1,"y":2,"scale":1})",
        R"({"id":25,"type":"STICKER","x":1,"y":2,"scale":1})",
        R"({"id":25,"type":"WINDOW","x":1,"y":2,"scale":1})",
        R"({"id":27,"type":"WINDOW","x":1,"y":2,"scale":1})",
        R"({"id":27,"type":"FLOOR_MATERIAL"})",
        R"({"side":3,"id":2,"type":"WALL_MATERIAL"})",
        R"({"id":2,"type":"WALL_MATERIAL"})",
        R"({"id":0,"type":"ROOM","x":1,"yPos":400,"scale":1})",
        R"({"id":0,"type":"ROOM","x":"a","yPos":400,"zPos":0,"scale":1})",
        R"({"id":-1,"type":"FLOOR","x":1,"y":2,"scale":1})",
        R"({"id":1.5,"type":"STICKER","x":1,"y":2,"scale":1})",
        R"({"type":"STICKER","x":1,"y":2,"scale":1})",
        R"({"id":15,"type":"FLOOR","x":1e308,"y":430,"scale":1})",  // far outside any room
        R"({"id":15,"type":"FLOOR","x":1,"y":430,"scale":-1e308})",
        R"({"id":0,"type":"ROOM","x":1,"yPos":-1e308,"zPos":0,"scale":1})",
        R"({"id":0,"type":"ROOM","x":1,"yPos":400,"zPos":2e5,"scale":1})",
        R"("junk")",
    };
    // Good and bad records alternate, so a skip is tested between valid neighbours. With 14 saved
    // and 19 bad records, the last five bad ones follow in the second loop.
    json list = json::array();
    for (std::size_t i = 0; i < SAVED.size(); ++i) {
        list.push_back(SAVED[i]);
        if (i < bad.size()) list.push_back(json::parse(bad[i]));
    }
    for (std::size_t i = SAVED.size(); i < bad.size(); ++i) list.push_back(json::parse(bad[i]));
    // Drops lines traced while the room was made, so the count below covers this load alone.
    traces.clear();
    r.reCreateScene(list);
    EXPECT_EQ(r.records(), SAVED);
    int skipped = 0;
    // Each matching line adds 1, so the total proves one trace per bad record, neither silent
    // skips nor repeated reports.
    for (const std::string& line : traces) skipped += line.find("Room: skipped record") != std::string::npos;
    EXPECT_EQ(skipped, static_cast<int>(bad.size()));
}

TEST_F(RoomTest, ANonFiniteNumberIsSkipped) {
    Room& r = makeRoom();
    json record = json::parse(R"({"id":15,"type":"FLOOR","y":430,"scale":1})");
    // Set in code because JSON text has no way to write infinity.
    record["x"] = std::numeric_limits<double>::infinity();
    r.reCreateScene(json::array({record}));
    EXPECT_TRUE(r.floorLayer().itemList().empty());
    EXPECT_TRUE(traced("non-finite x"));
}
