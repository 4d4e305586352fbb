#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

#include "application/framework/AnalyticsTracking.h"
#include "application/framework/ReadOuts.h"
#include "application/setup/GameHooks.h"
#include "application/setup/Main2D.h"

// Starts the game in a host and answers its read-outs, for the desktop entry point and the headless driver.
class GameLauncher final : public GameHooks {
public:
    // How long stop() lets page views already sent reach the server.
    static constexpr long ANALYTICS_DRAIN_MS = 2000;

    // How the host's frames relate to real time. The driver and tests step frames faster than real time, so a
    // load must end within the frame that starts it for a script's frames to see the same loading on any machine.
    enum class Frames { RealTime, Stepped };

    // Registers every read-out of the game, so they are known before it starts.
    explicit GameLauncher(Frames frames = Frames::RealTime);
    ~GameLauncher() override;

    static constexpr const char* NAME = "duvazuzizu";

    platform::Application application(const LaunchOptions& options) const override;
    // Store folder, analytics server and clock from the options and the host, then the start-up sequence.
    void start(platform::Host& host, const LaunchOptions& options) override;
    // Starts decoding the main load's first files.
    void prepare(const platform::DeviceFacts& facts, int screenWidth, int screenHeight) override;
    // When the host was asked to quit (the window closed, SIGTERM, SIGINT), the store is flushed first.
    void stop() override;

    bool hasReadOut(const std::string& name) const override { return _readOuts.has(name); }
    std::string checkReadOut(const std::string& name, const std::vector<std::string>& args) const override {
        return _readOuts.check(name, args);
    }
    std::string readOutAbout(const std::string& name) const override { return _readOuts.about(name); }
    std::optional<std::vector<std::string>> readOut(const std::string& name,
                                                    const std::vector<std::string>& args) override {
        return _readOuts.ask(name, args);
    }
    bool gotoScreen(const std::string& id) override;

    const ReadOuts& readOuts() const { return _readOuts; }
    Main2D* main() const { return _main.get(); }

private:
    // The device record, today's level and the store: what the set-up itself holds.
    void addSetupReadOuts();

    // Wall-clock time of each screen's asset load, from its start to its last file.
    void watchLoads();

    struct LoadTime {
        std::string screen;
        double ms = 0.0;
    };
    Frames _frames;
    ReadOuts _readOuts;
    struct RunningLoad {
        std::string screen;
        std::chrono::steady_clock::time_point started;
    };
    std::vector<LoadTime> _loads;
    // By load id: the main set's later part may load while a screen's own load runs.
    std::map<std::uint64_t, RunningLoad> _running;
    platform::ConnectionGroup _loadWatch;
    platform::ScopedConnection _loadWatchHook;
    platform::Host* _host = nullptr;
    std::shared_ptr<AnalyticsTracking> _tracking;
    std::unique_ptr<Main2D> _main;
    // Decoded from construction on, while the host opens its window: the first frame shows it.
    std::future<std::shared_ptr<platform::Bitmap>> _startupPicture;
    std::shared_ptr<platform::DecodeAhead> _decodedAhead;
};
