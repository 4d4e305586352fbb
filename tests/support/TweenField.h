#pragma once

#include "platform/tween/Tween.h"

// A tween property over a test's local float, which outlives every tween of the test.
inline platform::TweenProperty fieldOf(float& value, float end) {
    return {[&value](float v) { value = v; }, [&value] { return value; }, end};
}

// A float that owns the tweens targeting it: they end when it is destroyed.
struct OwnedFloat final {
    float value = 0.0f;
    platform::Lifetime life;
    const platform::Lifetime& lifetime() const { return life; }
};
