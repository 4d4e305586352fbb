#pragma once

#include <map>
#include <string>

// Device facts from the OS description, whose last word is the model identifier ("iPhone OS 8.1 iPhone7,2").
namespace platform {
class DeviceFacts;
}

class MobileCapabilities final {
public:
    // name, type, device, version: present only for an Apple device, version only for a model in its table.
    using DeviceDetails = std::map<std::string, std::string>;

    static const std::map<std::string, std::string> IPHONE_VERSIONS;
    static const std::map<std::string, std::string> IPAD_VERSIONS;
    static const std::map<std::string, std::string> IPOD_VERSIONS;

    static DeviceDetails getDeviceDetails(const std::string& osDescription);
    // From the live host's device facts; no fields without a host.
    static DeviceDetails getDeviceDetails(platform::DeviceFacts& facts);
};
