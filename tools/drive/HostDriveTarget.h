#pragma once

#include "tools/drive/DriveTarget.h"

#include "platform/core/Clock.h"
#include "platform/host/GameHooks.h"
#include "platform/host/Host.h"

namespace drive {

// Drives the real headless host at the fixed step; the stepped clock moves with every frame.
class HostDriveTarget final : public DriveTarget {
public:
    static constexpr double STEP = 1.0 / 60.0;

    HostDriveTarget(platform::Host& host, platform::ManualClock& clock, platform::GameHooks& game)
        : _host(host), _clock(clock), _game(game) {}

    void advanceFrames(int n) override;
    void touch(TouchAction action, float x, float y) override;
    bool key(const std::string& name, bool down) override;
    void focus(bool gained) override { _host.notifyFocus(gained); }
    bool screenshot(const std::string& path) override;

    std::optional<std::string> stateId() override { return _game.currentStateId(); }
    std::optional<std::vector<std::string>> factsLines() override { return _game.factsLines(); }
    std::optional<std::vector<std::string>> todayLines() override { return _game.todayLines(); }
    std::optional<std::string> storeJson() override { return _game.storeJson(); }

private:
    platform::Host& _host;
    platform::ManualClock& _clock;
    platform::GameHooks& _game;
};

} // namespace drive
