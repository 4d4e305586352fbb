/*
 * Passes dressing and mood calls on to the room's avatar and keeps the list of clothes that the
 * questions ask about. The deck has to be given before dressCharacter, which puts on what the list
 * then holds, whereas fadeAwayItemsToRemember goes by slot and does not read the list. Calls are
 * skipped while no avatar is set, as before setCharacter and after destroy.
 */
#include "application/states/game/CharacterWrapper.h"

#include <array>
#include <utility>

#include "application/states/character/Character.h"

void CharacterWrapper::setMemoryCardTripletDataList(const std::vector<MemoryCardTripletData>& deck) {
    for (const MemoryCardTripletData& question : deck)
        if (question.type == MemoryCardTripletData::CLOTHES)
            _clothesToShow.push_back(static_cast<int>(question.correctId()));
}

void CharacterWrapper::dressCharacter() {
    if (!_character) return;
    // Clears the avatar first, so that nothing it wore before stays among the items to remember.
    unDressCharacter();
    for (int uid : _clothesToShow) _character->setPartByLibraryUID(uid, false);
}

void CharacterWrapper::unDressCharacter() {
    if (_character) _character->hideAllClothes();
}

void CharacterWrapper::dressPart(int uid) {
    if (_character) _character->setPartByLibraryUID(uid, true);
}

void CharacterWrapper::fadeAwayItemsToRemember() {
    if (!_character) return;
    // The hat goes first so the hair shows uncut while the rest fades; the top last, over the bottom.
    static constexpr std::array<std::pair<int, double>, 13> ORDER = {{
        {Character::HAT, 0.0},
        {Character::BOTTOM, 0.5},
        {Character::GLOVES, 0.5},
        {Character::BOTTOM_OVER, 1.0},
        {Character::TOP, 1.5},
        {Character::LEGS, 0.5},
        {Character::WAIST, 0.5},
        {Character::NECK, 0.5},
        {Character::FACE, 0.5},
        {Character::EYES, 0.5},
        {Character::DECORATION, 0.5},
        {Character::LEFTHAND, 0.5},
        {Character::RIGHTHAND, 0.5},
    }};
    // Each slot in the table is asked to fade, whether or not an item of the deck sits there.
    for (const auto& [slot, delay] : ORDER) _character->fadeOutToHidePart(slot, delay);
}

void CharacterWrapper::startAnimateMood() {
    if (_character) _character->animateMood();
}

void CharacterWrapper::beHappy() {
    if (_character) _character->beHappy();
}

void CharacterWrapper::beSad() {
    if (_character) _character->beSad();
}
