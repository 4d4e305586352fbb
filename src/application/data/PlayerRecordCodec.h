#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Trace.h"

#include "application/data/CharacterSettings.h"
#include "application/data/ClothesSettings.h"
#include "application/data/LevelScore.h"

class GameConstants;

// One player's stored record, read into working values and written back. The store file is outside input: every
// value read is checked against the catalogue, and one that does not fit falls back to a new player's value.
class PlayerRecordCodec final {
public:
    static constexpr int NUM_LEVELS = 25;
    static constexpr int BONUS_LEVEL = 24;
    using Levels = std::array<LevelScore, NUM_LEVELS>;

    // What a new player owns and finds under the tree.
    static const std::vector<int> STARTER_FURNITURE;
    static const std::vector<int> STARTER_CLOTHES;
    static const std::vector<int> GIFT_CLOTHES;
    static const std::vector<int> GIFT_FURNITURE;

    // The catalogue must outlive the codec.
    explicit PlayerRecordCodec(const GameConstants& catalogue);

    // A new player's levels: none cleared, the starter items under the bonus level.
    static Levels freshLevels();
    // A new player's look at index pos, named "Spelare " + (pos + 1).
    static CharacterSettings defaultCharacter(int pos);

    // Reading. The levels always start from fresh ones, so levels the record lacks never keep another player's.
    Levels levels(const nlohmann::json& record) const;
    // The uid list under key without the entries that are no item of the catalogue; nothing when the key is
    // missing or holds no list, so that the caller falls back to a default of this player's own.
    std::optional<std::vector<int>> furnitureList(const nlohmann::json& record, const char* key) const;
    std::optional<std::vector<int>> clothesList(const nlohmann::json& record, const char* key) const;
    CharacterSettings character(const nlohmann::json& record, int pos) const;
    ClothesSettings clothes(const nlohmann::json& record) const;
    // The placement records (objects) of a list; anything else is dropped.
    nlohmann::json placements(const nlohmann::json& list) const;
    // Counts as a repair every stored record the room will skip: the store keeps it, the room's next save drops it.
    void checkPlacements(const nlohmann::json& records) const;
    // A stored flag (false when missing) and a stored integer within lo..hi (fallback when missing); a value of
    // another kind or out of range reads as the default.
    bool readFlag(const nlohmann::json& record, const char* key) const;
    int readInt(const nlohmann::json& record, const char* key, int lo, int hi, int fallback) const;
    // The owned-item lists the level records name, for a record whose own list is lost.
    static std::vector<int> ownedFurniture(const Levels& levels);
    static std::vector<int> ownedClothes(const Levels& levels);

    // How many stored values reading has refused or dropped so far: the record written back will differ from the
    // one read by more than what the record lacked.
    int repairs() const { return _repairs; }

    // Checks shared with the look setters.
    bool wearable(int slot, int uid) const;
    static bool characterValueValid(const std::string& key, int value);

    // Writing.
    static nlohmann::json characterRecord(const CharacterSettings& character);
    static nlohmann::json clothesRecord(const ClothesSettings& clothes);

    // Field readers: null for a missing key or a record that is no object.
    static const nlohmann::json* field(const nlohmann::json& record, const char* key);
    // An integer within lo..hi, or nothing. Floats, texts and huge numbers never pass.
    static std::optional<int> intIn(const nlohmann::json* value, int lo, int hi);
    // True only for a stored true.
    static bool flag(const nlohmann::json& record, const char* key);

private:
    template <typename... Values>
    void repaired(const Values&... values) const {
        ++_repairs;
        platform::traceValues(values...);
    }
    static std::vector<int> owned(const Levels& levels, std::vector<int> LevelScore::*list);
    std::optional<std::vector<int>> uidList(const nlohmann::json& record, const char* key, int count) const;
    int numFurniture() const;
    int numClothes() const;

    const GameConstants& _catalogue;
    mutable int _repairs = 0;
};
