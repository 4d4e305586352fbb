#pragma once

#include <vector>

#include "application/data/LevelData.h"

namespace LibraryRanges {

// Shared by both catalogues: each row gets its position as uid; rows stand grouped by ascending level, and a
// row whose level is not above the current one counts in the current level's range.
template <typename Row>
void fill(std::vector<Row>& rows, std::vector<LevelData>& levels, int LevelData::*firstPos, int LevelData::*lastPos,
          int LevelData::*items) {
    auto levelAt = [&levels](int index) -> LevelData* {
        return index >= 0 && index < static_cast<int>(levels.size()) ? &levels[static_cast<std::size_t>(index)]
                                                                     : nullptr;
    };
    int currentLevel = -1;
    int first = 0;
    const int count = static_cast<int>(rows.size());
    for (int p = 0; p < count; ++p) {
        Row& row = rows[static_cast<std::size_t>(p)];
        row.libraryUID = p;
        if (row.level <= currentLevel) continue;
        if (LevelData* previous = levelAt(currentLevel)) {
            previous->*lastPos = p - 1;
            previous->*items = p - first;
        }
        currentLevel = row.level;
        first = p;
        if (LevelData* next = levelAt(currentLevel)) next->*firstPos = p;
    }
    if (LevelData* last = levelAt(currentLevel)) {
        last->*lastPos = count - 1;
        last->*items = count - first;
    }
}

}  // namespace LibraryRanges
