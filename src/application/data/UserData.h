#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Signal.h"

#include "application/data/CharacterSettings.h"
#include "application/data/ClothesSettings.h"
#include "application/data/LevelScore.h"
#include "application/data/PlayerRecordCodec.h"
#include "application/data/SeasonCalendar.h"
#include "utils/SingletonEnforcer.h"

class GameConstants;
namespace platform {
class KeyValueStore;
class StoreFiles;
class Texture;
}  // namespace platform

// A player's saved look as the avatar builder takes it; each part only when the player's record has it.
struct UserCharacterSettings final {
    std::optional<CharacterSettings> characterSettings;
    std::optional<ClothesSettings> clothesSettings;
};

// Every player's progress, owned items, caravan and look in one local store, the current player's working state,
// and the values that pass from one screen to the next while the app runs.
//
// The current player's lists and look records belong to that player's stored record: every store flush, of any
// kind, first writes them back into it. Cleared flags and the scalar fields reach the record only through
// saveProgress() and the other writers. The store file is outside input: every value is checked as it is read.
class UserData final {
public:
    static constexpr const char* STORE_NAME = "brumlo/duvazuzizu2015";
    static constexpr int DATA_VERSION = 57;
    static constexpr std::uint64_t FLUSH_MIN_FREE_BYTES = 8000;
    static constexpr int NUM_LEVELS = PlayerRecordCodec::NUM_LEVELS;
    static constexpr int BONUS_LEVEL = PlayerRecordCodec::BONUS_LEVEL;
    static constexpr int OUT_OF_SEASON = SeasonCalendar::OUT_OF_SEASON;
    static constexpr int DEFAULT_MATERIAL = 24;
    static constexpr int NUM_MATERIALS = 27;  // ids 0-26
    static constexpr int NUM_PLAYER_ICONS = 4;
    // Players read from the store; the game itself never makes more.
    static constexpr int MAX_PLAYERS = 4;

    // The clock must outlive the object. An empty dataRoot means the store's default folder; files are the disk's
    // unless given (they must outlive the object).
    UserData(SingletonEnforcer, const platform::Clock& clock, std::filesystem::path dataRoot = {},
             platform::StoreFiles* files = nullptr);
    ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // Sets the clock and store folder the instance will be made with; only before the first getInstance().
    static void configure(const platform::Clock& clock, std::filesystem::path dataRoot = {});
    static UserData& getInstance();
    static bool hasInstance();
    // Test-only: drops the instance and the configuration.
    static void resetInstanceForTests();

    // Players.
    void addUser();
    // Ignored for an index that is no player.
    void switchUser(int pos);
    platform::Signal<int> onAddUser;
    platform::Signal<int> onSwitchUser;
    int currentUser() const { return _currentUser; }
    int numberOfUsers() const { return _numberOfUsers; }
    std::optional<UserCharacterSettings> getUserCharacterSettings(int user) const;

    // Progress and items.
    std::array<LevelScore, NUM_LEVELS>& playerlevels() { return _playerlevels; }
    const std::array<LevelScore, NUM_LEVELS>& playerlevels() const { return _playerlevels; }
    void saveProgress();
    // The store flush alone: the data record as it stands, with the current player's lists and look records.
    void flushStore() { _flush(); }
    // Records won items under currentLevel; returns the uids that were new. Writes nothing to disk.
    std::vector<int> saveCollectedFurniture(const std::vector<int>& uids);
    std::vector<int> saveCollectedClothes(const std::vector<int>& uids);
    const std::vector<int>& newFurniture() const { return _newFurniture; }
    const std::vector<int>& newClothes() const { return _newClothes; }
    void resetNewFurniture() { _newFurniture.clear(); }
    void resetNewClothes() { _newClothes.clear(); }
    const std::vector<int>& furnitureList() const { return _furnitureList; }
    const std::vector<int>& clothesList() const { return _clothesList; }
    // Gifts still under the tree; the calendar removes a picked one in place.
    std::vector<int>& santaBonusClothes() { return _santaBonusClothes; }
    std::vector<int>& santaBonusFurniture() { return _santaBonusFurniture; }

    int currentLevel() const { return _currentLevel; }
    // Acts only on a change; a level index outside 0-24 is ignored.
    void setCurrentLevel(int level);
    LevelScore& levelScore() { return _playerlevels[static_cast<std::size_t>(_currentLevel)]; }
    void resetCurrentLevel();

    // Today's level index 0-23 in the season, 24 outside it; recomputed from the clock by setTodayDate().
    int setTodayDate();
    void setTodayDate(int value);
    int todayDate() const { return _todayDate; }
    int nextPlayableLevel() const;
    void setToNextPlayableLevel();

    // Caravan: a list of placement records (objects); anything else in the list is dropped.
    void saveCaravan(const nlohmann::json& list, bool flush = false);
    const nlohmann::json& caravanList() const { return _caravanList; }
    int currentFloorId() const;
    // Wallpaper id by side: 0 back, 1 left, 2 right.
    std::array<int, 3> currentWallIdList() const;

    // Look.
    const CharacterSettings& characterSettings() const { return _characterSettings; }
    const ClothesSettings& clothesSettings() const { return _clothesSettings; }
    // An unknown slot, or a uid that is not a clothes item of that slot, is traced and ignored.
    void saveClothesSettingsParam(const std::string& slotName, int uid, bool save = false);
    // Keys "bodycolor", "haircolor", "hairstyle", "mood"; out-of-range values are traced and ignored.
    void saveCharacterSettingsParam(const std::string& key, int value, bool save = false);

    // Flags: every set writes the record and flushes, also when the value does not change.
    int backWall() const { return _backWall; }
    void setBackWall(int id);
    bool hasMetSanta() const { return _hasMetSanta; }
    void setHasMetSanta(bool value);
    bool hasSeenIntro() const { return _hasSeenIntro; }
    void setHasSeenIntro(bool value);
    bool hasSeenAvatarIntro() const { return _hasSeenAvatarIntro; }
    void setHasSeenAvatarIntro(bool value);
    bool hasSeenCaravanIntro() const { return _hasSeenCaravanIntro; }
    void setHasSeenCaravanIntro(bool value);

    int score() const { return _score; }
    void setScore(int value);
    void setCompletedTask(const std::string& task);
    bool completedCurrentLevel() const { return _completedCurrentLevel; }
    void setCompletedCurrentLevel(bool value);
    void setCompletedMission(bool value);
    void setIsLowSpec(bool value);
    bool LowSpec() const { return _lowSpec; }

    void resetCurrentUser();
    void resetUsers();

    // name, value: "reset" (null), "score" ({score, change}), "completedTask", "completedMission",
    // "completedCurrentLevel".
    platform::Signal<const std::string&, const nlohmann::json&> dataChanged;

    // Run-time values, never saved.
    int busPosition = 0;
    int busDirection = 0;
    bool hasBeenToTheNight = false;
    bool isParkedAtNight = false;
    std::array<std::shared_ptr<platform::Texture>, NUM_PLAYER_ICONS> player_icons_up;
    std::array<std::shared_ptr<platform::Texture>, NUM_PLAYER_ICONS> player_icons_down;
    int startDate = 0;
    int endDate = 23;
    std::string completedTask;

    // The data record in memory, for the driver and tests.
    const nlohmann::json& storeData() const;
    // Where the store is flushed to.
    std::filesystem::path storeFilePath() const;

private:
    void _getSavedData();
    // replace: a new record in pos's place; otherwise one inserted at pos.
    void _setNewUser(int pos, bool replace);
    void _resetLevels();
    void _resetScores(int pos);
    void _resetSessionData();
    void _parseLevels(const nlohmann::json& record);
    void _parseScore(const nlohmann::json& record, int pos);
    void _saveLevels(bool flush = false);
    void _saveLevel(int number, bool flush = false);
    void _saveScore(bool flush = false);
    void _writeSharedLists();
    void _repairRecords();
    nlohmann::json* _loadedRecord();
    void _flush();
    std::vector<int> _saveCollected(const std::vector<int>& uids, bool furniture);

    const platform::Clock& _clock;
    const PlayerRecordCodec _codec;
    std::unique_ptr<platform::KeyValueStore> _store;

    int _todayDate = OUT_OF_SEASON;
    int _currentLevel = 0;
    int _currentUser = 0;
    int _numberOfUsers = 0;
    // Whose record the working state below was read from; -1 before any.
    int _loadedUser = -1;

    std::array<LevelScore, NUM_LEVELS> _playerlevels;
    std::vector<int> _furnitureList;
    std::vector<int> _clothesList;
    std::vector<int> _santaBonusClothes;
    std::vector<int> _santaBonusFurniture;
    nlohmann::json _caravanList = nlohmann::json::array();
    CharacterSettings _characterSettings;
    ClothesSettings _clothesSettings;
    int _backWall = DEFAULT_MATERIAL;
    bool _hasMetSanta = false;
    bool _hasSeenIntro = false;
    bool _hasSeenAvatarIntro = false;
    bool _hasSeenCaravanIntro = false;
    int _score = 0;

    std::vector<int> _newFurniture;
    std::vector<int> _newClothes;
    bool _completedCurrentLevel = false;
    bool _lowSpec = false;
};
