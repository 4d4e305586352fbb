#pragma once

#include <memory>
#include <vector>

#include "application/states/caravan/Room.h"
#include "application/states/game/MemoryCardTripletData.h"

struct FurnitureData;
namespace platform {
class Quad;
}

// The level's room in the game: the level's floor and walls, no touch, a dimming overlay on top, and the eight
// furniture items the questions ask about, which fade away and come back one right answer at a time.
class GameRoom final : public Room {
public:
    static constexpr float ROOM_OVERLAY_ALPHA_VALUE = 0.25f;
    static constexpr float OVERLAY_WIDTH = 775.0f;
    static constexpr float OVERLAY_HEIGHT = 562.5f;

    // level: the floor and wall material id. Throws std::invalid_argument like Room.
    GameRoom(const GameServices& services, unsigned level);

    // Appends the correct furniture item of each furniture question, in deck order.
    void setMemoryCardTripletDataList(const std::vector<MemoryCardTripletData>& deck);
    const std::vector<const FurnitureData*>& itemsToRemember() const { return _itemsToRemember; }

    void fadeAwayItemsToRemember();
    void showFurniture(unsigned uid, double delay = 0.0);
    void hideAllFurniture();
    void showAllFurnitures();

    void showRoomOverlay();
    void hideRoomOverlay();
    void hideAndShowRoomOverlay();
    // Ends the overlay's tweens; visible exactly when the alpha is not 0.
    void setRoomOverlayAlpha(float alpha);
    const std::shared_ptr<platform::Quad>& roomOverlay() const { return _roomOverlay; }

    void destroy() override;

private:
    void overlayTo(float alpha, double delay);

    std::shared_ptr<platform::Quad> _roomOverlay;
    std::vector<const FurnitureData*> _itemsToRemember;
};
