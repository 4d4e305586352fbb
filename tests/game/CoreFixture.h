#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/GameServices.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/assets/Assets.h"
#include "application/setup/AppSetup.h"
#include "tests/support/TempFolder.h"

namespace coretest {

// Page views as the state machine and the store send them, kept in order.
class RecordingTracking final : public AbstractTracking {
public:
    struct View {
        std::string page;
        std::vector<std::pair<std::string, std::string>> params;
    };
    void trackPage(const std::string& page, const std::vector<TrackingVariable>& params = {}) override {
        View view{page, {}};
        for (const TrackingVariable& p : params) view.params.emplace_back(p.param, p.valueText());
        views.push_back(std::move(view));
    }
    std::vector<std::string> pages() const {
        std::vector<std::string> out;
        for (const View& v : views) out.push_back(v.page);
        return out;
    }
    std::vector<View> views;
};

// A headless host with the asset pack installed, a stepped clock, the player store in a temporary folder and
// every game singleton fresh for each test.
class CoreTest : public testing::Test {
protected:
    void SetUp() override {
        AppSetup::shutdownServices();
        temp.emplace("core");
        folder = temp->path();
    }
    void TearDown() override {
        AppSetup::shutdownServices();
        host.reset();
        temp.reset();
    }

    // A device of this size at the given scale factor (what start-up would have chosen).
    void startHost(int width = 640, int height = 480, double scaleFactor = 1.0,
                   platform::LocalDateTime date = {2015, 12, 10, 12, 0, 0, 0}) {
        clock = std::make_shared<platform::ManualClock>(date);
        platform::DeviceProfile profile;
        profile.width = width;
        profile.height = height;
        profile.installDirectory = DUVA_SHARE_DIR;
        platform::HostConfig config;
        config.headless = true;
        config.width = width;
        config.height = height;
        config.clock = clock;
        config.deviceFacts = std::make_shared<platform::ProfileDeviceFacts>(profile);
        host = std::make_unique<platform::Host>(config);
        const float stageHeight = 640.0f * static_cast<float>(height) / static_cast<float>(width);
        host->setStageSize(640.0f, stageHeight);
        GameServices::install(*host);
        UserData::configure(*clock, folder / "data");
        GameConstants& gc = GameConstants::getInstance();
        gc.scaleFactor = scaleFactor;
        gc.stageWidth = 640;
        gc.stageHeight = static_cast<int>(stageHeight);
        gc.fullscreenWidth = width;
        gc.fullscreenHeight = height;
        tracking = std::make_shared<RecordingTracking>();
        gc.tracking = tracking;
    }

    // The main asset set, loaded as start-up loads it (the overlay and the button sound need it).
    void loadMainAssets() {
        AssetStore& store = AssetStore::getInstance();
        store.setFinishLoadsInFrame(true);
        bool done = false;
        store.whenLoaded(store.loadMainAssets(Assets::mainList(), Assets::keepFlags()), [&done] { done = true; });
        for (int i = 0; i < 120 && !done; ++i) frames();
        ASSERT_TRUE(done) << "the main assets did not load";
    }

    // Frames of 1/60 s; the clock moves with them.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock->advance(STEP);
            host->advanceFrame(STEP);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Seconds of frames since the host started.
    double now() const { return static_cast<double>(clock->milliseconds()) / 1000.0; }

    static constexpr double STEP = 1.0 / 60.0;

    std::optional<testsupport::TempFolder> temp;
    std::filesystem::path folder;
    std::shared_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::Host> host;
    std::shared_ptr<RecordingTracking> tracking;
};

}  // namespace coretest
