#include "platform/host/FixedStepTimer.h"

#include <algorithm>
#include <cmath>

namespace platform {

int FixedStepTimer::advance(double elapsed) {
    if (!(elapsed > 0.0)) return 0;
    _accumulator += std::min(elapsed, _maxElapsed);
    // 2 % of a step of tolerance, so vsync frames measured a little short still give one step each; the
    // accumulator may then go a little below zero, so no time is gained over many frames.
    int steps = static_cast<int>(std::floor((_accumulator + TOLERANCE * _step) / _step));
    if (steps > _maxSteps) {
        _accumulator = 0.0;
        return _maxSteps;
    }
    _accumulator -= steps * _step;
    return steps;
}

}  // namespace platform
