/*
 * Checks how an operating system description is split into the fields name, type, device and
 * version. Each row pairs one description with its four expected texts, and one loop runs them
 * all.
 */
#include "application/utils/MobileCapabilities.h"

#include <gtest/gtest.h>

namespace {

TEST(MobileCapabilities, DeviceDetailsFromTheOsDescription) {
    struct Case {
        const char* os;
        // Empty text: the field is absent.
        const char* name;
        const char* type;
        const char* device;
        const char* version;
    };
    // The name is the last word up to its comma, while the version depends on the whole model:
    // iPad2,1 and iPad2,6 share the name iPad2 but give "2" and "Mini 1".
    const Case cases[] = {
        {"iPhone OS 8.1 iPhone7,2", "iPhone7", "iOS", "iPhone", "6"},
        {"iPhone OS 7.0 iPhone3,1", "iPhone3", "iOS", "iPhone", "4"},
        {"iPhone OS 7.0 iPhone4,1", "iPhone4", "iOS", "iPhone", "4S"},
        {"iPhone OS 8.1 iPad2,1", "iPad2", "iOS", "iPad", "2"},
        {"iPhone OS 8.1 iPad2,6", "iPad2", "iOS", "iPad", "Mini 1"},
        {"iPhone OS 8.1 iPad5,4", "iPad5", "iOS", "iPad", "Air 2"},
        {"iPhone OS 6.1 iPod5,1", "iPod5", "iOS", "iPod", "5"},
        // A model missing from its table has no version.
        {"iPhone OS 9.0 iPhone8,1", "iPhone8", "iOS", "iPhone", ""},
        {"iPhone OS 9.0 iPad6,7", "iPad6", "iOS", "iPad", ""},
        // Names an Apple device, but the last word is no model.
        {"iPhone OS 8.1", "Unknown", "iOS", "Unkown", "Unkown"},
        {"iPad simulator Mac1,1", "Mac1", "iOS", "Unkown", "Unkown"},
        {"Android 4.4 Nexus 7", "", "", "", ""},
        {"Linux 6.1.0 x86_64", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        MobileCapabilities::DeviceDetails details = MobileCapabilities::getDeviceDetails(c.os);
        // Turns a missing key into empty text, so a row with "" accepts both an absent field and
        // an empty one.
        auto field = [&](const char* key) {
            auto it = details.find(key);
            return it == details.end() ? std::string() : it->second;
        };
        EXPECT_EQ(field("name"), c.name) << c.os;
        EXPECT_EQ(field("type"), c.type) << c.os;
        EXPECT_EQ(field("device"), c.device) << c.os;
        EXPECT_EQ(field("version"), c.version) << c.os;
    }
}

}  // namespace
