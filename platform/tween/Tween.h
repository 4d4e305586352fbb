#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/tween/Animatable.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenTarget.h"

namespace platform {

namespace detail {
struct TweenEntry;
}

// One animated value: the setter is called every step with start + (end - start) * eased progress; the getter
// is read once, when the tween starts (after its delay); without one the value starts from 0. A display property
// may do more in its setter (alpha also setting visible), which is why a property is only this triple. Build one
// with of(), never over a raw reference into an object that may die first.
struct TweenProperty final {
    std::function<void(float)> set{};
    std::function<float()> get{};
    float end = 0.0f;

    // A property of an object held weakly: once the object is gone the setter does nothing and the getter reads 0.
    template <typename T, typename Set, typename Get>
    static TweenProperty of(const std::shared_ptr<T>& object, float end, Set set, Get get) {
        std::weak_ptr<T> weak = object;
        return {[weak, set](float v) {
                    if (auto o = weak.lock()) set(*o, v);
                },
                [weak, get]() -> float {
                    auto o = weak.lock();
                    return o ? static_cast<float>(get(*o)) : 0.0f;
                },
                end};
    }
    // Set and get run only while the owner lives: for a component's own state, when the component is not held
    // by a shared_ptr. They may use the owner, whose end stops them.
    template <typename Set, typename Get>
    static TweenProperty of(const Lifetime& owner, float end, Set set, Get get) {
        LifeWatch watch = owner.watch();
        return {[watch, set](float v) {
                    if (!watch.ended()) set(v);
                },
                [watch, get]() -> float { return watch.ended() ? 0.0f : static_cast<float>(get()); }, end};
    }
};

struct TweenOptions final {
    double delay = 0.0;          // seconds before the start values are read
    double delayAfter = 0.0;     // seconds between the end of the last run and onComplete
    std::optional<Ease> ease{};  // unset: the engine's DEFAULT_EASE, the animation clock's "linear"
    int repeat = 0;              // extra runs after the first; -1 runs forever
    bool yoyo = false;           // every other run goes back from end to start
    bool overwrite = true;       // TweenEngine::to only: false starts it side by side with the target's other tweens
    std::function<void()> onStart{};
    std::function<void()> onUpdate{};
    std::function<void()> onComplete{};
};

// The interpolation core of both clocks. The animation clock advances it directly; the tween engine runs it
// alone or as a step of a sequence. A callback may kill the tween; it then stops at once. Once the target's owner
// is gone the tween is killed before it would call anything again.
class Tween final : public Animatable {
public:
    Tween(TweenTarget target, double duration, std::vector<TweenProperty> properties = {}, TweenOptions options = {});

    // Negative seconds rewind, never to before the start of the animation. A finished tween ignores it.
    void advanceTime(double seconds) override;
    // Stops where it stands: no more setter calls or callbacks.
    void kill() { _state = State::Killed; }
    // Back to before its delay, to run again; the start values are read again when it starts.
    void reset();

    const void* target() const { return _target.key(); }
    bool hasStarted() const { return _started; }
    bool isComplete() const { return _state == State::Complete; }
    // A tween whose owner is gone counts as killed, also before it is advanced again.
    bool isKilled() const { return _state == State::Killed || (_state == State::Running && _target.ended()); }
    bool isFinished() const { return _state != State::Running || _target.ended(); }

    // Seconds of one run.
    double duration() const { return _duration; }
    // Seconds into the current run (0 during the delay, the duration at the end).
    double currentTime() const { return _runTime; }
    // Eased progress of the current run: 0 at its start, 1 at its end (elastic and back overshoot).
    float progress() const { return _progress; }
    // Delay, every run and the delay after; infinite when it repeats forever.
    double totalTime() const;

    // Static builders of sequence steps.
    static Tween wait(double seconds) { return Tween(nullptr, seconds); }
    static Tween call(std::function<void()> fn);

private:
    friend struct detail::TweenEntry;  // runs sequences on the leftover time
    enum class State { Running, Complete, Killed };

    // Advances and returns the seconds left over past completion, which a sequence hands to its next step.
    double advance(double seconds);
    void rewind(double seconds);
    void apply();
    bool halted();
    TweenTarget _target;
    double _duration;
    std::vector<TweenProperty> _properties;
    std::vector<float> _starts;
    TweenOptions _options;
    Ease _ease;
    State _state = State::Running;
    bool _started = false;
    double _time = 0.0;  // since the tween began, delay included
    double _runTime = 0.0;
    float _progress = 0.0f;
};

}  // namespace platform
