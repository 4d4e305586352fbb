#include "application/data/UserData.h"

#include "application/data/GameConstants.h"
#include "application/framework/AbstractTracking.h"

#include "platform/core/Trace.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

using nlohmann::json;

namespace {

const std::vector<int> STARTER_FURNITURE = {254, 255, 256};
const std::vector<int> STARTER_CLOTHES = {237, 238, 239, 240, 241, 242};
const std::vector<int> GIFT_CLOTHES = {244, 245, 246, 247, 248, 249, 250, 251};
const std::vector<int> GIFT_FURNITURE = {257, 259, 260, 261};

struct Config {
    const platform::Clock* clock = nullptr;
    std::filesystem::path dataRoot;
};

Config& config() {
    static Config c;
    return c;
}

std::unique_ptr<UserData>& instanceSlot() {
    static std::unique_ptr<UserData> instance;
    return instance;
}

GameConstants& gc() { return GameConstants::getInstance(); }

const json* field(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// An integer within lo..hi, or nothing. Floats, texts and huge numbers never pass.
std::optional<int> intIn(const json* value, int lo, int hi) {
    if (!value || !value->is_number_integer()) return std::nullopt;
    if (value->is_number_unsigned()) {
        auto v = value->get<std::uint64_t>();
        if (hi < 0 || v > static_cast<std::uint64_t>(hi) || static_cast<std::int64_t>(v) < lo) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = value->get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

bool flagOf(const json& record, const char* key) {
    const json* value = field(record, key);
    return value && value->is_boolean() && value->get<bool>();
}

// The stored list under key with every entry that is no uid of a catalogue of `count` rows skipped; nothing when
// the key is missing or holds no list, so that the caller falls back to a default of this player's own.
std::optional<std::vector<int>> uidList(const json& record, const char* key, int count) {
    const json* value = field(record, key);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        platform::traceValues("UserData: not a list:", key);
        return std::nullopt;
    }
    std::vector<int> uids;
    for (const json& entry : *value) {
        if (auto uid = intIn(&entry, 0, count - 1)) uids.push_back(*uid);
        else platform::traceValues("UserData: skipped entry of", key, entry.dump());
    }
    return uids;
}

bool wearable(int slot, int uid) {
    if (uid == ClothesSettings::NOTHING) return slot >= 0 && slot < ClothesSettings::NUM_SLOTS;
    const ClothesData* row = gc().clothesByUid(uid);
    return row && row->type == slot;
}

bool characterValueValid(const std::string& key, int value) {
    if (key == "bodycolor" || key == "haircolor") return value >= 0 && value <= 0xFFFFFF;
    if (key == "hairstyle") return value >= CharacterSettings::NO_HAIR && value < CharacterSettings::NUM_HAIRSTYLES;
    if (key == "mood") return value >= 0 && value < CharacterSettings::NUM_MOODS;
    return false;
}

std::string defaultName(int pos) { return "Spelare " + std::to_string(pos + 1); }

CharacterSettings defaultCharacter(int pos) {
    CharacterSettings c;
    c.name = defaultName(pos);
    return c;
}

CharacterSettings parseCharacter(const json& record, int pos) {
    CharacterSettings c = defaultCharacter(pos);
    if (!record.is_object()) return c;
    auto take = [&record](const char* key, int& out) {
        const json* value = field(record, key);
        if (!value) return;
        if (auto v = intIn(value, INT_MIN, INT_MAX); v && characterValueValid(key, *v)) out = *v;
        else platform::traceValues("UserData: bad character value", key, value->dump());
    };
    take("bodycolor", c.bodycolor);
    take("haircolor", c.haircolor);
    take("hairstyle", c.hairstyle);
    take("mood", c.mood);
    if (const json* name = field(record, "name"); name && name->is_string()) c.name = name->get<std::string>();
    return c;
}

ClothesSettings parseClothes(const json& record) {
    ClothesSettings settings;
    if (!record.is_object()) return settings;
    for (int slot = 0; slot < ClothesSettings::NUM_SLOTS; ++slot) {
        std::string name(ClothesSettings::SLOT_NAMES[static_cast<std::size_t>(slot)]);
        const json* value = field(record, name.c_str());
        if (!value) continue;
        auto uid = intIn(value, -1, INT_MAX);
        if (uid && wearable(slot, *uid)) settings.setUid(slot, *uid);
        else platform::traceValues("UserData: bad clothes setting", name, value->dump());
    }
    return settings;
}

json characterRecord(const CharacterSettings& c) {
    return {{"bodycolor", c.bodycolor}, {"haircolor", c.haircolor}, {"hairstyle", c.hairstyle},
            {"mood", c.mood},           {"name", c.name}};
}

json clothesRecord(const ClothesSettings& s) {
    json record = json::object();
    for (int slot = 0; slot < ClothesSettings::NUM_SLOTS; ++slot)
        record[std::string(ClothesSettings::SLOT_NAMES[static_cast<std::size_t>(slot)])] = s.uidInSlot(slot);
    return record;
}

json placementRecords(const json& list) {
    json records = json::array();
    for (const json& entry : list) {
        if (entry.is_object()) records.push_back(entry);
        else platform::traceValues("UserData: skipped caravan entry", entry.dump());
    }
    return records;
}

std::array<LevelScore, UserData::NUM_LEVELS> freshLevels() {
    std::array<LevelScore, UserData::NUM_LEVELS> levels;
    levels[UserData::BONUS_LEVEL] = LevelScore(false, STARTER_FURNITURE, STARTER_CLOTHES);
    return levels;
}

} // namespace

UserData::UserData(SingletonEnforcer, const platform::Clock& clock, std::filesystem::path dataRoot)
    : _clock(clock) {
    gc();
    setTodayDate();
    _playerlevels = freshLevels();
    _store = std::make_unique<platform::KeyValueStore>(STORE_NAME, std::move(dataRoot));
    _getSavedData();
}

UserData::~UserData() = default;

void UserData::configure(const platform::Clock& clock, std::filesystem::path dataRoot) {
    // The store would already be open on another clock and folder: a start-up in the wrong order.
    if (instanceSlot()) throw std::logic_error("UserData::configure after the store was opened");
    config() = {&clock, std::move(dataRoot)};
}

UserData& UserData::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        static const platform::SystemClock systemClock;
        const Config& c = config();
        slot = std::make_unique<UserData>(SingletonEnforcer{}, c.clock ? *c.clock : systemClock, c.dataRoot);
    }
    return *slot;
}

void UserData::resetInstanceForTests() {
    instanceSlot().reset();
    config() = {};
}

const json& UserData::storeData() const { return _store->data(); }

// --- loading -------------------------------------------------------------------------------------------------

void UserData::_getSavedData() {
    if (!intIn(field(_store->data(), "version"), DATA_VERSION, DATA_VERSION)) {
        platform::trace("UserData: no store of this version; starting a new one");
        _store->clear();
        _store->data()["version"] = DATA_VERSION;
    }
    json& data = _store->data();
    const json* users = field(data, "users");
    if (!users || !users->is_array() || users->empty()) {
        if (users) platform::trace("UserData: stored players unreadable; starting with a new player");
        data["users"] = json::array();
        _numberOfUsers = 0;
        _setNewUser(0, false);
        return;
    }
    if (flagOf(data, "islowspec")) _lowSpec = true;
    // Players past the fourth (never written by the game) stay in the file but out of reach of every screen.
    _numberOfUsers = std::min(static_cast<int>(users->size()), MAX_PLAYERS);
    if (static_cast<int>(users->size()) > MAX_PLAYERS) platform::trace("UserData: players past the fourth ignored");
    _currentUser = intIn(field(data, "current"), 1, _numberOfUsers - 1).value_or(0);
    const json& record = (*users)[static_cast<std::size_t>(_currentUser)];
    _parseLevels(record);
    _parseScore(record, _currentUser);
    _loadedUser = _currentUser;
    _resetSessionData();
}

void UserData::_parseLevels(const json& record) {
    // Always from fresh records, so that levels the record lacks never keep another player's.
    _playerlevels = freshLevels();
    const json* levels = field(record, "level");
    if (!levels || !levels->is_array()) {
        if (levels) platform::trace("UserData: level records unreadable");
        return;
    }
    const int stored = std::min(NUM_LEVELS, static_cast<int>(levels->size()));
    for (int i = stored - 1; i >= 0; --i) {
        const json& entry = (*levels)[static_cast<std::size_t>(i)];
        LevelScore& score = _playerlevels[static_cast<std::size_t>(i)];
        score.cleared = flagOf(entry, "cleared");
        const int numFurniture = static_cast<int>(gc().FURNITURE_LIBRARY.size());
        const int numClothes = static_cast<int>(gc().CLOTHES_LIBRARY.size());
        if (auto list = uidList(entry, "collectedFurniture", numFurniture)) score.collectedFurniture = *list;
        if (auto list = uidList(entry, "collectedClothes", numClothes)) score.collectedClothes = *list;
    }
}

void UserData::_parseScore(const json& record, int pos) {
    const int numFurniture = static_cast<int>(gc().FURNITURE_LIBRARY.size());
    const int numClothes = static_cast<int>(gc().CLOTHES_LIBRARY.size());
    _backWall = intIn(field(record, "backWall"), 0, NUM_MATERIALS - 1).value_or(0);
    _hasMetSanta = flagOf(record, "hasMetSanta");
    _hasSeenIntro = flagOf(record, "hasSeenIntro");
    _hasSeenAvatarIntro = flagOf(record, "hasSeenAvatarIntro");
    _hasSeenCaravanIntro = flagOf(record, "hasSeenCaravanIntro");
    _score = intIn(field(record, "score"), 0, INT_MAX).value_or(0);
    // A list the record lacks becomes a new player's default, never the previous player's list.
    _santaBonusClothes = uidList(record, "santaBonusClothes", numClothes).value_or(GIFT_CLOTHES);
    _santaBonusFurniture = uidList(record, "santaBonusFurniture", numFurniture).value_or(GIFT_FURNITURE);
    _furnitureList = uidList(record, "furnitureList", numFurniture).value_or(STARTER_FURNITURE);
    _clothesList = uidList(record, "clothesList", numClothes).value_or(STARTER_CLOTHES);
    const json* caravan = field(record, "caravanList");
    _caravanList = caravan && caravan->is_array() ? placementRecords(*caravan) : json::array();
    const json* clothes = field(record, "clothes");
    _clothesSettings = clothes ? parseClothes(*clothes) : ClothesSettings{};
    const json* character = field(record, "character");
    _characterSettings = character ? parseCharacter(*character, pos) : defaultCharacter(pos);
}

// --- new players ---------------------------------------------------------------------------------------------

void UserData::_setNewUser(int pos, bool replace) {
    // The outgoing player's lists belong to its record, and this player's first flush writes them too.
    _writeSharedLists();
    json& data = _store->data();
    _currentUser = pos;
    data["current"] = pos;
    json& users = data["users"];
    if (!users.is_array()) users = json::array();
    const auto at = static_cast<std::size_t>(pos);
    if (at >= users.size()) users.push_back(json::object());
    else if (replace) users[at] = json::object();
    else users.insert(users.begin() + static_cast<std::ptrdiff_t>(at), json::object()); // keeps ignored records
    _numberOfUsers = replace ? std::max(_numberOfUsers, pos + 1) : _numberOfUsers + 1;
    _loadedUser = pos;
    _resetLevels();
    _resetScores(pos);
    _resetSessionData();
    _saveLevels();
    _saveScore();
    _flush();
}

void UserData::_resetLevels() {
    _playerlevels = freshLevels();
    _furnitureList = STARTER_FURNITURE;
    _clothesList = STARTER_CLOTHES;
    _santaBonusClothes = GIFT_CLOTHES;
    _santaBonusFurniture = GIFT_FURNITURE;
    _backWall = DEFAULT_MATERIAL;
}

void UserData::_resetScores(int pos) {
    _score = 0;
    _hasSeenIntro = false;
    _hasSeenAvatarIntro = false;
    _hasSeenCaravanIntro = false;
    _hasMetSanta = false;
    _currentLevel = 0;
    _caravanList = json::array();
    _clothesSettings = ClothesSettings{};
    _characterSettings = defaultCharacter(pos);
    resetCurrentLevel();
}

void UserData::_resetSessionData() {
    _newFurniture.clear();
    _newClothes.clear();
    busPosition = 0;
    busDirection = 0;
}

void UserData::addUser() {
    _setNewUser(_numberOfUsers, false);
    setToNextPlayableLevel();
    resetCurrentLevel();
    onAddUser.dispatch(_currentUser);
    // Counts one more than the players there now.
    if (std::shared_ptr<AbstractTracking> tracking = gc().tracking)
        tracking->trackPage(AbstractTracking::P_START, {{AbstractTracking::PLAYERS, _numberOfUsers + 1}});
}

void UserData::switchUser(int pos) {
    if (pos < 0 || pos >= _numberOfUsers) {
        platform::traceValues("UserData:switchUser no player", pos);
        return;
    }
    _currentUser = pos;
    _store->data()["current"] = pos;
    _flush();
    const json& record = _store->data().at("users").at(static_cast<std::size_t>(pos));
    _parseLevels(record);
    _parseScore(record, pos);
    _loadedUser = pos;
    _resetSessionData();
    setToNextPlayableLevel();
    resetCurrentLevel();
    onSwitchUser.dispatch(pos);
}

void UserData::resetCurrentUser() { _setNewUser(_currentUser, true); }

void UserData::resetUsers() {
    _store->clear();
    _store->data()["version"] = DATA_VERSION;
    _store->data()["users"] = json::array();
    _loadedUser = -1;
    _numberOfUsers = 0;
    _setNewUser(0, false);
}

std::optional<UserCharacterSettings> UserData::getUserCharacterSettings(int user) const {
    if (user < 0 || user >= _numberOfUsers) return std::nullopt;
    if (user == _loadedUser) return UserCharacterSettings{_characterSettings, _clothesSettings};
    UserCharacterSettings settings;
    const json* users = field(_store->data(), "users");
    if (!users || !users->is_array() || user >= static_cast<int>(users->size())) return settings;
    const json& record = (*users)[static_cast<std::size_t>(user)];
    if (const json* character = field(record, "character")) settings.characterSettings = parseCharacter(*character, user);
    if (const json* clothes = field(record, "clothes")) settings.clothesSettings = parseClothes(*clothes);
    return settings;
}

// --- writing ---------------------------------------------------------------------------------------------------

json* UserData::_loadedRecord() {
    json& data = _store->data();
    auto users = data.find("users");
    if (_loadedUser < 0 || users == data.end() || !users->is_array() ||
        _loadedUser >= static_cast<int>(users->size()))
        return nullptr;
    json& record = (*users)[static_cast<std::size_t>(_loadedUser)];
    if (!record.is_object()) record = json::object();
    return &record;
}

void UserData::_writeSharedLists() {
    json* record = _loadedRecord();
    if (!record) return;
    json& levels = (*record)["level"];
    if (!levels.is_array()) levels = json::array();
    while (levels.size() < static_cast<std::size_t>(NUM_LEVELS)) levels.push_back({{"cleared", false}});
    for (std::size_t i = 0; i < _playerlevels.size(); ++i) {
        if (!levels[i].is_object()) levels[i] = {{"cleared", false}};
        levels[i]["collectedFurniture"] = _playerlevels[i].collectedFurniture;
        levels[i]["collectedClothes"] = _playerlevels[i].collectedClothes;
    }
    (*record)["santaBonusClothes"] = _santaBonusClothes;
    (*record)["santaBonusFurniture"] = _santaBonusFurniture;
    (*record)["furnitureList"] = _furnitureList;
    (*record)["clothesList"] = _clothesList;
    (*record)["caravanList"] = _caravanList;
    (*record)["clothes"] = clothesRecord(_clothesSettings);
    (*record)["character"] = characterRecord(_characterSettings);
}

void UserData::_saveLevels(bool flush) {
    json* record = _loadedRecord();
    if (!record) return;
    json levels = json::array();
    for (const LevelScore& score : _playerlevels) levels.push_back(score.exportRecord());
    (*record)["level"] = std::move(levels);
    if (flush) _flush();
}

void UserData::_saveLevel(int number, bool flush) {
    if (number < 1 || number > NUM_LEVELS) {
        platform::traceValues("UserData:_saveLevel no level", number);
        return;
    }
    _writeSharedLists();
    if (json* record = _loadedRecord())
        (*record)["level"][static_cast<std::size_t>(number - 1)] =
            _playerlevels[static_cast<std::size_t>(number - 1)].exportRecord();
    if (flush) _flush();
}

void UserData::_saveScore(bool flush) {
    if (json* record = _loadedRecord()) {
        (*record)["backWall"] = _backWall;
        (*record)["hasMetSanta"] = _hasMetSanta;
        (*record)["hasSeenIntro"] = _hasSeenIntro;
        (*record)["hasSeenAvatarIntro"] = _hasSeenAvatarIntro;
        (*record)["hasSeenCaravanIntro"] = _hasSeenCaravanIntro;
        (*record)["score"] = _score;
        _writeSharedLists();
    }
    if (flush) _flush();
}

void UserData::_flush() {
    _writeSharedLists();
    using Status = platform::KeyValueStore::FlushStatus;
    switch (_store->flush(FLUSH_MIN_FREE_BYTES)) {
    case Status::Written:
        break;
    case Status::Pending:
        _store->onStatus.addOnce([](Status status) {
            platform::traceValues("UserData: pending store write ended", status == Status::Written ? "written" : "failed");
        });
        break;
    case Status::Error:
        platform::trace("UserData: store write failed");
        break;
    }
}

void UserData::saveProgress() {
    _saveLevels();
    _saveScore();
    _flush();
}

// --- items -----------------------------------------------------------------------------------------------------

std::vector<int> UserData::_saveCollected(const std::vector<int>& uids, bool furniture) {
    LevelScore& level = levelScore();
    std::vector<int>& collected = furniture ? level.collectedFurniture : level.collectedClothes;
    std::vector<int>& owned = furniture ? _furnitureList : _clothesList;
    std::vector<int>& fresh = furniture ? _newFurniture : _newClothes;
    const int count = static_cast<int>(furniture ? gc().FURNITURE_LIBRARY.size() : gc().CLOTHES_LIBRARY.size());
    std::vector<int> added;
    for (int uid : uids) {
        if (uid < 0 || uid >= count) {
            platform::traceValues("UserData: no such item", uid);
            continue;
        }
        if (std::find(collected.begin(), collected.end(), uid) != collected.end()) {
            platform::traceValues("UserData: already collected", uid);
            continue;
        }
        collected.push_back(uid);
        added.push_back(uid);
        fresh.push_back(uid);
    }
    owned.insert(owned.end(), added.begin(), added.end());
    return added;
}

std::vector<int> UserData::saveCollectedFurniture(const std::vector<int>& uids) { return _saveCollected(uids, true); }

std::vector<int> UserData::saveCollectedClothes(const std::vector<int>& uids) { return _saveCollected(uids, false); }

void UserData::setCurrentLevel(int level) {
    if (level < 0 || level >= NUM_LEVELS) {
        platform::traceValues("UserData:currentLevel no level", level);
        return;
    }
    if (level == _currentLevel) {
        platform::traceValues("UserData:currentLevel unchanged", level);
        return;
    }
    _currentLevel = level;
    resetCurrentLevel();
}

void UserData::resetCurrentLevel() {
    _completedCurrentLevel = false;
    dataChanged.dispatch("reset", json());
}

// --- today -----------------------------------------------------------------------------------------------------

int UserData::todayIndexFor(const platform::LocalDateTime& now) {
    if (now.year != 2015) return OUT_OF_SEASON;
    if (now.month == 12) return std::min(now.day, 24) - 1;
    // The season opens strictly after midnight starting 29 November.
    const bool afterOpening =
        now.day > 29 || (now.day == 29 && (now.hour || now.minute || now.second || now.millisecond));
    if (now.month == 11 && afterOpening) return 0;
    return OUT_OF_SEASON;
}

int UserData::nextPlayableLevelFor(const std::array<bool, 24>& cleared, int todayIndex) {
    int count = 0;
    while (count < 24 && cleared[static_cast<std::size_t>(count)]) ++count;
    return std::min(count, todayIndex < OUT_OF_SEASON ? std::max(todayIndex, 0) : 23);
}

int UserData::setTodayDate() {
    _todayDate = todayIndexFor(_clock.localNow());
    platform::traceValues("UserData:todayDate", _todayDate);
    return _todayDate;
}

void UserData::setTodayDate(int value) {
    _todayDate = std::clamp(value, 0, 23);
    platform::traceValues("UserData:todayDate", _todayDate);
}

int UserData::nextPlayableLevel() const {
    std::array<bool, 24> cleared{};
    for (std::size_t i = 0; i < cleared.size(); ++i) cleared[i] = _playerlevels[i].cleared;
    return nextPlayableLevelFor(cleared, _todayDate);
}

void UserData::setToNextPlayableLevel() { setCurrentLevel(nextPlayableLevel()); }

// --- caravan ---------------------------------------------------------------------------------------------------

void UserData::saveCaravan(const json& list, bool flush) {
    if (!list.is_array()) {
        platform::trace("UserData:saveCaravan needs a list of records");
        return;
    }
    _caravanList = placementRecords(list);
    _saveScore(flush);
}

int UserData::currentFloorId() const {
    for (const json& record : _caravanList) {
        const json* type = field(record, "type");
        if (!type || *type != "FLOOR_MATERIAL") continue;
        if (auto id = intIn(field(record, "id"), 0, NUM_MATERIALS - 1)) return *id;
    }
    return DEFAULT_MATERIAL;
}

std::array<int, 3> UserData::currentWallIdList() const {
    std::array<int, 3> ids = {DEFAULT_MATERIAL, DEFAULT_MATERIAL, DEFAULT_MATERIAL};
    for (const json& record : _caravanList) {
        const json* type = field(record, "type");
        if (!type || *type != "WALL_MATERIAL") continue;
        auto side = intIn(field(record, "side"), 0, 2);
        auto id = intIn(field(record, "id"), 0, NUM_MATERIALS - 1);
        if (side && id) ids[static_cast<std::size_t>(*side)] = *id;
        else platform::traceValues("UserData: skipped wall record", record.dump());
    }
    return ids;
}

// --- look ------------------------------------------------------------------------------------------------------

void UserData::saveClothesSettingsParam(const std::string& slotName, int uid, bool save) {
    const int slot = ClothesSettings::slotOf(slotName);
    if (slot < 0 || !wearable(slot, uid)) {
        platform::traceValues("UserData: cannot wear", uid, "in", slotName);
        return;
    }
    _clothesSettings.setUid(slot, uid);
    if (save) _saveScore(true);
}

void UserData::saveCharacterSettingsParam(const std::string& key, int value, bool save) {
    if (!characterValueValid(key, value)) {
        platform::traceValues("UserData: bad character setting", key, value);
        return;
    }
    if (key == "bodycolor") _characterSettings.bodycolor = value;
    else if (key == "haircolor") _characterSettings.haircolor = value;
    else if (key == "hairstyle") _characterSettings.hairstyle = value;
    else _characterSettings.mood = value;
    if (save) _saveScore(true);
}

// --- flags and the members nothing calls -----------------------------------------------------------------------

void UserData::setBackWall(int id) {
    if (id < 0 || id >= NUM_MATERIALS) {
        platform::traceValues("UserData: no wallpaper", id);
        return;
    }
    _backWall = id;
    _saveScore(true);
}

void UserData::setHasMetSanta(bool value) {
    _hasMetSanta = value;
    _saveScore(true);
}

void UserData::setHasSeenIntro(bool value) {
    _hasSeenIntro = value;
    _saveScore(true);
}

void UserData::setHasSeenAvatarIntro(bool value) {
    _hasSeenAvatarIntro = value;
    _saveScore(true);
}

void UserData::setHasSeenCaravanIntro(bool value) {
    _hasSeenCaravanIntro = value;
    _saveScore(true);
}

void UserData::setScore(int value) {
    const int previous = _score;
    _score = std::max(0, value);
    dataChanged.dispatch("score", json{{"score", _score}, {"change", _score - previous}});
    _saveScore(true);
}

void UserData::setCompletedTask(const std::string& task) {
    completedTask = task;
    dataChanged.dispatch("completedTask", json(task));
}

void UserData::setCompletedCurrentLevel(bool value) {
    dataChanged.dispatch("completedCurrentLevel", json(value));
    _completedCurrentLevel = value;
}

void UserData::setCompletedMission(bool value) {
    if (value) {
        if (!levelScore().cleared) levelScore().cleared = true;
        setCompletedCurrentLevel(true);
    }
    dataChanged.dispatch("completedMission", json(value));
}

void UserData::setIsLowSpec(bool value) {
    _lowSpec = value;
    _store->data()["islowspec"] = value;
    _flush();
}
