/*
 * Writes a save file with two players, launches the game on it and walks from the start screen by
 * the calendar and the caravan to the dress-up screen and back. The save comes first because the
 * game is launched on what lies in the test folder. On the way the read-outs show whether the
 * stored look was drawn as icons, dressed on the avatar with its hiding rules, and drawn again as
 * an icon on leaving.
 */
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/KeyValueStore.h"

#include "GameScenarioFixture.h"
#include "application/data/ClothesLibrary.h"
#include "application/data/UserData.h"
#include "application/setup/GameLauncher.h"
#include "tests/support/NewPlayerRecord.h"

using scenario::GameScenarioTest;

namespace {

// A uid is the index of a row in the catalogue, so the first match is the lowest uid of that type.
// Without a match it gives -1, which the save also uses for a slot with nothing on.
int firstUidOfType(int type) {
    const std::vector<ClothesData> rows = ClothesLibrary::create();
    for (std::size_t uid = 0; uid < rows.size(); ++uid)
        if (rows[uid].type == type) return static_cast<int>(uid);
    return -1;
}

class CharacterScenarioTest : public GameScenarioTest {
protected:
    // Player A wears legs, a bottom and a hat over hair style 2; player B is new.
    void prepareTwoPlayers() {
        nlohmann::json a = testsupport::newPlayerRecord("A");
        a["character"]["hairstyle"] = 2;
        a["character"]["mood"] = 7;
        // The save names clothes by uid, not by slot type. Legs and bottom are both set on
        // purpose, so that the avatar has to settle which of the two is shown.
        a["clothes"]["legs"] = firstUidOfType(2);
        a["clothes"]["bottom"] = firstUidOfType(3);
        a["clothes"]["hat"] = firstUidOfType(11);
        platform::SystemClock wallClock;
        platform::KeyValueStore store(UserData::STORE_NAME, wallClock, folder / "data" / "duvazuzizu");
        store.data() = {
            {"version", UserData::DATA_VERSION}, {"current", 0}, {"users", {a, testsupport::newPlayerRecord("B")}}};
        // The store has to be on disk before launch().
        ASSERT_EQ(store.flush(), platform::KeyValueStore::FlushStatus::Written);
    }
};

}  // namespace

TEST_F(CharacterScenarioTest, StartDrawsBothIconsAndDressUpShowsTheStoredLookPlaying) {
    prepareTwoPlayers();
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    seconds(1);
    auto icons = ask("icons");
    EXPECT_EQ(icons["icon0"], "115x115 115x115");
    EXPECT_EQ(icons["icon1"], "115x115 115x115");
    EXPECT_EQ(icons["icon2"], "none");
    EXPECT_EQ(icons["icon3"], "none");
    EXPECT_TRUE(ask("avatar").empty()) << "no avatar on the start screen";
    // Kept from before the dress-up visit, so that the comparison at the end can tell a redrawn
    // icon from the one made at the start.
    const auto firstIcon = UserData::getInstance().player_icons_up[0];

    ASSERT_TRUE(tapRoad("CalendarState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    // The calendar leads to the dress-up only after a first intro; the caravan always does.
    ASSERT_TRUE(tapRoad("CaravanState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    ASSERT_TRUE(tapRoad("Character2DState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("Character2DState"); }));
    seconds(0.5);
    auto avatar = ask("avatar");
    // Legs come off under the bottom, the bottom hides the underwear, the hat cuts the hair.
    EXPECT_EQ(avatar["legs.visible"], "0");
    EXPECT_EQ(avatar["bottom.visible"], "1");
    EXPECT_EQ(avatar["underwear.visible"], "0");
    EXPECT_EQ(avatar["hat.visible"], "1");
    EXPECT_EQ(avatar["hair.visible"], "1");
    EXPECT_EQ(avatar["hair.shown"], "hair/hair_2_cut");
    EXPECT_EQ(avatar["hair.stored"], "hair/hair_2");
    EXPECT_EQ(avatar["mood"], "7 cat");
    EXPECT_EQ(avatar["playing"], "1");
    EXPECT_NE(avatar["frames"], "0");
    EXPECT_EQ(avatar["bodytint"], "0xD0B6A3");

    ASSERT_TRUE(tapNamed("btnExit"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    // Leaving redrew the current player's icon from the dress-up avatar.
    EXPECT_NE(UserData::getInstance().player_icons_up[0], firstIcon);
    EXPECT_TRUE(UserData::getInstance().player_icons_down[0]);
    EXPECT_EQ(ask("icons")["icon1"], "115x115 115x115");
}
