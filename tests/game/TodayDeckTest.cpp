/*
 * Checks the deck of twelve questions built for a level: which items are asked, where the correct
 * card lies, which wrong cards stand beside it and in which order the questions come. The deck
 * depends on the current level in the user data, the room layout and the random source, and deckOf
 * brings these three together. Constant draws make a deck predictable card by card, while seeded
 * draws test rules that must hold for whatever is drawn. The last test covers the table of
 * wrong-answer levels that the deck takes its wrong cards from.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/states/game/BuildTodayMemoryCardTripletDataList.h"
#include "application/states/game/GetAnswersFromLevels.h"
#include "application/states/game/GetTodayRoomItemPositions.h"

namespace {

namespace fs = std::filesystem;
using Deck = std::vector<MemoryCardTripletData>;

// Gives the same value for each draw, so a deck no longer depends on how many draws are made or in
// which order.
class ConstantRandom final : public platform::Random {
public:
    explicit ConstantRandom(double value) : value(value) {}
    double next() override { return value; }
    double value;
};

class TodayDeckTest : public ::testing::Test {
protected:
    // A random number in the folder name keeps runs apart, so user data left by another run is not
    // read.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("deck-" + std::to_string(std::random_device{}()));
        userData = std::make_unique<UserData>(SingletonEnforcer{}, clock, dir);
    }
    // The user data is released before its folder is deleted. Resetting the constants last keeps
    // them in place while the user data is still alive, and gc is not to be used after this.
    void TearDown() override {
        userData.reset();
        GameConstants::resetInstanceForTests();
        fs::remove_all(dir);
    }

    // Sets the level first because the builder takes it from the user data; the layout passed in
    // has to belong to the same level. A new builder is made for each deck, so what carries over
    // between calls is the state of the random source and the user data.
    Deck deckOf(int level, platform::Random& random) {
        userData->setCurrentLevel(level);
        BuildTodayMemoryCardTripletDataList builder(gc, *userData, random);
        Deck deck =
            builder.todayCardInGameList(GetTodayRoomItemPositions::roomItemPositions(static_cast<unsigned>(level)));
        return deck;
    }

    // The comma expression resets the singleton before the reference is bound. Member initializers
    // run before SetUp, so the user data is built when the constants are already fresh.
    GameConstants& gc = (GameConstants::resetInstanceForTests(), GameConstants::getInstance());
    platform::ManualClock clock{platform::LocalDateTime{2016, 3, 1, 12, 0, 0, 0}};
    fs::path dir;
    std::unique_ptr<UserData> userData;
};

// With one value for every draw the whole deck is known: where the correct card lies, which wrong-answer level
// gives the wrong cards, and the groups.
TEST_F(TodayDeckTest, DrawsDecideSlotsWrongLevelsAndGroups) {
    struct Case {
        double u;
        unsigned correctSlot;
        int wrongLevel;  // of level 0's two: 5 or 18
        unsigned group;  // of the questions the layout does not decide
    };
    // A draw of 0.3 and one of 0.6 both put the correct card in slot 1 but choose different wrong
    // levels, so slot and level are seen to split at different values. 0.75 already belongs to
    // slot 2.
    for (const Case& c : {Case{0.0, 0, 5, 2}, Case{0.3, 1, 5, 2}, Case{0.6, 1, 18, 1}, Case{0.75, 2, 18, 1}}) {
        SCOPED_TRACE("u " + std::to_string(c.u));
        ConstantRandom random(c.u);
        const Deck deck = deckOf(0, random);
        ASSERT_EQ(deck.size(), 12u);
        const LevelData& wrong = gc.LEVEL_DATA[static_cast<std::size_t>(c.wrongLevel)];
        // Filled only after the loop over the deck, because the deck's order is not the catalogue
        // order.
        std::map<std::string, std::vector<unsigned>> wrongIds;  // by kind, in catalogue order of the questions
        std::map<unsigned, const MemoryCardTripletData*> byCorrect;
        for (const MemoryCardTripletData& q : deck) {
            SCOPED_TRACE(q.correctTextureName());
            ASSERT_EQ(q.cards().size(), 3u);
            EXPECT_EQ(q.correctSlot(), c.correctSlot);
            EXPECT_TRUE(q.getCardData(c.correctSlot).isCorrectAnswer);
            // Furniture and clothes number their items separately, so furniture 0 and clothes 0
            // would overwrite each other. Adding 1000 to clothes keeps the keys apart, and the
            // sorted map then yields each kind in ascending uid order.
            byCorrect[q.correctId() + (q.type == "CLOTHES" ? 1000u : 0u)] = &q;
            const bool furniture = q.type == "FURNITURE";
            EXPECT_EQ(q.correctTextureName(), furniture ? gc.getFurnitureCardTextureName(int(q.correctId()))
                                                        : gc.getClothesCardTextureName(int(q.correctId())));
            // Room furniture gets its group from where it stands in the layout; the drawn group
            // applies to the others only.
            const bool decidedByLayout = furniture && q.correctType() == "ROOM";
            if (!decidedByLayout) {
                EXPECT_EQ(q.orderIndex, c.group);
            }
            // Walks the two other slots starting after the correct one, wrapping at 3: correct
            // slot 1 gives slots 2 and 0.
            for (unsigned k = 1; k < 3; ++k) {
                const MemoryCardData& card = q.getCardData((c.correctSlot + k) % 3);
                EXPECT_FALSE(card.isCorrectAnswer);
                // An item's uid lies in one unbroken run per level and kind, from the first
                // position up to but not including first plus count.
                const int first = furniture ? wrong.furnitureLibFirstPos : wrong.clothesLibFirstPos;
                const int count = furniture ? wrong.furnitureLibItems : wrong.clothesLibItems;
                EXPECT_GE(int(card.id), first);
                EXPECT_LT(int(card.id), first + count);
                EXPECT_EQ(card.textureName, furniture ? gc.getFurnitureCardTextureName(int(card.id))
                                                      : gc.getClothesCardTextureName(int(card.id)));
            }
        }
        // The wrong cards of a kind count through the wrong level's items in question order, wrapping at its
        // count: level 5 has 10 furniture rows and 8 clothes rows, level 18 11 and 11.
        for (const auto& [key, q] : byCorrect) {
            // Adds two ids per question in the same slot order as above. With eight furniture
            // questions that makes 16 ids, so the wrap is reached: at level 5 with 10 furniture
            // rows, id number 10 is the first row again. The four clothes questions use 8 ids,
            // exactly the 8 clothes rows of that level, without a wrap.
            for (unsigned k = 1; k < 3; ++k) wrongIds[q->type].push_back(q->getCardData((c.correctSlot + k) % 3).id);
        }
        for (const auto& [kind, ids] : wrongIds) {
            const bool furniture = kind == "FURNITURE";
            const int first = furniture ? wrong.furnitureLibFirstPos : wrong.clothesLibFirstPos;
            const int count = furniture ? wrong.furnitureLibItems : wrong.clothesLibItems;
            for (std::size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(int(ids[i]), first + int(i) % count) << kind << " wrong card " << i;
        }
        // The layout decides level 0's standing items: 2 and 4 stand on 0; uid 0 shares its id with the window
        // and the avatar, none of which stands higher up.
        for (const auto& [uid, group] : std::map<unsigned, unsigned>{{0, 2}, {2, 1}, {4, 1}, {5, 2}, {7, 2}, {9, 2}})
            EXPECT_EQ(byCorrect.at(uid)->orderIndex, group) << uid;
    }
}

TEST_F(TodayDeckTest, EveryLevelAsksItsItemsGroupTwoFirst) {
    // The seed fixes the whole run, so a failure at some level and visit can be repeated. The
    // source is shared by all levels and visits; changing either loop changes the later decks.
    platform::SeededRandom random(11);
    for (int level = 0; level < 24; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::vector<LayoutRecord> layout = GetTodayRoomItemPositions::roomItemPositions(unsigned(level));
        // Dereferencing is valid because levels 0 to 23 each have a row; level 24 has none.
        const GetAnswersFromLevels::Row wrong = *GetAnswersFromLevels::wrongAnswersFor(level);
        for (int visit = 0; visit < 20; ++visit) {
            const Deck deck = deckOf(level, random);
            ASSERT_EQ(deck.size(), 12u);
            // Sets drop duplicates, so sizes 8 and 4 out of twelve questions also prove that no
            // item is asked twice.
            std::set<int> furniture, clothes;
            bool groupOneSeen = false;
            bool standingHigherSeen = false;
            for (const MemoryCardTripletData& q : deck) {
                // Once a group 1 question has been seen, a group 2 question is an error. Within
                // the deck this allows just one change, from 2 to 1.
                if (q.orderIndex == 1) groupOneSeen = true;
                EXPECT_FALSE(groupOneSeen && q.orderIndex == 2) << "group 2 after group 1";
                const bool isFurniture = q.type == "FURNITURE";
                (isFurniture ? furniture : clothes).insert(int(q.correctId()));
                if (isFurniture && q.correctType() == "ROOM") {
                    // The type is compared along with the id, because records of other types can
                    // carry the same id.
                    const auto record = std::find_if(layout.begin(), layout.end(), [&](const LayoutRecord& r) {
                        return r.type == "ROOM" && r.id == int(q.correctId());
                    });
                    ASSERT_NE(record, layout.end());
                    // The flag is set before the check, but a stacked item cannot fail on itself
                    // as its zPos is not 0. What fails is a floor item that comes later, which
                    // would be asked after something standing higher.
                    if (record->zPos > 0) standingHigherSeen = true;
                    EXPECT_FALSE(standingHigherSeen && record->zPos == 0) << "a floor item after a stacked one";
                }
                // Slots after the correct one, modulo 3, are the two wrong cards. They must differ
                // from each other, or the question would show the same card twice.
                const MemoryCardData& a = q.getCardData((q.correctSlot() + 1) % 3);
                const MemoryCardData& b = q.getCardData((q.correctSlot() + 2) % 3);
                EXPECT_NE(a.id, b.id);
                for (const MemoryCardData* card : {&a, &b}) {
                    const int from =
                        isFurniture ? gc.furnitureByUid(int(card->id))->level : gc.clothesByUid(int(card->id))->level;
                    // The level is looked up from the card's uid in the catalogue, so the check
                    // does not rely on what the deck says about itself. Either of the two wrong
                    // levels will do, as the draw chooses between them.
                    EXPECT_TRUE(from == wrong[0] || from == wrong[1]) << from;
                }
            }
            EXPECT_EQ(furniture.size(), 8u);
            EXPECT_EQ(clothes.size(), 4u);
            for (int uid : furniture)
                EXPECT_TRUE(gc.furnitureByUid(uid)->inGame && gc.furnitureByUid(uid)->level == level);
            for (int uid : clothes) EXPECT_TRUE(gc.clothesByUid(uid)->inGame && gc.clothesByUid(uid)->level == level);
        }
    }
}

TEST_F(TodayDeckTest, CorrectCardLiesInTheMiddleHalfTheTime) {
    platform::SeededRandom random(3);
    // With 500 visits of twelve questions this counts 6000 slots. For independent draws the share
    // of the middle slot would scatter by about 0.0065, so the tolerance of 0.02 is some three
    // times that, and the fixed seed makes the result repeatable.
    std::array<int, 3> slots{};
    int questions = 0;
    for (int visit = 0; visit < 500; ++visit)
        for (const MemoryCardTripletData& q : deckOf(5, random)) {
            ++slots[q.correctSlot()];
            ++questions;
        }
    EXPECT_NEAR(double(slots[1]) / questions, 0.5, 0.02);
    EXPECT_NEAR(double(slots[0]) / questions, 0.25, 0.02);
    EXPECT_NEAR(double(slots[2]) / questions, 0.25, 0.02);
}

TEST_F(TodayDeckTest, EachVisitDrawsAnotherDeckAndASeedRepeatsIt) {
    // Two sources with one seed: the first deck of each must agree, while a second deck from the
    // same source must not. The decks are compared through their description lines, which name the
    // question, group, slot and cards.
    platform::SeededRandom first(7), again(7);
    const auto lines = [](const Deck& d) { return BuildTodayMemoryCardTripletDataList::describe(d); };
    const Deck a = deckOf(4, first);
    EXPECT_EQ(lines(a), lines(deckOf(4, again)));
    EXPECT_NE(lines(a), lines(deckOf(4, first)));
}

TEST_F(TodayDeckTest, NoDeckForTheBonusLevel) {
    ConstantRandom random(0.2);
    userData->setCurrentLevel(24);
    // Level 24 has no wrong-answer row, so the result must be an empty deck and not an error. The
    // builder is called directly with an empty layout here, as deckOf would look one up.
    BuildTodayMemoryCardTripletDataList builder(gc, *userData, random);
    EXPECT_TRUE(builder.todayCardInGameList({}).empty());
}

TEST_F(TodayDeckTest, DescribesEachQuestionOnOneLine) {
    ConstantRandom random(0.0);
    const Deck deck = deckOf(0, random);
    const std::vector<std::string> lines = BuildTodayMemoryCardTripletDataList::describe(deck);
    ASSERT_EQ(lines.size(), 12u);
    // The draw 0.0 puts the correct card in slot 0, so cards 1 and 2 are the wrong ones. The first
    // question is in group 2 because that group leads the deck, which is why both numbers can
    // stand as fixed text below.
    const MemoryCardTripletData& q = deck[0];
    EXPECT_EQ(lines[0], "question=0 type=" + q.type + " group=2 correct=" + std::to_string(q.correctId()) +
                            " slot=0 cards=" + std::to_string(q.correctId()) + ":" + q.correctTextureName() + "," +
                            std::to_string(q.getCardData(1).id) + ":" + q.getCardData(1).textureName + "," +
                            std::to_string(q.getCardData(2).id) + ":" + q.getCardData(2).textureName);
    EXPECT_EQ(MemoryCardData({7, "clothes_card_0_7", true}).toString(),
              "[MemoryCardData], id:7, textureName:clothes_card_0_7, isCorrectAnswer:true");
}

TEST(WrongAnswerLevelsTest, EveryReadIsAFreshCopy) {
    GetAnswersFromLevels::Table table = GetAnswersFromLevels::wrongAnswersFromLevelList();
    EXPECT_EQ(table[0], (GetAnswersFromLevels::Row{5, 18}));
    EXPECT_EQ(table[23], (GetAnswersFromLevels::Row{17, 20}));
    // A level listed among its own wrong levels could offer a correct item as a wrong card.
    for (int level = 0; level < 24; ++level) {
        EXPECT_NE(table[std::size_t(level)][0], level);
        EXPECT_NE(table[std::size_t(level)][1], level);
    }
    // Overwrites only the local table; the next read must still give 5 and 18.
    table[0] = {1, 2};
    EXPECT_EQ(GetAnswersFromLevels::wrongAnswersFromLevelList()[0], (GetAnswersFromLevels::Row{5, 18}));
    EXPECT_FALSE(GetAnswersFromLevels::wrongAnswersFor(24));
    EXPECT_FALSE(GetAnswersFromLevels::wrongAnswersFor(-1));
}

}  // namespace
