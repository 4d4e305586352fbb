#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/Button.h"
#include "platform/display/Stage.h"
#include "platform/display/TreeSearch.h"
#include "platform/host/Host.h"
#include "platform/webview/WebViews.h"

#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/setup/GameLauncher.h"
#include "application/setup/LaunchOptions.h"
#include "application/states/start/StartState.h"

namespace scenario {

// What the device reports: OS description, GPU profile, full-screen pixels.
struct Device final {
    std::string os = "Linux 6.1.0 x86_64";
    std::string gpu = "standard";
    int width = 1024;
    int height = 768;
};

// How many pixels the headless host draws. The device reports its own size either way, so the stage, the scale
// factor, the textures and every read-out are the device's; only the rasterised frame shrinks, and with it most
// of a scenario's time.
enum class Drawn {
    Small,       // 160 pixels wide at the device's aspect: tests of logic
    FullScreen,  // the device's full screen: tests of pixels, screenshots, captured pictures and pixel sizes
};

// The real game in a headless host at 1/60 s steps, on a fixed date, with its store in a temporary folder.
class GameScenarioTest : public testing::Test {
protected:
    using Device = scenario::Device;
    using Drawn = scenario::Drawn;

    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("scenario-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        stopGame();
        std::filesystem::remove_all(folder);
    }

    void launch(const Device& device = Device(), platform::LocalDateTime date = {2015, 12, 10, 9, 0, 0, 0},
                std::optional<std::string> analytics = std::nullopt) {
        clock = std::make_shared<platform::ManualClock>(date);
        platform::DeviceProfile profile;
        profile.osDescription = device.os;
        profile.gpuProfile = device.gpu;
        profile.width = device.width;
        profile.height = device.height;
        profile.installDirectory = DUVA_SHARE_DIR;
        platform::HostConfig config;
        config.headless = true;
        config.width = device.width;
        config.height = device.height;
        if (drawn == Drawn::Small && device.width > SMALL_WIDTH) {
            config.width = SMALL_WIDTH;
            config.height = std::max(
                1, static_cast<int>(std::lround(static_cast<double>(SMALL_WIDTH) * device.height / device.width)));
        }
        config.clock = clock;
        config.random = std::make_shared<platform::SeededRandom>(7);
        config.deviceFacts = std::make_shared<platform::ProfileDeviceFacts>(profile);
        config.webViews = webViews;
        LaunchOptions options;
        options.width = device.width;
        options.height = device.height;
        options.date = date;
        options.dataDir = folder / "data";
        options.picturesDir = folder / "pictures";
        options.analyticsServer = std::move(analytics);
        game = std::make_unique<GameLauncher>(GameLauncher::Frames::Stepped);
        config.application = game->application(options);
        host = std::make_unique<platform::Host>(config);
        game->start(*host, options);
    }
    void stopGame() {
        if (game) game->stop();
        game.reset();
        host.reset();
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock->advance(STEP);
            host->advanceFrame(STEP);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Frames until the condition holds, at most maxSeconds of them; whether it came.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0) && !done(); ++i) frames();
        return done();
    }
    StateHandler& states() { return StateHandler::getInstance(); }
    // The switch to this screen has completed.
    bool onScreen(const std::string& id) {
        return StateHandler::hasInstance() && !states().isSwitching() && states().currentState() &&
               states().currentState()->name() == id;
    }
    // The first visible object of that name on the stage, depth first.
    static platform::DisplayObject* findShown(platform::DisplayObject& object, const std::string& name) {
        return platform::findNamed(object, name, platform::ShownObject{});
    }
    // The first object of that name on the stage, depth first, or nullptr.
    platform::DisplayObject* findNamed(const std::string& name) { return platform::findNamed(host->stage(), name); }
    // The start screen's play button once it acts, up to the start of the switch it asks for 2 s later.
    bool pressPlay() {
        auto* start = dynamic_cast<StartState*>(states().currentState());
        return start && runUntil([&] { return start->isReady(); }) && tapNamed("play") &&
               runUntil([&] { return states().isSwitching(); }, 3.0);
    }
    // A road through the calendar opens on its road, not on a first visit's intro.
    static void openCalendarOnItsRoad() {
        UserData& user = UserData::getInstance();
        if (!user.hasSeenIntro()) user.setHasSeenIntro(true);
        if (!user.hasSeenAvatarIntro()) user.setHasSeenAvatarIntro(true);
    }
    // Taps the button of the road to that screen: the start, parents', calendar and caravan screens' own controls.
    bool tapRoad(const std::string& target) {
        if (auto* start = dynamic_cast<StartState*>(states().currentState())) {
            if (!runUntil([&] { return start->isReady(); })) return false;
            if (target == "CalendarState") {
                openCalendarOnItsRoad();
                return pressPlay();
            }
            if (target == "ParentsState") return tapNamed("parents");
            return false;
        }
        if (onScreen("ParentsState")) return target == "StartState" && tapNamed("close");
        if (onScreen("CalendarState")) {
            // The van drives to the house first; the switch starts when it arrives.
            if (target == "GameState")
                return tapNamed("houseBtn" + std::to_string(UserData::getInstance().nextPlayableLevel())) &&
                       runUntil([&] { return states().isSwitching(); }, 3.0);
            if (target == "CaravanState") return tapNamed("caravan");
            if (target == "StartState") return tapNamed("home");
            if (target == "Character2DState") return tapNamed("firstRunPlayer");
            return false;
        }
        if (onScreen("CaravanState")) {
            // Its buttons take taps once the room has zoomed in.
            const char* name = target == "CalendarState"      ? "btnTimeline"
                               : target == "Character2DState" ? "btnAvatar"
                                                              : "";
            auto* button = dynamic_cast<platform::Button*>(findNamed(name));
            return button && runUntil([&] { return button->enabled(); }, 3.0) && tapNamed(name);
        }
        return false;
    }
    // Press and release at a stage point, a frame each.
    void tapAt(float x, float y) {
        host->queueTouch(platform::Host::TouchKind::Press, x, y);
        frames();
        host->queueTouch(platform::Host::TouchKind::Release, x, y);
        frames();
    }
    // A read-out's name=value lines by name; empty when nothing it reads is on view.
    std::map<std::string, std::string> ask(const std::string& query) {
        std::map<std::string, std::string> values;
        auto answer = game->readOuts().ask(query, {});
        if (!answer) return values;
        for (const std::string& line : *answer) {
            const auto eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return values;
    }
    // Press and release, a frame each, on the centre of the first visible object of that name on the stage, as
    // the driver's tap NAME does.
    bool tapNamed(const std::string& name) {
        std::optional<platform::Point> at = centreOf(name);
        if (!at) return false;
        host->queueTouch(platform::Host::TouchKind::Press, at->x, at->y);
        frames();
        host->queueTouch(platform::Host::TouchKind::Release, at->x, at->y);
        frames();
        return true;
    }
    // Stage centre of the first visible object of that name.
    std::optional<platform::Point> centreOf(const std::string& name) {
        platform::DisplayObject* object = findShown(host->stage(), name);
        if (!object) return std::nullopt;
        const platform::Rectangle box = object->getBounds(nullptr);
        return platform::Point{box.x + box.width / 2.0f, box.y + box.height / 2.0f};
    }
    std::filesystem::path storeFile() const {
        return folder / "data" / "duvazuzizu" / "brumlo" / "duvazuzizu2015.json";
    }

    static constexpr double STEP = 1.0 / 60.0;
    static constexpr int SMALL_WIDTH = 160;

    std::filesystem::path folder;
    std::shared_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::Host> host;
    std::unique_ptr<GameLauncher> game;
    // Set before launch to choose the host's web views; empty: the host's headless double.
    std::shared_ptr<platform::WebViews> webViews;
    // Set before launch; tests whose point is pixels say Drawn::FullScreen.
    Drawn drawn = Drawn::Small;
};

}  // namespace scenario
