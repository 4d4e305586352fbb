#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Animatable.h"
#include "platform/tween/Tween.h"

namespace platform {

// The display list's clock: advances tweens, delayed calls and frame clips once a frame. It holds what it
// advances; a finished tween or delayed call leaves by itself, anything else stays until removed. Objects
// added or removed while the clock advances take effect from the next frame on, and none is freed mid-call.
class AnimationClock final {
public:
    AnimationClock() = default;
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;
    ~AnimationClock();

    // Adding an object that is already on the clock does nothing.
    void add(std::shared_ptr<Animatable> object);
    // A removed tween is killed: it never calls back again, but keeps its progress for reading.
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;

    // A tween on the clock; its ease defaults to linear. options.overwrite has no meaning here. It ends with the
    // target's owner.
    std::shared_ptr<Tween> tween(TweenTarget target, double duration, std::vector<TweenProperty> properties,
                                 TweenOptions options = {});
    // Calls fn once, `seconds` from now; cancel it with remove(), or with removeTweens(target).
    std::shared_ptr<Tween> delayedCall(double seconds, std::function<void()> fn, TweenTarget target = nullptr);

    // Removes every tween and delayed call of the target.
    void removeTweens(const void* target);
    bool containsTweens(const void* target) const;
    // Removes everything.
    void purge();

    // A time that is not positive does nothing; rewinding is for a tween itself.
    void advanceTime(double seconds);
    double elapsedTime() const { return _elapsed; }
    // Objects held, finished ones that the next advance frees included.
    std::size_t size() const { return _slots.size(); }

private:
    struct Slot {
        std::shared_ptr<Animatable> object;
        Tween* tween = nullptr;  // the object, when it is a tween
        bool removed = false;
    };
    void removeSlot(Slot& slot);
    void compact();

    std::vector<Slot> _slots;
    double _elapsed = 0.0;
    bool _advancing = false;
    bool _compacting = false;
};

}  // namespace platform
