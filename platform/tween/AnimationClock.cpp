/*
 * Advances a list of shared objects by the same time step and drops those that are finished or
 * removed. Removal only flags a slot, and compact() later frees the flagged ones, so callbacks may
 * add and remove objects while the list is being walked. The _advancing and _compacting flags hold
 * back nested calls that would free slots too early.
 */
#include "platform/tween/AnimationClock.h"

#include <utility>

namespace platform {

AnimationClock::~AnimationClock() {
    // One at a time, so that a destroyed object may still call the clock.
    _compacting = true;
    // Each object is moved out and its slot popped before the object dies, so a destructor that
    // calls back finds a consistent list. With _compacting set, such a call cannot pop slots
    // itself.
    while (!_slots.empty()) {
        auto object = std::move(_slots.back().object);
        _slots.pop_back();
        object.reset();
    }
}

void AnimationClock::add(std::shared_ptr<Animatable> object) {
    if (!object || contains(object.get())) return;
    // The cast is made once here, so later passes can tell tweens from other objects without
    // repeating it.
    Tween* tween = dynamic_cast<Tween*>(object.get());
    _slots.push_back({std::move(object), tween, false});
}

void AnimationClock::remove(const Animatable* object) {
    for (Slot& slot : _slots)
        if (!slot.removed && slot.object.get() == object) removeSlot(slot);
    compact();
}

bool AnimationClock::contains(const Animatable* object) const {
    for (const Slot& slot : _slots)
        if (!slot.removed && slot.object.get() == object) return true;
    return false;
}

std::shared_ptr<Tween> AnimationClock::tween(TweenTarget target, double duration, std::vector<TweenProperty> properties,
                                             TweenOptions options) {
    if (!options.ease) options.ease = Ease::Linear;
    auto tween = std::make_shared<Tween>(std::move(target), duration, std::move(properties), std::move(options));
    add(tween);
    return tween;
}

std::shared_ptr<Tween> AnimationClock::delayedCall(double seconds, std::function<void()> fn, TweenTarget target) {
    TweenOptions options;
    options.onComplete = std::move(fn);
    return tween(std::move(target), seconds, {}, std::move(options));
}

void AnimationClock::removeTweens(const void* target) {
    if (!target) return;
    for (Slot& slot : _slots)
        if (!slot.removed && slot.tween && slot.tween->target() == target) removeSlot(slot);
    compact();
}

bool AnimationClock::containsTweens(const void* target) const {
    if (!target) return false;
    // A finished tween may still hold its slot until the next compact(), so it is left out here.
    for (const Slot& slot : _slots)
        if (!slot.removed && slot.tween && slot.tween->target() == target && !slot.tween->isFinished()) return true;
    return false;
}

void AnimationClock::purge() {
    for (Slot& slot : _slots)
        if (!slot.removed) removeSlot(slot);
    compact();
}

void AnimationClock::advanceTime(double seconds) {
    // A callback that advances the clock again is ignored, and the negated comparison also turns
    // away NaN.
    if (_advancing || !(seconds > 0.0)) return;
    _advancing = true;
    _elapsed += seconds;
    // By index: a callback may add objects, which moves the slots but never frees one before compact().
    for (std::size_t i = 0, n = _slots.size(); i < n; ++i) {
        if (_slots[i].removed) continue;
        // Both pointers are copied out because a callback's add may reallocate the slots; the flag
        // below is set through a fresh index for the same reason.
        Animatable* object = _slots[i].object.get();
        Tween* tween = _slots[i].tween;
        object->advanceTime(seconds);
        if (tween && tween->isFinished()) _slots[i].removed = true;
    }
    _advancing = false;
    compact();
}

void AnimationClock::removeSlot(Slot& slot) {
    slot.removed = true;
    if (slot.tween) slot.tween->kill();
}

void AnimationClock::compact() {
    if (_advancing || _compacting) return;
    _compacting = true;
    std::size_t kept = 0;
    // Packs the live slots to the front in their order and leaves the removed ones at the end. For
    // A, B (removed), C the last step swaps slots 1 and 2, giving A, C, B, and the loop below pops
    // B.
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (!_slots[i].removed) std::swap(_slots[kept++], _slots[i]);
    while (!_slots.empty() && _slots.back().removed) {
        auto object = std::move(_slots.back().object);
        _slots.pop_back();
        object.reset();
    }
    _compacting = false;
}

}  // namespace platform
