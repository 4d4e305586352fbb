/*
 * Turns one player's JSON record into typed working values and back, judging uids against the
 * catalogue. Readers look a key up, test its kind and range, and on failure keep a default and add
 * one to a repair count; a missing key takes the default without being counted. The caller
 * compares that count before and after reading to learn whether a record needs writing back, so a
 * new reader has to report its refusals through repaired().
 */
#include "application/data/PlayerRecordCodec.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/Trace.h"

#include "application/data/GameConstants.h"
#include "application/states/caravan/PlacementRecord.h"

using nlohmann::json;

// These uids are positions in the catalogue libraries, so inserting or removing library rows ahead
// of them would change which items they name.
const std::vector<int> PlayerRecordCodec::STARTER_FURNITURE = {254, 255, 256};
const std::vector<int> PlayerRecordCodec::STARTER_CLOTHES = {237, 238, 239, 240, 241, 242};
const std::vector<int> PlayerRecordCodec::GIFT_CLOTHES = {244, 245, 246, 247, 248, 249, 250, 251};
const std::vector<int> PlayerRecordCodec::GIFT_FURNITURE = {257, 259, 260, 261};

PlayerRecordCodec::PlayerRecordCodec(const GameConstants& catalogue) : _catalogue(catalogue) {}

int PlayerRecordCodec::numFurniture() const { return static_cast<int>(_catalogue.FURNITURE_LIBRARY.size()); }

int PlayerRecordCodec::numClothes() const { return static_cast<int>(_catalogue.CLOTHES_LIBRARY.size()); }

// The pointer goes into record itself, so it stays valid only while that JSON value lives and is
// not changed.
const json* PlayerRecordCodec::field(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

std::optional<int> PlayerRecordCodec::intIn(const json* value, int lo, int hi) {
    if (!value || !value->is_number_integer()) return std::nullopt;
    // The JSON parser stores non-negative integers as unsigned, so the two number kinds need a
    // branch each.
    if (value->is_number_unsigned()) {
        auto v = value->get<std::uint64_t>();
        // The upper bound is tested unsigned, before any narrowing: 18446744073709551615 would
        // turn into -1 as a signed value and could pass a range that begins at -1. The test for a
        // negative hi comes first, because such a hi would become a huge unsigned limit.
        if (hi < 0 || v > static_cast<std::uint64_t>(hi) || static_cast<std::int64_t>(v) < lo) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = value->get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

bool PlayerRecordCodec::flag(const json& record, const char* key) {
    const json* value = field(record, key);
    return value && value->is_boolean() && value->get<bool>();
}

// Tells three cases apart: a missing key gives nothing and counts no repair, a value that is no
// list gives nothing and counts one, and a list gives its valid entries, even if none is left. A
// caller's fallback therefore does not apply to an empty list. Order and duplicates are kept.
std::optional<std::vector<int>> PlayerRecordCodec::uidList(const json& record, const char* key, int count) const {
    const json* value = field(record, key);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        repaired("UserData: not a list:", key);
        return std::nullopt;
    }
    std::vector<int> uids;
    for (const json& entry : *value) {
        if (auto uid = intIn(&entry, 0, count - 1))
            uids.push_back(*uid);
        else
            repaired("UserData: skipped entry of", key, entry.dump());
    }
    return uids;
}

std::optional<std::vector<int>> PlayerRecordCodec::furnitureList(const json& record, const char* key) const {
    return uidList(record, key, numFurniture());
}

std::optional<std::vector<int>> PlayerRecordCodec::clothesList(const json& record, const char* key) const {
    return uidList(record, key, numClothes());
}

// NOTHING goes into any slot in range; an item fits only the slot its catalogue row names, and a
// uid without a row fits none.
bool PlayerRecordCodec::wearable(int slot, int uid) const {
    if (uid == ClothesSettings::NOTHING) return slot >= 0 && slot < ClothesSettings::NUM_SLOTS;
    const ClothesData* row = _catalogue.clothesByUid(uid);
    return row && row->type == slot;
}

// Colours are 24-bit, 0 to 16777215. An unknown key fails, so a new setting needs a line here
// before it can be read or set.
bool PlayerRecordCodec::characterValueValid(const std::string& key, int value) {
    if (key == "bodycolor" || key == "haircolor") return value >= 0 && value <= 0xFFFFFF;
    if (key == "hairstyle") return value >= CharacterSettings::NO_HAIR && value < CharacterSettings::NUM_HAIRSTYLES;
    if (key == "mood") return value >= 0 && value < CharacterSettings::NUM_MOODS;
    return false;
}

PlayerRecordCodec::Levels PlayerRecordCodec::freshLevels() {
    Levels levels;
    levels[BONUS_LEVEL] = LevelScore(false, STARTER_FURNITURE, STARTER_CLOTHES);
    return levels;
}

CharacterSettings PlayerRecordCodec::defaultCharacter(int pos) {
    CharacterSettings c;
    c.name = "Spelare " + std::to_string(pos + 1);
    return c;
}

PlayerRecordCodec::Levels PlayerRecordCodec::levels(const json& record) const {
    // Fresh levels come first: if the record stores 24 entries, index 24 is not touched and keeps
    // the starter uids, such as 254, 255 and 256 for furniture.
    Levels levels = freshLevels();
    const json* stored = field(record, "level");
    if (!stored || !stored->is_array()) {
        if (stored) repaired("UserData: level records unreadable");
        return levels;
    }
    if (stored->size() > static_cast<std::size_t>(NUM_LEVELS)) repaired("UserData: level records past the bonus level");
    // The cap protects the fixed array: a list of 30 entries is read only up to index 24.
    const int count = std::min(NUM_LEVELS, static_cast<int>(stored->size()));
    for (int i = count - 1; i >= 0; --i) {
        const json& entry = (*stored)[static_cast<std::size_t>(i)];
        LevelScore& score = levels[static_cast<std::size_t>(i)];
        // The rest of the body still runs for such an entry: field() finds nothing in a
        // non-object, so the flag reads false and the lists keep their fresh values.
        if (!entry.is_object()) repaired("UserData: level record", i, "is no record");
        score.cleared = readFlag(entry, "cleared");
        if (auto list = furnitureList(entry, "collectedFurniture")) score.collectedFurniture = *list;
        if (auto list = clothesList(entry, "collectedClothes")) score.collectedClothes = *list;
    }
    return levels;
}

CharacterSettings PlayerRecordCodec::character(const json& record, int pos) const {
    CharacterSettings c = defaultCharacter(pos);
    if (!record.is_object()) {
        repaired("UserData: character settings are no record");
        return c;
    }
    auto take = [this, &record](const char* key, int& out) {
        const json* value = field(record, key);
        if (!value) return;
        // Two tests in turn: intIn refuses what is no int at all, then characterValueValid applies
        // the range of this key. On refusal out keeps its default.
        if (auto v = intIn(value, INT_MIN, INT_MAX); v && characterValueValid(key, *v))
            out = *v;
        else
            repaired("UserData: bad character value", key, value->dump());
    };
    take("bodycolor", c.bodycolor);
    take("haircolor", c.haircolor);
    take("hairstyle", c.hairstyle);
    take("mood", c.mood);
    if (const json* name = field(record, "name"); name && name->is_string())
        c.name = name->get<std::string>();
    else if (name)
        repaired("UserData: bad name", name->dump());
    return c;
}

ClothesSettings PlayerRecordCodec::clothes(const json& record) const {
    ClothesSettings settings;
    if (!record.is_object()) {
        repaired("UserData: clothes settings are no record");
        return settings;
    }
    // Going by slot names rather than by stored keys means that unknown keys are ignored without
    // counting as a repair.
    for (int slot = 0; slot < ClothesSettings::NUM_SLOTS; ++slot) {
        std::string name(ClothesSettings::SLOT_NAMES[static_cast<std::size_t>(slot)]);
        const json* value = field(record, name.c_str());
        if (!value) continue;
        auto uid = intIn(value, -1, INT_MAX);
        if (uid && wearable(slot, *uid))
            settings.setUid(slot, *uid);
        else
            repaired("UserData: bad clothes setting", name, value->dump());
    }
    return settings;
}

json PlayerRecordCodec::placements(const json& list) const {
    json records = json::array();
    if (!list.is_array()) {
        repaired("UserData: the caravan is no list");
        return records;
    }
    for (const json& entry : list) {
        if (entry.is_object())
            records.push_back(entry);
        else
            repaired("UserData: skipped caravan entry", entry.dump());
    }
    return records;
}

void PlayerRecordCodec::checkPlacements(const json& records) const {
    for (const json& entry : records)
        if (std::string whyNot; !PlacementRecord::read(entry, _catalogue, whyNot))
            repaired("UserData: caravan record the room will skip,", whyNot + ":", entry.dump());
}

// Unlike flag(), which stays silent, this counts a value of the wrong kind as a repair, so that
// the record gets written back.
bool PlayerRecordCodec::readFlag(const json& record, const char* key) const {
    const json* value = field(record, key);
    if (value && !value->is_boolean()) repaired("UserData: not a flag:", key, value->dump());
    return value && value->is_boolean() && value->get<bool>();
}

int PlayerRecordCodec::readInt(const json& record, const char* key, int lo, int hi, int fallback) const {
    const json* value = field(record, key);
    if (!value) return fallback;
    if (auto v = intIn(value, lo, hi)) return *v;
    repaired("UserData: bad number:", key, value->dump());
    return fallback;
}

std::vector<int> PlayerRecordCodec::ownedFurniture(const Levels& levels) {
    return owned(levels, &LevelScore::collectedFurniture);
}

std::vector<int> PlayerRecordCodec::ownedClothes(const Levels& levels) {
    return owned(levels, &LevelScore::collectedClothes);
}

// The starter items first, as a new player owns them, then each level's winnings in level order.
std::vector<int> PlayerRecordCodec::owned(const Levels& levels, std::vector<int> LevelScore::*list) {
    // With 254, 255, 256 under the bonus level, 3 in level 0 and 3, 7 in level 1, the result is
    // 254, 255, 256, 3, 7: a uid is listed once, where it first appears.
    std::vector<int> uids;
    auto take = [&uids, list](const LevelScore& level) {
        for (int uid : level.*list)
            if (std::find(uids.begin(), uids.end(), uid) == uids.end()) uids.push_back(uid);
    };
    take(levels[BONUS_LEVEL]);
    for (int i = 0; i < BONUS_LEVEL; ++i) take(levels[static_cast<std::size_t>(i)]);
    return uids;
}

// The keys must match those character() reads, or a value falls back to its default on the next
// load.
json PlayerRecordCodec::characterRecord(const CharacterSettings& c) {
    return {{"bodycolor", c.bodycolor},
            {"haircolor", c.haircolor},
            {"hairstyle", c.hairstyle},
            {"mood", c.mood},
            {"name", c.name}};
}

json PlayerRecordCodec::clothesRecord(const ClothesSettings& s) {
    json record = json::object();
    for (int slot = 0; slot < ClothesSettings::NUM_SLOTS; ++slot)
        record[std::string(ClothesSettings::SLOT_NAMES[static_cast<std::size_t>(slot)])] = s.uidInSlot(slot);
    return record;
}
