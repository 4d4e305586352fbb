/*
 * Checks that a process killed while it writes the store leaves a file that is whole and loads.
 * Each round forks a child that rewrites the store without pause, kills it after a different
 * delay, then reads the file first as plain JSON and then through UserData. The folder is cleared
 * only before the first round and after the last, so each child carries on from the store its
 * predecessor left.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/core/Clock.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"

namespace {

namespace fs = std::filesystem;

// Writes the store over and over, each write a whole flush, until it is killed.
[[noreturn]] void flushForever(const fs::path& dataRoot) {
    static const platform::SystemClock clock;
    UserData::configure(clock, dataRoot);
    UserData& userdata = UserData::getInstance();
    nlohmann::json caravan = nlohmann::json::array();
    for (int i = 0;; ++i) {
        caravan.push_back({{"id", 0}, {"type", "ROOM"}, {"x", i % 500}, {"yPos", 300}, {"zPos", 100}, {"scale", 1}});
        // The list gains one entry a round, making the writes larger, until it holds 20000; from
        // then on the oldest entry goes.
        if (caravan.size() > 20000) caravan.erase(caravan.begin());
        userdata.saveCaravan(caravan, true);
        userdata.setHasSeenIntro(i % 2 == 0);
        // Starting from one player, the second comes at i = 0 and the third at i = 50. A store
        // that already has three gets no more.
        if (i % 50 == 0 && userdata.numberOfUsers() < 3) userdata.addUser();
    }
}

TEST(StoreCrash, KilledDuringRepeatedFlushesNeverLeavesAnUnreadableStore) {
    const fs::path root = fs::temp_directory_path() / ("store-crash-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path folder = root / "brumlo";
    const fs::path file = folder / "duvazuzizu2015.json";

    const int delaysMs[] = {5, 40, 90, 17, 150, 63, 230, 11, 120, 75};
    for (int delay : delaysMs) {
        SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns from this call, so it can't run the checks below or the rest of
        // the test program.
        if (child == 0) flushForever(root);
        // The first run's first write may still be on its way.
        for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // From the second round on the file already exists, so the delay runs almost from the fork
        // and a short one can hit the child during its start.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // False if the child ended by itself, which would mean that the writer failed and was not
        // killed.
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(fs::exists(file));
        std::ifstream in(file);
        // With exceptions off, broken text gives a discarded value to test instead of a throw.
        nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(record.is_discarded()) << "torn store";
        EXPECT_EQ(record.value("version", 0), 57);
        ASSERT_TRUE(record["users"].is_array());
        EXPECT_FALSE(record["users"].empty());

        // The next launch reads it as it is: nothing is moved aside and no player is lost.
        static const platform::SystemClock clock;
        UserData::configure(clock, root);
        EXPECT_EQ(UserData::getInstance().numberOfUsers(), static_cast<int>(record["users"].size()));
        // Drops the instance before the next fork, as the child would otherwise inherit it.
        UserData::resetInstanceForTests();
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".unreadable"), std::string::npos) << entry.path();
    }
    GameConstants::resetInstanceForTests();
    fs::remove_all(root);
}

}  // namespace
