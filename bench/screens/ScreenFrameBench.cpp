// Each screen's frame on the headless renderer against one full-screen textured quad drawn by the same renderer
// in the same run: on a fill-limited device a frame costs about its screens of fill, so the ratio is the figure
// to watch, whatever the machine. One game a process: the screens are visited in the order they are registered.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"
#include "platform/webview/RecordingWebViews.h"

#include "application/setup/GameLauncher.h"
#include "bench/support/BenchWorld.h"
#include "tools/drive/DriveCommand.h"
#include "tools/drive/DriveRunner.h"
#include "tools/drive/HostDriveTarget.h"

namespace {

constexpr int WIDTH = 1024, HEIGHT = 768;

struct Game {
    std::shared_ptr<platform::ManualClock> clock =
        std::make_shared<platform::ManualClock>(platform::LocalDateTime{2015, 12, 10, 10, 0, 0, 0});
    std::filesystem::path data = std::filesystem::temp_directory_path() / "duva-bench-screens";
    GameLauncher launcher{GameLauncher::Frames::Stepped};
    std::unique_ptr<platform::Host> host;
    std::unique_ptr<drive::HostDriveTarget> target;
    double quadMs = 0.0;

    Game() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove_all(data);
        platform::HostConfig config;
        config.headless = true;
        config.width = WIDTH;
        config.height = HEIGHT;
        config.clock = clock;
        config.random = std::make_shared<platform::SeededRandom>(7);
        config.webViews = std::make_shared<platform::RecordingWebViews>(true);
        LaunchOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.dataDir = data;
        options.picturesDir = data / "pictures";
        config.application = launcher.application(options);
        platform::DeviceProfile profile;
        profile.width = WIDTH;
        profile.height = HEIGHT;
        profile.installDirectory = DUVA_SHARE_DIR;
        config.deviceFacts = std::make_shared<platform::ProfileDeviceFacts>(profile);
        host = std::make_unique<platform::Host>(config);
        launcher.start(*host, options);
        target = std::make_unique<drive::HostDriveTarget>(*host, *clock, launcher);
    }
    ~Game() {
        target.reset();
        launcher.stop();
        host.reset();
        std::filesystem::remove_all(data);
    }

    bool run(const std::string& script) {
        const drive::ParseResult parsed =
            drive::parseCommands(script, [&](std::string_view name) { return launcher.hasReadOut(std::string(name)); });
        if (!parsed.ok()) return false;
        std::ostringstream out;
        return drive::DriveRunner(*target, out, std::cerr).run(parsed.commands);
    }
};

Game& game() { return bench::world<Game>(); }

void BM_FullScreenTexturedQuad(benchmark::State& state) {
    platform::Renderer& renderer = game().host->renderer();
    platform::Bitmap pixels(256, 256, 0x8899AAFF);
    auto stage = std::make_shared<platform::Stage>(640.0f, 480.0f);
    stage->setPixelSize(WIDTH, HEIGHT);
    auto image = std::make_shared<platform::Image>(platform::Texture::fromSource(renderer.createTexture(pixels), 1.0f));
    image->setScaleX(640.0f / 256.0f);
    image->setScaleY(480.0f / 256.0f);
    stage->addChild(image);
    for (auto _ : state) renderer.render(*stage);
    state.counters["fill"] = renderer.drawStatsLastFrame().pixelsCovered / (double(WIDTH) * HEIGHT);
}
BENCHMARK(BM_FullScreenTexturedQuad)->Unit(benchmark::kMillisecond)->Iterations(300);

// A screen's frames, input to drawing, once its script has brought it on view.
void screenFrames(benchmark::State& state, const char* script) {
    if (!game().run(script)) {
        state.SkipWithError("the script did not reach the screen");
        return;
    }
    for (auto _ : state) game().target->advanceFrames(1);
    const platform::DrawStats& s = game().host->renderer().drawStatsLastFrame();
    state.counters["fill"] = s.pixelsCovered / (double(WIDTH) * HEIGHT);
    state.counters["blended"] = s.pixelsBlended / (double(WIDTH) * HEIGHT);
    state.counters["drawCalls"] = s.drawCalls;
}

// 300 frames: 5 s of a screen's timeline, so a screen that moves on by itself is still the one measured.
#define SCREEN(name, script)                                                                                           \
    BENCHMARK_CAPTURE(screenFrames, name, script)->Unit(benchmark::kMillisecond)->Iterations(300)
SCREEN(start, "wait 3");
SCREEN(calendar, "goto CalendarState; wait 5");
SCREEN(game, "level 0; wait 5");
SCREEN(caravan, "goto CaravanState; wait 5");
SCREEN(dressup, "goto Character2DState; wait 5");

}  // namespace
