/*
 * Turns an OS description into a small map of device fields with the help of fixed tables of model
 * identifiers. A description without an Apple device name gives an empty map. Otherwise the last
 * word, cut at its comma, picks the device family, and the whole word is looked up in that
 * family's table.
 */
#include "application/utils/MobileCapabilities.h"

#include <sstream>
#include <vector>

#include "platform/device/DeviceFacts.h"

const std::map<std::string, std::string> MobileCapabilities::IPHONE_VERSIONS = {
    {"iPhone1,1", "1"},  {"iPhone1,2", "3G"}, {"iPhone2,1", "3GS"}, {"iPhone3,1", "4"},     {"iPhone3,2", "4"},
    {"iPhone3,3", "4"},  {"iPhone4,1", "4S"}, {"iPhone5,1", "5"},   {"iPhone5,2", "5"},     {"iPhone5,3", "5C"},
    {"iPhone5,4", "5C"}, {"iPhone6,1", "5S"}, {"iPhone6,2", "5S"},  {"iPhone7,1", "6Plus"}, {"iPhone7,2", "6"},
};

const std::map<std::string, std::string> MobileCapabilities::IPAD_VERSIONS = {
    {"iPad1,1", "1"},      {"iPad2,1", "2"},      {"iPad2,2", "2"},      {"iPad2,3", "2"},      {"iPad2,4", "2"},
    {"iPad2,5", "Mini 1"}, {"iPad2,6", "Mini 1"}, {"iPad2,7", "Mini 1"}, {"iPad3,1", "3"},      {"iPad3,2", "3"},
    {"iPad3,3", "3"},      {"iPad3,4", "4"},      {"iPad3,5", "4"},      {"iPad3,6", "4"},      {"iPad4,1", "Air"},
    {"iPad4,2", "Air"},    {"iPad4,4", "Mini 2"}, {"iPad4,5", "Mini 2"}, {"iPad4,6", "Mini 2"}, {"iPad4,7", "Mini 3"},
    {"iPad4,8", "Mini 3"}, {"iPad5,3", "Air 2"},  {"iPad5,4", "Air 2"},
};

const std::map<std::string, std::string> MobileCapabilities::IPOD_VERSIONS = {
    {"iPod1,1", "1"}, {"iPod2,1", "2"}, {"iPod3,1", "3"}, {"iPod4,1", "4"}, {"iPod5,1", "5"},
};

MobileCapabilities::DeviceDetails MobileCapabilities::getDeviceDetails(const std::string& osDescription) {
    DeviceDetails details;
    // This looks at the whole description, while the family below comes from the last word alone.
    // "iPhone OS 8.1" therefore passes here but ends in the last branch, as "8.1" has no comma.
    const bool apple = osDescription.find("iPad") != std::string::npos ||
                       osDescription.find("iPhone") != std::string::npos ||
                       osDescription.find("iPod") != std::string::npos;
    if (!apple) return details;

    std::istringstream words(osDescription);
    std::string identifier;
    for (std::string word; words >> word;) identifier = word;
    const std::size_t comma = identifier.find(',');
    // For "iPhone OS 8.1 iPhone7,2" the identifier is "iPhone7,2", so the name is "iPhone7" and
    // the version found is "6".
    const std::string name = comma == std::string::npos ? "Unknown" : identifier.substr(0, comma);
    details["name"] = name;
    details["type"] = "iOS";

    auto versionFrom = [&](const std::map<std::string, std::string>& table) {
        // Searched with the full identifier because the name is not enough: "iPad4,4" and
        // "iPad4,7" share the name "iPad4" but are "Mini 2" and "Mini 3".
        auto it = table.find(identifier);
        if (it != table.end()) details["version"] = it->second;
    };
    if (name.find("iPhone") != std::string::npos) {
        details["device"] = "iPhone";
        versionFrom(IPHONE_VERSIONS);
    } else if (name.find("iPod") != std::string::npos) {
        details["device"] = "iPod";
        versionFrom(IPOD_VERSIONS);
    } else if (name.find("iPad") != std::string::npos) {
        details["device"] = "iPad";
        versionFrom(IPAD_VERSIONS);
    } else {
        // Spelled as the device record has always spelled it.
        details["device"] = "Unkown";
        details["version"] = "Unkown";
    }
    return details;
}

MobileCapabilities::DeviceDetails MobileCapabilities::getDeviceDetails(platform::DeviceFacts& facts) {
    return getDeviceDetails(facts.osDescription());
}
