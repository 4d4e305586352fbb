/*
 * Pins down the catalogue of levels, clothes and furniture held by GameConstants, along with the
 * lookups by level and the texture names derived from it. The fixture drops the shared instance
 * before and after each test, so a changed setting cannot reach the next one. A separate test
 * hands a few made-up rows straight to ClothesLibrary::parseLevels to show how ranges are counted
 * when the rows are out of order.
 */
#include <gtest/gtest.h>
#include <map>
#include <numeric>

#include "application/data/ClothesLibrary.h"
#include "application/data/GameConstants.h"

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void TearDown() override { GameConstants::resetInstanceForTests(); }
    // The comma operator resets the shared instance first and then binds to the fresh one. The
    // reference is of no use after the reset in TearDown, so nothing may read it later than that.
    GameConstants& gc = (GameConstants::resetInstanceForTests(), GameConstants::getInstance());
};

// Both ends are included, so range(237, 251) gives 15 numbers; last must not be below first - 1,
// or the size would wrap round.
std::vector<int> range(int first, int last) {
    std::vector<int> v(static_cast<std::size_t>(last - first + 1));
    std::iota(v.begin(), v.end(), first);
    return v;
}

TEST_F(CatalogueTest, LevelRangesAndYears) {
    struct Row {
        int year, clothesFirst, clothesLast, clothesCount, furnitureFirst, furnitureLast, furnitureCount;
    };
    // First and last are library positions with both ends included, and each level starts right
    // after the one before. The second level's clothes run from 12 to 22, which makes 11.
    const Row expected[25] = {
        {1015, 0, 11, 12, 0, 12, 13},       {1015, 12, 22, 11, 13, 24, 12},     {1300, 23, 33, 11, 25, 37, 13},
        {1300, 34, 43, 10, 38, 48, 11},     {1400, 44, 51, 8, 49, 58, 10},      {1500, 52, 59, 8, 59, 68, 10},
        {1600, 60, 70, 11, 69, 79, 11},     {1600, 71, 80, 10, 80, 89, 10},     {1700, 81, 92, 12, 90, 99, 10},
        {1700, 93, 100, 8, 100, 109, 10},   {1800, 101, 109, 9, 110, 119, 10},  {1850, 110, 120, 11, 120, 129, 10},
        {1900, 121, 129, 9, 130, 139, 10},  {1910, 130, 139, 10, 140, 149, 10}, {1920, 140, 149, 10, 150, 159, 10},
        {1930, 150, 158, 9, 160, 169, 10},  {1940, 159, 169, 11, 170, 180, 11}, {1950, 170, 178, 9, 181, 190, 10},
        {1960, 179, 189, 11, 191, 201, 11}, {1970, 190, 199, 10, 202, 212, 11}, {1970, 200, 208, 9, 213, 222, 10},
        {1980, 209, 219, 11, 223, 232, 10}, {1990, 220, 228, 9, 233, 243, 11},  {2015, 229, 236, 8, 244, 253, 10},
        {2015, 237, 251, 15, 254, 261, 8},
    };
    // These are asserts because the loops and spot checks index by fixed numbers and would run
    // past the end of a shorter table.
    ASSERT_EQ(gc.LEVEL_DATA.size(), 25u);
    ASSERT_EQ(gc.CLOTHES_LIBRARY.size(), 252u);
    ASSERT_EQ(gc.FURNITURE_LIBRARY.size(), 262u);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const LevelData& level = gc.LEVEL_DATA[static_cast<std::size_t>(i)];
        const Row& row = expected[i];
        // The level's own number counts from 1, whereas the level field in the clothes and
        // furniture rows is an index from 0.
        EXPECT_EQ(level.level, i + 1);
        EXPECT_EQ(level.year, row.year);
        // The years are compared for the first 24 levels only, which leaves out the bonus level at
        // index 24.
        if (i < 24) {
            EXPECT_EQ(gc.LEVEL_YEARS[static_cast<std::size_t>(i)], row.year);
        }
        EXPECT_EQ(level.clothesLibFirstPos, row.clothesFirst);
        EXPECT_EQ(level.clothesLibLastPos, row.clothesLast);
        EXPECT_EQ(level.clothesLibItems, row.clothesCount);
        EXPECT_EQ(level.furnitureLibFirstPos, row.furnitureFirst);
        EXPECT_EQ(level.furnitureLibLastPos, row.furnitureLast);
        EXPECT_EQ(level.furnitureLibItems, row.furnitureCount);
    }
}

TEST_F(CatalogueTest, RowsCarryTheirUidLevelAndFlags) {
    for (std::size_t uid = 0; uid < gc.CLOTHES_LIBRARY.size(); ++uid) {
        const ClothesData& row = gc.CLOTHES_LIBRARY[uid];
        EXPECT_EQ(row.libraryUID, static_cast<int>(uid));
        // A row's id counts from 0 within its level. Row 243 belongs to level 24, whose clothes
        // start at 237, so its id is 6 and 237 + 6 gives the uid back.
        EXPECT_EQ(row.libraryUID, gc.LEVEL_DATA[static_cast<std::size_t>(row.level)].clothesLibFirstPos + row.id);
        EXPECT_GE(row.type, 2);   // legs
        EXPECT_LE(row.type, 14);  // right hand
    }
    std::map<std::string, int> types;
    for (std::size_t uid = 0; uid < gc.FURNITURE_LIBRARY.size(); ++uid) {
        const FurnitureData& row = gc.FURNITURE_LIBRARY[uid];
        EXPECT_EQ(row.libraryUID, static_cast<int>(uid));
        ++types[row.type];
    }
    // The four counts add up to 262, the size of the library, so a row with any other type would
    // fail here.
    EXPECT_EQ(types, (std::map<std::string, int>{{"ROOM", 190}, {"WALL", 37}, {"CEILING", 22}, {"FLOOR", 13}}));

    // Every day has 4 clothes and 8 furniture questions; the bonus level none among its clothes.
    for (int level = 0; level < 25; ++level) {
        int clothes = 0, furniture = 0;
        // The condition is evaluated before the += and adds 1 or 0, so this counts the level's
        // rows that are in the game.
        for (const auto& row : gc.CLOTHES_LIBRARY) clothes += row.level == level && row.inGame;
        for (const auto& row : gc.FURNITURE_LIBRARY) furniture += row.level == level && row.inGame;
        EXPECT_EQ(clothes, level < 24 ? 4 : 0) << level;
        EXPECT_EQ(furniture, 8) << level;
    }

    // Spot checks of single rows: depth carries the 0.375 factor.
    const FurnitureData& first = gc.FURNITURE_LIBRARY[0];
    EXPECT_EQ(first.type, "ROOM");
    EXPECT_DOUBLE_EQ(first.zHeightOffset, 13.0);
    EXPECT_DOUBLE_EQ(first.depth, 37 * 0.375);
    EXPECT_TRUE(first.inGame);
    const FurnitureData& hung = gc.FURNITURE_LIBRARY[206];
    EXPECT_EQ(hung.level, 19);
    EXPECT_EQ(hung.id, 4);
    EXPECT_EQ(hung.type, "WALL");
    EXPECT_DOUBLE_EQ(hung.zHeightOffset, 3.0);
    EXPECT_DOUBLE_EQ(hung.depth, 0.375);
    const ClothesData& hat = gc.CLOTHES_LIBRARY[243];
    EXPECT_EQ(hat.level, 24);
    EXPECT_EQ(hat.id, 6);
    EXPECT_EQ(hat.type, 11);  // hat
    EXPECT_FALSE(hat.inGame);
    EXPECT_FALSE(hat.alternateDepth);
}

TEST_F(CatalogueTest, ItemQueriesByLevel) {
    struct Case {
        const char* query;
        int level;
        std::vector<int> expected;
    };
    // The bonus list is what the in-game list leaves over: level 0 has furniture 0 to 12, of which
    // 8 are in the game and the other 5 are bonus. Level 24 has just 8 pieces, all in the game, so
    // its bonus list is empty. Levels -1 and 25 lie just outside the table and give empty lists
    // instead of failing.
    const Case cases[] = {
        {"bonusFurniture", 0, {1, 8, 10, 11, 12}},
        {"bonusClothes", 12, {121, 122, 124, 125, 126}},
        {"bonusFurniture", 24, {}},
        {"bonusClothes", 24, range(237, 251)},
        {"bonusClothes", 23, {229, 232, 235, 236}},
        {"furnitureInGame", 0, {0, 2, 3, 4, 5, 6, 7, 9}},
        {"bonusFurniture", -1, {}},
        {"bonusClothes", 25, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + std::to_string(c.level));
        std::string query = c.query;
        std::vector<int> got = query == "bonusFurniture" ? gc.getBonusFurnitureForLevel(c.level)
                               : query == "bonusClothes" ? gc.getBonusClothesForLevel(c.level)
                                                         : gc.getFurnitureInGameForLevel(c.level);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(CatalogueTest, TextureNames) {
    EXPECT_EQ(gc.getFurnitureTextureName(0), "furniture_0_0");
    // The name is built from the level and the id within it, not from the uid: 261 lies in level
    // 24, which starts at 254, so the id is 7.
    EXPECT_EQ(gc.getFurnitureTextureName(261), "furniture_24_7");
    EXPECT_EQ(gc.getFurnitureCardTextureName(12), "furniture_card_0_12");
    EXPECT_EQ(gc.getFurnitureMenuTextureName(13), "furniture_menu_1_0");
    EXPECT_EQ(gc.getClothesCardTextureName(243), "clothes_card_24_6");
    EXPECT_EQ(gc.getClothesCardTextureName(100), "clothes_card_9_7");
    // Uids from saved data may be anything.
    EXPECT_EQ(gc.getFurnitureTextureName(-1), "");
    // 262 and 252 are the sizes of the two libraries, so each is the first uid past the end.
    EXPECT_EQ(gc.getFurnitureCardTextureName(262), "");
    EXPECT_EQ(gc.getClothesCardTextureName(252), "");
}

TEST(CatalogueRanges, RowNotAboveCurrentLevelCountsInCurrentRange) {
    std::vector<ClothesData> rows(5);
    // The fourth row steps back to level 1 after level 2 has begun. It is counted with level 2,
    // which then spans positions 2 to 4 with 3 items, and level 1 is left with none.
    const int levelsOfRows[] = {0, 0, 2, 1, 2};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].level = levelsOfRows[i];
    std::vector<LevelData> levels = {{1, "a", 1}, {2, "b", 2}, {3, "c", 3}};
    ClothesLibrary::parseLevels(rows, levels);
    EXPECT_EQ(rows[3].libraryUID, 3);
    EXPECT_EQ(levels[0].clothesLibFirstPos, 0);
    EXPECT_EQ(levels[0].clothesLibLastPos, 1);
    EXPECT_EQ(levels[0].clothesLibItems, 2);
    EXPECT_EQ(levels[1].clothesLibItems, 0);
    EXPECT_EQ(levels[2].clothesLibFirstPos, 2);
    EXPECT_EQ(levels[2].clothesLibLastPos, 4);
    EXPECT_EQ(levels[2].clothesLibItems, 3);
    // Parsing the clothes fills in the clothes ranges alone and leaves the furniture counts at 0.
    EXPECT_EQ(levels[2].furnitureLibItems, 0);
}

TEST_F(CatalogueTest, ChangeSettingSetsKnownFieldsOnly) {
    std::vector<std::string> dispatched;
    gc.settingChanged.add(
        [&](const std::string& name, const GameConstants::SettingValue&) { dispatched.push_back(name); });
    gc.changeSetting("stageHeight", 375);
    gc.changeSetting("isLowSpec", true);
    // A whole number is accepted for this double field and widened, unlike the text given for a
    // number below, which is refused.
    gc.changeSetting("scaleFactor", 2);
    gc.changeSetting("stageWidth", std::string("wide"));  // wrong kind
    gc.changeSetting("noSuchField", 1);
    EXPECT_EQ(gc.stageHeight, 375);
    EXPECT_TRUE(gc.isLowSpec);
    EXPECT_DOUBLE_EQ(gc.scaleFactor, 2.0);
    EXPECT_EQ(gc.stageWidth, 640);
    // Only the three calls that set a field send the signal, in the order they were made; the
    // wrong kind and the unknown name pass without one.
    EXPECT_EQ(dispatched, (std::vector<std::string>{"stageHeight", "isLowSpec", "scaleFactor"}));
}

}  // namespace
