/*
 * Asks a GameLauncher that has not started a game what it already knows: its read-outs and the
 * application record it makes from the launch options.
 */
#include "application/setup/GameLauncher.h"

#include <gtest/gtest.h>

namespace {

// A tool checks its script against the read-outs before the game starts, so they exist from construction and
// read nothing until then.
TEST(GameLauncher, ReadOutsAreKnownBeforeTheGameStartsAndReadNothingUntilThen) {
    GameLauncher launcher(GameLauncher::Frames::Stepped);
    for (const char* name : {"state", "facts", "today", "store"}) {
        EXPECT_TRUE(launcher.hasReadOut(name)) << name;
        EXPECT_FALSE(launcher.readOutAbout(name).empty()) << name;
        // The name is known, but the answer converts to false: a caller has to tell an unknown
        // read-out from one that has nothing to say yet.
        EXPECT_FALSE(launcher.readOut(name, {})) << name;
    }
    EXPECT_FALSE(launcher.hasReadOut("tree")) << "the driver's own commands are not the game's";
    EXPECT_FALSE(launcher.gotoScreen("StartState"));
}

TEST(GameLauncher, TheApplicationRecordPutsTheGamesFoldersUnderTheOptionsRoots) {
    GameLauncher launcher;
    // Without options both folders stay empty.
    platform::Application own = launcher.application(LaunchOptions{});
    EXPECT_EQ(own.name, GameLauncher::NAME);
    EXPECT_FALSE(own.windowTitle.empty());
    EXPECT_FALSE(own.userAgent.empty());
    EXPECT_TRUE(own.dataFolder.empty()) << "the host chooses the user's own";
    EXPECT_TRUE(own.photoFolder.empty());

    LaunchOptions options;
    options.dataDir = "run/data";
    options.picturesDir = "run/pictures";
    platform::Application driven = launcher.application(options);
    // The game's name is appended as a subfolder, so a data root of run/data gives run/data/NAME,
    // and pictures follow the same rule under their own root.
    EXPECT_EQ(driven.dataFolder, std::filesystem::path("run/data") / GameLauncher::NAME);
    EXPECT_EQ(driven.photoFolder, std::filesystem::path("run/pictures") / GameLauncher::NAME);
}

}  // namespace
