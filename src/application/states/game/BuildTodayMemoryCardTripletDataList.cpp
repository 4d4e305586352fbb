/*
 * Builds a shuffled deck of three-card questions for the player's current level.
 * todayCardInGameList looks the level up in the wrong-answer table, has buildQuestions append
 * furniture and then clothes questions to the one member list, gives each question a group,
 * shuffles, and moves group 2 to the front. Both kinds go through the same algorithm, steered by a
 * Kind record of member pointers and functions. The random choices all come from one generator, so
 * the order of the draws is part of the result: adding, dropping or moving a draw changes the deck
 * that a given seed yields.
 */
#include "application/states/game/BuildTodayMemoryCardTripletDataList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Trace.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/states/game/GetAnswersFromLevels.h"

namespace {

// How one kind of question reads the catalogue.
struct Kind {
    const char* type;
    // These point at LevelData members, so one function can read either kind's columns: a level's
    // uids run from firstPos to firstPos + items - 1.
    int LevelData::*firstPos;
    int LevelData::*items;
    bool (*inGame)(const GameConstants&, int uid);
    std::string (*cardTexture)(const GameConstants&, int level, int id, int uid);
};

const Kind FURNITURE_KIND{
    MemoryCardTripletData::FURNITURE, &LevelData::furnitureLibFirstPos, &LevelData::furnitureLibItems,
    [](const GameConstants& gc, int uid) {
        const FurnitureData* row = gc.furnitureByUid(uid);
        // A uid without a catalogue row counts as not in the game and so makes no question.
        return row && row->inGame;
    },
    [](const GameConstants& gc, int, int, int uid) { return gc.getFurnitureCardTextureName(uid); }};

const Kind CLOTHES_KIND{MemoryCardTripletData::CLOTHES, &LevelData::clothesLibFirstPos, &LevelData::clothesLibItems,
                        [](const GameConstants& gc, int uid) {
                            const ClothesData* row = gc.clothesByUid(uid);
                            return row && row->inGame;
                        },
                        [](const GameConstants&, int level, int id, int) {
                            // Named after the level and the item's place within it, not the uid:
                            // level 3, id 2 gives clothes_card_3_2.
                            return "clothes_card_" + std::to_string(level) + "_" + std::to_string(id);
                        }};

// The integer nearest to x, halves upwards.
unsigned nearest(double x) { return static_cast<unsigned>(std::floor(x + 0.5)); }

// Questions of one kind, for the level's question items in catalogue order. The wrong cards of the kind run
// through the items of the drawn wrong-answer level by one counter, so two wrong cards never repeat an item.
void buildQuestions(std::vector<MemoryCardTripletData>& out, const GameConstants& gc, platform::Random& random,
                    int level, const Kind& kind) {
    // Dereferenced without a check: the caller must already have turned away a level that has no
    // row.
    const GetAnswersFromLevels::Row wrongLevels = *GetAnswersFromLevels::wrongAnswersFor(level);
    const LevelData& data = gc.LEVEL_DATA[static_cast<std::size_t>(level)];
    int counter = 0;
    auto wrongCard = [&] {
        // A draw below 0.5 rounds to 0 and takes the first wrong level, any other the second. Each
        // wrong card draws anew.
        const int from = nearest(random.next()) == 0 ? wrongLevels[0] : wrongLevels[1];
        const LevelData& fromData = gc.LEVEL_DATA[static_cast<std::size_t>(from)];
        // The counter goes up by one per wrong card whichever level was drawn, and wraps at that
        // level's item count: with 8 items, counter 9 gives id 1. The count is a divisor, so a
        // wrong level needs at least one item of the kind.
        const int id = counter++ % (fromData.*kind.items);
        const int uid = fromData.*kind.firstPos + id;
        return MemoryCardData{static_cast<unsigned>(uid), kind.cardTexture(gc, from, id, uid), false};
    };
    for (int i = 0; i < data.*kind.items; ++i) {
        const int uid = data.*kind.firstPos + i;
        // A skipped item draws nothing and leaves the wrong-card counter alone, but later items
        // keep their own index i.
        if (!kind.inGame(gc, uid)) continue;
        std::array<MemoryCardData, MemoryCardTripletData::CARDS> slots;
        // Draws below 0.25 give slot 0, those from there to below 0.75 slot 1 and the rest slot 2,
        // so the middle slot covers half of the range.
        const unsigned s = nearest(2.0 * random.next());
        slots[s] = MemoryCardData{static_cast<unsigned>(uid), kind.cardTexture(gc, level, i, uid), true};
        // The wrong cards take the slots after s, wrapping round: s = 2 fills slot 0 and then slot
        // 1.
        slots[(s + 1) % 3] = wrongCard();
        slots[(s + 2) % 3] = wrongCard();
        MemoryCardTripletData question(kind.type, gc);
        for (MemoryCardData& card : slots) question.addCardData(std::move(card));
        out.push_back(std::move(question));
    }
}

}  // namespace

// Keeps pointers only, so the catalogue, the user data and the generator must outlive the builder.
BuildTodayMemoryCardTripletDataList::BuildTodayMemoryCardTripletDataList(const GameConstants& catalogue,
                                                                         const UserData& userData,
                                                                         platform::Random& random)
    : _catalogue(&catalogue), _userData(&userData), _random(&random) {}

const std::vector<MemoryCardTripletData>&
BuildTodayMemoryCardTripletDataList::todayCardInGameList(const std::vector<LayoutRecord>& layout) {
    _list.clear();
    if (!_catalogue) return _list;
    const int level = _userData->currentLevel();
    if (!GetAnswersFromLevels::wrongAnswersFor(level)) {
        platform::traceValues("BuildTodayMemoryCardTripletDataList: no deck for level", level);
        return _list;
    }
    buildQuestions(_list, *_catalogue, *_random, level, FURNITURE_KIND);
    // Marks where the clothes begin. It holds only until the shuffle, so the groups have to be
    // settled before that.
    const std::size_t furnitureCount = _list.size();
    buildQuestions(_list, *_catalogue, *_random, level, CLOTHES_KIND);

    for (std::size_t q = 0; q < _list.size(); ++q) {
        MemoryCardTripletData& question = _list[q];
        // Drawn for each question, even a ROOM item whose group the layout then overrides. A ROOM
        // item without a layout record keeps this random group.
        question.orderIndex = _random->next() > 0.5 ? 1 : 2;
        if (q >= furnitureCount || question.correctType() != "ROOM") continue;
        // A standing item placed on another is asked after the ones on the floor; the last record decides.
        for (const LayoutRecord& record : layout)
            if (record.id == static_cast<int>(question.correctId()))
                question.orderIndex = record.isStanding() && record.zPos > 0 ? 1 : 2;
    }

    // A Fisher-Yates shuffle from the end: at i = 4 a draw of 0.6 gives j = 2, so places 3 and 2
    // swap. The min keeps j in range should a draw come out as 1.
    for (std::size_t i = _list.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(std::floor(_random->next() * static_cast<double>(i)));
        std::swap(_list[i - 1], _list[std::min(j, i - 1)]);
    }
    // Has to follow the shuffle, which would mix the groups again. Being stable, it keeps the
    // shuffled order within each group.
    std::stable_partition(_list.begin(), _list.end(),
                          [](const MemoryCardTripletData& question) { return question.orderIndex == 2; });
    return _list;
}

std::vector<std::string> BuildTodayMemoryCardTripletDataList::describe(const std::vector<MemoryCardTripletData>& deck) {
    std::vector<std::string> lines;
    lines.reserve(deck.size());
    for (std::size_t q = 0; q < deck.size(); ++q) {
        const MemoryCardTripletData& question = deck[q];
        std::string line = "question=" + std::to_string(q) + " type=" + question.type +
                           " group=" + std::to_string(question.orderIndex) +
                           " correct=" + std::to_string(question.correctId()) +
                           " slot=" + std::to_string(question.correctSlot()) + " cards=";
        for (std::size_t c = 0; c < question.cards().size(); ++c) {
            const MemoryCardData& card = question.cards()[c];
            if (c > 0) line += ",";
            line += std::to_string(card.id) + ":" + card.textureName;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
