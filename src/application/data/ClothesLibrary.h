#pragma once

#include <vector>

#include "application/data/ClothesData.h"
#include "application/data/LevelData.h"

// Builds the clothes catalogue.
class ClothesLibrary final {
public:
    ClothesLibrary() = delete;

    // The rows in catalogue order.
    static std::vector<ClothesData> create();
    // Numbers the rows by position and fills each level's clothes range; returns levels.
    static std::vector<LevelData>& parseLevels(std::vector<ClothesData>& rows, std::vector<LevelData>& levels);
};
