#pragma once

namespace platform {

// Anything the animation clock advances: tweens, delayed calls, frame clips.
class Animatable {
public:
    virtual ~Animatable() = default;
    // Seconds since the last call; only a tween gives a negative time a meaning (it rewinds).
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform
