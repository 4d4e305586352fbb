#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Clock.h"

// How a run of the game is set up from outside: the headless driver fills it from its command line; the
// desktop game leaves it at its defaults, which mean "this machine as it is".
struct LaunchOptions final {
    int width = 1024;  // full-screen size in pixels
    int height = 768;
    std::optional<std::string> osDescription;          // as the device reports it, e.g. "iPhone OS 8.1 iPad2,1"
    std::optional<std::string> gpuProfile;             // "standard", "baseline", "baselineConstrained" ...
    std::optional<platform::LocalDateTime> date;       // local start time of a stepped clock
    std::optional<std::uint64_t> seed;                 // random source seed
    std::optional<std::string> analyticsServer;        // collection server URL
    std::optional<std::filesystem::path> dataDir;      // local store root
    std::optional<std::filesystem::path> picturesDir;  // photo library folder
    std::optional<std::string> parentsUrl;             // address of the parents' page instead of the build's
};
