#pragma once

#include <memory>

#include "platform/core/Clock.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"

// A headless host of a device with that screen, reading the generated pack, for benchmarks of the game's own code.
inline platform::HostConfig headlessHostConfig(int deviceWidth, int deviceHeight,
                                               std::shared_ptr<platform::Clock> clock, int windowWidth = 1024,
                                               int windowHeight = 768) {
    platform::DeviceProfile profile;
    profile.width = deviceWidth;
    profile.height = deviceHeight;
    profile.installDirectory = DUVA_SHARE_DIR;
    platform::HostConfig config;
    config.headless = true;
    config.width = windowWidth;
    config.height = windowHeight;
    config.clock = std::move(clock);
    config.deviceFacts = std::make_shared<platform::ProfileDeviceFacts>(profile);
    return config;
}
