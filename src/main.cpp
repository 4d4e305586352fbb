// The desktop game. Until the game's entry class exists this runs the platform's demo scene in a window.
#include "platform/host/DemoScene.h"
#include "platform/host/Host.h"

#include <exception>
#include <iostream>

int main() {
    try {
        platform::Host host(platform::HostConfig{});
        auto scene = platform::DemoScene::start(host);
        host.run();
        host.setActiveScreen(nullptr);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "duvazuzizu: " << e.what() << '\n';
        return 1;
    }
}
