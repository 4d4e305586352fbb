/*
 * Checks two sources of facts about the device: one describes the desktop it runs on, the other
 * repeats a given profile. Both answer through the same getters, so each test builds an object and
 * compares the answers. The desktop's screen size is given by the caller and can be changed later.
 */
#include "platform/device/DeviceFacts.h"

#include <gtest/gtest.h>

using platform::DesktopDeviceFacts;
using platform::DeviceProfile;
using platform::ProfileDeviceFacts;

TEST(DeviceFacts, DesktopLooksLikeNoAppleDeviceAndFindsTheInstalledAssets) {
    DesktopDeviceFacts facts(1024, 600, "duvazuzizu");
    std::string os = facts.osDescription();
    EXPECT_FALSE(os.empty());
    // The names are searched for anywhere in the text, with case respected.
    for (const char* apple : {"iPad", "iPhone", "iPod"}) EXPECT_EQ(os.find(apple), std::string::npos) << os;
    EXPECT_EQ(facts.gpuProfile(), "standard");
    EXPECT_EQ(facts.fullScreenWidth(), 1024);
    EXPECT_EQ(facts.fullScreenHeight(), 600);
    // The constructor's size is a starting value that this call replaces.
    facts.setFullScreenSize(854, 480);
    EXPECT_EQ(facts.fullScreenWidth(), 854);
    // The test binary sits in the build's bin folder, beside the build's share folder.
    EXPECT_EQ(facts.installDirectory(), std::filesystem::path(DUVA_SHARE_DIR).lexically_normal());
    EXPECT_FALSE(facts.debuggerPresent());
}

TEST(DeviceFacts, ProfileGivesBackWhatItWasGiven) {
    ProfileDeviceFacts ipad({"iPhone OS 8.1 iPad2,1", "baselineConstrained", 1024, 768, "/opt/game", true});
    EXPECT_EQ(ipad.osDescription(), "iPhone OS 8.1 iPad2,1");
    EXPECT_EQ(ipad.gpuProfile(), "baselineConstrained");
    EXPECT_EQ(ipad.fullScreenWidth(), 1024);
    EXPECT_EQ(ipad.fullScreenHeight(), 768);
    EXPECT_EQ(ipad.installDirectory(), "/opt/game");
    EXPECT_TRUE(ipad.debuggerPresent());

    // A profile with nothing filled in gives an empty install path.
    ProfileDeviceFacts plain(DeviceProfile{});
    EXPECT_TRUE(plain.installDirectory().empty());
}
