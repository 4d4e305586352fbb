#pragma once

#include "application/states/PlaceholderState.h"

#include <memory>

class ReadOuts;
class Room;
namespace platform {
class Image;
}

// Stand-in for the caravan: the current player's room as saved, untouchable, at the screen's zoomed-out place
// in its frame, under the roads to the calendar and the dress-up screen.
class CaravanState final : public PlaceholderState {
public:
    static constexpr const char* STATENAME = "CaravanState";
    static constexpr double ZOOM_OUT_VALUE = 0.856;

    explicit CaravanState(const GameServices& services);

    bool loadAssets() override;
    void show() override;
    void hide() override;
    void destroy() override;

    const std::shared_ptr<Room>& room() const { return _room; }

    // "room": the records of the room on view in save order, and its size.
    static void addReadOuts(ReadOuts& readOuts);

protected:
    void initializeContents() override;

private:
    void saveRoom();

    std::shared_ptr<Room> _room;
    std::shared_ptr<platform::Image> _frame;
    platform::ConnectionGroup _roomConnections;
};
