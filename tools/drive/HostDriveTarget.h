#pragma once

#include "platform/core/Clock.h"
#include "platform/host/Host.h"

#include "application/setup/GameHooks.h"
#include "tools/drive/DriveTarget.h"

namespace drive {

// Drives the real headless host at the fixed step; the stepped clock moves with every frame.
class HostDriveTarget final : public DriveTarget {
public:
    static constexpr double STEP = 1.0 / 60.0;

    // realTime: each frame waits for its 1/60 s of wall time, so a shown window and its web view keep pace.
    HostDriveTarget(platform::Host& host, platform::ManualClock& clock, GameHooks& game, bool realTime = false)
        : _host(host), _clock(clock), _game(game), _realTime(realTime) {}

    void advanceFrames(int n) override;
    void touch(TouchAction action, float x, float y) override;
    bool key(const std::string& name, bool down) override;
    void focus(bool gained) override { _host.notifyFocus(gained); }
    bool screenshot(const std::string& path) override;

    std::optional<std::vector<std::string>> tree(const std::string& name) override;
    std::optional<std::array<std::uint8_t, 4>> pixel(float x, float y) override;
    std::optional<platform::Point> centreOf(const std::string& name) override;
    bool gotoScreen(const std::string& id) override { return _game.gotoScreen(id); }

    std::optional<std::vector<std::string>> ask(const std::string& name,
                                                const std::vector<std::string>& args) override {
        return _game.readOut(name, args);
    }
    std::string about(const std::string& name) override { return _game.readOutAbout(name); }

    void faultNextFrame() override;
    bool quitRequested() const override { return _host.quitRequested(); }

private:
    platform::Host& _host;
    platform::ManualClock& _clock;
    GameHooks& _game;
    bool _realTime;
    platform::ScopedConnection _fault;
};

}  // namespace drive
