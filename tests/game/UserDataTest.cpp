/*
 * Checks the store of players: what is written to disk and when, what a launch accepts from a
 * file, and what it does with the rest. Most tests write a store file or raw bytes, open the user
 * data on it, change something, and then compare memory with what a separate reader finds on disk.
 * The setters fall into two sorts, those that change memory only and those that also flush, and
 * much of the code below tells them apart. Opening again stands for a relaunch, as it drops what
 * was not flushed. Files with refused content must be kept beside the store.
 */
#include "application/data/UserData.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/store/KeyValueStore.h"

#include "application/data/GameConstants.h"
#include "application/framework/AbstractTracking.h"
#include "tests/support/NewPlayerRecord.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Records the page views instead of sending them, so a test can check that the store itself sends
// none.
class FakeTracking final : public AbstractTracking {
public:
    struct Page {
        std::string page;
        std::vector<TrackingVariable> params;
    };
    void trackPage(const std::string& page, const std::vector<TrackingVariable>& params) override {
        pages.push_back({page, params});
    }
    std::vector<Page> pages;
};

using testsupport::newPlayerRecord;

// The furniture a new player owns from the start. Lists read after a launch begin with these
// three.
const std::vector<int> STARTER_FURNITURE = {254, 255, 256};

class UserDataTest : public ::testing::Test {
protected:
    // The tracking is installed after the constants are reset, as it would otherwise be put on an
    // instance about to be replaced. The clock stands in March 2016, outside the season, so the
    // day index does not depend on when the tests run.
    void SetUp() override {
        GameConstants::resetInstanceForTests();
        GameConstants::getInstance().tracking = tracking;
        dir = fs::temp_directory_path() / ("userdata-" + std::to_string(std::random_device{}()));
        platform::LocalDateTime outOfSeason;
        outOfSeason.year = 2016;
        outOfSeason.month = 3;
        clock.set(outOfSeason);
    }
    // Both the fixture's own object and the shared instance are dropped before the folder is
    // deleted, as either may have been opened on it.
    void TearDown() override {
        userData.reset();
        UserData::resetInstanceForTests();
        GameConstants::resetInstanceForTests();
        fs::remove_all(dir);
    }

    // Acts as a relaunch. The old object is destroyed before the new one is built, so the new one
    // reads just what reached the disk. References from an earlier call are dead afterwards, and a
    // test must take the new one.
    UserData& open() {
        userData.reset();
        userData = std::make_unique<UserData>(SingletonEnforcer{}, clock, dir);
        return *userData;
    }
    // What a fresh reader finds on disk.
    json onDisk() const { return platform::KeyValueStore(UserData::STORE_NAME, clock, dir).data(); }
    // Replaces the whole content of the store. The return type must be void for ASSERT to compile,
    // and a failed ASSERT leaves only this helper, not the calling test.
    void writeStore(const json& data) const {
        platform::KeyValueStore store(UserData::STORE_NAME, clock, dir);
        store.data() = data;
        ASSERT_EQ(store.flush(), platform::KeyValueStore::FlushStatus::Written);
    }
    fs::path storeFile() const { return platform::KeyValueStore(UserData::STORE_NAME, clock, dir).filePath(); }
    // Compares exact bytes where a test has to show that no write changed the file; equal JSON
    // could hide a rewrite.
    std::string fileBytes() const {
        std::ifstream in(storeFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The players differ in name and hat, so a test can tell which one was loaded. An index that
    // fits no player may be passed to test the fallback.
    json twoPlayers(int current = 0) const {
        json a = newPlayerRecord("A"), b = newPlayerRecord("B");
        b["clothes"]["hat"] = 243;
        return {{"version", 57}, {"current", current}, {"users", {a, b}}};
    }

    std::shared_ptr<FakeTracking> tracking = std::make_shared<FakeTracking>();
    platform::ManualClock clock;
    fs::path dir;
    std::unique_ptr<UserData> userData;
};

TEST_F(UserDataTest, FirstLaunchWritesOneDefaultPlayer) {
    UserData& ud = open();
    EXPECT_EQ(ud.numberOfUsers(), 1);
    EXPECT_EQ(ud.currentUser(), 0);
    EXPECT_EQ(ud.currentLevel(), 0);
    EXPECT_EQ(ud.furnitureList(), STARTER_FURNITURE);
    const json disk = onDisk();
    // Compares the complete record, so a key added to the stored player has to be added to the
    // expected one as well.
    EXPECT_EQ(disk, (json{{"version", 57}, {"current", 0}, {"users", {newPlayerRecord("Spelare 1")}}}));
}

TEST_F(UserDataTest, ProgressSurvivesRelaunchAndRelaunchWritesNothing) {
    {
        UserData& ud = open();
        // The score and the collected items below are recorded under this level, which is why it
        // is set first.
        ud.setCurrentLevel(5);
        ud.levelScore().cleared = true;
        EXPECT_EQ(ud.saveCollectedFurniture({59, 60}), (std::vector<int>{59, 60}));
        ud.saveCollectedClothes({52});
        ud.saveProgress();
        // The records deliberately differ in shape: a fraction in x, yPos next to x, and materials
        // without a place. They have to come back as they were saved.
        const json caravan = {{{"id", 59}, {"type", "ROOM"}, {"x", 100.5}, {"yPos", 400}, {"zPos", 0}, {"scale", 0.9}},
                              {{"id", 3}, {"type", "FLOOR_MATERIAL"}},
                              {{"side", 0}, {"id", 7}, {"type", "WALL_MATERIAL"}}};
        ud.saveCaravan(caravan, true);
        ud.saveClothesSettingsParam("hat", 243, true);
        ud.saveCharacterSettingsParam("hairstyle", -1, true);
        ud.setBackWall(7);
        ud.setHasSeenIntro(true);
        ud.setHasSeenCaravanIntro(true);
        // Changes the list in memory only; the setter on the next line flushes it along with its
        // own flag.
        ud.santaBonusFurniture().erase(ud.santaBonusFurniture().begin());
        ud.setHasMetSanta(true);
    }
    // Taken before the relaunch, to show that opening an intact store leaves the file byte for
    // byte alone.
    const std::string written = fileBytes();
    UserData& ud = open();
    EXPECT_EQ(fileBytes(), written);
    // The current level is not restored: it was 5 when saved, and a launch starts at 0. The list
    // of new furniture starts empty likewise, though the items themselves are owned.
    EXPECT_EQ(ud.currentLevel(), 0);
    EXPECT_TRUE(ud.playerlevels()[5].cleared);
    EXPECT_EQ(ud.playerlevels()[5].collectedFurniture, (std::vector<int>{59, 60}));
    EXPECT_EQ(ud.playerlevels()[5].collectedClothes, (std::vector<int>{52}));
    EXPECT_EQ(ud.furnitureList(), (std::vector<int>{254, 255, 256, 59, 60}));
    EXPECT_TRUE(ud.newFurniture().empty());
    EXPECT_EQ(ud.caravanList().size(), 3u);
    EXPECT_DOUBLE_EQ(ud.caravanList()[0]["x"].get<double>(), 100.5);
    EXPECT_EQ(ud.currentFloorId(), 3);
    EXPECT_EQ(ud.clothesSettings().uidInSlot("hat"), 243);
    EXPECT_EQ(ud.characterSettings().hairstyle, -1);
    EXPECT_EQ(ud.backWall(), 7);
    EXPECT_TRUE(ud.hasSeenIntro());
    EXPECT_FALSE(ud.hasSeenAvatarIntro());
    EXPECT_TRUE(ud.hasSeenCaravanIntro());
    EXPECT_TRUE(ud.hasMetSanta());
    EXPECT_EQ(ud.santaBonusFurniture(), (std::vector<int>{259, 260, 261}));
}

TEST_F(UserDataTest, DiscardedPlayersAreKeptAsideFirst) {
    json usersNotAList = twoPlayers();
    // A list of one pair becomes a JSON object, so the players are no longer an array.
    usersNotAList["users"] = {{"a", 1}};
    json versionless = twoPlayers(1);
    versionless.erase("version");
    std::vector<json> discarded = {usersNotAList, versionless};
    // An older number, zero, the right number as text, and a fraction that would become 57 if cut
    // to an integer. None of them counts as this version.
    for (const json& version : {json(56), json(0), json("57"), json(57.5)}) {
        json data = twoPlayers(1);
        data["version"] = version;
        discarded.push_back(data);
    }
    for (const json& data : discarded) {
        SCOPED_TRACE(data.dump());
        // Each round starts without a folder, or the files kept aside in earlier rounds would be
        // counted again.
        fs::remove_all(dir);
        writeStore(data);
        UserData& ud = open();
        EXPECT_EQ(ud.numberOfUsers(), 1);
        EXPECT_EQ(ud.characterSettings().name, "Spelare 1");
        EXPECT_EQ(onDisk(), (json{{"version", 57}, {"current", 0}, {"users", {newPlayerRecord("Spelare 1")}}}));
        std::vector<json> beside;
        // Reads whatever lies beside the store without knowing its name. Parsing runs with
        // exceptions off, so a broken file fails the comparison instead of ending the test.
        for (const auto& entry : fs::directory_iterator(storeFile().parent_path()))
            if (entry.path() != storeFile()) beside.push_back(json::parse(std::ifstream(entry.path()), nullptr, false));
        // Comparing whole lists demands exactly one kept file with exactly the old content.
        EXPECT_EQ(beside, std::vector<json>{data});
        userData.reset();
    }
    // 57 written as a float is this version, and nothing is set aside.
    fs::remove_all(dir);
    json data = twoPlayers(1);
    data["version"] = 57.0;
    writeStore(data);
    EXPECT_EQ(open().characterSettings().name, "B");
    // One entry in the folder means the store stands alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(storeFile().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(UserDataTest, UnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    // The first text is cut off in the middle of a key; the second is valid JSON but an array
    // where an object is expected. Both have to lead to a fresh store.
    for (const char* bytes : {"{\"version\": 57, \"users\": [{\"lev", "[57]"}) {
        SCOPED_TRACE(bytes);
        fs::remove_all(dir);
        fs::create_directories(storeFile().parent_path());
        // Written directly, because the store's own writer could not produce such bytes.
        std::ofstream(storeFile(), std::ios::binary) << bytes;
        UserData& ud = open();
        EXPECT_EQ(ud.numberOfUsers(), 1);
        EXPECT_EQ(onDisk(), (json{{"version", 57}, {"current", 0}, {"users", {newPlayerRecord("Spelare 1")}}}));
        // The player's old bytes are never lost: they stay beside the fresh store.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(storeFile().parent_path())) {
            if (entry.path() == storeFile()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // Compares text and not parsed data, since the cut-off file cannot be parsed.
            if (text.str() == bytes) ++kept;
        }
        EXPECT_EQ(kept, 1);
        userData.reset();
    }
}

TEST_F(UserDataTest, HostileStoreFiles) {
    // Wraps one player record in an otherwise valid store, so only the record can cause what the
    // check sees.
    auto with = [](json record) { return json{{"version", 57}, {"current", 0}, {"users", {record}}}; };
    json badLists = newPlayerRecord("A");
    // Only 1, 5 and 254 may survive. The large number is 2 to the power of 32, which becomes 0
    // when cut to 32 bits; 0 is a valid uid, so a careless conversion would show up as an extra
    // item.
    badLists["furnitureList"] = {1, "x", -3, 999, 2.5, 5, 4294967296LL, 254};
    badLists["santaBonusClothes"] = "none";
    // Three entries stand where 25 levels belong. Level 0 keeps its flag and item 0 but loses 300,
    // level 2 does not take a text as true, and level 24, absent here, gets the starter furniture.
    badLists["level"] = {{{"cleared", true}, {"collectedFurniture", {0, 300}}}, 5, {{"cleared", "yes"}}};
    json badLook = newPlayerRecord("A");
    // The same uid 0 is refused as a hat and accepted as a top, so a uid is checked against its
    // slot and not just for existence. There is no slot called hair.
    badLook["clothes"] = {{"hat", 0}, {"top", 0}, {"legs", "x"}, {"hair", 5}};
    // Hairstyle -1 is a valid value and must stay, while the other three fall back to their
    // defaults.
    badLook["character"] = {{"mood", 99}, {"hairstyle", -1}, {"bodycolor", -5}, {"name", 5}};
    json badScalars = newPlayerRecord("A");
    badScalars["backWall"] = 99;
    badScalars["score"] = -5;
    badScalars["hasSeenIntro"] = "true";
    // The bare 5 is dropped from the list. The wall with side 7 stays in it, giving a size of 2,
    // but is passed over when the walls are worked out.
    badScalars["caravanList"] = {
        5, {{"type", "WALL_MATERIAL"}, {"side", 7}, {"id", 3}}, {{"type", "FLOOR_MATERIAL"}, {"id", 3}}};
    json sixPlayers = twoPlayers();
    for (const char* name : {"C", "D", "E", "F"}) sixPlayers["users"].push_back(newPlayerRecord(name));
    // Index 5 exists in the file but lies beyond the four players that are loaded, so the first
    // becomes current.
    sixPlayers["current"] = 5;
    json hugeCurrent = twoPlayers();
    // The largest unsigned 64-bit number, which would turn into -1 if squeezed into an int.
    hugeCurrent["current"] = 18446744073709551615ULL;

    // The check runs twice for each case, first on the loaded state and again after saving and
    // reopening, so it must not change the user data.
    struct Case {
        const char* what;
        json data;
        std::function<void(UserData&)> check;
    };
    const Case cases[] = {
        {"users not a list",
         {{"version", 57}, {"users", {{"a", 1}}}},
         [](UserData& ud) {
             EXPECT_EQ(ud.numberOfUsers(), 1);
             EXPECT_EQ(ud.furnitureList(), STARTER_FURNITURE);
         }},
        {"no players",
         {{"version", 57}, {"users", json::array()}},
         [](UserData& ud) { EXPECT_EQ(ud.numberOfUsers(), 1); }},
        {"current beyond the players", twoPlayers(3), [](UserData& ud) { EXPECT_EQ(ud.currentUser(), 0); }},
        {"current negative", twoPlayers(-1), [](UserData& ud) { EXPECT_EQ(ud.currentUser(), 0); }},
        {"current a text",
         [&] {
             json d = twoPlayers();
             // The text is refused and not read as the number 1, which would select player B.
             d["current"] = "1";
             return d;
         }(),
         [](UserData& ud) { EXPECT_EQ(ud.currentUser(), 0); }},
        {"current huge", hugeCurrent, [](UserData& ud) { EXPECT_EQ(ud.currentUser(), 0); }},
        {"current valid", twoPlayers(1),
         [](UserData& ud) {
             EXPECT_EQ(ud.currentUser(), 1);
             EXPECT_EQ(ud.characterSettings().name, "B");
         }},
        {"more than four players", sixPlayers,
         [this](UserData& ud) {
             EXPECT_EQ(ud.numberOfUsers(), 4);
             EXPECT_EQ(ud.currentUser(), 0);
             // Players beyond the fourth are not loaded, yet their records stay in the file. As
             // the check also runs after the save, this proves that saving does not cut them off.
             EXPECT_EQ(onDisk()["users"][5]["character"]["name"], "F");
         }},
        {"player not a record", with(7),
         [](UserData& ud) {
             // The broken entry is replaced by a default player, so the list of players does not
             // become empty.
             EXPECT_EQ(ud.numberOfUsers(), 1);
             EXPECT_EQ(ud.characterSettings().name, "Spelare 1");
             EXPECT_EQ(ud.playerlevels()[24].collectedClothes.size(), 6u);
         }},
        {"player without keys", with(json::object()),
         [](UserData& ud) {
             EXPECT_EQ(ud.furnitureList(), STARTER_FURNITURE);
             EXPECT_EQ(ud.santaBonusFurniture(), (std::vector<int>{257, 259, 260, 261}));
             EXPECT_EQ(ud.clothesSettings(), ClothesSettings{});
             EXPECT_EQ(ud.backWall(), 0);
         }},
        {"bad list entries", with(badLists),
         [](UserData& ud) {
             EXPECT_EQ(ud.furnitureList(), (std::vector<int>{1, 5, 254}));
             EXPECT_EQ(ud.santaBonusClothes().size(), 8u);
             EXPECT_TRUE(ud.playerlevels()[0].cleared);
             EXPECT_EQ(ud.playerlevels()[0].collectedFurniture, (std::vector<int>{0}));
             EXPECT_FALSE(ud.playerlevels()[2].cleared);
             EXPECT_EQ(ud.playerlevels()[24].collectedFurniture, STARTER_FURNITURE);
         }},
        {"look out of range", with(badLook),
         [](UserData& ud) {
             EXPECT_EQ(ud.clothesSettings().uidInSlot("hat"), -1);  // uid 0 is a top, not a hat
             EXPECT_EQ(ud.clothesSettings().uidInSlot("top"), 0);
             EXPECT_EQ(ud.clothesSettings().uidInSlot("legs"), -1);
             EXPECT_EQ(ud.clothesSettings().uidInSlot("hair"), -1);
             EXPECT_EQ(ud.characterSettings().mood, 4);
             EXPECT_EQ(ud.characterSettings().hairstyle, -1);
             EXPECT_EQ(ud.characterSettings().bodycolor, 0xD0B6A3);
             EXPECT_EQ(ud.characterSettings().name, "Spelare 1");
         }},
        {"bad scalars and caravan", with(badScalars),
         [](UserData& ud) {
             EXPECT_EQ(ud.backWall(), 0);
             EXPECT_EQ(ud.score(), 0);
             EXPECT_FALSE(ud.hasSeenIntro());
             EXPECT_EQ(ud.caravanList().size(), 2u);
             EXPECT_EQ(ud.currentFloorId(), 3);
             EXPECT_EQ(ud.currentWallIdList(), (std::array<int, 3>{24, 24, 24}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is not emptied between cases, so files kept aside may pile up; this test does
        // not count them.
        writeStore(c.data);
        UserData& ud = open();
        c.check(ud);
        // Written back and read again, the cleaned state holds.
        ud.saveProgress();
        // Copied before the next open, which destroys the object that ud refers to.
        const int users = ud.numberOfUsers(), current = ud.currentUser();
        UserData& again = open();
        EXPECT_EQ(again.numberOfUsers(), users);
        EXPECT_EQ(again.currentUser(), current);
        c.check(again);
        EXPECT_TRUE(fs::exists(storeFile()));
        userData.reset();
    }
}

// Every value the load refuses or drops leaves the file as it was beside the store, before the first write, once.
TEST_F(UserDataTest, RepairedStoresAreKeptAsideOnceBeforeTheFirstWrite) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;  // of a clean store of two players, current 0
        bool keptInTheRecord = false;      // stays in the store until the room is saved again
    };
    const Case cases[] = {
        {"cleared 1", [](json& d) { d["users"][0]["level"][3]["cleared"] = 1; }},
        {"cleared a text", [](json& d) { d["users"][0]["level"][3]["cleared"] = "true"; }},
        {"uid a text", [](json& d) { d["users"][0]["level"][3]["collectedFurniture"] = {"5"}; }},
        {"owned list no list", [](json& d) { d["users"][0]["furnitureList"] = "all"; }},
        {"wall side 7",
         [](json& d) {
             d["users"][0]["caravanList"] = {{{"side", 7}, {"id", 3}, {"type", "WALL_MATERIAL"}}};
         },
         true},
        {"item far outside the room",
         [](json& d) {
             d["users"][0]["caravanList"] = {{{"id", 15}, {"type", "FLOOR"}, {"x", 1e308}, {"y", 430}, {"scale", 1}}};
         },
         true},
        {"mood out of range", [](json& d) { d["users"][0]["character"]["mood"] = 99; }},
        {"flag a number", [](json& d) { d["users"][0]["hasSeenIntro"] = 1; }},
        {"a player not on view",
         [](json& d) {
             // The second player is not current at launch, so this shows that the records of all
             // loaded players are examined, not just the one on view.
             d["users"][1]["clothesList"] = {237, -4};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        // Each case spoils a single value in a store that is otherwise in order, so a kept file
        // can be traced to that value.
        json data = twoPlayers();
        c.spoil(data);
        writeStore(data);
        const std::string original = fileBytes();
        // Collects the bytes of whatever lies next to the store, read anew on each call. It
        // depends on the folder holding only the store and the copies.
        auto beside = [&] {
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(storeFile().parent_path())) {
                if (entry.path() == storeFile()) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            return files;
        };
        UserData& ud = open();
        EXPECT_EQ(ud.numberOfUsers(), 2);
        // Nothing has been saved yet, so the copy must come from opening alone.
        EXPECT_EQ(beside(), std::vector<std::string>{original});
        // A launch that writes nothing leaves the same bytes, which are kept once.
        open();
        EXPECT_EQ(beside(), std::vector<std::string>{original});
        // A third launch, which this time writes.
        open().saveProgress();
        // The odd caravan record is still in the store after the save, so the later checks, which
        // expect the bad value to be gone, do not apply.
        if (c.keptInTheRecord) {
            EXPECT_EQ(onDisk()["users"][0]["caravanList"], data["users"][0]["caravanList"]);
            userData.reset();
            continue;
        }
        EXPECT_NE(fileBytes(), original);
        // Every player was repaired in that write: the next launch finds nothing to keep.
        const std::string repaired = fileBytes();
        open().saveProgress();
        EXPECT_EQ(fileBytes(), repaired);
        // Still a single copy after several launches and two saves: neither the repair nor the
        // repaired file leads to another one.
        EXPECT_EQ(beside(), std::vector<std::string>{original});
        userData.reset();
    }
    // A clean store, and one that only lacks keys, keep nothing.
    for (bool lacking : {false, true}) {
        fs::remove_all(dir);
        json data = twoPlayers();
        // A missing key gets its default and does not count as a refused value, so no copy is
        // made.
        if (lacking) data["users"][1].erase("score");
        writeStore(data);
        open().saveProgress();
        EXPECT_EQ(std::distance(fs::directory_iterator(storeFile().parent_path()), fs::directory_iterator()), 1);
        userData.reset();
    }
}

TEST_F(UserDataTest, ALostOwnedListIsWhatTheLevelRecordsSayWasWon) {
    json data = twoPlayers();
    json& a = data["users"][0];
    // Level 3 won 59 and 60, level 7 won 2 and 59 again. The rebuilt list has the starter items
    // first, then the others level by level, with the second 59 left out.
    a["level"][3]["collectedFurniture"] = {59, 60};
    a["level"][3]["collectedClothes"] = {52};
    a["level"][7]["collectedFurniture"] = {2, 59};
    // Both owned lists are of the wrong type, one a text and the other an object, so nothing can
    // be taken from them and the level records are the only source.
    a["furnitureList"] = "lost";
    a["clothesList"] = {{"a", 1}};
    writeStore(data);
    UserData& ud = open();
    EXPECT_EQ(ud.furnitureList(), (std::vector<int>{254, 255, 256, 59, 60, 2}));
    EXPECT_EQ(ud.clothesList(), (std::vector<int>{237, 238, 239, 240, 241, 242, 52}));
    ud.saveProgress();
    // The rebuilt list is also what gets saved, so the next launch does not have to rebuild it.
    EXPECT_EQ(onDisk()["users"][0]["furnitureList"], json({254, 255, 256, 59, 60, 2}));
}

// A value no strict reader takes costs that value, never the other players; the file is kept as it was.
TEST_F(UserDataTest, AnUnreadableValueCostsOnlyItself) {
    // Built as text because the cases need bytes that a JSON value in memory could not hold or
    // would not write.
    const std::string players = newPlayerRecord("A").dump() + "," + newPlayerRecord("B").dump();
    // The expected number of players and the name of the second one. The name is not looked at
    // when only one player remains.
    struct Case {
        const char* what;
        std::string bytes;
        int players;
        std::string secondName;
    };
    // The raw strings pass the escape on to the parser unchanged. The bad byte in B's name comes
    // back as EF BF BD, the UTF-8 form of the replacement character. For the key named twice the
    // last one counts, which leaves no players and so leads to one default player.
    const Case cases[] = {
        {"lone surrogate in a name",
         R"({"version":57,"current":0,"users":[)" + players + "," +
             newPlayerRecord("C").dump().replace(newPlayerRecord("C").dump().find("\"C\""), 3, R"("\ud800")") + "]}",
         3, "B"},
        {"number beyond double range", R"({"version":57,"current":0,"users":[)" + players + R"(],"islowspec":1e400})",
         2, "B"},
        {"invalid UTF-8",
         R"({"version":57,"current":0,"users":[)" +
             std::string(players).replace(players.find("\"B\""), 3, "\"B\xff\"") + "]}",
         2, "B\xEF\xBF\xBD"},
        {"users named twice, the last empty", R"({"version":57,"users":[)" + players + R"(],"users":[]})", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(storeFile().parent_path());
        std::ofstream(storeFile(), std::ios::binary) << c.bytes;
        UserData& ud = open();
        // Saved before anything is checked, so the kept copy has to be there after a write as
        // well.
        ud.saveProgress();
        EXPECT_EQ(ud.numberOfUsers(), c.players);
        if (c.players > 1) {
            EXPECT_EQ(ud.characterSettings().name, "A");
            ud.switchUser(1);
            EXPECT_EQ(ud.characterSettings().name, c.secondName);
        }
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(storeFile().parent_path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The comparison adds 1 for a file that is not the store and holds exactly the
            // original bytes. The sum must be 1, so a second copy fails too.
            kept += entry.path() != storeFile() &&
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == c.bytes;
        }
        EXPECT_EQ(kept, 1);
        userData.reset();
    }
}

TEST_F(UserDataTest, MissingKeysNeverKeepThePreviousPlayersLists) {
    json data = twoPlayers();
    // The first player gets a value in each place that the second one leaves out. Anything carried
    // over on the switch would therefore be visible.
    data["users"][0]["furnitureList"] = {254, 255, 256, 0, 2};
    data["users"][0]["level"][0]["collectedFurniture"] = {0, 2};
    data["users"][0]["caravanList"] = {{{"id", 0}, {"type", "ROOM"}}};
    data["users"][0]["character"]["mood"] = 7;
    // Only a name is left; the lists and the mood must come from the defaults.
    data["users"][1] = {{"character", {{"name", "B"}}}};
    writeStore(data);

    UserData& ud = open();
    ud.switchUser(1);
    EXPECT_EQ(ud.furnitureList(), STARTER_FURNITURE);
    EXPECT_TRUE(ud.playerlevels()[0].collectedFurniture.empty());
    EXPECT_TRUE(ud.caravanList().empty());
    EXPECT_EQ(ud.characterSettings().mood, 4);

    // Adds to the second player's list after the switch. If both players shared one list, the 3
    // would turn up in the first player's record below.
    EXPECT_EQ(ud.saveCollectedFurniture({3}), (std::vector<int>{3}));
    ud.saveProgress();
    const json disk = onDisk();
    EXPECT_EQ(disk["users"][0]["furnitureList"], json({254, 255, 256, 0, 2}));
    EXPECT_EQ(disk["users"][0]["level"][0]["collectedFurniture"], json({0, 2}));
    EXPECT_EQ(disk["users"][1]["furnitureList"], json({254, 255, 256, 3}));

    // Switching back shows that the first player's values also survived in memory and were not
    // replaced by the defaults used for the second.
    ud.switchUser(0);
    EXPECT_EQ(ud.furnitureList(), (std::vector<int>{254, 255, 256, 0, 2}));
    EXPECT_EQ(ud.characterSettings().mood, 7);
}

TEST_F(UserDataTest, SwitchUserIgnoresIndexesThatAreNoPlayer) {
    // Player 1 is current, so falling back to 0 on a bad index would be noticed.
    writeStore(twoPlayers(1));
    UserData& ud = open();
    int switches = 0;
    ud.onSwitchUser.add([&](int) { ++switches; });
    const std::string before = fileBytes();
    // The first index below and above the valid range 0 to 1, one further off, and the extremes of
    // int. None may raise the event, change the player or write the file.
    for (int pos : {-1, 2, 7, INT_MIN, INT_MAX}) ud.switchUser(pos);
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(ud.currentUser(), 1);
    EXPECT_EQ(fileBytes(), before);

    ud.switchUser(0);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(ud.currentUser(), 0);
    EXPECT_EQ(onDisk()["current"], 0);
}

TEST_F(UserDataTest, AddUserStartsAFreshCurrentPlayerAndKeepsTheFirstAsInMemory) {
    UserData& ud = open();
    ud.setHasMetSanta(true);
    // Takes the first of eight gifts, so seven stay in the list.
    ud.santaBonusClothes().erase(ud.santaBonusClothes().begin());  // a gift picked: memory only
    ud.saveCharacterSettingsParam("mood", 9);                      // memory only
    ud.setCurrentLevel(5);
    std::vector<int> added;
    ud.onAddUser.add([&](int pos) { added.push_back(pos); });

    // Adding a player also makes it current, resets the level to 0 and flushes.
    ud.addUser();
    EXPECT_EQ(ud.numberOfUsers(), 2);
    EXPECT_EQ(ud.currentUser(), 1);
    EXPECT_EQ(ud.currentLevel(), 0);
    EXPECT_EQ(ud.characterSettings().name, "Spelare 2");
    EXPECT_EQ(ud.characterSettings().mood, 4);
    EXPECT_FALSE(ud.hasMetSanta());
    // The new player has the full lists of 8 and 4 gifts again, although the first player has
    // already taken one.
    EXPECT_EQ(ud.santaBonusClothes().size(), 8u);
    EXPECT_EQ(ud.santaBonusFurniture().size(), 4u);

    const json disk = onDisk();
    EXPECT_EQ(disk["current"], 1);
    EXPECT_EQ(disk["users"][1], newPlayerRecord("Spelare 2"));
    // The changes so far unsaved reach the disk with the addition, under the first player's index
    // and not the new one's.
    EXPECT_EQ(disk["users"][0]["character"]["mood"], 9);
    EXPECT_TRUE(disk["users"][0]["hasMetSanta"].get<bool>());
    EXPECT_EQ(disk["users"][0]["santaBonusClothes"], json({245, 246, 247, 248, 249, 250, 251}));

    ud.addUser();
    // The event carries the index of the new player, counted from 0 like the current player.
    EXPECT_EQ(added, (std::vector<int>{1, 2}));
    // The screen that adds the player sends the page view, not the store.
    EXPECT_TRUE(tracking->pages.empty());
}

TEST_F(UserDataTest, AddingBesideIgnoredPlayersKeepsTheirRecords) {
    json data = twoPlayers();
    // Five records in the file, of which four are loaded; E is the one left out.
    for (const char* name : {"C", "D", "E"}) data["users"].push_back(newPlayerRecord(name));
    writeStore(data);
    UserData& ud = open();
    ud.addUser();
    // The new player takes index 4, directly after the loaded ones, and E moves from 4 to 5 in the
    // file. Writing over index 4 would lose E.
    EXPECT_EQ(ud.currentUser(), 4);
    EXPECT_EQ(ud.numberOfUsers(), 5);
    const json users = onDisk()["users"];
    // An ASSERT, because the lines below index up to 5.
    ASSERT_EQ(users.size(), 6u);
    EXPECT_EQ(users[4]["character"]["name"], "Spelare 5");
    EXPECT_EQ(users[5]["character"]["name"], "E");
}

TEST_F(UserDataTest, SharedListsReachDiskWithAnyFlushButClearedFlagsOnlyWithProgress) {
    UserData& ud = open();
    ud.saveCharacterSettingsParam("mood", 9);
    ud.levelScore().cleared = true;
    ud.saveCollectedClothes({0});
    // The disk still shows the default mood, so none of the three changes above has written
    // anything.
    EXPECT_EQ(onDisk()["users"][0]["character"]["mood"], 4);

    // The setter is used here for its flush; the flag itself does not matter.
    ud.setHasSeenIntro(true);
    json player = onDisk()["users"][0];
    EXPECT_EQ(player["character"]["mood"], 9);
    EXPECT_EQ(player["level"][0]["collectedClothes"], json({0}));
    EXPECT_EQ(player["clothesList"].back(), 0);
    // Collected items go out with any flush, but the cleared flag waits for saveProgress. Code
    // that sets it has to make that call, or the level is open again after a relaunch.
    EXPECT_FALSE(player["level"][0]["cleared"].get<bool>());

    ud.saveProgress();
    EXPECT_TRUE(onDisk()["users"][0]["level"][0]["cleared"].get<bool>());

    // Switching players flushes the outgoing player's look as it is in memory.
    ud.addUser();
    ud.switchUser(0);
    ud.saveCharacterSettingsParam("mood", 11);
    // No explicit save comes between the new mood and the switch, so the switch must have written
    // it.
    ud.switchUser(1);
    EXPECT_EQ(onDisk()["users"][0]["character"]["mood"], 11);
    ud.switchUser(0);
    EXPECT_EQ(ud.characterSettings().mood, 11);

    // Lost when the app ends before any flush.
    ud.saveCharacterSettingsParam("mood", 3);
    // The value 3 was in memory only; the relaunch finds the 11 from the last flush.
    EXPECT_EQ(open().characterSettings().mood, 11);
}

TEST_F(UserDataTest, EveryFlagSetFlushesEvenWithoutChange) {
    struct Case {
        const char* what;
        std::function<void(UserData&)> set;
    };
    const Case cases[] = {
        {"backWall", [](UserData& ud) { ud.setBackWall(ud.backWall()); }},
        {"hasMetSanta", [](UserData& ud) { ud.setHasMetSanta(false); }},
        {"hasSeenIntro", [](UserData& ud) { ud.setHasSeenIntro(false); }},
        {"hasSeenAvatarIntro", [](UserData& ud) { ud.setHasSeenAvatarIntro(false); }},
        {"hasSeenCaravanIntro", [](UserData& ud) { ud.setHasSeenCaravanIntro(false); }},
    };
    // One object serves all cases, so each case begins with what the previous one flushed.
    UserData& ud = open();
    int mood = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mood acts as a marker. It stays in memory until something flushes, and it differs in
        // each round, so finding the current number on disk proves that this very setter wrote,
        // even though its own value was unchanged.
        ud.saveCharacterSettingsParam("mood", ++mood);
        c.set(ud);
        EXPECT_EQ(onDisk()["users"][0]["character"]["mood"], mood);
    }
    // Neither 27 nor -1 is taken over; the wall reads 24 afterwards.
    ud.setBackWall(27);
    ud.setBackWall(-1);
    EXPECT_EQ(ud.backWall(), 24);
}

TEST_F(UserDataTest, CollectedItemsAreRecordedUnderTheCurrentLevelOnce) {
    UserData& ud = open();
    ud.setCurrentLevel(3);
    // Levels run from 0 to 24, so 25 is the first one too high. A refused level leaves 3 in place.
    for (int bad : {-1, 25, 100}) ud.setCurrentLevel(bad);
    EXPECT_EQ(ud.currentLevel(), 3);
    const std::string before = fileBytes();

    // Returns just the items that are new to the player, in the order given: the second 40, the
    // unknown 999 and -1 fall out. The 41 on the next line is owned already, so an empty list
    // comes back.
    EXPECT_EQ(ud.saveCollectedFurniture({40, 41, 40, 999, -1}), (std::vector<int>{40, 41}));
    EXPECT_EQ(ud.saveCollectedFurniture({41}), std::vector<int>{});
    // A gift of the bonus level counts for whatever level is current.
    EXPECT_EQ(ud.saveCollectedClothes({244}), (std::vector<int>{244}));
    EXPECT_EQ(ud.playerlevels()[3].collectedFurniture, (std::vector<int>{40, 41}));
    EXPECT_EQ(ud.playerlevels()[3].collectedClothes, (std::vector<int>{244}));
    EXPECT_EQ(ud.furnitureList(), (std::vector<int>{254, 255, 256, 40, 41}));
    EXPECT_EQ(ud.newFurniture(), (std::vector<int>{40, 41}));
    EXPECT_EQ(ud.newClothes(), (std::vector<int>{244}));
    // Collecting does not write by itself; the items reach the disk with a later flush.
    EXPECT_EQ(fileBytes(), before);

    // Empties the list of new furniture and leaves that of new clothes alone.
    ud.resetNewFurniture();
    EXPECT_TRUE(ud.newFurniture().empty());
    EXPECT_EQ(ud.newClothes().size(), 1u);
}

TEST_F(UserDataTest, MaterialsFromTheCaravan) {
    // Side and id are taken as JSON, so a case can also pass a text where a number belongs.
    auto wall = [](json side, json id) { return json{{"side", side}, {"id", id}, {"type", "WALL_MATERIAL"}}; };
    auto floor = [](json id) { return json{{"id", id}, {"type", "FLOOR_MATERIAL"}}; };
    struct Case {
        const char* what;
        // The saved list, and what should be read from it: the floor, then one wall for each side,
        // with the side as the index. A part without a valid record shows 24.
        json list;
        int floorId;
        std::array<int, 3> walls;
    };
    // Floor and walls follow opposite rules: of floors 3 and 5 the first counts, of walls 1 and 26
    // on side 0 the last. Material 26 is the highest accepted, so 27 is skipped. In the last case
    // floor 99 does not block the valid floor 2 behind it.
    const Case cases[] = {
        {"empty", json::array(), 24, {24, 24, 24}},
        {"one right wall", {wall(2, 7)}, 24, {24, 24, 7}},
        {"first floor wins", {floor(3), floor(5)}, 3, {24, 24, 24}},
        {"last wall of a side wins", {wall(0, 1), wall(1, 2), wall(0, 26)}, 24, {26, 2, 24}},
        {"bad records are skipped",
         {wall(3, 1), wall(-1, 1), wall("0", 1), wall(1, 27), floor(99), floor(2)},
         2,
         {24, 24, 24}},
    };
    UserData& ud = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the previous case's list as a whole; otherwise walls from earlier cases would
        // still show.
        ud.saveCaravan(c.list);
        EXPECT_EQ(ud.currentFloorId(), c.floorId);
        EXPECT_EQ(ud.currentWallIdList(), c.walls);
    }
}

TEST_F(UserDataTest, LookSettersCheckSlotsAndValues) {
    struct Case {
        const char* slot;
        int uid;
        int expected;
    };
    // The rows build on each other in one object. The hat is put on and then taken off with -1,
    // while the refused top 252 leaves the 0 from the row before. Reordering them changes the
    // expected values.
    const Case clothes[] = {
        {"hat", 0, -1}, {"hat", 243, 243}, {"hat", -1, -1}, {"top", 0, 0}, {"top", 252, 0}, {"hair", 5, -1},
    };
    UserData& ud = open();
    for (const Case& c : clothes) {
        ud.saveClothesSettingsParam(c.slot, c.uid);
        EXPECT_EQ(ud.clothesSettings().uidInSlot(c.slot), c.expected) << c.slot << " " << c.uid;
    }
    // An unknown slot is ignored and raises no error.
    ud.saveClothesSettingsParam("nose", 5);

    struct Value {
        const char* key;
        int value;
        bool accepted;
    };
    // Values at and just past the limits: mood ends at 14, hairstyle below 12, and a colour must
    // fit into 24 bits. The name is no number and cannot be set this way. An accepted value must
    // differ from the present one, since acceptance is seen only as a change.
    const Value values[] = {
        {"mood", 14, true},       {"mood", 15, false},           {"hairstyle", -1, true},
        {"hairstyle", 12, false}, {"bodycolor", 0xFFFFFF, true}, {"haircolor", 0x1000000, false},
        {"name", 3, false},
    };
    for (const Value& v : values) {
        // A copy is needed here, because a reference would show the new values and the comparison
        // would find no change.
        const CharacterSettings before = ud.characterSettings();
        ud.saveCharacterSettingsParam(v.key, v.value);
        const CharacterSettings& after = ud.characterSettings();
        const bool changed = after.mood != before.mood || after.hairstyle != before.hairstyle ||
                             after.bodycolor != before.bodycolor || after.haircolor != before.haircolor ||
                             after.name != before.name;
        EXPECT_EQ(changed, v.accepted) << v.key << " " << v.value;
    }

    // The last argument asks for a flush, which also carries the changes made before without one,
    // such as the top and the hairstyle.
    ud.saveClothesSettingsParam("eyes", 180, true);
    const json player = onDisk()["users"][0];
    EXPECT_EQ(player["clothes"]["eyes"], 180);
    EXPECT_EQ(player["clothes"]["top"], 0);
    EXPECT_EQ(player["character"]["hairstyle"], -1);
}

TEST_F(UserDataTest, CharacterSettingsOfAnyPlayer) {
    writeStore(twoPlayers(0));
    UserData& ud = open();
    ud.saveCharacterSettingsParam("mood", 2);
    // The mood was set without a flush, so the current player's settings must come from memory and
    // not from the file.
    auto current = ud.getUserCharacterSettings(0);
    ASSERT_TRUE(current && current->characterSettings);
    EXPECT_EQ(current->characterSettings->mood, 2);
    auto other = ud.getUserCharacterSettings(1);
    ASSERT_TRUE(other && other->characterSettings && other->clothesSettings);
    // The other player is read without a switch, with clothes as well as character.
    EXPECT_EQ(other->characterSettings->name, "B");
    EXPECT_EQ(other->clothesSettings->uidInSlot("hat"), 243);
    // An index that is no player gives an empty result, so a caller has to test it before use.
    EXPECT_FALSE(ud.getUserCharacterSettings(2));
    EXPECT_FALSE(ud.getUserCharacterSettings(-1));
}

TEST_F(UserDataTest, InstanceUsesTheConfiguredClockAndFolder) {
    platform::LocalDateTime day;
    ASSERT_TRUE(platform::parseLocalDateTime("2015-12-10T12:00:00", day));
    clock.set(day);
    // Has to come before the first getInstance, which opens the store with this clock and folder.
    // The 10th of December then gives index 9.
    UserData::configure(clock, dir);
    UserData& ud = UserData::getInstance();
    // Repeated calls return the same object, so the store is opened once.
    EXPECT_EQ(&ud, &UserData::getInstance());
    EXPECT_EQ(ud.todayDate(), 9);
    EXPECT_TRUE(fs::exists(storeFile()));
    // Too late once the store is open: it would otherwise keep the old clock and folder unnoticed.
    EXPECT_THROW(UserData::configure(clock, dir / "elsewhere"), std::logic_error);
}

}  // namespace
