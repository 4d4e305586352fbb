/*
 * Builds the disk and trace surroundings that the asset tests share. Setup creates an install
 * folder and a neighbour outside it, then diverts trace lines into a locked list; teardown undoes
 * this in reverse. The write helpers put files below the install folder and create parent folders
 * as needed, and the pump helpers stand in for the application's frame loop.
 */
#include "AssetTestFolder.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/image/Bitmap.h"

namespace assettest {

void AssetTestFolder::SetUp() {
    _temp.emplace("assets-test");
    const std::filesystem::path& base = _temp->path();
    _root = base / "install";
    _outside = base / "outside";
    std::filesystem::create_directories(_root);
    std::filesystem::create_directories(_outside);
    // The sink captures this fixture, so it must be replaced before the fixture dies. The line is
    // copied into a string because a view does not own its text, and the lock allows tracing from
    // other threads.
    _previousSink = platform::setTraceSink([this](std::string_view line) {
        std::lock_guard lock(_traceMutex);
        _traces.emplace_back(line);
    });
}

void AssetTestFolder::TearDown() {
    // The old sink goes back first, so nothing traced from here on reaches this fixture.
    platform::setTraceSink(std::move(_previousSink));
    _temp.reset();
}

std::filesystem::path AssetTestFolder::write(const std::string& relative, const std::string& text) {
    return writeBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::filesystem::path AssetTestFolder::writeBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::filesystem::path AssetTestFolder::writePng(const std::string& relative, int width, int height,
                                                std::uint32_t rgba) {
    std::filesystem::path path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    // A failed save is reported but does not stop the test, since the helper has a value to
    // return.
    EXPECT_TRUE(platform::Bitmap(width, height, rgba).savePng(path));
    return path;
}

std::filesystem::path AssetTestFolder::writeWav(const std::string& relative, double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        // Lowest byte first, as WAV requires: put(0x1234, 2) appends 34 and then 12.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // The size counts everything after this field: 4 bytes of "WAVE", 24 of the format chunk and 8
    // of the data header make 36, plus two bytes a sample. Half a second gives 11025 samples,
    // 22050 data bytes and a size of 22086.
    tag("RIFF"), put(36 + samples * 2, 4), tag("WAVE");
    tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    tag("data"), put(samples * 2, 4);
    // The level flips every 25 samples between 4096 and -4096 as signed 16-bit values, a tone of
    // 22050 / 50 = 441 Hz.
    for (std::uint32_t i = 0; i < samples; ++i) put((i / 25) % 2 ? 0x1000u : 0xF000u, 2);  // a square wave
    return writeBytes(relative, out);
}

std::vector<std::string> AssetTestFolder::traces() {
    // A copy is returned so that callers can walk it without the lock while new lines arrive.
    std::lock_guard lock(_traceMutex);
    return _traces;
}

std::vector<std::string> AssetTestFolder::tracesWith(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : traces())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

bool pumpUntil(platform::AssetManager& manager, const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        manager.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more because the last update may be the one that met the condition.
    return done();
}

void pumpFrames(platform::AssetManager& manager, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        manager.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int ProgressLog::completions() const {
    int n = 0;
    for (double r : ratios) n += r == 1.0;
    return n;
}

}  // namespace assettest
