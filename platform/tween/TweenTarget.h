#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Lifetime.h"

namespace platform {

// What a tween, sequence or delayed call belongs to: a key that overwrite and killTweensOf match, and the owner
// whose end stops it. Made from a pointer to an owner (a display object, a component), it is bound to that
// owner's life; nullptr or unowned(key) belongs to no one and runs until it ends or is killed.
class TweenTarget final {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    template <LifetimeOwner T>
    TweenTarget(const T* owner) : _key(owner), _watch(owner ? owner->lifetime().watch() : LifeWatch{}) {}
    template <LifetimeOwner T>
    TweenTarget(const std::shared_ptr<T>& owner) : TweenTarget(owner.get()) {}
    // A bare key of no owner: it ends only when it completes or is killed. Bind work that uses an object to the
    // object itself instead.
    static TweenTarget unowned(const void* key) {
        TweenTarget target;
        target._key = key;
        return target;
    }
    // A key of an owner's own (one of its channels), which ends with the owner.
    TweenTarget(const void* key, const Lifetime& owner) : _key(key), _watch(owner.watch()) {}

    const void* key() const { return _key; }
    bool ended() const { return _watch.ended(); }

private:
    const void* _key = nullptr;
    LifeWatch _watch;
};

}  // namespace platform
