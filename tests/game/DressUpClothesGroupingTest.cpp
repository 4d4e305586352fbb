/*
 * Checks how groupClothes turns a player's owned clothes into level groups of cards, a worn list
 * and trace lines. A case hands it uids, what is worn by slot, and two callbacks: one looks a uid
 * up in a small catalogue, the other refuses a row without a picture. The groups are rendered into
 * one short string, so a case can state levels, card order and marks together. The trace sink is
 * replaced around the call and put back before the comparisons.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Trace.h"

#include "application/data/ClothesData.h"
#include "application/states/character/ClothesGrouping.h"

namespace {

// Level 30 of uid 3 lies beyond this count, so that item is traced as missing just like an unknown
// uid.
constexpr int LEVELS = 25;
// Type 1 of uid 4 lies below the first slot, so it has no place to be worn and gets no card.
constexpr int FIRST_SLOT = 2;
constexpr int END_SLOT = 15;
constexpr int NO_PICTURE_UID = 5;

// uid: level, id, slot.
const std::vector<ClothesData> CATALOGUE = {
    {.libraryUID = 0, .level = 3, .id = 0, .type = 2},   // legs
    {.libraryUID = 1, .level = 0, .id = 1, .type = 5},   // top
    {.libraryUID = 2, .level = 3, .id = 2, .type = 5},   // top
    {.libraryUID = 3, .level = 30, .id = 3, .type = 5},  // no such level
    {.libraryUID = 4, .level = 1, .id = 4, .type = 1},   // no clothes slot
    {.libraryUID = 5, .level = 0, .id = 5, .type = 11},  // no picture
};

struct Case {
    const char* name;
    std::vector<int> owned;
    std::vector<int> fresh;
    // Pairs of slot and uid: {5, 1} puts uid 1 in slot 5.
    std::vector<std::pair<int, int>> wornBySlot;
    // Levels "level:cards", each card its uid with w (worn), n (new) and * (newest).
    const char* levels;
    std::vector<int> worn;
    std::vector<std::string> traces;
};

// Gives "0:1w 3:0w,2*" for a worn card at level 0 and two cards at level 3, the second the newest.
// No groups give an empty string.
std::string render(const ClothesGrouping& grouping) {
    std::string text;
    for (const ClothesLevelGroup& group : grouping.levels) {
        text += (text.empty() ? "" : " ") + std::to_string(group.level) + ":";
        for (std::size_t i = 0; i < group.cards.size(); ++i) {
            const ClothesCardEntry& card = group.cards[i];
            text += (i ? "," : "") + std::to_string(card.uid) + (card.worn ? "w" : "") + (card.isNew ? "n" : "") +
                    (card.newest ? "*" : "");
        }
    }
    return text;
}

}  // namespace

TEST(DressUpClothesGroupingTest, GroupsThePlayersClothesByLevel) {
    const std::vector<Case> cases = {
        {"levels lowest first, cards in the order got", {0, 1, 2}, {}, {}, "0:1 3:0,2*", {}, {}},
        {"a repeat keeps its first place and is the newest there",
         {2, 0, 2},
         {},
         {},
         "3:2*,0",
         {},
         {"Character2DState: repeated clothes item 2"}},
        {"unknown uids, levels and slots are left out",
         {9, 3, 4, 1, -1},
         {},
         {},
         "0:1",
         {},
         {"Character2DState: no clothes item 9", "Character2DState: no clothes item 3",
          "Character2DState: no clothes item 4", "Character2DState: no clothes item -1"}},
        {"worn marks by slot, the worn list in the order got",
         {0, 1, 2},
         {},
         {{2, 0}, {5, 1}, {11, 2}},
         "0:1w 3:0w,2*",
         {0, 1},
         {}},
        {"a uid worn in another item's slot is not worn", {0, 1}, {}, {{5, 0}}, "0:1* 3:0", {}, {}},
        {"new stars for the unseen only", {0, 1}, {1, 7}, {}, "0:1n* 3:0", {}, {}},
        {"no picture, no card: the newest goes with it", {1, NO_PICTURE_UID}, {}, {}, "0:1", {}, {}},
        {"nothing owned", {}, {}, {}, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots a case does not name hold -1, since 0 is a real uid.
        std::vector<int> worn(END_SLOT, -1);
        for (const auto& [slot, uid] : c.wornBySlot) worn[static_cast<std::size_t>(slot)] = uid;
        std::vector<std::string> traces;
        // The sink writes into the local vector by reference, so it must be replaced again before
        // that vector goes out of scope.
        auto previous = platform::setTraceSink([&traces](std::string_view line) { traces.emplace_back(line); });
        const ClothesGrouping grouping =
            groupClothes({.owned = c.owned,
                          .fresh = c.fresh,
                          .wornBySlot = worn,
                          .lookup = [](int uid) -> const ClothesData* {
                              // A uid doubles as the index into the catalogue; -1 and 9 fall
                              // outside it and give null, which the grouping must answer with a
                              // trace.
                              if (uid < 0 || uid >= int(CATALOGUE.size())) return nullptr;
                              return &CATALOGUE[static_cast<std::size_t>(uid)];
                          },
                          .drawable = [](const ClothesData& row) { return row.libraryUID != NO_PICTURE_UID; },
                          .numLevels = LEVELS,
                          .firstSlot = FIRST_SLOT,
                          .endSlot = END_SLOT});
        platform::setTraceSink(std::move(previous));
        EXPECT_EQ(render(grouping), c.levels);
        EXPECT_EQ(grouping.worn, c.worn);
        EXPECT_EQ(traces, c.traces);
    }
}
