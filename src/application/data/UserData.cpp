/*
 * Holds the loaded player's progress in members, backed by one JSON store with a record for each
 * player. Loading checks a record through the codec and fills the members; the save methods copy
 * the members into the record at _loadedUser, and a flush writes the store out. _loadedUser must
 * name the player whose values the members hold, so a change of player writes the outgoing lists
 * back before it moves. Item lists, caravan and look go out with each flush, while cleared flags,
 * score and the other player flags need their own save call.
 */
#include "application/data/UserData.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "platform/core/Trace.h"
#include "platform/store/KeyValueStore.h"

#include "application/data/GameConstants.h"

using nlohmann::json;

namespace {

using Codec = PlayerRecordCodec;

// What configure() leaves for the first getInstance(); a null clock there means the system clock.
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

// 57, also when written as 57.0.
bool isDataVersion(const json* value) {
    if (!value) return false;
    if (value->is_number_float()) return value->get<double>() == UserData::DATA_VERSION;
    return Codec::intIn(value, UserData::DATA_VERSION, UserData::DATA_VERSION).has_value();
}

}  // namespace

UserData::UserData(SingletonEnforcer, const platform::Clock& clock, std::filesystem::path dataRoot,
                   platform::StoreFiles* files)
    : _clock(clock), _codec(gc()) {
    setTodayDate();
    _playerlevels = Codec::freshLevels();
    // The store must exist before _getSavedData, which reads it and may already flush a new
    // player's record.
    _store = std::make_unique<platform::KeyValueStore>(STORE_NAME, clock, std::move(dataRoot),
                                                       files ? *files : platform::StoreFiles::disk());
    _getSavedData();
}

// Defined here, where KeyValueStore is a complete type, as deleting it through the unique_ptr
// requires.
UserData::~UserData() = default;

void UserData::configure(const platform::Clock& clock, std::filesystem::path dataRoot) {
    // The store would already be open on another clock and folder: a start-up in the wrong order.
    if (instanceSlot()) throw std::logic_error("UserData::configure after the store was opened");
    config() = {&clock, std::move(dataRoot)};
}

// The first call opens the store, which loads it and may write. After that configure() throws, so
// it has to run before any use of the instance.
UserData& UserData::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        static const platform::SystemClock systemClock;
        const Config& c = config();
        slot = std::make_unique<UserData>(SingletonEnforcer{}, c.clock ? *c.clock : systemClock, c.dataRoot);
    }
    return *slot;
}

bool UserData::hasInstance() { return instanceSlot() != nullptr; }

// References obtained from getInstance() dangle after this. Clearing the config as well lets the
// next test configure afresh or start from the defaults.
void UserData::resetInstanceForTests() {
    instanceSlot().reset();
    config() = {};
}

const json& UserData::storeData() const { return _store->data(); }

// --- loading -------------------------------------------------------------------------------------------------

void UserData::_getSavedData() {
    json& data = _store->data();
    const bool ownVersion = isDataVersion(Codec::field(data, "version"));
    const json* users = Codec::field(data, "users");
    // A missing list counts as readable, as there are no players to lose; a single record that is
    // no object is enough to have the file kept aside.
    const bool playersReadable =
        !users || (users->is_array() &&
                   std::all_of(users->begin(), users->end(), [](const json& record) { return record.is_object(); }));
    // Whatever the load discards or repairs stays on disk beside the new record, so no child's progress is ever
    // deleted.
    if (!data.empty() && (!ownVersion || !playersReadable || _store->repairedOnRead())) _store->keepAside();
    if (!ownVersion) {
        platform::trace("UserData: no store of this version; starting a new one");
        _store->clear();
        _store->data()["version"] = DATA_VERSION;
        // users pointed into the data just cleared, so it must not be read again.
        users = nullptr;
    }
    // An empty list is handled like a missing one, because the code further down indexes the
    // current player's record and needs at least one.
    if (!users || !users->is_array() || users->empty()) {
        if (users) platform::trace("UserData: stored players unreadable; starting with a new player");
        data["users"] = json::array();
        _numberOfUsers = 0;
        _setNewUser(0, false);
        return;
    }
    if (Codec::flag(data, "islowspec")) _lowSpec = true;
    // Players past the fourth (never written by the game) stay in the file but out of reach of every screen.
    _numberOfUsers = std::min(static_cast<int>(users->size()), MAX_PLAYERS);
    if (static_cast<int>(users->size()) > MAX_PLAYERS) platform::trace("UserData: players past the fourth ignored");
    // 0 lies outside the accepted range because it is the fallback anyway. With three players, 1
    // and 2 pass and 3 gives 0; with one player the range is empty and the result is 0.
    _currentUser = Codec::intIn(Codec::field(data, "current"), 1, _numberOfUsers - 1).value_or(0);
    // This runs each player in reach through the working members, so the current player has to be
    // parsed again after it.
    _repairRecords();
    const json& record = (*users)[static_cast<std::size_t>(_currentUser)];
    _parseLevels(record);
    _parseScore(record, _currentUser);
    // Set only after parsing: until the members hold this player's values, a save would put
    // another player's values into this record.
    _loadedUser = _currentUser;
    _resetSessionData();
}

// Every player's record in reach is read now: one that holds values the game refuses is written back repaired, in
// memory, so that the first flush stores it whole; the file as it was is kept aside before that.
void UserData::_repairRecords() {
    const int before = _codec.repairs();
    for (int pos = 0; pos < _numberOfUsers; ++pos) {
        const int repairs = _codec.repairs();
        const json& record = _store->data()["users"][static_cast<std::size_t>(pos)];
        _parseLevels(record);
        _parseScore(record, pos);
        // Repairs are compared per player, so a record read without refusals keeps its stored
        // form.
        if (_codec.repairs() == repairs) continue;
        _loadedUser = pos;
        _saveLevels();
        _saveScore();
    }
    // The members now hold whichever player came last; -1 keeps a save from reaching any record
    // until the caller has loaded one.
    _loadedUser = -1;
    if (_codec.repairs() > before) _store->keepAside();
}

void UserData::_parseLevels(const json& record) { _playerlevels = _codec.levels(record); }

// Needs _parseLevels to have run on the same record, because the fallback for a lost owned list is
// built from _playerlevels. pos matters only for the default name.
void UserData::_parseScore(const json& record, int pos) {
    _backWall = _codec.readInt(record, "backWall", 0, NUM_MATERIALS - 1, 0);
    _hasMetSanta = _codec.readFlag(record, "hasMetSanta");
    _hasSeenIntro = _codec.readFlag(record, "hasSeenIntro");
    _hasSeenAvatarIntro = _codec.readFlag(record, "hasSeenAvatarIntro");
    _hasSeenCaravanIntro = _codec.readFlag(record, "hasSeenCaravanIntro");
    _score = _codec.readInt(record, "score", 0, INT_MAX, 0);
    // A list the record lacks becomes a new player's default, never the previous player's list; a lost list of
    // owned items is what the level records say was won.
    _santaBonusClothes = _codec.clothesList(record, "santaBonusClothes").value_or(Codec::GIFT_CLOTHES);
    _santaBonusFurniture = _codec.furnitureList(record, "santaBonusFurniture").value_or(Codec::GIFT_FURNITURE);
    _furnitureList = _codec.furnitureList(record, "furnitureList").value_or(Codec::ownedFurniture(_playerlevels));
    _clothesList = _codec.clothesList(record, "clothesList").value_or(Codec::ownedClothes(_playerlevels));
    const json* caravan = Codec::field(record, "caravanList");
    _caravanList = caravan ? _codec.placements(*caravan) : json::array();
    _codec.checkPlacements(_caravanList);
    const json* clothes = Codec::field(record, "clothes");
    _clothesSettings = clothes ? _codec.clothes(*clothes) : ClothesSettings{};
    const json* character = Codec::field(record, "character");
    _characterSettings = character ? _codec.character(*character, pos) : Codec::defaultCharacter(pos);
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
    // Three cases: a position past the end appends, replace empties the record in place, and
    // otherwise the new record goes in at pos and the later ones move up by one.
    if (at >= users.size())
        users.push_back(json::object());
    else if (replace)
        users[at] = json::object();
    else
        users.insert(users.begin() + static_cast<std::ptrdiff_t>(at), json::object());  // keeps ignored records
    // Resetting the player at index 1 of 3 keeps max(3, 2) = 3; adding one to 3 gives 4.
    _numberOfUsers = replace ? std::max(_numberOfUsers, pos + 1) : _numberOfUsers + 1;
    // Must come after the outgoing lists are written and before the saves below, which write to
    // the record at _loadedUser.
    _loadedUser = pos;
    _resetLevels();
    _resetScores(pos);
    _resetSessionData();
    // The new record is still an empty object here; the two saves fill it before the single flush.
    _saveLevels();
    _saveScore();
    _flush();
}

void UserData::_resetLevels() {
    _playerlevels = Codec::freshLevels();
    _furnitureList = Codec::STARTER_FURNITURE;
    _clothesList = Codec::STARTER_CLOTHES;
    _santaBonusClothes = Codec::GIFT_CLOTHES;
    _santaBonusFurniture = Codec::GIFT_FURNITURE;
    _backWall = DEFAULT_MATERIAL;
}

void UserData::_resetScores(int pos) {
    _score = 0;
    _hasSeenIntro = false;
    _hasSeenAvatarIntro = false;
    _hasSeenCaravanIntro = false;
    _hasMetSanta = false;
    // Assigned directly, as setCurrentLevel would return early for a player already at level 0.
    // resetCurrentLevel below sends "reset" in either case, and its listeners run before
    // _setNewUser clears the session data and saves.
    _currentLevel = 0;
    _caravanList = json::array();
    _clothesSettings = ClothesSettings{};
    _characterSettings = Codec::defaultCharacter(pos);
    resetCurrentLevel();
}

// These values are not part of the stored record, so they start over when a player is loaded or
// created.
void UserData::_resetSessionData() {
    _newFurniture.clear();
    _newClothes.clear();
    busPosition = 0;
    busDirection = 0;
}

void UserData::addUser() {
    _setNewUser(_numberOfUsers, false);
    setToNextPlayableLevel();
    // Needed even if the level did not change, as setCurrentLevel returns without a reset for an
    // equal level. onAddUser follows last, when the new record has already been handed to a flush.
    resetCurrentLevel();
    onAddUser.dispatch(_currentUser);
}

void UserData::switchUser(int pos) {
    if (pos < 0 || pos >= _numberOfUsers) {
        platform::traceValues("UserData:switchUser no player", pos);
        return;
    }
    _currentUser = pos;
    _store->data()["current"] = pos;
    // Has to come before the parsing: _loadedUser still names the outgoing player, and this flush
    // copies that player's lists from the members, which the parse then overwrites. Score and
    // cleared flags are not part of that copy.
    _flush();
    const json& record = _store->data().at("users").at(static_cast<std::size_t>(pos));
    _parseLevels(record);
    _parseScore(record, pos);
    _loadedUser = pos;
    _resetSessionData();
    // Depends on the cleared flags just parsed. If the level changes, "reset" is sent twice, once
    // from here and once by the next call.
    setToNextPlayableLevel();
    resetCurrentLevel();
    onSwitchUser.dispatch(pos);
}

void UserData::resetCurrentUser() { _setNewUser(_currentUser, true); }

void UserData::resetUsers() {
    _store->clear();
    _store->data()["version"] = DATA_VERSION;
    _store->data()["users"] = json::array();
    // With no loaded record the write-back at the start of _setNewUser does nothing, so the
    // discarded player's lists do not reach the new store.
    _loadedUser = -1;
    _numberOfUsers = 0;
    _setNewUser(0, false);
}

std::optional<UserCharacterSettings> UserData::getUserCharacterSettings(int user) const {
    if (user < 0 || user >= _numberOfUsers) return std::nullopt;
    // The loaded player's look comes from the members, as a change made with save off may not be
    // in the record yet.
    if (user == _loadedUser) return UserCharacterSettings{_characterSettings, _clothesSettings};
    UserCharacterSettings settings;
    const json* users = Codec::field(_store->data(), "users");
    if (!users || !users->is_array() || user >= static_cast<int>(users->size())) return settings;
    const json& record = (*users)[static_cast<std::size_t>(user)];
    if (const json* character = Codec::field(record, "character"))
        settings.characterSettings = _codec.character(*character, user);
    if (const json* clothes = Codec::field(record, "clothes")) settings.clothesSettings = _codec.clothes(*clothes);
    return settings;
}

// --- writing ---------------------------------------------------------------------------------------------------

json* UserData::_loadedRecord() {
    json& data = _store->data();
    auto users = data.find("users");
    if (_loadedUser < 0 || users == data.end() || !users->is_array() || _loadedUser >= static_cast<int>(users->size()))
        return nullptr;
    // The pointer returned goes into the users array, so it must not be kept across a change to
    // that array, such as the insert in _setNewUser.
    json& record = (*users)[static_cast<std::size_t>(_loadedUser)];
    if (!record.is_object()) record = json::object();
    return &record;
}

// Copies only the lists, the caravan and the look. Existing cleared flags in the record stay as
// stored, so a level completed in memory is not saved by this alone.
void UserData::_writeSharedLists() {
    json* record = _loadedRecord();
    if (!record) return;
    json& levels = (*record)["level"];
    // A record with 3 levels is padded to 25, so that the loop below can index each of them.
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
    (*record)["clothes"] = Codec::clothesRecord(_clothesSettings);
    (*record)["character"] = Codec::characterRecord(_characterSettings);
}

// Replaces the whole level array, cleared flags included. Without a loaded record it returns
// before the flush too.
void UserData::_saveLevels(bool flush) {
    json* record = _loadedRecord();
    if (!record) return;
    json levels = json::array();
    for (const LevelScore& score : _playerlevels) levels.push_back(score.exportRecord());
    (*record)["level"] = std::move(levels);
    if (flush) _flush();
}

// number counts from 1: 24 means index 23, and 25 means the bonus level at index 24.
void UserData::_saveLevel(int number, bool flush) {
    if (number < 1 || number > NUM_LEVELS) {
        platform::traceValues("UserData:_saveLevel no level", number);
        return;
    }
    // Makes sure that "level" is an array with an entry for each level before one of them is
    // assigned.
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
    // Brings the lists up to date first, so that a flush requested for another reason stores them
    // too.
    _writeSharedLists();
    using Status = platform::KeyValueStore::FlushStatus;
    switch (_store->flush(FLUSH_MIN_FREE_BYTES)) {
    case Status::Written: break;
    case Status::Pending:
        // The handler captures nothing, so it does not depend on this object still existing when
        // the write ends.
        _store->onStatus.addOnce([](Status status) {
            platform::traceValues("UserData: pending store write ended",
                                  status == Status::Written ? "written" : "failed");
        });
        break;
    // A failed write is only traced; the members keep their values, so a later save can try again.
    case Status::Error: platform::trace("UserData: store write failed"); break;
    }
}

void UserData::saveProgress() {
    _saveLevels();
    _saveScore();
    _flush();
}

// --- items -----------------------------------------------------------------------------------------------------

std::vector<int> UserData::_saveCollected(const std::vector<int>& uids, bool furniture) {
    // Everything here changes memory only: the caller has to save before the new items reach the
    // store.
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
        // collected grows inside the loop, so a uid repeated in the input is caught as well: {5,
        // 5, 9} with 9 already collected adds and returns only 5.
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
    // An equal level leaves _completedCurrentLevel as it is; callers that want a reset anyway call
    // resetCurrentLevel themselves.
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

int UserData::setTodayDate() {
    _todayDate = SeasonCalendar::todayIndex(_clock.localNow());
    platform::traceValues("UserData:todayDate", _todayDate);
    return _todayDate;
}

void UserData::setTodayDate(int value) {
    // 30 becomes 23 and -1 becomes 0, so a day set by hand lies within the season, while the clock
    // version can also give 24.
    _todayDate = std::clamp(value, 0, 23);
    platform::traceValues("UserData:todayDate", _todayDate);
}

int UserData::nextPlayableLevel() const {
    std::array<bool, SeasonCalendar::DAYS> cleared{};
    for (std::size_t i = 0; i < cleared.size(); ++i) cleared[i] = _playerlevels[i].cleared;
    return SeasonCalendar::nextPlayableLevel(cleared, _todayDate);
}

void UserData::setToNextPlayableLevel() { setCurrentLevel(nextPlayableLevel()); }

// --- caravan ---------------------------------------------------------------------------------------------------

void UserData::saveCaravan(const json& list, bool flush) {
    if (!list.is_array()) {
        platform::trace("UserData:saveCaravan needs a list of records");
        return;
    }
    // Goes through the same filter as loading, so entries that are no objects do not enter the
    // list.
    _caravanList = _codec.placements(list);
    _saveScore(flush);
}

int UserData::currentFloorId() const {
    // The first floor record with a valid id wins; one with a bad id is passed over and the search
    // goes on.
    for (const json& record : _caravanList) {
        const json* type = Codec::field(record, "type");
        if (!type || *type != "FLOOR_MATERIAL") continue;
        if (auto id = Codec::intIn(Codec::field(record, "id"), 0, NUM_MATERIALS - 1)) return *id;
    }
    return DEFAULT_MATERIAL;
}

std::array<int, 3> UserData::currentWallIdList() const {
    std::array<int, 3> ids = {DEFAULT_MATERIAL, DEFAULT_MATERIAL, DEFAULT_MATERIAL};
    // Here the last valid record for a side wins. A side without one keeps DEFAULT_MATERIAL, so a
    // single record for side 1 changes only the middle entry.
    for (const json& record : _caravanList) {
        const json* type = Codec::field(record, "type");
        if (!type || *type != "WALL_MATERIAL") continue;
        auto side = Codec::intIn(Codec::field(record, "side"), 0, 2);
        auto id = Codec::intIn(Codec::field(record, "id"), 0, NUM_MATERIALS - 1);
        if (side && id)
            ids[static_cast<std::size_t>(*side)] = *id;
        else
            platform::traceValues("UserData: skipped wall record", record.dump());
    }
    return ids;
}

// --- look ------------------------------------------------------------------------------------------------------

void UserData::saveClothesSettingsParam(const std::string& slotName, int uid, bool save) {
    const int slot = ClothesSettings::slotOf(slotName);
    if (slot < 0 || !_codec.wearable(slot, uid)) {
        platform::traceValues("UserData: cannot wear", uid, "in", slotName);
        return;
    }
    _clothesSettings.setUid(slot, uid);
    // Without save the change waits in memory until the next flush, which writes the look anyway.
    if (save) _saveScore(true);
}

void UserData::saveCharacterSettingsParam(const std::string& key, int value, bool save) {
    if (!Codec::characterValueValid(key, value)) {
        platform::traceValues("UserData: bad character setting", key, value);
        return;
    }
    // The last branch can only be mood, since characterValueValid accepts just these four keys. A
    // key added there needs its own branch here, or its value would land in mood.
    if (key == "bodycolor")
        _characterSettings.bodycolor = value;
    else if (key == "haircolor")
        _characterSettings.haircolor = value;
    else if (key == "hairstyle")
        _characterSettings.hairstyle = value;
    else
        _characterSettings.mood = value;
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
    // Plain flushes do not copy this flag into the record, so the setter goes through _saveScore.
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
    // The change is taken after the clamp: from 30, a value of -5 gives score 0 and change -30.
    // Listeners run before the save.
    dataChanged.dispatch("score", json{{"score", _score}, {"change", _score - previous}});
    _saveScore(true);
}

void UserData::setCompletedTask(const std::string& task) {
    // Reaches listeners only; the save methods do not write it.
    completedTask = task;
    dataChanged.dispatch("completedTask", json(task));
}

void UserData::setCompletedCurrentLevel(bool value) {
    // Sent before the member changes, so a listener has to use the value in the event: the member
    // still holds the old one.
    dataChanged.dispatch("completedCurrentLevel", json(value));
    _completedCurrentLevel = value;
}

void UserData::setCompletedMission(bool value) {
    // A true value marks the level cleared and sends "completedCurrentLevel" before
    // "completedMission"; false only sends the event and leaves an earlier cleared flag set. The
    // flag stays in memory until a level save or saveProgress runs.
    if (value) {
        if (!levelScore().cleared) levelScore().cleared = true;
        setCompletedCurrentLevel(true);
    }
    dataChanged.dispatch("completedMission", json(value));
}

void UserData::setIsLowSpec(bool value) {
    _lowSpec = value;
    // Stored beside the players, not in a player's record, so the setting is shared by all of
    // them.
    _store->data()["islowspec"] = value;
    _flush();
}

std::filesystem::path UserData::storeFilePath() const { return _store ? _store->filePath() : std::filesystem::path{}; }
