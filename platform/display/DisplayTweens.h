#pragma once

#include <memory>

#include "platform/tween/Tween.h"

namespace platform {

class DisplayObject;

// Tween properties of display objects for the tween engine and the animation clock. Each holds the object
// weakly: once it is gone the setter does nothing. Tween with the object's address as target:
//   tweens.to(image.get(), 0.5, {tweens::alpha(image, 1.0f), tweens::y(image, 40.0f)});
namespace tweens {

// Also makes the object visible as soon as alpha rises above 0: hidden objects are shown by an alpha tween alone.
TweenProperty alpha(const std::shared_ptr<DisplayObject>& object, float end);
TweenProperty x(const std::shared_ptr<DisplayObject>& object, float end);
TweenProperty y(const std::shared_ptr<DisplayObject>& object, float end);
TweenProperty scaleX(const std::shared_ptr<DisplayObject>& object, float end);
TweenProperty scaleY(const std::shared_ptr<DisplayObject>& object, float end);
// Both scales; the start is read from scaleX.
TweenProperty scale(const std::shared_ptr<DisplayObject>& object, float end);
// Radians; every step is kept in -PI..PI, so a tween past PI turns on smoothly.
TweenProperty rotation(const std::shared_ptr<DisplayObject>& object, float end);
// Scaled sizes in the parent, as width() and height().
TweenProperty width(const std::shared_ptr<DisplayObject>& object, float end);
TweenProperty height(const std::shared_ptr<DisplayObject>& object, float end);

}  // namespace tweens
}  // namespace platform
