// The calendar's per-frame van and road steps, which run every frame of the road and must allocate nothing:
// a van driven at full steering then coasting, the nearest-house rule and the parallax strips' scroll.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"

#include "AllocationCount.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/data/GameConstants.h"
#include "application/framework/GameServices.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/states/calendar/CalendarRoad.h"
#include "application/states/calendar/Van.h"

namespace {

void CalendarVanAndRoadStep(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::HostConfig config;
    config.headless = true;
    config.width = 640;
    config.height = 480;
    platform::Host host(config);
    GameServices services = GameServices::of(host);
    AssetManagerExtended assets;
    auto van = std::make_shared<Van>(services, assets, 24, Van::NORMAL);
    van->DisplayObject::setPosition(0.0f, 328.0f);
    van->setGround(328.0f);
    host.stage().addChild(van);
    auto strip = std::make_shared<ScrollBackground>(
        host.tweenEngine(), platform::Texture::fromBitmap(platform::Bitmap(296, 224, 0x406080FF), 1.0f), 888, 224, true,
        false, false, false);
    const CalendarRoad::Positions houses = CalendarRoad::placeHouses(GameConstants::getInstance().LEVEL_YEARS);

    int nearest = 0;
    // 120 frames of steering, 120 of coasting to a stop, right and left in turn.
    auto pass = [&](bool rightward) {
        for (int frame = 0; frame < 240; ++frame) {
            host.input().setKeyValue("right", frame < 120 && rightward ? 1.0f : 0.0f);
            host.input().setKeyValue("left", frame < 120 && !rightward ? 1.0f : 0.0f);
            van->update(1.0 / 60.0);
            nearest += CalendarRoad::nearest(houses, van->x()).level;
            strip->scrollX(static_cast<float>(-van->speed) * 0.2f);
        }
    };
    pass(true);  // the input's first use makes its entries
    long allocations = 0;
    long steps = 0;
    for (auto _ : state) {
        const long before = allocationCount();
        pass(steps % 2 == 1);
        allocations += allocationCount() - before;
        ++steps;
    }
    benchmark::DoNotOptimize(nearest);
    state.counters["allocsPerStep"] = static_cast<double>(allocations) / static_cast<double>(steps * 240);
    van->removeFromParent();
    strip->destroy();
    GameConstants::resetInstanceForTests();
}

}  // namespace

BENCHMARK(CalendarVanAndRoadStep)->Unit(benchmark::kMicrosecond);
