/*
 * Keeps one optional record of references to a host's services, which install() fills, installed()
 * hands out and uninstall() empties. The record owns nothing, so the host must outlive it and its
 * copies.
 */
#include "application/framework/GameServices.h"

#include <optional>
#include <stdexcept>

#include "platform/host/Host.h"

namespace {
std::optional<GameServices>& installedSlot() {
    static std::optional<GameServices> services;
    return services;
}
}  // namespace

GameServices GameServices::of(platform::Host& host) {
    return GameServices{host.tweenEngine(), host.animationClock(), host.soundManager(), host.stage(),
                        host.renderer(),    host.random(),         host.clock(),        host};
}

// A struct of references cannot be assigned, so emplace builds a new record, replacing one
// installed earlier.
void GameServices::install(platform::Host& host) { installedSlot().emplace(of(host)); }

void GameServices::uninstall() { installedSlot().reset(); }

bool GameServices::isInstalled() { return installedSlot().has_value(); }

const GameServices& GameServices::installed() {
    const auto& services = installedSlot();
    if (!services) throw std::logic_error("GameServices: asked for before start-up installed them");
    return *services;
}
