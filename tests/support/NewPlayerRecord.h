/*
 * Builds the JSON record of a player who has cleared nothing yet; only the name varies between
 * calls.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// A new player's record, written out by hand.
inline nlohmann::json newPlayerRecord(const std::string& name) {
    nlohmann::json levels = nlohmann::json::array();
    // Levels 0 to 23 start empty. The arrays are spelled json::array() because empty braces would
    // give null.
    for (int i = 0; i < 24; ++i)
        levels.push_back({{"cleared", false},
                          {"collectedFurniture", nlohmann::json::array()},
                          {"collectedClothes", nlohmann::json::array()}});
    // Entry 24, the last, already holds items. They are the same ids as in furnitureList and
    // clothesList below, so a change to one needs the other to follow.
    levels.push_back({{"cleared", false},
                      {"collectedFurniture", {254, 255, 256}},
                      {"collectedClothes", {237, 238, 239, 240, 241, 242}}});
    // Each slot is present with -1 rather than left out.
    nlohmann::json clothes = nlohmann::json::object();
    for (const char* slot : {"underwear", "hair", "bottom", "top", "bottom_over", "gloves", "legs", "waist", "neck",
                             "face", "eyes", "hat", "decoration", "lefthand", "righthand"})
        clothes[slot] = -1;
    return {{"level", levels},
            {"backWall", 24},
            {"hasMetSanta", false},
            {"santaBonusClothes", {244, 245, 246, 247, 248, 249, 250, 251}},
            {"santaBonusFurniture", {257, 259, 260, 261}},
            {"hasSeenIntro", false},
            {"hasSeenAvatarIntro", false},
            {"hasSeenCaravanIntro", false},
            {"score", 0},
            {"furnitureList", {254, 255, 256}},
            {"clothesList", {237, 238, 239, 240, 241, 242}},
            {"caravanList", nlohmann::json::array()},
            {"clothes", clothes},
            {"character",
             {{"bodycolor", 0xD0B6A3}, {"haircolor", 0x64524C}, {"hairstyle", 0}, {"mood", 4}, {"name", name}}}};
}

}  // namespace testsupport
