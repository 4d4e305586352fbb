/*
 * Replaces the global new and delete of the whole test program with versions on malloc and free
 * that count while a flag is set. The test sets up tweens, a sequence and delayed calls on both
 * clocks, runs one frame uncounted, and then expects sixty more frames to allocate nothing.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <vector>

#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "tests/support/TweenField.h"

// Counts heap allocations while a test asks for it, to show that a steady frame allocates nothing.
namespace {
bool g_counting = false;
int g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc may return null for a size of zero, which would look like a failure here, so at least
    // one byte is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the single form, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using platform::Tween;
using platform::TweenOptions;
using platform::TweenProperty;

TEST(Allocation, SteadyFramesOfBothClocksAllocateNothing) {
    platform::TweenEngine engine;
    platform::AnimationClock clock;
    float values[6] = {};
    int updates = 0;
    engine.to(platform::TweenTarget::unowned(&values[0]), 10.0, {fieldOf(values[0], 1.0f)},
              {.onUpdate = [&] { ++updates; }});
    engine.to(platform::TweenTarget::unowned(&values[1]), 10.0, {fieldOf(values[1], 1.0f)}, {.delay = 0.05});
    std::vector<Tween> pulse;
    pulse.emplace_back(nullptr, 0.1, std::vector{fieldOf(values[2], 0.25f)});
    pulse.emplace_back(nullptr, 0.1, std::vector{fieldOf(values[2], 1.0f)});
    pulse.push_back(Tween::wait(0.05));
    engine.sequence(platform::TweenTarget::unowned(&values[2]), std::move(pulse), {.repeat = -1});
    engine.delayedCall(0.1, [&] { ++updates; });
    auto countDown = clock.tween(platform::TweenTarget::unowned(&values[3]), 10.0, {fieldOf(values[3], 1.0f)});
    clock.delayedCall(0.1, [&] { ++updates; });
    engine.update(1.0 / 60.0);
    clock.advanceTime(1.0 / 60.0);

    g_allocations = 0;
    g_counting = true;
    // Sixty frames make one second, and a pulse lasts 0.1 + 0.1 + 0.05 = 0.25 seconds, so it
    // repeats several times.
    for (int i = 0; i < 60; ++i) {  // crosses the delayed calls, the start of the waiting tween and pulse repeats
        engine.update(1.0 / 60.0);
        clock.advanceTime(1.0 / 60.0);
    }
    countDown->advanceTime(-0.5);
    // Counting stops before the expectations, which may allocate themselves.
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    // Guards against an idle run: the first tween updates in each frame, and the two delayed calls
    // add to that.
    EXPECT_GT(updates, 60);
}

}  // namespace
