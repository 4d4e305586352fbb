/*
 * Plays the caravan screen through a launched game, the way a player's touches would. A test that
 * brings its own save writes it to the store before launching, then walks from the start screen
 * over the calendar to the caravan and waits until the room takes touches. From there it queues
 * touches and lets frames run. What happened is read from three sides that should agree: the
 * screen's text read-outs, the display tree and the JSON store on disk. Read-outs and stored
 * players are snapshots, so they are fetched again after each step that may change them.
 */
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

#include "GameScenarioFixture.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOuts.h"
#include "application/states/caravan/CaravanRoom.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/caravan/FurnitureRoomLayer.h"
#include "application/states/caravan/Room.h"
#include "application/states/character/Character.h"
#include "tests/support/NewPlayerRecord.h"

namespace {

using nlohmann::json;
using scenario::GameScenarioTest;

// Splits each line at its first "=", so "zoom=0.856" gives zoom the value "0.856" and a later "="
// stays in the value. Lines without one are dropped, and a repeated key keeps its last value. No
// answer gives an empty map, on which at() throws and fails the test.
std::map<std::string, std::string> keyValues(const ReadOuts::Answer& lines) {
    std::map<std::string, std::string> values;
    if (!lines) return values;
    for (const std::string& line : *lines) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// The order counts, since JSON arrays compare element by element and the room's read-out must give
// back this very list. ROOM and CHARACTER records hold yPos and zPos in place of y, and the
// material records have no position at all, with a side from 0 to 2 for the walls.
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
    // Builds on a new player's record and replaces only the two caravan fields. The inner braces
    // make "users" an array of one, the player that "current" 0 points at. The folders come first
    // because an ofstream does not create them, and the temporary stream closes at the end of its
    // statement, so the file is complete before the game launches.
    void writeStore(const json& caravanList, bool seenIntro) {
        json player = testsupport::newPlayerRecord("Spelare 1");
        player["caravanList"] = caravanList;
        player["hasSeenCaravanIntro"] = seenIntro;
        std::filesystem::create_directories(storeFile().parent_path());
        std::ofstream(storeFile()) << json{{"version", 57}, {"users", {player}}, {"current", 0}}.dump();
    }
    // Reads the file anew on each call, so it shows what has really been saved and not what the
    // game holds in memory. A missing file makes parse throw.
    json storedPlayer() const {
        std::ifstream in(storeFile());
        return json::parse(in)["users"][0];
    }
    // Needs a launched game. A failed ASSERT ends only this helper and not the test that called
    // it, so a first failure here can be followed by others further down.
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
    // Null while another screen is the current one, which live() relies on to be callable at any
    // time.
    CaravanState* caravanState() { return dynamic_cast<CaravanState*>(states().currentState()); }
    // The zoom-in has ended and the room takes touches.
    bool live() { return caravanState() && caravanState()->room() && caravanState()->room()->enabled(); }

    // The stage point of a named object's centre.
    platform::Point centreOf(const std::string& name) {
        platform::DisplayObject* object = findNamed(name);
        EXPECT_TRUE(object) << name;
        if (!object) return {};
        // Measured against the stage, so the point can be handed straight to press, move and
        // release whatever the scale of the object's parents.
        const platform::Rectangle b = object->getBounds(&host->stage());
        return {b.x + b.width / 2.0f, b.y + b.height / 2.0f};
    }
    // Each touch gets its own frames, so the game has handled it before the next one is queued.
    // With press, move and release apart, a test can look at the screen in the middle of a drag or
    // a hold.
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
    void tap(const std::string& name) { EXPECT_TRUE(tapNamed(name)) << name; }
    void leaveTo(const std::string& button, const std::string& screen) {
        ASSERT_TRUE(runUntil([&] { return live(); }));
        tap(button);
        ASSERT_TRUE(runUntil([&] { return onScreen(screen); }));
    }

    ReadOuts readOuts;
};

TEST_F(CaravanRoomScenarioTest, ANewPlayersCaravanGetsTheDefaultWindowOnceAndIsSaved) {
    launch();
    // The room answers only while the caravan is there, so on the start screen there is nothing to
    // read.
    EXPECT_FALSE(readOuts.ask("room", {}));
    goToCaravan();
    const auto first = room();
    const json records = json::parse(first.at("records"));
    const json expected = json::parse(R"([{"id":24,"type":"WINDOW","x":427,"y":278,"scale":1},
        {"id":0,"type":"CHARACTER","x":600,"yPos":420,"zPos":0,"scale":0.9215686274509804},
        {"id":24,"type":"FLOOR_MATERIAL"},{"side":0,"id":24,"type":"WALL_MATERIAL"},
        {"side":1,"id":24,"type":"WALL_MATERIAL"},{"side":2,"id":24,"type":"WALL_MATERIAL"}])");
    EXPECT_EQ(records, expected);
    // A float near 0.92 is only exact to about 3e-8, so this tolerance demands a scale worked out
    // and written in double precision.
    EXPECT_NEAR(records[1]["scale"].get<double>(), 47.0 / 51.0, 1e-15);
    EXPECT_EQ(storedPlayer()["caravanList"], expected);
    // The room fills the stage and stands under the roads.
    auto* caravan = dynamic_cast<CaravanState*>(states().currentState());
    ASSERT_TRUE(caravan && caravan->room());
    // Checked before the zoom-in ends: the room is already built but must not take touches until
    // live() holds.
    EXPECT_FALSE(caravan->room()->touchable());
    ASSERT_TRUE(runUntil([&] { return live(); }));
    EXPECT_TRUE(caravan->room()->touchable());
    EXPECT_TRUE(caravan->room()->character()->isMoodPlaying());
    // The room's size at its scale: full size once the zoom-in has ended.
    EXPECT_EQ(room().at("size"), "775 562.5");

    // The second visit finds the saved list, so a default window added again would show up as an
    // extra record.
    leaveTo("btnTimeline", "CalendarState");
    ASSERT_TRUE(tapRoad("CaravanState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    EXPECT_EQ(json::parse(room().at("records")), expected);
    EXPECT_EQ(storedPlayer()["caravanList"], expected);
}

TEST_F(CaravanRoomScenarioTest, APreparedRoomIsShownAsSavedAndBadRecordsStayInTheStore) {
    json stored = PREPARED;
    // An unknown type, a window id of 25, a wall side beyond 0 to 2 and a ROOM record without
    // zPos. The room must leave out all four.
    const json bad = json::parse(R"([{"id":1,"type":"SOFA","x":1,"y":2,"scale":1},
        {"id":25,"type":"WINDOW","x":1,"y":2,"scale":1},{"side":3,"id":2,"type":"WALL_MATERIAL"},
        {"id":0,"type":"ROOM","x":1,"yPos":400,"scale":1}])");
    // Puts the bad records at indexes 1, 3, 5 and 7, giving good, bad, good, bad and so on. A
    // loader that stopped at the first bad record would lose the good ones behind it.
    for (std::size_t i = 0; i < bad.size(); ++i) stored.insert(stored.begin() + static_cast<long>(2 * i + 1), bad[i]);
    writeStore(stored, false);
    launch();
    goToCaravan();
    EXPECT_EQ(json::parse(room().at("records")), PREPARED);
    const json player = storedPlayer();
    // 7 is the id of the side 0 wall in PREPARED.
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
    // The texture stays at scale 1 although the device's scale factor is 2, which the room has to
    // make up for when it draws.
    EXPECT_FLOAT_EQ(table->texture()->scale(), 1.0f);
    // The same room units as on any device.
    EXPECT_EQ(json::parse(room().at("records")), PREPARED);
    ASSERT_TRUE(runUntil([&] { return live(); }));
    EXPECT_EQ(room().at("size"), "775 562.5");
}

// The stash, the drag to the trash, a tap on a wallpaper, the hold-to-clear and the postcard, as a child meets
// them at 1024 x 768 (a stage of 640 x 480).
TEST_F(CaravanRoomScenarioTest, ANewPlayerSeesTheBonusLevelsStashAndTheZoomedInRoom) {
    launch();
    goToCaravan();
    ASSERT_TRUE(runUntil([&] { return live(); }));
    seconds(1.0);
    const auto screen = caravan();
    EXPECT_EQ(screen.at("zoom"), "1");
    EXPECT_EQ(screen.at("room"), "-67.5 -82.25");
    EXPECT_EQ(screen.at("strip"), "387");
    // The band is given in the room's units. With the room at -67.5, -82.25 and zoom 1 it covers x
    // from 0 to 640 and y from 440 to 480 on the stage, so a finger at y 450 is over it.
    EXPECT_EQ(screen.at("trash_band"), "67.5 522.25 640 40");
    // A button's three figures are whether it is visible, how far it has faded in and whether it
    // can be used. Only the first is compared here.
    EXPECT_EQ(screen.at("btn.btnCamera").substr(0, 1), "0") << "hidden through the intro";
    EXPECT_EQ(screen.at("btn.btnCleanAll").substr(0, 1), "0");
    EXPECT_EQ(screen.at("btn.btnTimeline"), "1 1 1");
    const auto entries = stash();
    std::vector<std::string> kinds;
    // Walks item.0, item.1 and so on up to the first missing number. A divider has a type only, so
    // id and star are read just for the others: "STICKER 24 1" would become "STICKER 24 *".
    for (int i = 0; entries.count("item." + std::to_string(i)); ++i) {
        std::istringstream line(entries.at("item." + std::to_string(i)));
        std::string type, id, star;
        line >> type;
        if (type != "DIVIDER") line >> id >> star;
        kinds.push_back(type == "DIVIDER" ? type : type + " " + id + (star == "1" ? " *" : ""));
    }
    // No entry ends in " *", so a star on any of them fails the comparison. The last one before
    // the closing divider is also the latest.
    EXPECT_EQ(kinds, (std::vector<std::string>{"DIVIDER", "STICKER 24", "FLOOR_MATERIAL 24", "WALL_MATERIAL 24",
                                               "WINDOW 24", "FLOOR_MATERIAL 25", "WALL_MATERIAL 25", "ROOM 254",
                                               "ROOM 255", "ROOM 256", "DIVIDER"}));
    EXPECT_EQ(entries.at("latest"), "ROOM:256");
    EXPECT_EQ(entries.at("enabled"), "1");
}

TEST_F(CaravanRoomScenarioTest, AWindowDraggedOntoTheBandIsThrownAwayAndTheSaveForgetsIt) {
    launch();
    goToCaravan();
    ASSERT_TRUE(runUntil([&] { return live(); }));
    press(centreOf("window_24"));
    move({359.5f, 300.0f});
    move({359.5f, 450.0f});
    // The trash sign follows the finger's x and stands at y 387, the same figure as the strip's.
    EXPECT_EQ(caravan().at("trash"), "1 359.5 387");
    EXPECT_EQ(json::parse(storedPlayer()["caravanList"].dump())[0]["type"], "WINDOW") << "a drag saves nothing";
    release({359.5f, 450.0f});
    seconds(0.5);
    EXPECT_EQ(caravan().at("trash").substr(0, 1), "0");
    // The named copy keeps the records alive through the loop. Before C++23, a range-for directly
    // over storedPlayer()["caravanList"] would walk a list inside a temporary that is already
    // destroyed.
    const json player = storedPlayer();
    for (const json& record : player["caravanList"]) EXPECT_NE(record["type"], "WINDOW");
    EXPECT_EQ(json::parse(room().at("records")), storedPlayer()["caravanList"]);
}

TEST_F(CaravanRoomScenarioTest, ATapOnAWallpaperPapersAllThreeWalls) {
    launch();
    goToCaravan();
    ASSERT_TRUE(runUntil([&] { return live(); }));
    seconds(1.0);
    tap("stash_WALL_MATERIAL_25");
    seconds(1.0);
    const json records = json::parse(room().at("records"));
    // Counted because the loop alone would also pass if the room had no wall records.
    int walls = 0;
    for (const json& record : records)
        if (record["type"] == "WALL_MATERIAL") {
            EXPECT_EQ(record["id"], 25);
            ++walls;
        }
    EXPECT_EQ(walls, 3);
    EXPECT_EQ(storedPlayer()["backWall"], 25);
    EXPECT_EQ(storedPlayer()["caravanList"], records);
}

TEST_F(CaravanRoomScenarioTest, HoldingCleanAllForTwoSecondsEmptiesTheRoomAndPutsTheAvatarDown) {
    // The avatar stands at the same x and yPos as the ROOM item but with zPos 60. Once that item
    // is cleared, the avatar must keep its place and scale and come down to zPos 0.
    json stored = json::parse(R"([
        {"id":0,"type":"ROOM","x":330,"yPos":400,"zPos":0,"scale":0.8725490196078431},
        {"id":3,"type":"WINDOW","x":300,"y":250,"scale":1},
        {"id":0,"type":"CHARACTER","x":330,"yPos":400,"zPos":60,"scale":0.8725490196078431},
        {"id":5,"type":"FLOOR_MATERIAL"},
        {"side":0,"id":7,"type":"WALL_MATERIAL"},{"side":1,"id":8,"type":"WALL_MATERIAL"},
        {"side":2,"id":9,"type":"WALL_MATERIAL"}])");
    // The intro counts as seen because btnCleanAll is hidden while it runs.
    writeStore(stored, true);
    launch();
    goToCaravan();
    ASSERT_TRUE(runUntil([&] { return live(); }));
    const platform::Point button = centreOf("btnCleanAll");
    EXPECT_NEAR(button.x, 605.0f, 0.01f);
    EXPECT_NEAR(button.y, 356.0f, 0.01f);
    press(button);
    seconds(1.5);
    const std::string hold = caravan().at("overlay");
    ASSERT_EQ(hold.substr(0, 5), "hold ");
    // 1.5 of the 2 seconds is 0.75 of the hold. The tolerance of 1/60 of the hold is about 0.03
    // seconds.
    EXPECT_NEAR(std::stod(hold.substr(5)), 0.75, 1.0 / 60.0);
    release(button);
    EXPECT_EQ(caravan().at("overlay"), "hidden");
    // Leaves time for a late clearing to show before the store is compared.
    seconds(1.0);
    EXPECT_EQ(storedPlayer()["caravanList"], stored) << "let go early: nothing cleared";

    press(button);
    // Sliding away from the button still counts.
    move({300.0f, 200.0f});
    // Just over the two seconds, so the hold is complete before the release.
    seconds(2.05);
    release({300.0f, 200.0f});
    seconds(0.3);
    EXPECT_LT(std::stod(caravan().at("zoom")), 0.95) << "cleaning happens zoomed out";
    EXPECT_EQ(caravan().at("enabled"), "0");
    seconds(0.5);
    ASSERT_TRUE(runUntil([&] { return live(); }));
    // Floor and walls go back to id 24, but the default window that a new player gets is not put
    // back.
    const json expected = json::parse(R"([
        {"id":0,"type":"CHARACTER","x":330,"yPos":400,"zPos":0,"scale":0.8725490196078431},
        {"id":24,"type":"FLOOR_MATERIAL"},{"side":0,"id":24,"type":"WALL_MATERIAL"},
        {"side":1,"id":24,"type":"WALL_MATERIAL"},{"side":2,"id":24,"type":"WALL_MATERIAL"}])");
    EXPECT_EQ(json::parse(room().at("records")), expected);
    EXPECT_EQ(storedPlayer()["caravanList"], expected);
    EXPECT_EQ(caravan().at("btn.btnCamera"), "1 1 1");
}

TEST_F(CaravanRoomScenarioTest, APostcardIsSavedWithItsBorderAndTheCameraReturnsWhenItHasFallen) {
    writeStore(PREPARED, true);
    // Set before launch, like the store.
    drawn = Drawn::FullScreen;  // the postcard is the screen's size
    launch();
    goToCaravan();
    ASSERT_TRUE(runUntil([&] { return live(); }));
    seconds(1.0);
    tap("btnCamera");
    seconds(0.6);
    auto screen = caravan();
    EXPECT_EQ(screen.at("zoom"), "0.856");
    // 480 is the stage's height, so the strip has slid out below the screen for the picture.
    EXPECT_EQ(screen.at("strip"), "480");
    EXPECT_NE(screen.at("postcard"), "none");
    EXPECT_EQ(screen.at("btn.btnTimeline").substr(0, 1), "0");
    seconds(0.8);
    EXPECT_EQ(caravan().at("btn.btnCamera").substr(0, 2), "1 ") << "fading back in";
    EXPECT_EQ(caravan().at("btn.btnCamera").back(), '0') << "no second postcard while the first is on view";
    // This tap must do nothing. The proof comes further down, where only one picture file and one
    // page exist.
    tap("btnCamera");
    seconds(0.4);
    screen = caravan();
    EXPECT_EQ(screen.at("enabled"), "1");
    EXPECT_EQ(screen.at("btn.btnCamera"), "1 1 0") << "back in view, but not yet usable";
    seconds(1.4);
    screen = caravan();
    EXPECT_EQ(screen.at("btn.btnCamera"), "1 1 1");
    EXPECT_EQ(screen.at("postcard"), "none");

    std::vector<std::filesystem::path> pictures;
    // The search goes through subfolders and counts only regular files, so the folders themselves
    // do not add to the one picture expected.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "pictures"))
        if (entry.is_regular_file()) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(ask("pages").size(), 1u) << "one foto page";
    auto picture = platform::Bitmap::loadFile(pictures[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1024);
    EXPECT_EQ(picture->height(), 768);
    // The left edge at half height, then the bottom edge at half width, 5 rows up from the last of
    // 768. Both must have the border's colour.
    EXPECT_EQ(picture->getPixel(4, 384), 0xE8E4DFFFu);
    EXPECT_EQ(picture->getPixel(512, 763), 0xE8E4DFFFu);
    // The border is only in the saved picture.
    EXPECT_EQ(findNamed("postcardStamp"), nullptr);
    EXPECT_EQ(findNamed("postcardBorder"), nullptr);
}

TEST_F(CaravanRoomScenarioTest, TheAvatarButtonShowsThePlayersIconAndItsNewClothesStarOnScreen) {
    writeStore(PREPARED, true);
    launch();
    UserData& user = UserData::getInstance();
    // Saved after the launch but before the caravan opens, so the star has its reason when the
    // button is shown. A non-empty result is required, or the rest would test nothing.
    ASSERT_FALSE(user.saveCollectedClothes({5}).empty());
    goToCaravan();
    ASSERT_TRUE(user.player_icons_up[0]) << "the start screen draws the icons";
    auto* button = dynamic_cast<platform::Button*>(findNamed("btnAvatar"));
    ASSERT_TRUE(button);
    auto* body = dynamic_cast<platform::Image*>(button->contents().children().at(0).get());
    ASSERT_TRUE(body);
    // Compares the textures themselves and not their looks: the button must show the very icon
    // kept for player 0.
    EXPECT_EQ(body->texture(), user.player_icons_up[0]);
    EXPECT_NEAR(body->getBounds(&host->stage()).width, 75.0f, 1e-3f);

    platform::DisplayObject* star = findNamed("avatarStar");
    ASSERT_TRUE(star);
    const platform::Rectangle bounds = star->getBounds(&host->stage());
    EXPECT_NEAR(bounds.x, -5.0f, 1e-4f);
    EXPECT_NEAR(bounds.y, -5.0f, 1e-4f);
    const auto& starTexture = dynamic_cast<platform::Image&>(*star).texture();
    EXPECT_NEAR(bounds.width, starTexture->width(), 1e-3f) << "at its own size";
    // The star starts at x -5, so its right edge is its width less 5. That is more than half the
    // width as long as the star is wider than 10.
    EXPECT_GT(bounds.x + bounds.width, bounds.width * 0.5f) << "mostly on the screen";
}

// A save that fails is shown on every system: the photo folder here is a file, so nothing can be written.
TEST_F(CaravanRoomScenarioTest, APostcardThatCannotBeSavedShowsTheMessageUntilItsCloseButton) {
    for (const char* os : {"Linux 6.1.0 x86_64", "iPhone OS 8.1 iPhone7,2"}) {
        SCOPED_TRACE(os);
        // Each round starts from an empty folder. The order matters: wiping comes first, and the
        // folder must exist again before the pictures file is opened in it.
        std::filesystem::remove_all(folder);
        writeStore(PREPARED, true);
        // A plain file takes the name, so no folder called pictures can be made or written to.
        std::ofstream(folder / "pictures") << "not a folder";
        Device device;
        device.os = os;
        launch(device);
        goToCaravan();
        ASSERT_TRUE(runUntil([&] { return live(); }));
        tap("btnCamera");
        ASSERT_TRUE(runUntil([&] { return findNamed("saveFailMessage") != nullptr; }));
        auto* message = findNamed("saveFailMessage");
        auto* text = dynamic_cast<platform::TextField*>(findNamed("saveFailText"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), "Ojdå, det verkar som att din bild inte sparades!\n\nPröva att navigera till "
                                "Inställningar> Integritetsskydd > Bilder och tillåt Davaduvazo att spara dina "
                                "vykort!");
        EXPECT_EQ(message->getBounds(&host->stage()).width, 640.0f);
        const platform::Rectangle close = findNamed("saveFailClose")->getBounds(&host->stage());
        // 635 and 5 put the close button 5 units in from the right and top edges of the 640 wide
        // stage.
        EXPECT_NEAR(close.x + close.width, 635.0f, 1e-3f);
        EXPECT_NEAR(close.y, 5.0f, 1e-3f);
        // The cover takes the touches meant for the screen below.
        ASSERT_TRUE(runUntil([&] { return live(); }));
        tap("btnAvatar");
        // The tap itself is sent either way, so whether the button acted is judged by the screen
        // switch it would start.
        EXPECT_FALSE(states().isSwitching());
        tap("saveFailClose");
        frames(2);
        EXPECT_EQ(findNamed("saveFailMessage"), nullptr);
        EXPECT_TRUE(tapNamed("btnAvatar")) << "the screen below works again";
        EXPECT_TRUE(states().isSwitching());
        // Ends this round's game so that the next system gets its own launch and save.
        stopGame();
    }
}

TEST_F(CaravanRoomScenarioTest, OnceOneButtonLeadsAwayNothingElseOnTheScreenActs) {
    writeStore(PREPARED, true);
    launch();
    goToCaravan();
    ASSERT_TRUE(runUntil([&] { return live(); }));
    // Both points are taken while the screen is still live, then used as plain stage positions
    // during the fade.
    const platform::Point avatar = centreOf("btnAvatar");
    const platform::Point table = centreOf(caravanState()->room()->roomLayer().itemList().at(1)->name());
    tap("btnTimeline");
    ASSERT_TRUE(states().isSwitching());
    // During the fade: a second road, a hold on clean-all and a touch on the room all do nothing.
    press(avatar);
    release(avatar);
    press(centreOf("btnCleanAll"));
    press(table);
    // y 470 lies on the trash band, so a drag that still worked would lift the item and could
    // throw it away.
    move({table.x, 470.0f});
    EXPECT_EQ(caravan().at("overlay"), "hidden");
    EXPECT_EQ(caravan().at("lifted"), "none");
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    // Waits on after the calendar has appeared, in case the press on the avatar button had queued
    // a second switch.
    seconds(1.0);
    EXPECT_TRUE(onScreen("CalendarState"));
    EXPECT_EQ(storedPlayer()["caravanList"], PREPARED);
}

}  // namespace
