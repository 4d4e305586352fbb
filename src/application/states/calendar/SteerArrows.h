#pragma once

#include <memory>

class AssetManagerExtended;
namespace platform {
class Sprite;
class TweenEngine;
}  // namespace platform

// The two arrows either side of the van that show a new driver which way to steer. They fade out over 1 s once
// the van drives and fade back in after 2 s when asked.
class SteerArrows final {
public:
    SteerArrows(platform::TweenEngine& tweens, const AssetManagerExtended& assets, float y);
    ~SteerArrows();
    SteerArrows(const SteerArrows&) = delete;
    SteerArrows& operator=(const SteerArrows&) = delete;

    const std::shared_ptr<platform::Sprite>& sprite() const { return _sprite; }
    // removeOnComplete: off the road once faded.
    void hide(bool removeOnComplete);
    void show();
    // Takes them off the road at once.
    void remove();
    bool showing() const { return _showing; }

private:
    platform::TweenEngine& _tweens;
    std::shared_ptr<platform::Sprite> _sprite;
    bool _showing = true;
};
