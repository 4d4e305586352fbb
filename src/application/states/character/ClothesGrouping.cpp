/*
 * Sorts the owned uids into one bucket per level, turning each known, drawable item into a card,
 * and returns the filled buckets along with the worn uids.
 */
#include "application/states/character/ClothesGrouping.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Trace.h"

#include "application/data/ClothesData.h"

ClothesGrouping groupClothes(const ClothesSource& source) {
    std::vector<std::vector<ClothesCardEntry>> buckets(static_cast<std::size_t>(std::max(source.numLevels, 0)));
    ClothesGrouping grouping;
    std::unordered_set<int> seen;
    for (const int uid : source.owned) {
        const ClothesData* row = source.lookup(uid);
        // Also keeps the level within the bucket index used below.
        if (!row || row->level < 0 || row->level >= source.numLevels || row->type < source.firstSlot ||
            row->type >= source.endSlot) {
            platform::traceValues("Character2DState: no clothes item", uid);
            continue;
        }
        // The first occurrence keeps its place in the order; later ones are dropped.
        if (!seen.insert(uid).second) {
            platform::traceValues("Character2DState: repeated clothes item", uid);
            continue;
        }
        if (source.drawable && !source.drawable(*row)) continue;
        const auto slot = static_cast<std::size_t>(row->type);
        ClothesCardEntry card;
        card.uid = uid;
        card.row = row;
        // A slot beyond the end of wornBySlot counts as not worn.
        card.worn = slot < source.wornBySlot.size() && source.wornBySlot[slot] == uid;
        if (card.worn) grouping.worn.push_back(uid);
        card.isNew = std::ranges::find(source.fresh, uid) != source.fresh.end();
        // Compares uids, not positions: for 5, 7, 5 the card made from the first 5 is the newest.
        // If the last uid gets no card, no card is marked.
        card.newest = uid == source.owned.back();
        buckets[static_cast<std::size_t>(row->level)].push_back(card);
    }
    for (std::size_t level = 0; level < buckets.size(); ++level)
        if (!buckets[level].empty()) grouping.levels.push_back({static_cast<int>(level), std::move(buckets[level])});
    return grouping;
}
