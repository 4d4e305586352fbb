/*
 * Builds the catalogue on the first getInstance() call and answers later lookups by uid or level
 * from it. The rows are made and numbered in a temporary Catalogue, then moved into const vectors,
 * so row pointers handed out stay valid as long as the instance does. Texture names and per-level
 * lists go through the bounds-checked lookups. Separately, changeSetting() writes the mutable
 * device fields by name and tells listeners afterwards.
 */
#include "application/data/GameConstants.h"

#include <sstream>

#include "platform/core/Trace.h"

#include "application/data/CatalogueRows.h"
#include "application/data/ClothesLibrary.h"
#include "application/data/FurnitureLibrary.h"
#include "application/framework/AbstractTracking.h"
#include "application/utils/AbstractPhotosave.h"

namespace {

// The one owner of the instance, shared by getInstance() and resetInstanceForTests(). Being a
// function-local static, it is constructed on first use, so it is ready even for a call made
// during static initialisation.
std::unique_ptr<GameConstants>& instanceSlot() {
    static std::unique_ptr<GameConstants> instance;
    return instance;
}

// Reads the first 24 entries of LEVELS, so the table must hold at least that many.
std::array<int, 24> levelYears() {
    std::array<int, 24> years{};
    for (std::size_t i = 0; i < years.size(); ++i) years[i] = CatalogueRows::LEVELS[i].year;
    return years;
}

std::vector<std::string> levelTitles() {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < 24; ++i) titles.emplace_back(CatalogueRows::LEVELS[i].title);
    return titles;
}

// For example, prefix "clothes_card_", level 3 and id 7 give "clothes_card_3_7".
std::string itemName(const char* prefix, int level, int id) {
    return prefix + std::to_string(level) + "_" + std::to_string(id);
}

// Both ends are inclusive: first 10 and last 12 test uids 10, 11 and 12, while a last below first
// gives an empty list. The range is not checked against rows, so it must come from a level filled
// for that same library.
template <typename Rows>
std::vector<int> uidsOfLevel(const Rows& rows, int first, int last, bool inGame) {
    std::vector<int> uids;
    for (int uid = first; uid <= last; ++uid)
        if (rows[static_cast<std::size_t>(uid)].inGame == inGame) uids.push_back(uid);
    return uids;
}

}  // namespace

// Delegates so that the catalogue is finished before the const members are initialised; they could
// not be filled in a constructor body.
GameConstants::GameConstants(SingletonEnforcer) : GameConstants(buildCatalogue()) {}

GameConstants::GameConstants(Catalogue catalogue)
    : FURNITURE_LIBRARY(std::move(catalogue.furniture)), CLOTHES_LIBRARY(std::move(catalogue.clothes)),
      LEVEL_DATA(std::move(catalogue.levels)), LEVEL_YEARS(levelYears()), LEVEL_TITLES(levelTitles()) {}

GameConstants::Catalogue GameConstants::buildCatalogue() {
    Catalogue c;
    c.furniture = FurnitureLibrary::create();
    c.clothes = ClothesLibrary::create();
    // The levels must exist before the two parseLevels calls, which write each level's uid ranges
    // into them. This is also the last chance to do so, since LEVEL_DATA is const.
    for (const auto& row : CatalogueRows::LEVELS) c.levels.emplace_back(row.number, row.title, row.year);
    FurnitureLibrary::parseLevels(c.furniture, c.levels);
    ClothesLibrary::parseLevels(c.clothes, c.levels);
    return c;
}

GameConstants& GameConstants::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<GameConstants>(SingletonEnforcer{});
    return *slot;
}

// Destroys the instance, so references from getInstance() and row pointers taken earlier must not
// be used afterwards.
void GameConstants::resetInstanceForTests() { instanceSlot().reset(); }

const FurnitureData* GameConstants::furnitureByUid(int uid) const {
    // The size is cast to int so that the comparison stays signed; the last valid uid is size
    // minus one.
    if (uid < 0 || uid >= static_cast<int>(FURNITURE_LIBRARY.size())) return nullptr;
    return &FURNITURE_LIBRARY[static_cast<std::size_t>(uid)];
}

const ClothesData* GameConstants::clothesByUid(int uid) const {
    if (uid < 0 || uid >= static_cast<int>(CLOTHES_LIBRARY.size())) return nullptr;
    return &CLOTHES_LIBRARY[static_cast<std::size_t>(uid)];
}

// Null for an index outside LEVEL_DATA, which the per-level getters turn into an empty list.
const LevelData* GameConstants::_levelAt(int level) const {
    if (level < 0 || level >= static_cast<int>(LEVEL_DATA.size())) return nullptr;
    return &LEVEL_DATA[static_cast<std::size_t>(level)];
}

// Shared by the three furniture name getters, which differ only in the prefix they pass.
std::string GameConstants::furnitureTextureName(const char* prefix, int uid) const {
    const FurnitureData* row = furnitureByUid(uid);
    if (!row) {
        platform::traceValues("GameConstants: no furniture uid", uid);
        return {};
    }
    return itemName(prefix, row->level, row->id);
}

std::string GameConstants::getFurnitureTextureName(int uid) const { return furnitureTextureName("furniture_", uid); }

std::string GameConstants::getFurnitureCardTextureName(int uid) const {
    return furnitureTextureName("furniture_card_", uid);
}

std::string GameConstants::getFurnitureMenuTextureName(int uid) const {
    return furnitureTextureName("furniture_menu_", uid);
}

std::string GameConstants::getClothesCardTextureName(int uid) const {
    const ClothesData* row = clothesByUid(uid);
    if (!row) {
        platform::traceValues("GameConstants: no clothes uid", uid);
        return {};
    }
    return itemName("clothes_card_", row->level, row->id);
}

std::vector<int> GameConstants::getBonusFurnitureForLevel(int level) const {
    const LevelData* data = _levelAt(level);
    if (!data) return {};
    return uidsOfLevel(FURNITURE_LIBRARY, data->furnitureLibFirstPos, data->furnitureLibLastPos, false);
}

std::vector<int> GameConstants::getBonusClothesForLevel(int level) const {
    const LevelData* data = _levelAt(level);
    if (!data) return {};
    std::vector<int> uids = uidsOfLevel(CLOTHES_LIBRARY, data->clothesLibFirstPos, data->clothesLibLastPos, false);
    std::ostringstream list;
    // The comma goes before every uid but the first, so uids 4 and 7 are traced as "4,7".
    for (std::size_t i = 0; i < uids.size(); ++i) list << (i ? "," : "") << uids[i];
    platform::traceValues("GameConstants:getBonusClothesForLevel", level, list.str());
    return uids;
}

std::vector<int> GameConstants::getFurnitureInGameForLevel(int level) const {
    const LevelData* data = _levelAt(level);
    if (!data) return {};
    return uidsOfLevel(FURNITURE_LIBRARY, data->furnitureLibFirstPos, data->furnitureLibLastPos, true);
}

// Finds the field through one table per field type, with scaleFactor handled by itself as the only
// double. The new value is stored only if its type fits the field.
void GameConstants::changeSetting(const std::string& name, const SettingValue& value) {
    bool set = false;
    // Works on whichever field the lookup found and sets the flag only after a write. The variant
    // must hold exactly the field's type: a bool sent to an int field is refused, not converted.
    auto assign = [&](auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if (const auto* v = std::get_if<Field>(&value)) {
            field = *v;
            set = true;
        } else if constexpr (std::is_same_v<Field, double>) {
            // The one conversion allowed: an int 2 for scaleFactor is stored as 2.0.
            if (const auto* i = std::get_if<int>(&value)) {
                field = *i;
                set = true;
            }
        }
    };
    // The tables hold pointers to members, not addresses in one object, so they can be static and
    // still serve a new instance after a reset.
    static const std::map<std::string, bool GameConstants::*> FLAGS = {{"isLowSpec", &GameConstants::isLowSpec},
                                                                       {"isiPad", &GameConstants::isiPad},
                                                                       {"iOS", &GameConstants::iOS},
                                                                       {"hasSound", &GameConstants::hasSound},
                                                                       {"hasIntro", &GameConstants::hasIntro}};
    static const std::map<std::string, int GameConstants::*> INTS = {
        {"stageWidth", &GameConstants::stageWidth},
        {"stageHeight", &GameConstants::stageHeight},
        {"fullscreenWidth", &GameConstants::fullscreenWidth},
        {"fullscreenHeight", &GameConstants::fullscreenHeight},
        {"gameAverageFramerate", &GameConstants::gameAverageFramerate}};
    static const std::map<std::string, std::string GameConstants::*> TEXTS = {
        {"deviceName", &GameConstants::deviceName},
        {"deviceType", &GameConstants::deviceType},
        {"deviceVersion", &GameConstants::deviceVersion},
        {"deviceGroup", &GameConstants::deviceGroup}};
    if (auto it = FLAGS.find(name); it != FLAGS.end())
        assign(this->*(it->second));
    else if (auto it = INTS.find(name); it != INTS.end())
        assign(this->*(it->second));
    else if (auto it = TEXTS.find(name); it != TEXTS.end())
        assign(this->*(it->second));
    else if (name == "scaleFactor")
        assign(scaleFactor);
    // An unknown name and a value of the wrong type both end here, with the field untouched and no
    // signal sent.
    if (!set) {
        platform::traceValues("GameConstants:changeSetting failed for", name);
        return;
    }
    // Sent after the write, so a listener that reads the field sees the new value. It also fires
    // when the value is unchanged, and passes the variant as received: an int given for
    // scaleFactor arrives as an int.
    settingChanged.dispatch(name, value);
}
