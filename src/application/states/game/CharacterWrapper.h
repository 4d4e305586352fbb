#pragma once

#include <memory>
#include <vector>

#include "application/states/game/MemoryCardTripletData.h"

class Character;

// Dresses the game room's avatar in the level's four clothes items, fades them away, puts them back one right
// answer at a time and plays its reactions. The avatar belongs to the room.
class CharacterWrapper final {
public:
    void setCharacter(std::shared_ptr<Character> character) { _character = std::move(character); }
    // Appends the correct clothes item of each clothes question, in deck order.
    void setMemoryCardTripletDataList(const std::vector<MemoryCardTripletData>& deck);
    const std::vector<int>& clothesToShow() const { return _clothesToShow; }

    void dressCharacter();
    void unDressCharacter();
    void dressPart(int uid);
    void fadeAwayItemsToRemember();
    void startAnimateMood();
    void beHappy();
    void beSad();
    void destroy() { _character.reset(); }

private:
    std::shared_ptr<Character> _character;
    std::vector<int> _clothesToShow;
};
