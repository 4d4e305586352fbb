/*
 * Maps a progress from 0 to 1 onto an eased progress, and transition names onto curves. ease()
 * splits the enum value into a family and a direction, then builds all three directions from the
 * family's single "in" curve. Progress outside the range is settled before any curve is computed.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <string>

#include "platform/core/Trace.h"

namespace platform {

namespace {

constexpr double HALF_PI = 1.57079632679489661923;
constexpr double TWO_PI = 6.28318530717958647692;
constexpr double BACK_OVERSHOOT = 1.70158;  // about 10% past the end
constexpr double ELASTIC_PERIOD = 0.3;      // of the unit duration, amplitude 1

enum class Family { Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Elastic, Back, Bounce };

// ease() decodes the enum by division, which needs this layout: Bounce is family 9, so BounceInOut
// must be 30.
static_assert(static_cast<int>(Ease::BounceInOut) == 3 * (static_cast<int>(Family::Bounce) + 1),
              "Ease lists every family as In, Out, InOut after Linear");

// Four parabolas with the same steepness, each shifted so that neighbours meet at 1. At t = 2 /
// 2.75 the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
double bounceOut(double t) {
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Every family is defined by its "in" curve; "out" and "inOut" are mirrors of it.
double easeIn(Family f, double t) {
    switch (f) {
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    case Family::Sine: return 1.0 - std::cos(t * HALF_PI);
    // The power alone would give about 0.001 at 0, so the start is set to exactly 0.
    case Family::Expo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case Family::Circ: return 1.0 - std::sqrt(1.0 - t * t);
    case Family::Elastic: {
        if (t == 0.0 || t == 1.0) return t;
        // A quarter period of shift puts the sine at -1 when t is 1, so the curve ends at 1.
        double s = ELASTIC_PERIOD / 4.0;
        return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - s) * TWO_PI / ELASTIC_PERIOD);
    }
    // Negative until t reaches about 0.63, so the motion first pulls back behind its start.
    case Family::Back: return t * t * ((BACK_OVERSHOOT + 1.0) * t - BACK_OVERSHOOT);
    case Family::Bounce: return 1.0 - bounceOut(1.0 - t);
    }
    return t;
}

}  // namespace

float ease(Ease kind, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    if (kind == Ease::Linear) return t;
    // CubicInOut is 6, so index is 5: 5 / 3 gives family 1, Cubic, and 5 % 3 gives 2, the InOut
    // case.
    int index = static_cast<int>(kind) - 1;
    auto family = static_cast<Family>(index / 3);
    double x = t, y = 0.0;
    switch (index % 3) {
    case 0: y = easeIn(family, x); break;
    case 1: y = 1.0 - easeIn(family, 1.0 - x); break;
    // Each half runs the "in" curve at double speed and half height, the second mirrored. For
    // Quad, 0.25 gives 0.125 and 0.75 gives 0.875.
    default: y = x < 0.5 ? easeIn(family, 2.0 * x) / 2.0 : 1.0 - easeIn(family, 2.0 - 2.0 * x) / 2.0; break;
    }
    return static_cast<float>(y);
}

// The short names select the cubic curves. Matching is exact, and an unknown name is traced and
// runs linear.
Ease transition(std::string_view name) {
    if (name == "linear") return Ease::Linear;
    if (name == "easeIn") return Ease::CubicIn;
    if (name == "easeOut") return Ease::CubicOut;
    if (name == "easeInOut") return Ease::CubicInOut;
    traceValues("Unknown transition:", std::string(name));
    return Ease::Linear;
}

}  // namespace platform
