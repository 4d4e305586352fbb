#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

#include "GameScenarioFixture.h"
#include "application/data/UserData.h"
#include "tests/support/NewPlayerRecord.h"

namespace {

namespace fs = std::filesystem;

// Each case launches the real game over a store file a player could not have written, in a test of its own so
// that every launch starts from a fresh process.
class HostileStoreScenarioTest : public scenario::GameScenarioTest {
protected:
    void write(const std::string& bytes) {
        fs::create_directories(storeFile().parent_path());
        std::ofstream(storeFile(), std::ios::binary) << bytes;
    }

    // The game reaches the start screen with one fresh player, and the old file lies beside the new store under a
    // name that carries the launch date.
    void expectFreshStartWithTheOldKept(fs::file_type oldKind, const std::string& oldBytes = {}) {
        launch();
        ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
        EXPECT_EQ(UserData::getInstance().numberOfUsers(), 1);
        EXPECT_EQ(UserData::getInstance().characterSettings().name, "Spelare 1");
        std::ifstream in(storeFile());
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
            if (oldKind == fs::file_type::regular) {
                std::ifstream old(entry.path(), std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), oldBytes);
            }
        }
        EXPECT_EQ(kept, 1);
    }
};

TEST_F(HostileStoreScenarioTest, NestedFiftyThousandDeep) {
    const std::string bytes =
        R"({"version":57,"users":[{"caravanList":)" + std::string(50000, '[') + std::string(50000, ']') + "}]}";
    write(bytes);
    expectFreshStartWithTheOldKept(fs::file_type::regular, bytes);
}

TEST_F(HostileStoreScenarioTest, FolderInTheFilesPlace) {
    fs::create_directories(storeFile() / "inside");
    expectFreshStartWithTheOldKept(fs::file_type::directory);
}

TEST_F(HostileStoreScenarioTest, Fifo) {
    fs::create_directories(storeFile().parent_path());
    ASSERT_EQ(::mkfifo(storeFile().c_str(), 0600), 0);
    expectFreshStartWithTheOldKept(fs::file_type::fifo);
}

TEST_F(HostileStoreScenarioTest, OlderVersion) {
    const std::string bytes =
        nlohmann::json{{"version", 56}, {"current", 0}, {"users", {testsupport::newPlayerRecord("Anna")}}}.dump();
    write(bytes);
    expectFreshStartWithTheOldKept(fs::file_type::regular, bytes);
}

}  // namespace
