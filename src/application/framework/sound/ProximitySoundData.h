#pragma once

#include <string>

// One entry of the proximity queue: the sound an owner wants, and how urgently (lower plays first).
struct ProximitySoundData final {
    std::string soundID;
    int gid = 0;
    int priority = 0;
};
