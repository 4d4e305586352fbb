#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

#include "application/states/calendar/CalendarRoad.h"

class AssetManagerExtended;
namespace platform {
class Button;
class Image;
class Sprite;
}  // namespace platform

// What stands along the calendar road: the start and end signs and the 24 houses at their places, the Christmas
// tree past the last house, and a layer of entry buttons on the sign line, one for every house up to the last
// that has one. The road adds the three parts in its own order.
class CalendarHouses final {
public:
    struct Setup {
        const CalendarRoad::Positions& x;
        platform::Point tree;
        // Day 24 is cleared: the tree stands lit and without its gifts.
        bool treeCleared = false;
        int lastButton = 0;
        // In December a house that is neither cleared nor next shows a locked button.
        bool december = false;
        std::function<bool(int)> clearedOrNext;
    };

    CalendarHouses(const AssetManagerExtended& assets, const Setup& setup);
    ~CalendarHouses();
    CalendarHouses(const CalendarHouses&) = delete;
    CalendarHouses& operator=(const CalendarHouses&) = delete;

    const std::shared_ptr<platform::Sprite>& houses() const { return _houses; }
    // Bottom to top.
    const std::vector<std::shared_ptr<platform::Image>>& tree() const { return _tree; }
    const std::shared_ptr<platform::Sprite>& buttons() const { return _buttons; }
    float signLine() const { return _signLine; }
    // A house whose button is there and enabled.
    bool isOpen(int level) const;
    int count() const { return static_cast<int>(_houseButtons.size()); }
    int enabledCount() const;

private:
    std::shared_ptr<platform::Sprite> _houses;
    std::vector<std::shared_ptr<platform::Image>> _tree;
    std::shared_ptr<platform::Sprite> _buttons;
    std::vector<std::shared_ptr<platform::Button>> _houseButtons;
    float _signLine = 0.0f;
};
