#include "application/setup/GameLauncher.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AnalyticsTracking.h"
#include "application/framework/GameServices.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"

#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {
std::string text(bool value) { return value ? "true" : "false"; }

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

GameLauncher::GameLauncher(Frames frames) : _frames(frames) {
    addSetupReadOuts();
    AppSetup::addReadOuts(_readOuts);
}

GameLauncher::~GameLauncher() { stop(); }

platform::Application GameLauncher::application(const LaunchOptions& options) const {
    platform::Application app;
    app.name = NAME;
    app.windowTitle = NAME;
    app.userAgent = NAME;
    if (options.dataDir) app.dataFolder = *options.dataDir / NAME;
    if (options.picturesDir) app.photoFolder = *options.picturesDir / NAME;
    return app;
}

void GameLauncher::start(platform::Host& host, const LaunchOptions& options) {
    _host = &host;
    GameServices::install(host);
    UserData::configure(host.clock(), host.application().dataFolder);
    _tracking = std::make_shared<AnalyticsTracking>(
        options.analyticsServer.value_or(platform::AnalyticsClient::defaultServer()), host.application().userAgent);
    _main = std::make_unique<Main2D>(host, _tracking);
    _main->launch();
    if (_frames == Frames::Stepped) AssetStore::getInstance().setFinishLoadsInFrame(true);
}

void GameLauncher::stop() {
    if (!_main) return;
    if (_tracking) _tracking->waitIdle(ANALYTICS_DRAIN_MS);
    _main.reset();
    _host = nullptr;
    _tracking.reset();
    AppSetup::shutdownServices();
}

bool GameLauncher::gotoScreen(const std::string& id) {
    if (!_main || !StateHandler::hasInstance()) return false;
    return StateHandler::getInstance().setState(id);
}

void GameLauncher::addSetupReadOuts() {
    // The launcher owns the registry, so its queries never outlive it.
    _readOuts.add("facts", "the device record", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
        if (!_main) return std::nullopt;
        const GameConstants& gc = GameConstants::getInstance();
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
            "osDescription=" + _host->deviceFacts().osDescription(),
        };
    });
    _readOuts.add("today", "today's level and the next playable one",
                  [this](const std::vector<std::string>&) -> ReadOuts::Answer {
                      if (!_main) return std::nullopt;
                      const UserData& userdata = UserData::getInstance();
                      return std::vector<std::string>{
                          "todayDate=" + std::to_string(userdata.todayDate()),
                          "nextPlayableLevel=" + std::to_string(userdata.nextPlayableLevel()),
                          "currentLevel=" + std::to_string(userdata.currentLevel()),
                      };
                  });
    _readOuts.add("store", "the players' store as one line of JSON",
                  [this](const std::vector<std::string>&) -> ReadOuts::Answer {
                      if (!_main) return std::nullopt;
                      return std::vector<std::string>{"store=" + UserData::getInstance().storeData().dump()};
                  });
    _readOuts.add("disk", "the store file as last flushed", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
        if (!_main) return std::nullopt;
        std::ifstream file(UserData::getInstance().storeFilePath(), std::ios::binary);
        if (!file) return std::vector<std::string>{"disk=none"};
        std::ostringstream text;
        text << file.rdbuf();
        // One line, as the file may hold new lines.
        const nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
        return std::vector<std::string>{"disk=" + (record.is_discarded() ? std::string("unreadable") : record.dump())};
    });
    _readOuts.add("pages", "the page views since the last ask", [this](const std::vector<std::string>&) -> ReadOuts::Answer {
        if (!_main) return std::nullopt;
        auto tracking = std::dynamic_pointer_cast<AnalyticsTracking>(GameConstants::getInstance().tracking);
        if (!tracking) return std::nullopt;
        return tracking->takeRecentViews();
    });
}
