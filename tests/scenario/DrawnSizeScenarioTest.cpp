// Logic tests draw a small frame on the strength of this: the same road at both sizes reads out the same.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameScenarioFixture.h"
#include "application/framework/ReadOuts.h"
#include "tools/drive/DisplayTree.h"

namespace {

class DrawnSizeScenarioTest : public scenario::GameScenarioTest {
protected:
    // Every read-out that needs no words, and the display tree, on each screen of a road through the game.
    std::vector<std::string> road(Drawn size) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        drawn = size;
        // A 640 x 480 device keeps the full-screen road short; the sizes differ fifteenfold all the same.
        Device device;
        device.width = 640;
        device.height = 480;
        launch(device);
        std::vector<std::string> lines;
        const auto readOut = [&](const std::string& screen) {
            EXPECT_TRUE(runUntil([&] { return onScreen(screen); })) << screen;
            seconds(1.5);
            const ReadOuts& readOuts = game->readOuts();
            for (const std::string& name : readOuts.names()) {
                // Pixel counts and the web view's place in pixels are what a small frame changes.
                if (PIXEL_READ_OUTS.count(name) || !readOuts.check(name, {}).empty()) continue;
                if (auto answer = readOuts.ask(name, {}))
                    for (const std::string& line : *answer)
                        if (!differsByRun(name, line)) lines.push_back(screen + " " + name + " " + line);
            }
            for (const std::string& line : drive::describeTree(host->stage())) lines.push_back(screen + " " + line);
        };
        readOut(StartState::STATENAME);
        for (const char* screen : {"CalendarState", "CaravanState", "Character2DState", "GameState"}) {
            EXPECT_TRUE(game->gotoScreen(screen)) << screen;
            readOut(screen);
        }
        stopGame();
        return lines;
    }

    // Load times are the wall clock's, and the icons' draw counts run on over both launches of the process.
    static bool differsByRun(const std::string& name, const std::string& line) {
        return name == "loads" || line.rfind("load_ms=", 0) == 0 || (name == "icons" && line.rfind("draws", 0) == 0);
    }

    inline static const std::set<std::string> PIXEL_READ_OUTS = {"drawstats", "webview"};
};

TEST_F(DrawnSizeScenarioTest, ASmallFrameReadsOutAsTheFullScreen) {
    const std::vector<std::string> full = road(Drawn::FullScreen);
    const std::vector<std::string> small = road(Drawn::Small);
    ASSERT_GT(full.size(), 100u);
    ASSERT_EQ(small.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) EXPECT_EQ(small[i], full[i]);
}

}  // namespace
