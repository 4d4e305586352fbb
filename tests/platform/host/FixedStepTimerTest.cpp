/*
 * Checks how many fixed steps of 1/60 s the timer hands out for a series of frame times.
 */
#include "platform/host/FixedStepTimer.h"

#include <gtest/gtest.h>
#include <vector>

using platform::FixedStepTimer;

namespace {

// One timer serves the whole list, so time left over from one entry counts towards the next: two
// half steps give 0, then 1. A stall of 3 s would be 180 steps but gives 5, and the next frame
// gives 1 again.
std::vector<int> stepsFor(const std::vector<double>& elapsed) {
    FixedStepTimer timer;
    std::vector<int> steps;
    for (double e : elapsed) steps.push_back(timer.advance(e));
    return steps;
}

TEST(FixedStepTimer, TurnsRealTimeIntoWholeSteps) {
    struct Case {
        const char* what;
        std::vector<double> elapsed;
        std::vector<int> steps;
    };
    const double f = 1.0 / 60.0;
    const std::vector<Case> cases = {
        {"60 Hz vsync", {f, f, f}, {1, 1, 1}},
        {"vsync measured a little short", {0.01666, 0.01666}, {1, 1}},
        {"120 Hz display alternates", {f / 2, f / 2, f / 2, f / 2}, {0, 1, 0, 1}},
        {"30 Hz display runs two steps a frame", {2 * f, 2 * f}, {2, 2}},
        {"a stall is capped and its backlog dropped", {3.0, f}, {5, 1}},
        {"no time or backwards time runs nothing", {0.0, -1.0, f}, {0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(stepsFor(c.elapsed), c.steps) << c.what;
}

}  // namespace
