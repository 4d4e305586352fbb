/*
 * Checks that CaravanState takes over the room files GameState has loaded, as the same objects,
 * and that CalendarState after it frees them all. Weak pointers taken on the game's screen are
 * compared with what the state assets manager holds after each switch, so the order of the three
 * screens is the test itself.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Texture.h"

#include "GameScenarioFixture.h"
#include "application/framework/assets/AssetStore.h"

namespace {

using scenario::GameScenarioTest;

class RoomFilesScenarioTest : public GameScenarioTest {
protected:
    static AssetManagerExtended& state() { return *AssetStore::getInstance().stateAssetsManager; }

    // The screen's pictures and atlas regions by name, held weakly.
    static std::map<std::string, std::weak_ptr<platform::Texture>> textures() {
        std::map<std::string, std::weak_ptr<platform::Texture>> out;
        for (const std::string& name : state().manager().getTextureNames()) out[name] = state().getTexture(name);
        return out;
    }

    bool switchTo(const char* id) {
        return states().setState(id) && runUntil([&] { return onScreen(id); });
    }
};

TEST_F(RoomFilesScenarioTest, TheCaravanTakesTheGamesRoomFilesAndTheNextScreenFreesThem) {
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    openCalendarOnItsRoad();
    ASSERT_TRUE(switchTo("GameState"));
    const std::map<std::string, std::weak_ptr<platform::Texture>> game = textures();
    const std::weak_ptr<platform::TextureAtlas> furniture = state().getTextureAtlas("furniture");
    // An atlas missing from the start would also count as expired and let the last check pass
    // without proving anything.
    ASSERT_FALSE(furniture.expired());

    ASSERT_TRUE(switchTo("CaravanState"));
    // The same objects, so not read again; everything else of the game is gone.
    std::vector<std::string> kept;
    for (const auto& [name, texture] : game) {
        if (texture.expired()) continue;
        EXPECT_EQ(state().getTexture(name), texture.lock()) << name << " lives on outside the caravan's files";
        // Regions of the furniture atlas are left out, as the atlas is compared as a whole below.
        if (!state().getTextureAtlas("furniture")->getTexture(name)) kept.push_back(name);
    }
    // The names come out of a map and so in sorted order; the expected list must be sorted too.
    EXPECT_EQ(kept, (std::vector<std::string>{"shadow_multiply", "sky_day"}));
    EXPECT_EQ(state().getTextureAtlas("furniture"), furniture.lock());
    // The caravan's own walls were read.
    int ownWalls = 0;
    // A wall counts as the caravan's own if the game had no texture of that name.
    for (const auto& [name, texture] : textures())
        if (name.starts_with("wall_") && !game.count(name)) ++ownWalls;
    EXPECT_EQ(ownWalls, 3);

    ASSERT_TRUE(switchTo("CalendarState"));
    for (const auto& [name, texture] : game) EXPECT_TRUE(texture.expired()) << name << " outlives the room screens";
    EXPECT_TRUE(furniture.expired());
}

}  // namespace
