/*
 * Builds a level record from constructor arguments or from JSON, and turns it back into JSON or a
 * line of text. Reading is tolerant: a value of the wrong kind gives a default, and the exported
 * keys are the ones read back.
 */
#include "application/data/LevelScore.h"

#include <sstream>

LevelScore::LevelScore(bool cleared, std::optional<std::vector<int>> collectedFurniture,
                       std::optional<std::vector<int>> collectedClothes) {
    reset(cleared, std::move(collectedFurniture), std::move(collectedClothes));
}

void LevelScore::reset(bool cleared, std::optional<std::vector<int>> collectedFurniture,
                       std::optional<std::vector<int>> collectedClothes) {
    this->cleared = cleared;
    // A given but empty list and a missing one end the same way: the old uids are gone.
    this->collectedFurniture = collectedFurniture ? std::move(*collectedFurniture) : std::vector<int>{};
    this->collectedClothes = collectedClothes ? std::move(*collectedClothes) : std::vector<int>{};
}

namespace {
std::vector<int> intList(const nlohmann::json& value) {
    std::vector<int> list;
    // A value that is no array gives an empty list, and entries that are no integers are dropped:
    // [3, "a", 7.5, 9] becomes {3, 9}.
    if (!value.is_array()) return list;
    for (const auto& entry : value)
        if (entry.is_number_integer()) list.push_back(entry.get<int>());
    return list;
}

std::string joined(const std::vector<int>& list) {
    std::ostringstream out;
    // The comma goes before an entry unless it is the first, so {3, 9} gives "3,9" and an empty
    // list gives no text.
    for (std::size_t i = 0; i < list.size(); ++i) out << (i ? "," : "") << list[i];
    return out.str();
}
}  // namespace

LevelScore LevelScore::create(const nlohmann::json& record) {
    LevelScore score;
    if (!record.is_object()) return score;
    if (auto it = record.find("cleared"); it != record.end() && it->is_boolean()) score.cleared = it->get<bool>();
    if (auto it = record.find("collectedFurniture"); it != record.end()) score.collectedFurniture = intList(*it);
    if (auto it = record.find("collectedClothes"); it != record.end()) score.collectedClothes = intList(*it);
    return score;
}

nlohmann::json LevelScore::exportRecord() const {
    return {{"cleared", cleared}, {"collectedFurniture", collectedFurniture}, {"collectedClothes", collectedClothes}};
}

std::string LevelScore::toString() const {
    return std::string("[LevelScore], cleared:") + (cleared ? "true" : "false") +
           ", collectedFurniture:" + joined(collectedFurniture) + ", collectedClothes:" + joined(collectedClothes);
}
