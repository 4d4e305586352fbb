#pragma once

#include <string>
#include <vector>

#include "application/states/game/MemoryCardData.h"

class GameConstants;

// One question of the memory game: three cards in slot order, one of them the item to find.
class MemoryCardTripletData final {
public:
    static constexpr const char* FURNITURE = "FURNITURE";
    static constexpr const char* CLOTHES = "CLOTHES";
    static constexpr unsigned CARDS = 3;

    // type: FURNITURE or CLOTHES. The catalogue gives a furniture question's correctType.
    MemoryCardTripletData(std::string type, const GameConstants& catalogue);

    std::string type;
    unsigned orderIndex = 0;  // group 1 or 2: every group 2 question is asked before every group 1 one

    unsigned correctId() const { return _correctId; }
    const std::string& correctTextureName() const { return _correctTextureName; }
    // The correct item's room layer ("ROOM", "WALL", "CEILING", "FLOOR"); empty for a clothes question.
    const std::string& correctType() const { return _correctType; }

    // Appends the card of the next slot; the correct card also sets the correct fields.
    void addCardData(MemoryCardData card);
    // Slot 0-2; throws std::out_of_range for another slot.
    const MemoryCardData& getCardData(unsigned index) const;
    const std::vector<MemoryCardData>& cards() const { return _cards; }
    // Slot of the correct card, or CARDS when none is.
    unsigned correctSlot() const;

private:
    const GameConstants* _catalogue;
    std::vector<MemoryCardData> _cards;
    unsigned _correctId = 0;
    std::string _correctTextureName;
    std::string _correctType;
};
