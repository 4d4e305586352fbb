/*
 * Copies the static clothes table into ClothesData rows, then leaves it to LibraryRanges to number
 * them and record each level's range.
 */
#include "application/data/ClothesLibrary.h"

#include "application/data/CatalogueRows.h"
#include "application/data/LibraryRanges.h"

std::vector<ClothesData> ClothesLibrary::create() {
    std::vector<ClothesData> rows;
    rows.reserve(CatalogueRows::CLOTHES.size());
    for (const auto& row : CatalogueRows::CLOTHES) {
        // libraryUID is still 0 after this loop; parseLevels has to run before it can be relied
        // on.
        ClothesData data;
        data.level = row.level;
        data.id = row.id;
        data.type = row.type;
        data.inGame = row.inGame;
        rows.push_back(data);
    }
    return rows;
}

std::vector<LevelData>& ClothesLibrary::parseLevels(std::vector<ClothesData>& rows, std::vector<LevelData>& levels) {
    LibraryRanges::fill(rows, levels, &LevelData::clothesLibFirstPos, &LevelData::clothesLibLastPos,
                        &LevelData::clothesLibItems);
    return levels;
}
