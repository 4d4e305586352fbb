// Drawing the four players' icons at asset scale 2, headless through the GPU renderer, on the generated pack.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/GameServices.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/assets/Assets.h"
#include "application/setup/AppSetup.h"
#include "application/states/character/Character.h"
#include "application/states/character/CharacterIconGenerator.h"
#include "bench/HeadlessHostConfig.h"
#include "bench/support/BenchWorld.h"

namespace {

// Sets up the services, the user store and the main assets on a headless host, without the game's
// launcher, and times drawing four players' icons. The host comes first because the services are
// installed on it, and the scale factor is set before the assets are requested. Loading is driven
// by advancing frames, and the result is kept in a flag that the benchmark checks. Each iteration
// uses a new generator, so no icon is left over from the one before.
struct Game {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("icon-bench-" + std::to_string(::getpid()));
    std::shared_ptr<platform::ManualClock> clock =
        std::make_shared<platform::ManualClock>(platform::LocalDateTime{2015, 12, 10, 12, 0, 0, 0});
    std::unique_ptr<platform::Host> host;
    bool ready = false;

    Game() {
        // Set before the host exists; a value already in the environment wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::HostConfig config = headlessHostConfig(2048, 1536, clock);
        host = std::make_unique<platform::Host>(config);
        host->setStageSize(640.0f, 480.0f);
        GameServices::install(*host);
        UserData::configure(*clock, folder);
        GameConstants::getInstance().scaleFactor = 2.0;
        AssetStore& store = AssetStore::getInstance();
        store.setFinishLoadsInFrame(true);
        bool done = false;
        store.whenLoaded(store.loadMainAssets(Assets::mainList(), Assets::keepFlags()), [&done] { done = true; });
        // Stops as soon as the load reports back, or after 600 frames, ten seconds of game time.
        for (int i = 0; i < 600 && !done; ++i) host->advanceFrame(1.0 / 60.0);
        UserData& user = UserData::getInstance();
        while (user.numberOfUsers() < 4) user.addUser();
        // Stays false when the frames ran out before the load finished; the benchmark then skips
        // instead of drawing without its assets.
        ready = done;
    }
    ~Game() {
        // Every service back to none, the scale factor too, so a world after this one starts clean.
        AppSetup::shutdownServices();
        // The services were installed on this host, so they are shut down before it goes. The user
        // store's folder is removed after both.
        host.reset();
        std::filesystem::remove_all(folder);
    }
};

Game& game() { return bench::world<Game>(); }

void BM_DrawIconsFourPlayers2x(benchmark::State& state) {
    Game& g = game();
    if (!g.ready) {
        state.SkipWithError("the main assets did not load");
        return;
    }
    const GameServices services = GameServices::of(*g.host);
    for (auto _ : state) {
        state.PauseTiming();
        CharacterIconGenerator generator(services);
        // The four characters are created with the timer stopped, which leaves drawIcons() as the
        // measured work. Ids 0 to 3 exist because the setup added users until there were four.
        for (int player = 0; player < 4; ++player) generator.addCharacter(player, generator.createCharacter(player));
        state.ResumeTiming();
        generator.drawIcons();
        state.PauseTiming();
        generator.destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawIconsFourPlayers2x)->Unit(benchmark::kMillisecond);

}  // namespace
