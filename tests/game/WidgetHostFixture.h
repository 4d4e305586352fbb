#pragma once

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/GameServices.h"
#include "application/framework/StateHandler.h"
#include "application/framework/WindowManager.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "tests/support/TempFolder.h"

namespace widgettest {

// A headless host of 640 x 480 pixels over a 640 x 480 stage (one unit is one pixel at scale 1) on a stepped
// clock, with the game's singletons made fresh for every test and the player store in a temporary folder.
class WidgetHostTest : public testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        temp.emplace("widgets");
        folder = temp->path();
        clock = std::make_shared<platform::ManualClock>(platform::LocalDateTime{2015, 12, 10, 12, 0, 0, 0});
        platform::HostConfig config;
        config.headless = true;
        config.width = 640;
        config.height = 480;
        config.clock = clock;
        host = std::make_unique<platform::Host>(config);
        host->setStageSize(640, 480);
        GameServices::install(*host);
        UserData::configure(*clock, folder / "data");
        GameConstants::getInstance().scaleFactor = 1.0;
    }
    void TearDown() override {
        resetSingletons();
        GameServices::uninstall();
        host.reset();
        GameConstants::resetInstanceForTests();
        temp.reset();
    }

    static void resetSingletons() {
        WindowManager::resetInstanceForTests();
        StateHandler::resetInstanceForTests();
        SoundHandler::resetInstanceForTests();
        AssetStore::resetInstanceForTests();
        UserData::resetInstanceForTests();
    }

    // Frames of 1/60 s; the clock moves with them.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock->advance(1.0 / 60.0);
            host->advanceFrame(1.0 / 60.0);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Touches in stage units, each taking effect in the next frame.
    void press(float x, float y) { touch(platform::Host::TouchKind::Press, x, y); }
    void move(float x, float y) { touch(platform::Host::TouchKind::Move, x, y); }
    void release(float x, float y) { touch(platform::Host::TouchKind::Release, x, y); }
    void touch(platform::Host::TouchKind kind, float x, float y) {
        host->queueTouch(kind, x, y);
        frames();
    }

    // A texture of one colour (0xRRGGBBAA).
    static std::shared_ptr<platform::Texture> solid(int width, int height, std::uint32_t rgba, float scale = 1.0f) {
        return platform::Texture::fromBitmap(platform::Bitmap(width, height, rgba), scale);
    }

    std::optional<testsupport::TempFolder> temp;
    std::filesystem::path folder;
    std::shared_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::Host> host;
    // The services the fixture's host installed, for components a test makes.
    GameServices services() const { return GameServices::of(*host); }
};

// Channels of 0xRRGGBBAA within a tolerance.
inline testing::AssertionResult pixelIs(const platform::Bitmap& bitmap, int x, int y, std::uint32_t rgba,
                                        int tolerance = 3) {
    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height())
        return testing::AssertionFailure()
               << "(" << x << "," << y << ") outside " << bitmap.width() << "x" << bitmap.height();
    const std::uint32_t got = bitmap.getPixel(x, y);
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((got >> shift) & 0xFF), b = int((rgba >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is 0x" << std::hex << got << ", expected 0x" << rgba;
    }
    return testing::AssertionSuccess();
}

}  // namespace widgettest
