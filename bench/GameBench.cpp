// The memory game's own work: drawing today's deck with its room, and one step of a card turn, which must not
// allocate.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include "AllocationCount.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/GameServices.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/states/game/BuildTodayMemoryCardTripletDataList.h"
#include "application/states/game/GetTodayRoomItemPositions.h"
#include "application/states/game/MemoryCardSprite3D.h"

namespace {

// Measures building the deck for a level and, apart from that, stepping the animation of one card.
// The deck case needs no host: a fixed clock, a fixed seed and a user store in a temporary folder
// feed the builder, and the level runs from 0 to 23 and round again, so the time is an average
// over levels. The room positions come first because the deck is built from them. The card case
// opens a headless host, waits for the game atlas, and then counts heap allocations around the
// tween steps alone.
void BM_TodayDeckAndRoom(benchmark::State& state) {
    platform::ManualClock clock(platform::LocalDateTime{2015, 12, 10, 12, 0, 0, 0});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "duva-bench-deck";
    UserData userData(SingletonEnforcer{}, clock, dir);
    GameConstants& gc = GameConstants::getInstance();
    platform::SeededRandom random(5);
    int level = 0;
    for (auto _ : state) {
        userData.setCurrentLevel(level);
        const std::vector<LayoutRecord> room = GetTodayRoomItemPositions::roomItemPositions(unsigned(level));
        BuildTodayMemoryCardTripletDataList builder(gc, userData, random);
        std::vector<MemoryCardTripletData> deck = builder.todayCardInGameList(room);
        benchmark::DoNotOptimize(deck.data());
        level = (level + 1) % 24;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TodayDeckAndRoom);

void BM_CardTurnStep(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::HostConfig config;
    config.headless = true;
    config.width = 1024;
    config.height = 768;
    platform::Host host(config);
    host.setStageSize(640, 480);
    AssetManagerExtended assets(1.0f);
    for (const char* file : {"gamestate.png", "gamestate.xml"})
        assets.enqueue(std::filesystem::path(DUVA_SHARE_DIR) / "textures/game/1x" / file);
    bool loaded = false;
    // The callback writes to a local, which outlives the loop below that polls for it. Earlier
    // progress reports leave it false; only a ratio of 1 or more sets it.
    assets.loadQueue([&](double ratio) { loaded = ratio >= 1.0; });
    // Loading goes on between calls to update, so the loop sleeps and polls, and gives up after
    // 500 rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !loaded; ++i) {
        assets.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!loaded) {
        state.SkipWithError("the game atlas did not load");
        return;
    }
    const GameServices services = GameServices::of(host);
    auto card = std::make_shared<MemoryCardSprite3D>(services, assets, 0);
    card->setUp(0, {320, 595}, {320, 240});
    host.stage().addChild(card);
    card->setVisible(true);
    long allocations = 0;
    long steps = 0;
    for (auto _ : state) {
        // Each iteration needs a fresh animation, so restarting it and skipping ahead happen with
        // the timer stopped and before the allocation count is read.
        state.PauseTiming();
        card->playTurnToNextCardAni();
        host.tweenEngine().update(0.5);  // to the start of the turn
        state.ResumeTiming();
        const long before = allocationCount();
        // Thirty steps of 1/60 cover half a second of animation. The reported time is for all
        // thirty together, while allocsPerStep is divided down to a single step.
        for (int i = 0; i < 30; ++i) host.tweenEngine().update(1.0 / 60.0);
        allocations += allocationCount() - before;
        steps += 30;
    }
    // Guards against dividing by zero if no iteration ran.
    state.counters["allocsPerStep"] = steps ? double(allocations) / double(steps) : 0.0;
    card->destroy();
}
BENCHMARK(BM_CardTurnStep);

}  // namespace
