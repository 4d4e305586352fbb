#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"

#include "application/setup/LaunchOptions.h"

namespace platform {
class DeviceFacts;
class Host;
}  // namespace platform

// What a tool needs of the game it runs: a way to start it in a host, the read-outs its parts registered, and a
// switch between screens. The read-outs are known before start(), so a tool can check a script first.
class GameHooks {
public:
    virtual ~GameHooks() = default;

    // The game's names and folders for the host, with the options' folders in place of the user's own.
    virtual platform::Application application(const LaunchOptions& options) const = 0;
    // Before the host opens its window (HostConfig::beforeWindow): work that needs no renderer may begin.
    virtual void prepare(const platform::DeviceFacts&, int /*screenWidth*/, int /*screenHeight*/) {}
    // Builds the game inside the host; called once, before the first frame.
    virtual void start(platform::Host& host, const LaunchOptions& options) = 0;
    // Releases the game while the host still exists.
    virtual void stop() {}

    virtual bool hasReadOut(const std::string& name) const = 0;
    // What is wrong with a read-out's words, empty when nothing is.
    virtual std::string checkReadOut(const std::string&, const std::vector<std::string>&) const { return {}; }
    // What the read-out reads, for the line that says nothing of it is on view.
    virtual std::string readOutAbout(const std::string& name) const = 0;
    // name=value lines; nothing when what it reads is not on view.
    virtual std::optional<std::vector<std::string>> readOut(const std::string& name,
                                                            const std::vector<std::string>& args) = 0;
    // A switch to that screen through the state machine, as a screen's own button asks for it; false for an id
    // that names no screen or before the game runs.
    virtual bool gotoScreen(const std::string& id) = 0;
};

// Stops the game when its scope ends, however it ends. Made right after the host, it goes before the host, so an
// exception leaving the frame loop still lets the game go while the host it uses exists.
class GameStopGuard final {
public:
    explicit GameStopGuard(GameHooks& game) : _game(game) {}
    ~GameStopGuard() { _game.stop(); }
    GameStopGuard(const GameStopGuard&) = delete;
    GameStopGuard& operator=(const GameStopGuard&) = delete;

private:
    GameHooks& _game;
};
