#pragma once

#include <vector>

#include "application/data/FurnitureData.h"
#include "application/data/LevelData.h"

// Builds the furniture catalogue.
class FurnitureLibrary final {
public:
    FurnitureLibrary() = delete;

    // The rows in catalogue order.
    static std::vector<FurnitureData> create();
    // Numbers the rows by position and fills each level's furniture range; returns levels.
    static std::vector<LevelData>& parseLevels(std::vector<FurnitureData>& rows, std::vector<LevelData>& levels);
};
