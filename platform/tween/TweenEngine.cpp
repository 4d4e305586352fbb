#include "platform/tween/TweenEngine.h"

#include <utility>

namespace platform {

namespace detail {

struct TweenEntry final {
    TweenTarget target;
    std::vector<Tween> steps;
    std::size_t current = 0;
    int repeat = 0;  // passes left after this one; -1 forever
    bool zeroLength = false;
    bool dead = false;
    std::function<void()> onComplete;

    // Every step watches the owner too, so that none of its callbacks runs once an earlier one ended it.
    void bindSteps() {
        for (Tween& s : steps) s._target = target;
    }

    void kill() {
        dead = true;
        // Stops the running step too, in case one of its own callbacks is the caller.
        if (current < steps.size()) steps[current].kill();
    }
    // Inside the completion of its last step it already counts as ended.
    bool isLive() const {
        return !dead && !target.ended() && !(repeat == 0 && current + 1 == steps.size() && steps[current].isFinished());
    }

    void advance(double seconds) {
        double left = seconds;
        while (!dead) {
            if (target.ended()) {
                kill();
                return;
            }
            Tween& step = steps[current];
            left = step.advance(left);
            if (dead) return;
            if (target.ended()) {
                kill();
                return;
            }
            if (step.isKilled()) {
                dead = true;
                return;
            }
            if (!step.isComplete()) return;
            if (++current < steps.size()) continue;
            if (repeat == 0) {
                dead = true;
                if (onComplete) onComplete();
                return;
            }
            if (repeat > 0) --repeat;
            for (Tween& s : steps) s.reset();
            current = 0;
            // A pass that takes no time runs once a frame instead of forever.
            if (zeroLength) return;
        }
    }
};

}  // namespace detail

using detail::TweenEntry;

void TweenHandle::kill() {
    if (auto entry = _entry.lock()) entry->kill();
}

bool TweenHandle::isActive() const {
    auto entry = _entry.lock();
    return entry && entry->isLive();
}

TweenEngine::~TweenEngine() {
    // One at a time, so that a callback's captures may still call the engine while they are destroyed.
    _compacting = true;
    while (!_entries.empty()) {
        auto entry = std::move(_entries.back());
        _entries.pop_back();
        entry->dead = true;
        entry.reset();
    }
}

TweenHandle TweenEngine::to(TweenTarget target, double duration, std::vector<TweenProperty> properties,
                            TweenOptions options) {
    auto entry = std::make_shared<TweenEntry>();
    bool overwrite = options.overwrite;
    entry->steps.emplace_back(target, duration, std::move(properties), std::move(options));
    entry->target = std::move(target);
    return add(std::move(entry), overwrite);
}

TweenHandle TweenEngine::sequence(TweenTarget target, std::vector<Tween> steps, SequenceOptions options) {
    auto entry = std::make_shared<TweenEntry>();
    entry->target = std::move(target);
    entry->steps = std::move(steps);
    if (entry->steps.empty()) entry->steps.push_back(Tween::wait(0.0));
    entry->zeroLength = true;
    for (Tween& s : entry->steps) {
        s.reset();
        if (s.totalTime() > 0.0) entry->zeroLength = false;
    }
    entry->bindSteps();
    entry->repeat = options.repeat < 0 ? -1 : options.repeat;
    entry->onComplete = std::move(options.onComplete);
    return add(std::move(entry), options.overwrite);
}

TweenHandle TweenEngine::delayedCall(double seconds, std::function<void()> fn, TweenTarget target) {
    TweenOptions options;
    options.onComplete = std::move(fn);
    options.overwrite = false;
    return to(std::move(target), seconds, {}, std::move(options));
}

TweenHandle TweenEngine::add(std::shared_ptr<TweenEntry> entry, bool overwrite) {
    if (overwrite) killTweensOf(entry->target.key());
    TweenHandle handle{std::weak_ptr<TweenEntry>(entry)};
    _entries.push_back(std::move(entry));
    return handle;
}

void TweenEngine::killTweensOf(const void* target) {
    if (!target) return;
    for (auto& entry : _entries)
        if (!entry->dead && entry->target.key() == target) entry->kill();
    compact();
}

bool TweenEngine::isTweening(const void* target) const {
    if (!target) return false;
    for (const auto& entry : _entries)
        if (entry->target.key() == target && entry->isLive()) return true;
    return false;
}

void TweenEngine::killAll() {
    for (auto& entry : _entries) entry->kill();
    compact();
}

void TweenEngine::update(double seconds) {
    if (_updating || !(seconds > 0.0)) return;
    _updating = true;
    // Entries live on the heap and are only freed by compact(), so a callback may add or kill freely.
    for (std::size_t i = 0, n = _entries.size(); i < n; ++i) {
        TweenEntry* entry = _entries[i].get();
        if (!entry->dead) entry->advance(seconds);
    }
    _updating = false;
    compact();
}

void TweenEngine::compact() {
    if (_updating || _compacting) return;
    _compacting = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (!_entries[i]->dead) std::swap(_entries[kept++], _entries[i]);
    // Freed from the back one at a time: a destroyed capture may start or kill tweens meanwhile.
    while (!_entries.empty() && _entries.back()->dead) {
        auto entry = std::move(_entries.back());
        _entries.pop_back();
        entry.reset();
    }
    _compacting = false;
}

}  // namespace platform
