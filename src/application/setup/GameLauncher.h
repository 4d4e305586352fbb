#pragma once

#include "application/framework/AnalyticsTracking.h"
#include "application/setup/Main2D.h"

#include "platform/host/GameHooks.h"

#include <memory>

// Starts the game in a host and reads its state out, for the desktop entry point and the headless driver.
class GameLauncher final : public platform::GameHooks {
public:
    // How long stop() lets page views already sent reach the server.
    static constexpr long ANALYTICS_DRAIN_MS = 2000;

    // How the host's frames relate to real time. The driver and tests step frames faster than real time, so a
    // load must end within the frame that starts it for a script's frames to see the same loading on any machine.
    enum class Frames { RealTime, Stepped };

    explicit GameLauncher(Frames frames = Frames::RealTime) : _frames(frames) {}
    ~GameLauncher() override;

    // Store folder, analytics server and clock from the options and the host, then the start-up sequence.
    void start(platform::Host& host, const platform::LaunchOptions& options) override;
    void stop() override;

    std::optional<std::string> currentStateId() override;
    std::optional<std::vector<std::string>> factsLines() override;
    std::optional<std::vector<std::string>> todayLines() override;
    std::optional<std::string> storeJson() override;

    Main2D* main() const { return _main.get(); }

private:
    Frames _frames;
    std::shared_ptr<AnalyticsTracking> _tracking;
    std::unique_ptr<Main2D> _main;
};
