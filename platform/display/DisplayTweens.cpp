/*
 * Builds tween properties for display objects by pairing a setter that applies one step with a
 * getter that reads the current value, and handing both to TweenProperty::of. The lambdas capture
 * nothing and receive the object as an argument, so they add no ownership.
 */
#include "platform/display/DisplayTweens.h"

#include "platform/display/DisplayObject.h"

namespace platform::tweens {

TweenProperty alpha(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end,
        [](DisplayObject& o, float v) {
            o.setAlpha(v);
            // Alpha is read back, so the value the object holds decides, not the step passed in. A
            // fade to 0 leaves the visible flag as it was.
            if (o.alpha() > 0.0f) o.setVisible(true);
        },
        [](DisplayObject& o) { return o.alpha(); });
}

TweenProperty x(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setX(v); }, [](DisplayObject& o) { return o.x(); });
}

TweenProperty y(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setY(v); }, [](DisplayObject& o) { return o.y(); });
}

TweenProperty scaleX(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setScaleX(v); }, [](DisplayObject& o) { return o.scaleX(); });
}

TweenProperty scaleY(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setScaleY(v); }, [](DisplayObject& o) { return o.scaleY(); });
}

// One value drives both axes, so unequal scales meet at once: from scaleX 1 and scaleY 2, a tween
// to 3 starts both at 1.
TweenProperty scale(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setScale(v); }, [](DisplayObject& o) { return o.scaleX(); });
}

// A step of 3.5 is stored as about -2.78, so the getter can return another number than was set.
TweenProperty rotation(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setRotation(v); },
        [](DisplayObject& o) { return o.rotation(); });
}

TweenProperty width(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setWidth(v); }, [](DisplayObject& o) { return o.width(); });
}

TweenProperty height(const std::shared_ptr<DisplayObject>& object, float end) {
    return TweenProperty::of(
        object, end, [](DisplayObject& o, float v) { o.setHeight(v); }, [](DisplayObject& o) { return o.height(); });
}

}  // namespace platform::tweens
