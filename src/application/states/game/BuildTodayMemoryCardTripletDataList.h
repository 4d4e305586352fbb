#pragma once

#include <string>
#include <vector>

#include "application/states/game/LayoutRecord.h"
#include "application/states/game/MemoryCardTripletData.h"

class GameConstants;
class UserData;
namespace platform {
class Random;
}

// Draws today's deck for the current level: one question per question item, furniture first then clothes, each
// with two wrong cards from the level's two wrong-answer levels, in a random order with every question of group
// 2 before every question of group 1.
class BuildTodayMemoryCardTripletDataList final {
public:
    BuildTodayMemoryCardTripletDataList(const GameConstants& catalogue, const UserData& userData,
                                        platform::Random& random);

    // layout: the level's room, whose standing heights decide the groups of its "ROOM" items. The list is the
    // builder's own: copy it before the builder goes. Empty (and traced) for a level outside 0-23.
    const std::vector<MemoryCardTripletData>& todayCardInGameList(const std::vector<LayoutRecord>& layout);

    // One line per question in deck order: question=K type=T group=G correct=UID slot=S cards=ID:TEXTURE,...
    static std::vector<std::string> describe(const std::vector<MemoryCardTripletData>& deck);

private:
    const GameConstants* _catalogue;
    const UserData* _userData;
    platform::Random* _random;
    std::vector<MemoryCardTripletData> _list;
};
