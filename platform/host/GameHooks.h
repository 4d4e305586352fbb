#pragma once

#include "platform/host/LaunchOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Host;

// What a tool needs of the game it runs: a way to start it in a host, and a few read-outs of its state.
// The read-outs return nullopt while the game code behind them does not exist.
class GameHooks {
public:
    virtual ~GameHooks() = default;

    // Builds the game inside the host; called once, before the first frame.
    virtual void start(Host& host, const LaunchOptions& options) = 0;
    // Releases the game while the host still exists.
    virtual void stop() {}

    // The id of the screen on view.
    virtual std::optional<std::string> currentStateId() { return std::nullopt; }
    // name=value lines of the device record (booleans as true/false).
    virtual std::optional<std::vector<std::string>> factsLines() { return std::nullopt; }
    // name=value lines of today's level and the next playable level.
    virtual std::optional<std::vector<std::string>> todayLines() { return std::nullopt; }
    // The local store's data record as one line of JSON.
    virtual std::optional<std::string> storeJson() { return std::nullopt; }
};

} // namespace platform
