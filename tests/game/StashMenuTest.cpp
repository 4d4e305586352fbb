/*
 * Checks which entries StashMenu builds from the cleared levels and the furniture won, and how its
 * strip glides to the latest one. setUp() fills the menu, entries() turns the result into readable
 * strings for comparison, and the furniture ids come from the game's own level data. Which entries
 * get a star depends on what UserData holds as new furniture, and the tilts on the fixture's
 * random values, so both are set before the menu is filled.
 */
#include "application/states/caravan/StashMenu.h"

#include <string>
#include <vector>

#include "RoomFixture.h"
#include "application/data/FurnitureData.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/states/caravan/StashMenuItem.h"

namespace {

using roomtest::RoomTest;

// Owns the menu under test. TearDown takes it off its parent and releases it before the base class
// cleans up, because the menu was built on the services of that fixture.
class StashMenuTest : public RoomTest {
protected:
    void TearDown() override {
        if (stash) stash->removeFromParent(true);
        stash.reset();
        RoomTest::TearDown();
    }
    static int firstFurnitureOf(int level) {
        // at(0) throws for a level without furniture, so a wrong level number fails the test
        // instead of yielding a bad id.
        return GameConstants::getInstance().getFurnitureInGameForLevel(level).at(0);
    }
    // "TYPE ID" per entry, "TYPE ID *" with a star, "|" for a divider.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& item : stash->menu()->items()) {
            // Dividers are menu items too, but no StashMenuItem, so the failed cast is what tells
            // them apart.
            const auto* entry = dynamic_cast<const StashMenuItem*>(item.get());
            if (!entry) {
                out.push_back("|");
                continue;
            }
            // The type can hold other kinds of value than a string; std::get throws if an entry's
            // type is not one.
            out.push_back(std::get<std::string>(entry->type) + " " + std::to_string(entry->id) +
                          (entry->hasStar() ? " *" : ""));
        }
        return out;
    }
    std::shared_ptr<StashMenu> stash;
};

TEST_F(StashMenuTest, EachClearedLevelBringsItsMaterialsThenItsFurnitureInTheOrderWon) {
    const int one = firstFurnitureOf(1), three = firstFurnitureOf(3), five = firstFurnitureOf(5);
    ASSERT_EQ(UserData::getInstance().saveCollectedFurniture({three}), std::vector<int>{three});
    // Only the furniture of level 3 is new, which is why its entry alone carries a star in the
    // list expected below.
    ASSERT_EQ(UserData::getInstance().newFurniture(), std::vector<int>{three});
    UserData::getInstance().setHasMetSanta(true);
    // The draws are used in pairs, direction and then size: 0.9 with 0.0 gives +2, and 0.1 with
    // 0.99 gives -8.
    random.values = {0.9, 0.0, 0.1, 0.99};
    stash = std::make_shared<StashMenu>(*services);
    // Level 5 is not cleared and 9999 is no furniture: neither gets an entry.
    stash->setUp({1, 3, 24}, {three, one, 9999, 254, five});
    const std::string row1 = GameConstants::getInstance().furnitureByUid(one)->type;
    const std::string row3 = GameConstants::getInstance().furnitureByUid(three)->type;
    EXPECT_EQ(entries(), (std::vector<std::string>{"|",
                                                   "STICKER 1",
                                                   "FLOOR_MATERIAL 1",
                                                   "WALL_MATERIAL 1",
                                                   "WINDOW 1",
                                                   row1 + " " + std::to_string(one),
                                                   "|",
                                                   "STICKER 3",
                                                   "FLOOR_MATERIAL 3",
                                                   "WALL_MATERIAL 3",
                                                   "WINDOW 3",
                                                   row3 + " " + std::to_string(three) + " *",
                                                   "|",
                                                   "STICKER 24",
                                                   "FLOOR_MATERIAL 24",
                                                   "WALL_MATERIAL 24",
                                                   "WINDOW 24",
                                                   "FLOOR_MATERIAL 25",
                                                   "WALL_MATERIAL 25",
                                                   "FLOOR_MATERIAL 26",
                                                   "WALL_MATERIAL 26",
                                                   "WINDOW 26",
                                                   "ROOM 254",
                                                   "|"}));
    ASSERT_TRUE(stash->latestItem());
    // Going back from the end of the won list, the level 5 piece has no entry, so 254 is the
    // latest.
    EXPECT_EQ(stash->latestItem()->id, 254) << "the last won entry that is in the menu";
    EXPECT_TRUE(traced("9999"));

    // Tilts of 2 to 8 whole degrees; a draw above 0.5 turns clockwise. The furniture is made first.
    const auto* first = dynamic_cast<const StashMenuItem*>(stash->menu()->items().at(11).get());
    const auto* second = dynamic_cast<const StashMenuItem*>(stash->menu()->items().at(5).get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tilt(), 2);
    EXPECT_EQ(second->tilt(), -8);
    for (const auto& item : stash->menu()->items()) {
        const auto* entry = dynamic_cast<const StashMenuItem*>(item.get());
        if (!entry) {
            EXPECT_FLOAT_EQ(item->y(), StashMenu::MENU_HEIGHT / 2.0f);
            continue;
        }
        EXPECT_GE(std::abs(entry->tilt()), 2);
        EXPECT_LE(std::abs(entry->tilt()), 8);
        EXPECT_FLOAT_EQ(item->y(), StashMenu::MENU_HEIGHT / 2.0f + 1.0f);
    }
}

TEST_F(StashMenuTest, TheStripGlidesToTheLatestEntryAndOnlyThenTakesTouches) {
    std::vector<int> furniture;
    for (int level = 0; level < 24; ++level) furniture.push_back(firstFurnitureOf(level));
    std::vector<int> levels;
    for (int level = 0; level <= 24; ++level) levels.push_back(level);
    stash = std::make_shared<StashMenu>(*services);
    host->stage().addChild(stash);
    stash->setUp(levels, furniture);
    ASSERT_EQ(stash->latestItem()->id, furniture.back());
    // Has to come before the glide: it puts the strip at the place from which
    // scrollToLastestItem() moves it on by SCROLL_SHIFT.
    stash->getReadyToScrollToLastestItem();
    const float shifted = stash->menu()->position();
    stash->scrollToLastestItem();
    frames(5);
    // Touches stay off during the wait and the glide, so that a finger cannot move the strip
    // meanwhile. They are on again by the time it has arrived, 65 frames after the start.
    EXPECT_FALSE(stash->menu()->enabled());
    EXPECT_FLOAT_EQ(stash->menu()->position(), shifted) << "it waits before it glides";
    frames(60);
    EXPECT_TRUE(stash->menu()->enabled());
    EXPECT_FLOAT_EQ(stash->menu()->position(), shifted + StashMenu::SCROLL_SHIFT);

    // Without furniture there is nothing to glide to.
    stash->removeFromParent(true);
    stash = std::make_shared<StashMenu>(*services);
    stash->setUp({24}, {});
    EXPECT_FALSE(stash->latestItem());
    // With no latest entry the call must return without switching touches off, since no glide
    // would follow to switch them on again.
    stash->scrollToLastestItem();
    EXPECT_TRUE(stash->menu()->enabled());
}

}  // namespace
