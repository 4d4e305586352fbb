#pragma once

#include <string>

// A player's avatar look apart from clothes.
struct CharacterSettings final {
    static constexpr int DEFAULT_BODYCOLOR = 0xD0B6A3;
    static constexpr int DEFAULT_HAIRCOLOR = 0x64524C;
    static constexpr int NO_HAIR = -1;
    static constexpr int NUM_HAIRSTYLES = 12;
    static constexpr int NUM_MOODS = 15;

    int bodycolor = DEFAULT_BODYCOLOR;  // 24-bit RGB
    int haircolor = DEFAULT_HAIRCOLOR;  // 24-bit RGB
    int hairstyle = 0;                  // 0-11, or NO_HAIR
    int mood = 4;                       // 0-14
    std::string name;
};
