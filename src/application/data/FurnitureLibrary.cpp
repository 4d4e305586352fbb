/*
 * Turns the static furniture table into FurnitureData rows and, as a second step on the same
 * vector, has LibraryRanges number them and record each level's range.
 */
#include "application/data/FurnitureLibrary.h"

#include "application/data/CatalogueRows.h"
#include "application/data/LibraryRanges.h"

std::vector<FurnitureData> FurnitureLibrary::create() {
    std::vector<FurnitureData> rows;
    rows.reserve(CatalogueRows::FURNITURE.size());
    for (const auto& row : CatalogueRows::FURNITURE) {
        FurnitureData data;
        data.level = row.level;
        data.id = row.id;
        data.zHeightOffset = row.zHeightOffset;
        // Unlike its neighbours, depth is obtained by a call on the table row; libraryUID is left
        // at 0 until parseLevels.
        data.depth = row.depth();
        data.type = row.type;
        data.inGame = row.inGame;
        rows.push_back(data);
    }
    return rows;
}

std::vector<LevelData>& FurnitureLibrary::parseLevels(std::vector<FurnitureData>& rows,
                                                      std::vector<LevelData>& levels) {
    LibraryRanges::fill(rows, levels, &LevelData::furnitureLibFirstPos, &LevelData::furnitureLibLastPos,
                        &LevelData::furnitureLibItems);
    return levels;
}
