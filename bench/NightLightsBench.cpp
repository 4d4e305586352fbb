// The second calendar's night overlay, redrawn every night frame: 888 x 720 units at asset scale 2, i.e. a
// 1776 x 1440 pixel render texture cleared and given its two lights. It must allocate nothing.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

#include "AllocationCount.h"
#include "application/states/calendar/NightLights.h"

namespace {

void NightLightsRedraw2x(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::HostConfig config;
    config.headless = true;
    config.width = 1024;
    config.height = 768;
    platform::Host host(config);
    auto overlay = std::make_shared<NightLights>(888.0f, 720.0f, 2.0f);
    host.stage().addChild(overlay);
    auto headlight = std::make_shared<platform::Quad>(130.0f, 64.0f, 0xFFF4B0);
    auto cover = std::make_shared<platform::Quad>(130.0f, 170.0f, 0xFFFFFF);
    cover->setScale(2.0f);
    overlay->addLight("headlight", headlight);
    overlay->addLight("cover", cover);
    overlay->update();
    host.renderer().present();

    long allocations = 0;
    long redraws = 0;
    float x = 0.0f;
    for (auto _ : state) {
        headlight->setX(x);
        x = x > 800.0f ? 0.0f : x + 3.0f;
        const long before = allocationCount();
        overlay->update();
        allocations += allocationCount() - before;
        // Handed to the GPU, which waits while it is a frame behind: its share counts too.
        host.renderer().present();
        ++redraws;
    }
    state.counters["allocsPerRedraw"] = static_cast<double>(allocations) / static_cast<double>(redraws);
    overlay->destroy();
}

}  // namespace

BENCHMARK(NightLightsRedraw2x)->Unit(benchmark::kMicrosecond);
