/*
 * Drives float properties from start values read at run time to fixed ends, on one clock covering
 * the delay, all runs and the delay after. advance() adds time, reads the start values once the
 * delay is over, has apply() call the setters and returns the time past the end. apply() derives
 * run, direction and progress from _time alone, so rewind() only has to lower _time and apply
 * again. Setters and callbacks may kill the tween or end its owner, so halted() is asked before
 * work continues after them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {
// NaN and infinity become 0 like negatives, so they never reach the time comparisons in advance().
double nonNegative(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }
}  // namespace

Tween::Tween(TweenTarget target, double duration, std::vector<TweenProperty> properties, TweenOptions options)
    : _target(std::move(target)), _duration(nonNegative(duration)), _properties(std::move(properties)),
      _starts(_properties.size(), 0.0f), _options(std::move(options)), _ease(_options.ease.value_or(DEFAULT_EASE)) {
    _options.delay = nonNegative(_options.delay);
    _options.delayAfter = nonNegative(_options.delayAfter);
    if (_options.repeat < 0) _options.repeat = -1;
    // Repeating a zero-length run forever would never complete and never move.
    if (_duration == 0.0 && _options.repeat < 0) _options.repeat = 0;
}

Tween Tween::call(std::function<void()> fn) {
    TweenOptions options;
    options.onComplete = std::move(fn);
    return Tween(nullptr, 0.0, {}, std::move(options));
}

double Tween::totalTime() const {
    if (_options.repeat < 0) return std::numeric_limits<double>::infinity();
    // A delay of 1, a duration of 2, repeat 2 and a delayAfter of 0.5 give 1 + 2 * 3 + 0.5 = 7.5.
    return _options.delay + _duration * (_options.repeat + 1) + _options.delayAfter;
}

void Tween::reset() {
    _state = State::Running;
    _started = false;
    _time = 0.0;
    _runTime = 0.0;
    _progress = 0.0f;
}

void Tween::advanceTime(double seconds) { advance(seconds); }

bool Tween::halted() {
    // A callback or setter may have ended the owner's life; nothing of the tween runs after that.
    if (_state == State::Running && _target.ended()) _state = State::Killed;
    return _state != State::Running;
}

double Tween::advance(double seconds) {
    if (_state != State::Running || std::isnan(seconds)) return 0.0;
    if (_target.ended()) {
        kill();
        return 0.0;
    }
    if (seconds < 0.0) {
        rewind(-seconds);
        return 0.0;
    }
    const double total = totalTime();
    const double animationEnd = total - _options.delayAfter;
    // Taken before the time is added, so the step that crosses the end still writes the end
    // values, while later steps inside delayAfter write nothing.
    bool moving = _started && _time < animationEnd;
    _time += seconds;
    double leftover = 0.0;
    if (_time >= total) {
        leftover = _time - total;
        _time = total;
    }
    if (!_started) {
        if (_time < _options.delay) return 0.0;
        _started = true;
        if (_options.onStart) {
            _options.onStart();
            if (halted()) return 0.0;
        }
        for (std::size_t i = 0; i < _properties.size(); ++i)
            _starts[i] = _properties[i].get ? _properties[i].get() : 0.0f;
        // One step may jump over the delay and the whole animation, and the values must still be
        // written once.
        moving = true;
    }
    if (moving) {
        apply();
        if (halted()) return 0.0;
        if (_options.onUpdate) {
            _options.onUpdate();
            if (halted()) return 0.0;
        }
    }
    if (_time < total) return 0.0;
    _state = State::Complete;
    if (_options.onComplete) _options.onComplete();
    return leftover;
}

void Tween::rewind(double seconds) {
    if (!_started) {
        _time = std::max(0.0, _time - seconds);
        return;
    }
    // Rewinding stops at the start of the animation: the delay is not replayed and the start values stay.
    _time = std::max(_options.delay, _time - seconds);
    apply();
    if (!halted() && _options.onUpdate) _options.onUpdate();
}

void Tween::apply() {
    const double played = _time - _options.delay;
    double run = 0.0, ratio = 1.0;
    _runTime = 0.0;
    if (_duration > 0.0) {
        const bool forever = _options.repeat < 0;
        const double runs = _options.repeat + 1.0;
        // At the exact end the division would give the start of a run that does not exist. With
        // duration 2 and repeat 1, played 4 would be run 2 at ratio 0; here it stays run 1 at
        // ratio 1.
        if (!forever && played >= _duration * runs) {
            run = runs - 1.0;
            _runTime = _duration;
        } else {
            run = std::floor(played / _duration);
            _runTime = played - run * _duration;
            ratio = _runTime / _duration;
        }
    }
    // Odd runs go backwards, so a yoyo with repeat 1 finishes on its start values.
    if (_options.yoyo && std::fmod(run, 2.0) == 1.0) ratio = 1.0 - ratio;
    _progress = ease(_ease, static_cast<float>(ratio));
    for (std::size_t i = 0; i < _properties.size(); ++i) {
        const TweenProperty& p = _properties[i];
        if (!p.set) continue;
        // The ends are set exactly, so a finished tween leaves the value it was asked for.
        float value = _progress == 1.0f   ? p.end
                      : _progress == 0.0f ? _starts[i]
                                          : _starts[i] + (p.end - _starts[i]) * _progress;
        p.set(value);
        if (halted()) return;
    }
}

}  // namespace platform
