/*
 * Holds two arrow images in one sprite, so a single alpha tween fades both. The caller places the
 * sprite on the road; show() and hide() only start fades, and the showing flag tells the latest
 * request, not what is visible yet.
 */
#include "application/states/calendar/SteerArrows.h"

#include <utility>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/assets/AssetManagerExtended.h"

namespace {
constexpr float ARROW_OFFSET = 100.0f;
}

SteerArrows::SteerArrows(platform::TweenEngine& tweens, const AssetManagerExtended& assets, float y)
    : _tweens(tweens), _sprite(std::make_shared<platform::Sprite>()) {
    _sprite->setName("steerArrows");
    _sprite->setTouchable(false);
    // The arrows are centred 100 units left and right of the sprite's origin.
    for (const auto& [name, dx] :
         {std::pair{"steer_arrow_left", -ARROW_OFFSET}, std::pair{"steer_arrow_right", ARROW_OFFSET}}) {
        auto arrow = std::make_shared<platform::Image>(assets.getTexture(name));
        arrow->alignPivot();
        arrow->setX(dx);
        _sprite->addChild(arrow);
    }
    _sprite->setY(y);
}

SteerArrows::~SteerArrows() = default;

void SteerArrows::hide(bool removeOnComplete) {
    _showing = false;
    platform::TweenOptions options;
    if (removeOnComplete) {
        // A weak pointer, so the waiting callback neither keeps the sprite alive nor touches it
        // once it is gone.
        std::weak_ptr<platform::DisplayObject> arrows = _sprite;
        options.onComplete = [arrows] {
            if (auto a = arrows.lock()) a->removeFromParent();
        };
    }
    _tweens.to(_sprite.get(), 1.0, {platform::tweens::alpha(_sprite, 0.0f)}, std::move(options));
}

void SteerArrows::show() {
    _showing = true;
    // Full alpha comes 3 s after the call. A sprite already removed from its parent is not put
    // back.
    _tweens.to(_sprite.get(), 1.0, {platform::tweens::alpha(_sprite, 1.0f)}, {.delay = 2.0});
}

void SteerArrows::remove() { _sprite->removeFromParent(); }
