#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One player's record of one level: whether it was played and the items won in it.
class LevelScore final {
public:
    explicit LevelScore(bool cleared = false, std::optional<std::vector<int>> collectedFurniture = std::nullopt,
                        std::optional<std::vector<int>> collectedClothes = std::nullopt);

    // Takes each list that is given, a new empty one otherwise.
    void reset(bool cleared = false, std::optional<std::vector<int>> collectedFurniture = std::nullopt,
               std::optional<std::vector<int>> collectedClothes = std::nullopt);

    // From a level record; keys of the wrong kind are left at their defaults. Uids are not checked here.
    static LevelScore create(const nlohmann::json& record);
    nlohmann::json exportRecord() const;
    std::string toString() const;

    bool cleared = false;
    std::vector<int> collectedFurniture;
    std::vector<int> collectedClothes;
};
