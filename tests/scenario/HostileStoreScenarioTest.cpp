/*
 * Launches the real game over damaged or odd store files and checks what becomes of the players
 * and of the old file. A case puts its store in place before launch(). Where the store as a whole
 * is refused, expectFreshStartWithTheOldKept() launches and checks for one new player and the old
 * entry kept under another name; the last test instead checks that single bad values leave the
 * four players in place.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

#include "GameScenarioFixture.h"
#include "application/data/UserData.h"
#include "application/states/start/StartState.h"
#include "tests/support/NewPlayerRecord.h"

namespace {

namespace fs = std::filesystem;

// Each case launches the real game over a store file a player could not have written, in a test of its own so
// that every launch starts from a fresh process.
class HostileStoreScenarioTest : public scenario::GameScenarioTest {
protected:
    // The base SetUp makes only the top folder, so the store's own folders are made here. The
    // unnamed stream closes at the end of its statement, so the bytes are on disk before launch().
    void write(const std::string& bytes) {
        fs::create_directories(storeFile().parent_path());
        std::ofstream(storeFile(), std::ios::binary) << bytes;
    }

    // The game reaches the start screen with one fresh player, and the old file lies beside the new store under a
    // name that carries the launch date.
    void expectFreshStartWithTheOldKept(fs::file_type oldKind, const std::string& oldBytes = {}) {
        // Uses the default date, 10 December 2015 at 9 o'clock, which is where 20151210-09 in the
        // kept name comes from.
        launch();
        ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
        EXPECT_EQ(UserData::getInstance().numberOfUsers(), 1);
        EXPECT_EQ(UserData::getInstance().characterSettings().name, "Spelare 1");
        std::ifstream in(storeFile());
        // Parsing without exceptions turns broken text into a discarded value, so a bad store
        // fails the comparison instead of throwing.
        EXPECT_EQ(
            nlohmann::json::parse(in, nullptr, false),
            (nlohmann::json{{"version", 57}, {"current", 0}, {"users", {testsupport::newPlayerRecord("Spelare 1")}}}));

        int kept = 0;
        for (const auto& entry : fs::directory_iterator(storeFile().parent_path())) {
            if (entry.path() == storeFile()) continue;
            ++kept;
            EXPECT_EQ(entry.path().filename().string().rfind("duvazuzizu2015.json.unreadable-20151210-09", 0), 0u)
                << entry.path().filename();
            EXPECT_EQ(fs::symlink_status(entry.path()).type(), oldKind);
            // Only a regular file is opened: reading a FIFO that has no writer would block the
            // test.
            if (oldKind == fs::file_type::regular) {
                std::ifstream old(entry.path(), std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), oldBytes);
            }
        }
        EXPECT_EQ(kept, 1);
    }
};

TEST_F(HostileStoreScenarioTest, NestedFiftyThousandDeep) {
    // The brackets balance and the text is well-formed JSON, so the depth is what is being tried.
    const std::string bytes =
        R"({"version":57,"users":[{"caravanList":)" + std::string(50000, '[') + std::string(50000, ']') + "}]}";
    write(bytes);
    expectFreshStartWithTheOldKept(fs::file_type::regular, bytes);
}

TEST_F(HostileStoreScenarioTest, FolderInTheFilesPlace) {
    // The child makes the folder non-empty, so a plain remove could not clear it away.
    fs::create_directories(storeFile() / "inside");
    expectFreshStartWithTheOldKept(fs::file_type::directory);
}

TEST_F(HostileStoreScenarioTest, Fifo) {
    fs::create_directories(storeFile().parent_path());
    // Opening a FIFO to read normally waits for a writer, so a game that simply opened its store
    // would hang here.
    ASSERT_EQ(::mkfifo(storeFile().c_str(), 0600), 0);
    expectFreshStartWithTheOldKept(fs::file_type::fifo);
}

TEST_F(HostileStoreScenarioTest, OlderVersion) {
    // A complete player record under version 56 instead of 57: Anna is not taken over, but the
    // file is kept.
    const std::string bytes =
        nlohmann::json{{"version", 56}, {"current", 0}, {"users", {testsupport::newPlayerRecord("Anna")}}}.dump();
    write(bytes);
    expectFreshStartWithTheOldKept(fs::file_type::regular, bytes);
}

// Each odd value costs only itself: the start screen still offers every player, and the file as it was lies beside.
TEST_F(HostileStoreScenarioTest, OddValuesCostOnlyThemselves) {
    nlohmann::json users = nlohmann::json::array();
    for (const char* name : {"Anna", "NAME_B", "Cleo", "NAME_D"}) users.push_back(testsupport::newPlayerRecord(name));
    // A marker: the 7 makes this score easy to find in the text below.
    users[2]["score"] = 7;
    std::string bytes = nlohmann::json{{"version", 57}, {"current", 0}, {"users", users}}.dump();
    // The bad values are put into the finished text because the JSON library cannot write them
    // itself: half a surrogate pair, a number too large for a double and a byte that is not UTF-8.
    bytes.replace(bytes.find("NAME_B"), 6, R"(B\ud800)");
    bytes.replace(bytes.find(R"("score":7)"), 9, R"("score":1e400)");
    bytes.replace(bytes.find("NAME_D"), 6, "D\xff");
    write(bytes);
    launch();
    auto start = [&] { return dynamic_cast<StartState*>(states().currentState()); };
    ASSERT_TRUE(runUntil([&] { return start() && start()->isReady(); }));
    ASSERT_TRUE(tapNamed("players"));
    for (int player = 0; player < 4; ++player)
        EXPECT_TRUE(findShown(host->stage(), "p" + std::to_string(player))) << player;
    // With four players on view there is no button to add another.
    EXPECT_FALSE(findShown(host->stage(), "add"));
    ASSERT_TRUE(tapNamed("p3"));
    EXPECT_EQ(UserData::getInstance().currentUser(), 3);
    // The bad byte has become U+FFFD, the replacement character, and the rest of the name stands.
    EXPECT_EQ(UserData::getInstance().characterSettings().name, "D\xEF\xBF\xBD");
    ASSERT_TRUE(tapNamed("p2"));
    EXPECT_EQ(UserData::getInstance().characterSettings().name, "Cleo");
    // The score that did not fit falls back to 0, while the same player's name is untouched.
    EXPECT_EQ(UserData::getInstance().score(), 0);

    int kept = 0;
    for (const auto& entry : fs::directory_iterator(storeFile().parent_path())) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Counts by content rather than by name: exactly one other file must hold the original
        // bytes.
        kept += entry.path() != storeFile() && std::string(std::istreambuf_iterator<char>(in), {}) == bytes;
    }
    EXPECT_EQ(kept, 1);
}

}  // namespace
