/*
 * Checks the folders a host settles on for its application and the picture it returns of its own
 * screen, using headless hosts of 64 by 48 pixels.
 */
#include <gtest/gtest.h>
#include <memory>

#include "platform/device/DeviceFacts.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"

#include "tests/support/EnvGuard.h"

namespace {

using testsupport::EnvGuard;

platform::HostConfig headless(platform::Application application = {}) {
    platform::HostConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 48;
    config.application = std::move(application);
    return config;
}

TEST(HostApplication, ANamedApplicationGetsTheUsersFoldersForItUnlessGivenItsOwn) {
    // The expected folders are these two paths with the application's name added: "/srv/data" and
    // "game" give "/srv/data/game".
    EnvGuard data("XDG_DATA_HOME", "/srv/data");
    EnvGuard pictures("XDG_PICTURES_DIR", "/srv/pictures");
    platform::Application app;
    app.name = "game";
    {
        platform::Host host(headless(app));
        EXPECT_EQ(host.application().dataFolder, "/srv/data/game");
        EXPECT_EQ(host.application().photoFolder, "/srv/pictures/game");
        EXPECT_EQ(host.deviceFacts().installDirectory().filename(), "game");
    }
    // Folders set by the caller are used exactly as given, without the name added.
    app.dataFolder = "/run/store";
    app.photoFolder = "/run/photos";
    {
        platform::Host host(headless(app));
        EXPECT_EQ(host.application().dataFolder, "/run/store");
        EXPECT_EQ(host.application().photoFolder, "/run/photos");
    }
    // Without a name the platform has no folder to offer.
    platform::Host host(headless());
    EXPECT_TRUE(host.application().dataFolder.empty());
    EXPECT_TRUE(host.application().photoFolder.empty());
}

TEST(HostApplication, CaptureIsTheScreenAsDrawn) {
    platform::Host host(headless());
    host.setStageSize(64, 48);
    auto quad = std::make_shared<platform::Quad>(32, 48, 0xFF0000);
    host.stage().addChild(quad);
    std::shared_ptr<platform::Bitmap> screen = host.capture();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width(), 64);
    EXPECT_EQ(screen->getPixel(10, 10), 0xFF0000FFu);
    // A pixel holds red in its top byte and alpha in its lowest, so the stage's RGB colour moves
    // up 8 bits and alpha is masked off. The quad ends at x = 32, so x = 50 shows bare stage.
    EXPECT_EQ(screen->getPixel(50, 10) & 0xFFFFFF00u, host.stage().color() << 8);
}

}  // namespace
