#include "application/setup/GameLauncher.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AnalyticsTracking.h"
#include "application/framework/GameServices.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"

#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"

#include <sstream>

namespace {
std::string text(bool value) { return value ? "true" : "false"; }

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

GameLauncher::~GameLauncher() { stop(); }

void GameLauncher::start(platform::Host& host, const platform::LaunchOptions& options) {
    GameServices::install(host);
    UserData::configure(host.clock(), options.dataDir.value_or(std::filesystem::path{}));
    _tracking = std::make_shared<AnalyticsTracking>(
        options.analyticsServer.value_or(platform::AnalyticsClient::defaultServer()));
    _main = std::make_unique<Main2D>(host, _tracking);
    _main->launch();
    if (_frames == Frames::Stepped) AssetStore::getInstance().setFinishLoadsInFrame(true);
}

void GameLauncher::stop() {
    if (!_main) return;
    if (_tracking) _tracking->waitIdle(ANALYTICS_DRAIN_MS);
    _main.reset();
    _tracking.reset();
    AppSetup::shutdownServices();
}

std::optional<std::string> GameLauncher::currentStateId() {
    if (!_main || !StateHandler::hasInstance()) return std::string();
    return StateHandler::getInstance().currentStateName();
}

std::optional<std::vector<std::string>> GameLauncher::factsLines() {
    if (!_main) return std::nullopt;
    const GameConstants& gc = GameConstants::getInstance();
    platform::Host* host = platform::Host::current();
    return std::vector<std::string>{
        "stageWidth=" + std::to_string(gc.stageWidth),
        "stageHeight=" + std::to_string(gc.stageHeight),
        "fullscreenWidth=" + std::to_string(gc.fullscreenWidth),
        "fullscreenHeight=" + std::to_string(gc.fullscreenHeight),
        "scaleFactor=" + number(gc.scaleFactor),
        "antiAliasing=" + std::to_string(_main->antiAliasing()),
        "isLowSpec=" + text(gc.isLowSpec),
        "isiPad=" + text(gc.isiPad),
        "iOS=" + text(gc.iOS),
        "handleLostContext=" + text(_main->handleLostContext()),
        "multitouch=" + text(_main->multitouchEnabled()),
        "deviceName=" + gc.deviceName,
        "deviceType=" + gc.deviceType,
        "deviceGroup=" + gc.deviceGroup,
        "deviceVersion=" + gc.deviceVersion,
        "gpuProfile=" + _main->gpuProfile(),
        "osDescription=" + (host ? host->deviceFacts().osDescription() : std::string()),
    };
}

std::optional<std::vector<std::string>> GameLauncher::todayLines() {
    if (!_main) return std::nullopt;
    const UserData& userdata = UserData::getInstance();
    return std::vector<std::string>{
        "todayDate=" + std::to_string(userdata.todayDate()),
        "nextPlayableLevel=" + std::to_string(userdata.nextPlayableLevel()),
        "currentLevel=" + std::to_string(userdata.currentLevel()),
    };
}

std::optional<std::string> GameLauncher::storeJson() {
    if (!_main) return std::nullopt;
    return UserData::getInstance().storeData().dump();
}
