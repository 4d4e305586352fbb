#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

namespace detail {
struct TweenEntry;
}

// Refers to one tween, sequence or delayed call of the engine without keeping it alive.
class TweenHandle final {
public:
    TweenHandle() = default;
    // Stops it without its completion; harmless once it has ended.
    void kill();
    // Waiting for its delay or running.
    bool isActive() const;

private:
    friend class TweenEngine;
    explicit TweenHandle(std::weak_ptr<detail::TweenEntry> entry) : _entry(std::move(entry)) {}
    std::weak_ptr<detail::TweenEntry> _entry;
};

struct SequenceOptions final {
    int repeat = 0;         // extra passes over all the steps; -1 forever
    bool overwrite = true;  // false: side by side with the target's other tweens
    std::function<void()> onComplete{};
};

// The tween engine every screen uses. Targets are keys: starting a tween on a target kills that target's running
// and waiting tweens (their completions never run) unless options.overwrite is false. A target is also the owner:
// once it is gone, its tweens and delayed calls never call anything again, killed or not. Killing is safe inside
// any callback, even the killed tween's own; tweens started inside a callback first move on the next update.
class TweenEngine final {
public:
    TweenEngine() = default;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    TweenHandle to(TweenTarget target, double duration, std::vector<TweenProperty> properties,
                   TweenOptions options = {});
    // Steps run one after the other, each reading its start values when it starts; build them with the Tween
    // constructor (target unused), Tween::wait and Tween::call.
    TweenHandle sequence(TweenTarget target, std::vector<Tween> steps, SequenceOptions options = {});
    // Never replaces other tweens; its target lets killTweensOf cancel it and ends it with the owner.
    TweenHandle delayedCall(double seconds, std::function<void()> fn, TweenTarget target = nullptr);

    void killTweensOf(const void* target);
    bool isTweening(const void* target) const;
    void killAll();
    // Tweens and delayed calls held, ended ones that the next update frees included.
    std::size_t size() const { return _entries.size(); }

    // Advances everything by the frame time; a time that is not positive does nothing.
    void update(double seconds);

private:
    TweenHandle add(std::shared_ptr<detail::TweenEntry> entry, bool overwrite);
    void compact();

    std::vector<std::shared_ptr<detail::TweenEntry>> _entries;
    bool _updating = false;
    bool _compacting = false;
};

}  // namespace platform
