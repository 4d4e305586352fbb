#pragma once

#include <array>
#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class Quad;
class Random;
}  // namespace platform

// The transition overlay: a black cover of the stage with a time-line strip sliding back and forth behind a
// magnifying circle, a magnified copy inside it, and a caption whose three dots grow and shrink. Built once from
// the main atlas; touches pass through it to the screen below.
class StatePreloader final : public platform::Sprite {
public:
    static constexpr double TICKS_PER_SECOND = 60.0;
    static constexpr double PHASE_STEP = 0.012;  // radians a tick

    // The random source places the strip at construction and picks each start's phase.
    StatePreloader(float stageWidth, float stageHeight, platform::Random& random);

    // -1 to 1: where the strips stand in their sweep.
    double position() const { return _position; }
    void setPosition(double value);

    void start();
    void stop();
    bool isRunning() const { return _running; }

    // Advances the animation by whole ticks of 1/60 s; the stage's frames call it while running.
    void advance(double seconds);

private:
    void tick();

    platform::Random& _random;
    std::shared_ptr<platform::Sprite> _container;
    std::shared_ptr<platform::Image> _strip;
    std::shared_ptr<platform::Image> _zoomStrip;
    std::array<std::shared_ptr<platform::Image>, 3> _dots;
    double _tMin = 0.0, _tDiff = 0.0, _zMin = 0.0, _zDiff = 0.0;
    double _position = 0.0;
    double _incr = 0.0;
    double _pending = 0.0;  // seconds not yet spent on a tick
    bool _running = false;
    platform::ScopedConnection _frames;
};
