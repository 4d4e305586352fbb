/*
 * Builds a one-line text form of a clothes row, spelling its two flags as true or false instead of
 * 1 or 0.
 */
#include "application/data/ClothesData.h"

std::string ClothesData::toString() const {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return "[ClothesData], libraryUID:" + std::to_string(libraryUID) + ", level:" + std::to_string(level) +
           ", id:" + std::to_string(id) + ", type:" + std::to_string(type) + ", inGame:" + flag(inGame) +
           ", alternateDepth:" + flag(alternateDepth);
}
