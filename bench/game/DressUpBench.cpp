// Filling the dress-up clothes panel with every clothes item of the catalogue, in the real game, headless.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"

#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/setup/GameLauncher.h"
#include "application/setup/LaunchOptions.h"
#include "application/states/character/Character2DState.h"
#include "application/states/character/ClothesMenu.h"
#include "bench/HeadlessHostConfig.h"
#include "bench/support/BenchWorld.h"

namespace {

// Brings the real game to its dress-up screen and times how long that screen takes to fill a
// clothes panel. The setup launches the game, steps it for a while, saves the whole set of clothes
// for the player, and only then opens the screen, so the screen starts with the clothes in place.
// Game time moves only through run(), which advances clock and host together. Each iteration fills
// a new panel, with making and destroying it left out of the time.
constexpr int CLOTHES = 252;

struct DressUp {
    // The process id in the name keeps two runs at the same time from sharing a folder, which
    // matters because the destructor deletes it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dressup-bench-" + std::to_string(::getpid()));
    std::shared_ptr<platform::ManualClock> clock =
        std::make_shared<platform::ManualClock>(platform::LocalDateTime{2015, 12, 10, 12, 0, 0, 0});
    std::unique_ptr<GameLauncher> game;
    std::unique_ptr<platform::Host> host;
    // Borrowed from the state handler, not owned. It stays null when another state is current
    // after the setup, and the benchmark then skips.
    Character2DState* screen = nullptr;

    DressUp() {
        // Both drivers are set before the host is made; the 0 leaves values from the environment
        // alone.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::HostConfig config = headlessHostConfig(1024, 768, clock);
        config.random = std::make_shared<platform::SeededRandom>(7);
        LaunchOptions options;
        options.width = 1024;
        options.height = 768;
        options.date = platform::LocalDateTime{2015, 12, 10, 12, 0, 0, 0};
        options.dataDir = folder / "data";
        options.picturesDir = folder / "pictures";
        // The launcher comes before the host because the host's config needs the application it
        // supplies. start() then needs both.
        game = std::make_unique<GameLauncher>(GameLauncher::Frames::Stepped);
        config.application = game->application(options);
        host = std::make_unique<platform::Host>(config);
        game->start(*host, options);
        // Three seconds are 180 frames. They run before the store is touched, so the game has
        // started by the time the clothes are saved.
        run(3.0);
        // The player owns every clothes item, all of them new.
        std::vector<int> all;
        for (int uid = 0; uid < CLOTHES; ++uid) all.push_back(uid);
        UserData::getInstance().saveCollectedClothes(all);
        game->gotoScreen(Character2DState::STATENAME);
        run(3.0);
        screen = dynamic_cast<Character2DState*>(StateHandler::getInstance().currentState());
    }
    ~DressUp() {
        // The game is stopped while its host still exists, then the launcher goes, then the host.
        // The folder is deleted last, when neither is left to use it.
        game->stop();
        game.reset();
        host.reset();
        std::filesystem::remove_all(folder);
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60.0); ++i) {
            // The clock moves first, so the frame already sees the new time.
            clock->advance(1.0 / 60.0);
            host->advanceFrame(1.0 / 60.0);
        }
    }
};

void BM_PopulateClothesMenu252(benchmark::State& state) {
    DressUp& dressUp = bench::world<DressUp>();
    if (!dressUp.screen) {
        state.SkipWithError("the dress-up screen did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = std::make_shared<ClothesMenu>(
            GameServices::of(*dressUp.host),
            AssetStore::getInstance().stateAssetsManager->getTextureAtlas(Character2DState::ATLAS));
        state.ResumeTiming();
        dressUp.screen->populateClothesMenu(*panel);
        state.PauseTiming();
        panel->destroy();
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopulateClothesMenu252)->Unit(benchmark::kMillisecond);

}  // namespace
