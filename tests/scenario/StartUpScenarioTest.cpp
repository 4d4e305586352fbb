#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/sound/SoundManager.h"

#include "GameScenarioFixture.h"
#include "application/data/GameConstants.h"
#include "application/framework/assets/AssetStore.h"
#include "application/setup/Main2D.h"
#include "tests/support/NewPlayerRecord.h"

namespace {

using scenario::GameScenarioTest;

nlohmann::json defaultStore() {
    return {{"version", 57}, {"users", {testsupport::newPlayerRecord("Spelare 1")}}, {"current", 0}};
}

// "key=value" lines as the driver prints them.
std::map<std::string, std::string> keyValues(const std::optional<std::vector<std::string>>& lines) {
    std::map<std::string, std::string> values;
    if (!lines) return values;
    for (const std::string& line : *lines) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

TEST_F(GameScenarioTest, FirstLaunchReachesTheStartScreenAndWritesAFreshStore) {
    launch();
    ASSERT_NE(game->main(), nullptr);
    // The native picture covers the stage from the start until the first screen is on view.
    EXPECT_TRUE(host->hasNativeImage());
    EXPECT_EQ(game->main()->stage(), AppSetup::Stage::LoadingMainAssets);
    ASSERT_TRUE(std::filesystem::exists(storeFile()));

    bool shownUnderPicture = false;
    ASSERT_TRUE(runUntil([&] {
        if (StateHandler::hasInstance() && states().currentState() && !states().isSwitching())
            shownUnderPicture |= host->hasNativeImage();
        return onScreen("StartState");
    }));
    // Removed in the very step that showed the start screen.
    EXPECT_FALSE(shownUnderPicture);
    EXPECT_FALSE(host->hasNativeImage());
    EXPECT_EQ(game->main()->stage(), AppSetup::Stage::Running);
    for (const char* id : {"StartState", "ParentsState", "GameState", "ExperimentState", "CaravanState",
                           "Character2DState", "CalendarState"})
        EXPECT_TRUE(states().hasState(id)) << id;

    std::ifstream in(storeFile());
    nlohmann::json stored = nlohmann::json::parse(in);
    EXPECT_EQ(stored, defaultStore()) << stored.dump();
    EXPECT_EQ(nlohmann::json::parse(game->readOut("store", {})->at(0).substr(std::string("store=").size())),
              defaultStore());
}

// The main set reaches 100 % in its first frame here; loadComplete follows 0.15 s later and start() 0.2 s after that.
TEST_F(GameScenarioTest, StartComesAFixedTimeAfterTheMainAssetsLoad) {
    launch();
    std::map<AppSetup::Stage, int> enteredAt;
    for (int frame = 1; frame <= 120 && !onScreen("StartState"); ++frame) {
        frames();
        enteredAt.try_emplace(game->main()->stage(), frame);
    }
    ASSERT_TRUE(enteredAt.count(AppSetup::Stage::WaitingToStart));
    ASSERT_TRUE(enteredAt.count(AppSetup::Stage::FirstSwitch));
    EXPECT_NEAR(enteredAt[AppSetup::Stage::WaitingToStart], 0.15 * 60, 1.0);
    EXPECT_NEAR(enteredAt[AppSetup::Stage::FirstSwitch] - enteredAt[AppSetup::Stage::WaitingToStart], 0.2 * 60, 1.0);
}

// The start screen's own files load while start-up waits out its delays; the screen itself is still made at start(),
// and is handed over in that same frame, its load being over.
TEST_F(GameScenarioTest, TheStartScreensFilesLoadDuringTheWaitAndTheScreenComesAtStart) {
    launch();
    int filesAt = 0, startAt = 0, handedAt = 0;
    AppSetup::Stage filesStage = AppSetup::Stage::Running;
    for (int frame = 1; frame <= 120 && !onScreen("StartState"); ++frame) {
        frames();
        if (!filesAt && AssetStore::getInstance().stateAssetsManager->getTexture("background")) {
            filesAt = frame;
            filesStage = game->main()->stage();
            EXPECT_FALSE(StateHandler::hasInstance() && states().currentState());
        }
        if (!startAt && game->main()->stage() == AppSetup::Stage::FirstSwitch) startAt = frame;
        if (!handedAt && host->activeScreen()) handedAt = frame;
    }
    ASSERT_GT(filesAt, 0);
    EXPECT_TRUE(filesStage == AppSetup::Stage::LoadingMainAssets || filesStage == AppSetup::Stage::WaitingToStart);
    EXPECT_NEAR(startAt, 0.35 * 60, 2.0);
    EXPECT_EQ(handedAt, startAt);
    const auto loads = game->readOut("loads", {});
    ASSERT_TRUE(loads);
    EXPECT_TRUE(std::any_of(loads->begin(), loads->end(), [](const std::string& line) {
        return line.rfind("load=StartState ", 0) == 0;
    })) << testing::PrintToString(*loads);
}

// One launch per device row, each in its own test so that every row starts from a fresh process under ctest.
struct DeviceRow {
    const char* what;
    scenario::Device device;
    int stageHeight;
    int antiAliasing;
    double scaleFactor;
    bool lowSpec;
    bool iPad;
    bool iOS;
};

// What ctest and a failure show of a row: its name and the device it plays, not its bytes.
void PrintTo(const DeviceRow& row, std::ostream* out) {
    *out << row.what << " (" << row.device.os << ", " << row.device.gpu << ", " << row.device.width << "x"
         << row.device.height << ")";
}

class DeviceRowScenario : public GameScenarioTest, public testing::WithParamInterface<DeviceRow> {};

const DeviceRow DEVICE_ROWS[] = {
    {"NotApple1024x600", {"Linux 6.1.0 x86_64", "standard", 1024, 600}, 375, 4, 2, false, false, false},
    {"WeakGpu1024x600", {"Android 4.4 Nexus 7", "baselineConstrained", 1024, 600}, 375, 4, 1, true, false, false},
    {"IPhone4", {"iPhone OS 7.0 iPhone3,1", "standard", 960, 640}, 426, 1, 1, true, false, true},
    {"IPhone4S", {"iPhone OS 7.0 iPhone4,1", "standard", 960, 640}, 426, 4, 1, false, false, true},
    {"IPad2", {"iPhone OS 8.1 iPad2,1", "standard", 1024, 768}, 480, 1, 2, true, true, true},
    {"IPadWiderThan1024", {"iPhone OS 8.1 iPad3,4", "standard", 2048, 1536}, 480, 4, 2, false, true, true},
    {"IPadWithAWeakGpu", {"iPhone OS 8.1 iPad3,4", "baseline", 2048, 1536}, 480, 4, 2, false, true, true},
    {"Screen854x480", {"Linux 6.1.0 x86_64", "standard", 854, 480}, 359, 4, 1, false, false, false},
};

TEST_P(DeviceRowScenario, GetsItsStageAntiAliasingScaleAndLowSpec) {
    const DeviceRow& c = GetParam();
    drawn = Drawn::FullScreen;
    launch(c.device);
    const GameConstants& gc = GameConstants::getInstance();
    EXPECT_EQ(gc.stageWidth, 640);
    EXPECT_EQ(gc.stageHeight, c.stageHeight);
    EXPECT_EQ(gc.fullscreenWidth, c.device.width);
    EXPECT_EQ(gc.fullscreenHeight, c.device.height);
    EXPECT_EQ(game->main()->antiAliasing(), c.antiAliasing);
    EXPECT_EQ(gc.scaleFactor, c.scaleFactor);
    // What start-up decodes before the window is made must be at the scale it then chooses.
    EXPECT_EQ(AppSetup::expectedScaleFactor(host->deviceFacts(), host->screenWidth()), c.scaleFactor);
    EXPECT_EQ(gc.isLowSpec, c.lowSpec);
    EXPECT_EQ(gc.isiPad, c.iPad);
    EXPECT_EQ(gc.iOS, c.iOS);
    EXPECT_EQ(game->main()->handleLostContext(), !c.iOS);
    EXPECT_FALSE(game->main()->multitouchEnabled());
    // The stage is 640 units wide over the whole screen.
    EXPECT_FLOAT_EQ(host->stage().stageWidth(), 640.0f);
    EXPECT_NEAR(host->stage().stageHeight(), 640.0 * c.device.height / c.device.width, 1e-3);
    // The 640 x 480 safe area sits in the middle of the stage.
    EXPECT_FLOAT_EQ(gc.safeArea.x, 0.0f);
    EXPECT_NEAR(gc.safeArea.y, (640.0 * c.device.height / c.device.width - 480.0) / 2.0, 1e-3);
    // The driver's "facts" prints the same values.
    std::map<std::string, std::string> facts = keyValues(game->readOut("facts", {}));
    EXPECT_EQ(facts["stageHeight"], std::to_string(c.stageHeight));
    EXPECT_EQ(facts["antiAliasing"], std::to_string(c.antiAliasing));
    EXPECT_EQ(facts["scaleFactor"], c.scaleFactor == 2 ? "2" : "1");
    EXPECT_EQ(facts["isLowSpec"], c.lowSpec ? "true" : "false");
    // The main set of the chosen scale loads and the first screen comes.
    EXPECT_TRUE(runUntil([&] { return onScreen("StartState"); }));
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceRowScenario, testing::ValuesIn(DEVICE_ROWS),
                         [](const testing::TestParamInfo<DeviceRow>& info) { return std::string(info.param.what); });

// Today's level comes from the launch's clock, and every switch reads it again.
TEST_F(GameScenarioTest, LaunchDateGivesTodaysLevel) {
    auto today = [this] { return keyValues(game->readOut("today", {}))["todayDate"]; };
    struct Case {
        platform::LocalDateTime date;
        int today;
    };
    const Case cases[] = {
        {{2015, 11, 28, 23, 59, 0, 0}, 24}, {{2015, 11, 29, 0, 0, 0, 0}, 24}, {{2015, 11, 29, 0, 0, 0, 1}, 0},
        {{2015, 12, 2, 12, 0, 0, 0}, 1},    {{2015, 12, 24, 8, 0, 0, 0}, 23}, {{2015, 12, 31, 8, 0, 0, 0}, 23},
        {{2016, 1, 1, 0, 0, 0, 0}, 24},     {{2014, 12, 1, 8, 0, 0, 0}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        launch(Device(), c.date);
        EXPECT_EQ(today(), std::to_string(c.today));
        stopGame();
    }

    launch(Device(), {2015, 12, 1, 23, 59, 0, 0});
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    EXPECT_EQ(today(), "0");
    clock->advance(120.0);
    EXPECT_EQ(today(), "0");  // kept until the next switch
    ASSERT_TRUE(tapRoad("CalendarState"));
    EXPECT_EQ(today(), "1");
}

TEST_F(GameScenarioTest, FocusLossPausesEverySoundUntilFocusReturns) {
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    platform::SoundManager& sound = host->soundManager();
    host->notifyFocus(false);
    frames();
    EXPECT_TRUE(sound.paused());
    // A second loss changes nothing; the return resumes.
    host->notifyFocus(false);
    frames();
    host->notifyFocus(true);
    frames();
    EXPECT_FALSE(sound.paused());
    host->notifyFocus(false);
    frames();
    EXPECT_TRUE(sound.paused());
}

}  // namespace
