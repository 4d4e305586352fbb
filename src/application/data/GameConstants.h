#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"

#include "application/data/ClothesData.h"
#include "application/data/FurnitureData.h"
#include "application/data/LevelData.h"
#include "utils/SingletonEnforcer.h"

class AbstractTracking;
class AbstractPhotosave;
namespace platform {
class Texture;
}

// App-wide fixed content (levels, clothes, furniture) and the device facts start-up fills in once.
class GameConstants final {
public:
    using SettingValue = std::variant<bool, int, double, std::string>;
    // name, type, device, version: each present only when the device told it.
    using DeviceInfo = std::map<std::string, std::string>;

    static constexpr int STAGE_WIDTH = 640;
    static constexpr int STAGE_HEIGHT = 480;

    explicit GameConstants(SingletonEnforcer);
    GameConstants(const GameConstants&) = delete;
    GameConstants& operator=(const GameConstants&) = delete;

    static GameConstants& getInstance();
    // Test-only: drops the instance so the next getInstance() builds a fresh one.
    static void resetInstanceForTests();

    // Texture names of catalogue items; empty (and traced) for a uid outside the catalogue.
    std::string getFurnitureTextureName(int uid) const;
    std::string getFurnitureCardTextureName(int uid) const;
    std::string getFurnitureMenuTextureName(int uid) const;
    std::string getClothesCardTextureName(int uid) const;

    // Uids of a level's bonus (not inGame) or question (inGame) items, ascending; empty for an unknown level.
    std::vector<int> getBonusFurnitureForLevel(int level) const;
    std::vector<int> getBonusClothesForLevel(int level) const;
    std::vector<int> getFurnitureInGameForLevel(int level) const;

    // Null for a uid outside the catalogue: uids from saved data are checked through these.
    const FurnitureData* furnitureByUid(int uid) const;
    const ClothesData* clothesByUid(int uid) const;

    // Sets the scalar field of that name; an unknown name or a value of the wrong kind is traced and ignored.
    void changeSetting(const std::string& name, const SettingValue& value);
    platform::Signal<const std::string&, const SettingValue&> settingChanged;

    // Device and stage facts, written once by start-up.
    double scaleFactor = 1.0;
    int stageWidth = 640;
    int stageHeight = 480;
    int fullscreenWidth = 640;
    int fullscreenHeight = 480;
    bool isLowSpec = false;
    bool isiPad = false;
    bool iOS = true;
    std::shared_ptr<platform::Texture> startupImageTexture;
    std::shared_ptr<AbstractTracking> tracking;
    std::shared_ptr<AbstractPhotosave> photoSave;
    std::optional<DeviceInfo> deviceInfo;
    std::string deviceName = "Unknown";
    std::string deviceType = "Unknown";
    std::string deviceVersion = "Unknown";
    std::string deviceGroup = "Unknown";
    platform::Rectangle safeArea{0.0f, 0.0f, 640.0f, 480.0f};
    int gameAverageFramerate = 60;
    bool hasSound = true;
    bool hasIntro = true;

    // The catalogue: index = uid (furniture, clothes) or level index (levels, years).
    const std::vector<FurnitureData> FURNITURE_LIBRARY;
    const std::vector<ClothesData> CLOTHES_LIBRARY;
    const std::vector<LevelData> LEVEL_DATA;
    const std::array<int, 24> LEVEL_YEARS;
    const std::vector<std::string> LEVEL_TITLES;

private:
    // The picture name of a furniture row under one of its prefixes; empty (traced) for an unknown uid.
    std::string furnitureTextureName(const char* prefix, int uid) const;

    struct Catalogue {
        std::vector<FurnitureData> furniture;
        std::vector<ClothesData> clothes;
        std::vector<LevelData> levels;
    };
    static Catalogue buildCatalogue();
    explicit GameConstants(Catalogue catalogue);

    const LevelData* _levelAt(int level) const;
};
