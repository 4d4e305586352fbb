#pragma once

#include <array>
#include <optional>

// For each playable level, the two levels whose items make its wrong cards.
class GetAnswersFromLevels final {
public:
    using Row = std::array<int, 2>;
    using Table = std::array<Row, 24>;

    // A fresh copy on every read.
    static Table wrongAnswersFromLevelList();
    // Nothing for a level outside 0-23 (the bonus level has no row).
    static std::optional<Row> wrongAnswersFor(int level);
};
