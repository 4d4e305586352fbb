/*
 * Keeps a constant table of level pairs and hands it out whole, as a copy, or one row at a time
 * behind a range check.
 */
#include "application/states/game/GetAnswersFromLevels.h"

namespace {
// The row index is the level: level 2 reads {1, 8}.
constexpr GetAnswersFromLevels::Table TABLE = {{
    {5, 18}, {5, 11}, {1, 8},  {18, 0}, {8, 11},  {2, 13}, {1, 20}, {21, 14}, {20, 14}, {15, 0},  {5, 1},   {6, 20},
    {7, 16}, {21, 6}, {18, 9}, {19, 8}, {10, 17}, {2, 19}, {21, 1}, {22, 8},  {17, 21}, {19, 18}, {21, 17}, {17, 20},
}};
}  // namespace

GetAnswersFromLevels::Table GetAnswersFromLevels::wrongAnswersFromLevelList() { return TABLE; }

std::optional<GetAnswersFromLevels::Row> GetAnswersFromLevels::wrongAnswersFor(int level) {
    if (level < 0 || level >= static_cast<int>(TABLE.size())) return std::nullopt;
    return TABLE[static_cast<std::size_t>(level)];
}
