#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Trace.h"

#include "tests/support/TempFolder.h"

namespace assettest {

// A fresh install folder per test, with files written by the test itself, and the trace lines it caused.
class AssetTestFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path write(const std::string& relative, const std::string& text);
    std::filesystem::path writeBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes);
    std::filesystem::path writePng(const std::string& relative, int width, int height, std::uint32_t rgba);
    // A short PCM WAV: the mixer reads it whatever the file is called.
    std::filesystem::path writeWav(const std::string& relative, double seconds);

    std::vector<std::string> traces();
    // Trace lines that contain text.
    std::vector<std::string> tracesWith(const std::string& text);

    std::optional<testsupport::TempFolder> _temp;
    std::filesystem::path _root;     // the install folder
    std::filesystem::path _outside;  // a folder beside it, which assets must never reach

private:
    std::mutex _traceMutex;
    std::vector<std::string> _traces;
    platform::TraceSink _previousSink;
};

// Runs frames until done() holds. Decoding runs on worker threads in real time, so each frame waits a little.
bool pumpUntil(platform::AssetManager& manager, const std::function<bool()>& done, int maxFrames = 5000);
// Runs a number of frames whatever happens.
void pumpFrames(platform::AssetManager& manager, int frames);

// Every reading moves on by a step: the frame budget is spent after each file, so a load takes a frame a file.
class SteppingClock final : public platform::Clock {
public:
    platform::LocalDateTime localNow() const override { return {}; }
    std::int64_t milliseconds() const override { return _now += 1000; }

private:
    mutable std::int64_t _now = 0;
};

// Records each call of a load's progress callback.
struct ProgressLog {
    std::vector<double> ratios;
    platform::AssetManager::ProgressCallback callback() {
        return [this](double ratio) { ratios.push_back(ratio); };
    }
    int completions() const;
    bool complete() const { return completions() > 0; }
};

}  // namespace assettest
