#pragma once

#include "platform/host/DemoScene.h"
#include "platform/host/GameHooks.h"

#include <memory>

namespace drive {

// Stands in for the game: shows the platform's demo scene and reports nothing of the game's state.
class DemoGameHooks final : public platform::GameHooks {
public:
    void start(platform::Host& host, const platform::LaunchOptions& options) override;
    void stop() override;

private:
    std::shared_ptr<platform::DemoScene> _scene;
};

} // namespace drive
