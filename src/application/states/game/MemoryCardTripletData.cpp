/*
 * Collects the cards of one question in the order they are added and notes the correct one's id,
 * texture and room layer on the way in.
 */
#include "application/states/game/MemoryCardTripletData.h"

#include <utility>

#include "application/data/GameConstants.h"

MemoryCardTripletData::MemoryCardTripletData(std::string type, const GameConstants& catalogue)
    : type(std::move(type)), _catalogue(&catalogue) {
    _cards.reserve(CARDS);
}

void MemoryCardTripletData::addCardData(MemoryCardData card) {
    if (card.isCorrectAnswer) {
        _correctId = card.id;
        _correctTextureName = card.textureName;
        if (type == FURNITURE) {
            // A uid the catalogue does not know leaves the type empty.
            const FurnitureData* row = _catalogue->furnitureByUid(static_cast<int>(card.id));
            _correctType = row ? row->type : std::string();
        }
    }
    // The move comes last because the lines above still read card.
    _cards.push_back(std::move(card));
}

const MemoryCardData& MemoryCardTripletData::getCardData(unsigned index) const { return _cards.at(index); }

// Gives the lowest matching slot.
unsigned MemoryCardTripletData::correctSlot() const {
    for (unsigned i = 0; i < _cards.size(); ++i)
        if (_cards[i].isCorrectAnswer) return i;
    return CARDS;
}
