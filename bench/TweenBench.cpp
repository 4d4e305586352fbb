// One frame of the tween engine with 1,000 running tweens bound to their display objects, and the frame after
// half of those objects were destroyed: the ended tweens go in that frame, and nothing scans owners per frame.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DisplayTweens.h"
#include "platform/tween/TweenEngine.h"

#include "AllocationCount.h"

using namespace platform;

namespace {

// Loads a tween engine with sprites that each have one tween of two properties, then times single
// updates. The first case keeps every sprite alive; the second releases half and times the one
// update that follows. The caller holds the sprites in the returned vector, and emptying a slot
// there is how an owner goes away.
constexpr int OBJECTS = 1000;
constexpr double FRAME = 1.0 / 60.0;

std::vector<std::shared_ptr<Sprite>> startTweens(TweenEngine& engine) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.reserve(OBJECTS);
    for (int i = 0; i < OBJECTS; ++i) {
        auto sprite = std::make_shared<Sprite>();
        // At 1/60 a frame, a tween of length 1.0 played once would be over after 60 updates. The
        // repeat keeps the load running through a much longer loop.
        engine.to(sprite.get(), 1.0, {tweens::x(sprite, 100.0f), tweens::alpha(sprite, 0.5f)},
                  {.repeat = -1, .yoyo = true});
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

void TweenFrameOfOwnedTweens(benchmark::State& state) {
    TweenEngine engine;
    auto sprites = startTweens(engine);
    // Takes the first update before the loop, so any work done only on a tween's first frame is
    // not measured.
    engine.update(FRAME);
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocationCount();
        engine.update(FRAME);
        allocations = allocationCount() - before;
    }
    state.counters["allocsPerFrame"] = static_cast<double>(allocations);
    state.counters["tweens"] = static_cast<double>(engine.size());
}

void TweenFrameAfterHalfTheOwnersWent(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TweenEngine engine;
        auto sprites = startTweens(engine);
        engine.update(FRAME);
        // Releases indices 0, 2, up to 998: 500 sprites. The slots stay in the vector as null
        // pointers.
        for (std::size_t i = 0; i < sprites.size(); i += 2) sprites[i].reset();
        state.ResumeTiming();
        engine.update(FRAME);
        state.PauseTiming();
        state.counters["tweensLeft"] = static_cast<double>(engine.size());
        sprites.clear();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(TweenFrameOfOwnedTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenFrameAfterHalfTheOwnersWent)->Unit(benchmark::kMicrosecond);
