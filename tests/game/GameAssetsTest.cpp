/*
 * Checks the asset pack on disk against the names the game screen asks for, without loading a
 * single texture. One test walks the file lists of GameState::assetFiles over 24 levels, both
 * scales, day and night, and normal and low spec, and looks for each file. The other reads the
 * atlas XML files and looks for the region names in them, some listed here and some given by the
 * GameConstants catalogue. Both build their paths from PACK, which is fixed when the test is
 * compiled.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "application/data/GameConstants.h"
#include "application/states/game/GameState.h"

namespace {

const std::filesystem::path PACK = DUVA_SHARE_DIR;

// Replaces the first {0} only, so "a/{0}x/b.png" at scale 2 becomes "a/2x/b.png". A name without
// the placeholder comes back unchanged.
std::string atScale(std::string file, int scale) {
    if (auto at = file.find("{0}"); at != std::string::npos) file.replace(at, 3, std::to_string(scale));
    return file;
}

// A file that is missing or does not parse gives an empty set, so a lost atlas shows up as one
// failure for each name looked up in it.
std::set<std::string> regionsOf(const std::filesystem::path& xml) {
    std::set<std::string> names;
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) return names;
    for (pugi::xml_node sub : doc.document_element().children("SubTexture"))
        names.insert(sub.attribute("name").value());
    return names;
}

TEST(GameAssetsTest, EveryFileOfEveryLevelIsInThePackAtBothScales) {
    for (int level = 0; level < 24; ++level)
        for (int scale : {1, 2})
            for (bool night : {false, true})
                for (bool lowSpec : {false, true})
                    for (const std::string& file : GameState::assetFiles(level, night, lowSpec))
                        EXPECT_TRUE(std::filesystem::is_regular_file(PACK / atScale(file, scale)))
                            << "level " << level << " at " << scale << "x: " << file;
    // Levels run from 0 to 23. A number just past either end gives an empty list and does not
    // throw.
    EXPECT_TRUE(GameState::assetFiles(24, false, false).empty());
    EXPECT_TRUE(GameState::assetFiles(-1, false, false).empty());
}

TEST(GameAssetsTest, EveryRegionTheScreenLooksUpIsInItsAtlas) {
    // The catalogue is one instance for the whole process, so it is reset on the way in and again
    // on the way out.
    GameConstants::resetInstanceForTests();
    const GameConstants& catalogue = GameConstants::getInstance();
    for (int scale : {1, 2}) {
        const std::string x = std::to_string(scale) + "x/";
        const std::set<std::string> game = regionsOf(PACK / ("textures/game/" + x + "gamestate.xml"));
        for (const char* name :
             {"star", "game_card_frontside_bg", "btn_van_big_up", "btn_van_big_down", "btn_van_big_up_overlay",
              "bar_big_bg", "bar_big_black_and_white", "bar_big_yellow", "bar_big_frame"})
            EXPECT_TRUE(game.count(name)) << x << name;
        for (int level = 0; level < 24; ++level)
            EXPECT_TRUE(game.count("game_card_backside_" + std::to_string(level))) << x << level;
        const std::set<std::string> main = regionsOf(PACK / ("textures/main/" + x + "new_main.xml"));
        for (const char* name : {"btn_back_up", "btn_back_down", "btn_close_up", "btn_close_down", "btn_replay_up",
                                 "btn_replay_down", "btn_timeline_up", "btn_timeline_down", "sound_bar_blue",
                                 "sound_bar_bg", "sound_bar_frame", "sound_icon"})
            EXPECT_TRUE(main.count(name)) << x << name;
        for (int level = 0; level < 24; ++level) {
            const std::set<std::string> cards =
                regionsOf(PACK / ("textures/game/" + x + "memory_cards" + std::to_string(level) + ".xml"));
            // The bonus cards of the result screen come from the level's own card atlas.
            for (int uid : catalogue.getBonusFurnitureForLevel(level))
                EXPECT_TRUE(cards.count(catalogue.getFurnitureCardTextureName(uid)))
                    << x << level << " furniture " << uid;
            std::vector<int> clothes = catalogue.getBonusClothesForLevel(level);
            // Level 12 has one more clothes card to find than its list gives. It is added to this
            // local copy, so the catalogue's own list does not change.
            if (level == 12) clothes.push_back(243);
            for (int uid : clothes)
                EXPECT_TRUE(cards.count(catalogue.getClothesCardTextureName(uid))) << x << level << " clothes " << uid;
        }
    }
    GameConstants::resetInstanceForTests();
}

}  // namespace
