#pragma once

namespace platform {

// Turns real frame times into a whole number of fixed logic steps. A long stall (a dragged window, a
// debugger break) is clamped and the backlog beyond the step cap is dropped, so the game slows down
// instead of spiralling into ever longer catch-up frames.
class FixedStepTimer final {
public:
    static constexpr double STEP = 1.0 / 60.0;   // seconds
    static constexpr double MAX_ELAPSED = 0.25;  // seconds of real time counted per frame at most
    static constexpr int MAX_STEPS = 5;          // logic steps per frame at most
    static constexpr double TOLERANCE = 0.02;    // of a step

    explicit FixedStepTimer(double step = STEP, double maxElapsed = MAX_ELAPSED, int maxSteps = MAX_STEPS)
        : _step(step), _maxElapsed(maxElapsed), _maxSteps(maxSteps) {}

    // Adds the real time since the last frame (seconds) and returns how many steps to run now.
    int advance(double elapsed);
    double step() const { return _step; }
    double pending() const { return _accumulator; }

private:
    double _step;
    double _maxElapsed;
    int _maxSteps;
    double _accumulator = 0.0;
};

}  // namespace platform
