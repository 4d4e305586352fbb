#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"

class AssetManagerExtended;
namespace platform {
class Random;
}

// One gift box of the bonus level, standing on its bottom centre. Velocity in units per frame.
class BonusLevelItem final : public platform::Image {
public:
    static constexpr const char* CLOTHES = "clothes";
    static constexpr const char* FURNITURE = "furniture";

    // One of the three box pictures "gift_1" to "gift_3", equally likely.
    BonusLevelItem(int uid, std::string type, const AssetManagerExtended& assets, platform::Random& random);

    const int uid;
    const std::string type;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    bool isOnGround = false;
};
