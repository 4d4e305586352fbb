// The desktop game: a window on this machine's own facts, running until it is closed or SIGTERM or SIGINT ends it.
#include <exception>
#include <iostream>

#include "platform/core/StartupTrace.h"
#include "platform/host/Host.h"

#include "application/setup/GameLauncher.h"
#include "application/setup/LaunchOptions.h"

int main() {
    platform::startupMark("main");
    try {
        GameLauncher game;
        platform::HostConfig config;
        config.application = game.application(LaunchOptions{});
        config.beforeWindow = [&game](const platform::DeviceFacts& facts, int width, int height) {
            game.prepare(facts, width, height);
        };
        platform::Host host(config);
        const GameStopGuard stopGame(game);
        game.start(host, LaunchOptions{});
        host.run();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "duvazuzizu: " << e.what() << '\n';
        return 1;
    }
}
