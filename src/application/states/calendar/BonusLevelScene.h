#pragma once

#include <memory>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

class BonusLevelItem;

// The gift boxes in play on the road: thrown boxes fall, bounce and slide to rest on the ground line (y 0 of
// the scene); a resting box is picked when the van is near it.
class BonusLevelScene final : public platform::Sprite {
public:
    static constexpr float GRAVITY = 1.1f;
    static constexpr float BOUNCE_DAMPING = 0.4f;
    static constexpr int LANDING_SPEED = 2;
    static constexpr float FRICTION = 0.97f;
    static constexpr int PICK_DISTANCE = 20;

    BonusLevelScene();
    ~BonusLevelScene() override;

    void addItem(std::shared_ptr<BonusLevelItem> item);
    void removeItem(const std::shared_ptr<BonusLevelItem>& item);
    // One step per frame; velocities are per frame, not scaled by time.
    void update(float vanX);
    void destroy();

    const std::vector<std::shared_ptr<BonusLevelItem>>& items() const { return _items; }
    int numItems() const { return static_cast<int>(_items.size()); }

    platform::Signal<const std::shared_ptr<BonusLevelItem>&> onPickItem;

private:
    std::vector<std::shared_ptr<BonusLevelItem>> _items;
};
