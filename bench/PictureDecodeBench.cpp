// The loader's whole work for each of the pack's largest pictures on one thread: read, decode, premultiply and
// the drawn-cell scan; and the decode alone.
#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/assets/AssetLoader.h"
#include "platform/image/Bitmap.h"

using namespace platform;

namespace {

// Registers two benchmarks for each picture in this list while static objects are being
// initialised. One runs the loader's complete job from the file, the other decodes bytes that were
// read before the timer started, so the gap between them is the cost of everything but the
// decoding.
const char* const LARGEST[] = {
    "textures/calendar/2x/calendarstate.png", "textures/character/2x/characterstate.png",
    "textures/room/2x/furniture.png",         "textures/caravan/2x/caravanstate.png",
    "textures/game/2x/gamestate.png",         "images/room/2x/wall_19_2.png",
    "images/game/2x/game_frame_0.png",
};

void loadPicture(benchmark::State& state, std::string path) {
    AssetJob job;
    job.path = path;
    job.kind = AssetKind::Picture;
    job.directory = InstallDirectory(DUVA_SHARE_DIR);
    for (auto _ : state) {
        DecodedAsset asset = AssetLoader::decode(job);
        if (!asset.bitmap) state.SkipWithError("cannot decode");
        benchmark::DoNotOptimize(asset.bitmap);
    }
}

void decodePicture(benchmark::State& state, std::string path) {
    std::ifstream in(std::string(DUVA_SHARE_DIR) + "/" + path, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being read as a function
    // declaration. A file that cannot be opened gives an empty buffer.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        auto bitmap = Bitmap::decode(bytes.data(), bytes.size());
        if (!bitmap) state.SkipWithError("cannot decode");
        benchmark::DoNotOptimize(bitmap);
    }
}

// The value itself does not matter; initialising it runs the lambda, and that does the
// registering.
const bool REGISTERED = [] {
    for (const char* path : LARGEST) {
        // Both pairs have the same type, a character pointer and a function pointer, so they can
        // share one initialiser list.
        for (auto [name, fn] : {std::pair{"loadPicture/", &loadPicture}, std::pair{"decodePicture/", &decodePicture}})
            benchmark::RegisterBenchmark((std::string(name) + path).c_str(), fn, std::string(path))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
    }
    return true;
}();

}  // namespace
