#include "GameScenarioFixture.h"
#include "tests/support/NewPlayerRecord.h"

#include "application/framework/ReadOuts.h"
#include "application/states/caravan/CaravanRoom.h"
#include "application/states/caravan/CaravanState.h"
#include "application/data/GameConstants.h"
#include "application/states/caravan/FurnitureRoomLayer.h"
#include "application/states/caravan/Room.h"

#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "application/states/character/Character.h"


#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace {

using nlohmann::json;
using scenario::GameScenarioTest;

std::map<std::string, std::string> keyValues(const ReadOuts::Answer& lines) {
    std::map<std::string, std::string> values;
    if (!lines) return values;
    for (const std::string& line : *lines) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

const json PREPARED = json::parse(R"([
    {"id":15,"type":"FLOOR","x":250.5,"y":430,"scale":1},
    {"id":3,"type":"WINDOW","x":300,"y":250,"scale":1},
    {"id":4,"type":"WINDOW","x":340.25,"y":260,"scale":1},
    {"id":3,"type":"WALL","x":520,"y":220,"scale":1},
    {"id":5,"type":"STICKER","x":180,"y":300,"scale":1},
    {"id":0,"type":"CHARACTER","x":560,"yPos":430,"zPos":0,"scale":0.9607843137254902},
    {"id":0,"type":"ROOM","x":330,"yPos":400,"zPos":0,"scale":0.8725490196078431},
    {"id":4,"type":"ROOM","x":320,"yPos":400,"zPos":67.62254901960785,"scale":0.8725490196078431},
    {"id":6,"type":"CEILING","x":420,"y":228.5,"scale":1},
    {"id":5,"type":"FLOOR_MATERIAL"},
    {"side":0,"id":7,"type":"WALL_MATERIAL"},{"side":1,"id":8,"type":"WALL_MATERIAL"},
    {"side":2,"id":9,"type":"WALL_MATERIAL"}])");

class CaravanRoomScenarioTest : public GameScenarioTest {
protected:
    void SetUp() override {
        GameScenarioTest::SetUp();
        CaravanState::addReadOuts(readOuts);
    }
    void writeStore(const json& caravanList, bool seenIntro) {
        json player = testsupport::newPlayerRecord("Spelare 1");
        player["caravanList"] = caravanList;
        player["hasSeenCaravanIntro"] = seenIntro;
        std::filesystem::create_directories(storeFile().parent_path());
        std::ofstream(storeFile()) << json{{"version", 57}, {"users", {player}}, {"current", 0}}.dump();
    }
    json storedPlayer() const {
        std::ifstream in(storeFile());
        return json::parse(in)["users"][0];
    }
    void goToCaravan() {
        ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
        ASSERT_TRUE(tapRoad("CalendarState"));
        ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
        ASSERT_TRUE(tapRoad("CaravanState"));
        ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    }
    std::map<std::string, std::string> room() { return keyValues(readOuts.ask("room", {})); }
    std::map<std::string, std::string> caravan() { return keyValues(readOuts.ask("caravan", {})); }
    std::map<std::string, std::string> stash() { return keyValues(readOuts.ask("stash", {})); }
    CaravanState* caravanState() { return dynamic_cast<CaravanState*>(states().currentState()); }
    // The zoom-in has ended and the room takes touches.
    bool live() { return caravanState() && caravanState()->room() && caravanState()->room()->enabled(); }

    static platform::DisplayObject* find(platform::DisplayObject& from, const std::string& name) {
        if (from.name() == name) return &from;
        auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&from);
        if (!container) return nullptr;
        for (const auto& child : container->children())
            if (auto* hit = find(*child, name)) return hit;
        return nullptr;
    }
    // The stage point of a named object's centre.
    platform::Point centreOf(const std::string& name) {
        platform::DisplayObject* object = find(host->stage(), name);
        EXPECT_TRUE(object) << name;
        if (!object) return {};
        const platform::Rectangle b = object->getBounds(&host->stage());
        return {b.x + b.width / 2.0f, b.y + b.height / 2.0f};
    }
    void press(platform::Point p) {
        host->queueTouch(platform::Host::TouchKind::Press, p.x, p.y);
        frames();
    }
    void move(platform::Point p) {
        host->queueTouch(platform::Host::TouchKind::Move, p.x, p.y);
        frames();
    }
    void release(platform::Point p) {
        host->queueTouch(platform::Host::TouchKind::Release, p.x, p.y);
        frames();
    }
    void tap(const std::string& name) {
        const platform::Point at = centreOf(name);
        press(at);
        release(at);
    }
    void leaveTo(const std::string& button, const std::string& screen) {
        ASSERT_TRUE(runUntil([&] { return live(); }));
        tap(button);
        ASSERT_TRUE(runUntil([&] { return onScreen(screen); }));
    }

    ReadOuts readOuts;
};

TEST_F(CaravanRoomScenarioTest, ANewPlayersCaravanGetsTheDefaultWindowOnceAndIsSaved) {
    launch();
    EXPECT_FALSE(readOuts.ask("room", {}));
    goToCaravan();
    const auto first = room();
    const json records = json::parse(first.at("records"));
    const json expected = json::parse(R"([{"id":24,"type":"WINDOW","x":427,"y":278,"scale":1},
        {"id":0,"type":"CHARACTER","x":600,"yPos":420,"zPos":0,"scale":0.9215686274509804},
        {"id":24,"type":"FLOOR_MATERIAL"},{"side":0,"id":24,"type":"WALL_MATERIAL"},
        {"side":1,"id":24,"type":"WALL_MATERIAL"},{"side":2,"id":24,"type":"WALL_MATERIAL"}])");
    EXPECT_EQ(records, expected);
    EXPECT_NEAR(records[1]["scale"].get<double>(), 47.0 / 51.0, 1e-15);
    EXPECT_EQ(first.at("size"), "775 562.5");
    EXPECT_EQ(storedPlayer()["caravanList"], expected);
    // The room fills the stage and stands under the roads.
    auto* caravan = dynamic_cast<CaravanState*>(states().currentState());
    ASSERT_TRUE(caravan && caravan->room());
    EXPECT_FALSE(caravan->room()->touchable());
    ASSERT_TRUE(runUntil([&] { return live(); }));
    EXPECT_TRUE(caravan->room()->touchable());
    EXPECT_TRUE(caravan->room()->character()->isMoodPlaying());

    leaveTo("btnTimeline", "CalendarState");
    ASSERT_TRUE(tapRoad("CaravanState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    EXPECT_EQ(json::parse(room().at("records")), expected);
    EXPECT_EQ(storedPlayer()["caravanList"], expected);
}

TEST_F(CaravanRoomScenarioTest, APreparedRoomIsShownAsSavedAndBadRecordsStayInTheStore) {
    json stored = PREPARED;
    const json bad = json::parse(R"([{"id":1,"type":"SOFA","x":1,"y":2,"scale":1},
        {"id":25,"type":"WINDOW","x":1,"y":2,"scale":1},{"side":3,"id":2,"type":"WALL_MATERIAL"},
        {"id":0,"type":"ROOM","x":1,"yPos":400,"scale":1}])");
    for (std::size_t i = 0; i < bad.size(); ++i) stored.insert(stored.begin() + static_cast<long>(2 * i + 1), bad[i]);
    writeStore(stored, false);
    launch();
    goToCaravan();
    EXPECT_EQ(json::parse(room().at("records")), PREPARED);
    const json player = storedPlayer();
    EXPECT_EQ(player["backWall"], 7);
    // Nothing changed on this visit: the stored list is as it was, bad records and all.
    EXPECT_EQ(player["caravanList"], stored);
}

TEST_F(CaravanRoomScenarioTest, ALowSpecIPadTakesTheOneTimesFurnitureAtTwiceTheScale) {
    writeStore(PREPARED, true);
    launch(Device{"iPhone OS 8.1 iPad2,1", "standard", 1024, 768});
    goToCaravan();
    ASSERT_DOUBLE_EQ(GameConstants::getInstance().scaleFactor, 2.0);
    ASSERT_TRUE(GameConstants::getInstance().isLowSpec);
    auto* caravan = dynamic_cast<CaravanState*>(states().currentState());
    ASSERT_TRUE(caravan && caravan->room());
    const auto& table = caravan->room()->roomLayer().itemList().at(1);
    EXPECT_FLOAT_EQ(table->texture()->scale(), 1.0f);
    // The same room units as on any device.
    EXPECT_EQ(json::parse(room().at("records")), PREPARED);
    EXPECT_EQ(room().at("size"), "775 562.5");
}

} // namespace
