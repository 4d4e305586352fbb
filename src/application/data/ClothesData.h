#pragma once

#include <string>

// One clothes row of the catalogue.
struct ClothesData final {
    // Avatar slots an item can be worn in (the avatar's slot numbers).
    static constexpr int TYPE_LEGS = 2;
    static constexpr int TYPE_BOTTOM = 3;
    static constexpr int TYPE_GLOVES = 4;
    static constexpr int TYPE_TOP = 5;
    static constexpr int TYPE_BOTTOM_OVER = 6;
    static constexpr int TYPE_WAIST = 7;
    static constexpr int TYPE_NECK = 8;
    static constexpr int TYPE_FACE = 9;
    static constexpr int TYPE_EYES = 10;
    static constexpr int TYPE_HAT = 11;
    static constexpr int TYPE_DECORATION = 12;
    static constexpr int TYPE_LEFTHAND = 13;
    static constexpr int TYPE_RIGHTHAND = 14;

    int libraryUID = 0;  // position in the clothes catalogue
    int level = 0;       // level index 0-24
    int id = 0;          // index within the level
    int type = 0;        // avatar slot, 2-14
    bool inGame = false;
    bool alternateDepth = false;

    std::string toString() const;
};
