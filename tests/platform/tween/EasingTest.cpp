/*
 * Checks the easing curves by what they share and by sample points: exact ends, values worked out
 * by formula, and symmetry of the in-out kinds. The last test covers the lookup from transition
 * names to curves, including the fallback for a name it doesn't know.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "platform/core/Trace.h"

using platform::Ease;
using platform::ease;

namespace {

// Kept by hand, so a curve added to Ease is covered by the end-point test only once it is listed
// here.
constexpr Ease ALL[] = {
    Ease::Linear,       Ease::QuadIn,  Ease::QuadOut,  Ease::QuadInOut,  Ease::CubicIn,   Ease::CubicOut,
    Ease::CubicInOut,   Ease::QuartIn, Ease::QuartOut, Ease::QuartInOut, Ease::QuintIn,   Ease::QuintOut,
    Ease::QuintInOut,   Ease::SineIn,  Ease::SineOut,  Ease::SineInOut,  Ease::ExpoIn,    Ease::ExpoOut,
    Ease::ExpoInOut,    Ease::CircIn,  Ease::CircOut,  Ease::CircInOut,  Ease::ElasticIn, Ease::ElasticOut,
    Ease::ElasticInOut, Ease::BackIn,  Ease::BackOut,  Ease::BackInOut,  Ease::BounceIn,  Ease::BounceOut,
    Ease::BounceInOut,
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : ALL) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact equality is intended: a tween that finishes must land on its end value, not close
        // to it. Input outside 0 to 1 is clamped.
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ease(e, 1.5f), 1.0f);
        // NaN compares false with everything, so an ordinary range check could let it through into
        // the result; it has to count as the start.
        EXPECT_EQ(ease(e, std::nanf("")), 0.0f);
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease e;
        float t;
        float expected;
    };
    // Two samples worked out: QuartInOut at 0.75 is 1 - 8 * 0.25^4 = 0.96875, and BounceOut at 0.2
    // is still in its first arc, 7.5625 * 0.2^2 = 0.3025. BounceIn mirrors BounceOut, so at 0.5 it
    // is 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::QuadIn, 0.5f, 0.25f},           {Ease::QuadOut, 0.5f, 0.75f},
        {Ease::QuadInOut, 0.25f, 0.125f},    {Ease::QuadInOut, 0.75f, 0.875f},      {Ease::CubicIn, 0.5f, 0.125f},
        {Ease::CubicOut, 0.5f, 0.875f},      {Ease::CubicInOut, 0.25f, 0.0625f},    {Ease::QuartOut, 0.5f, 0.9375f},
        {Ease::QuartInOut, 0.75f, 0.96875f}, {Ease::QuintOut, 0.5f, 0.96875f},      {Ease::SineIn, 0.5f, 0.29289322f},
        {Ease::SineOut, 0.5f, 0.70710678f},  {Ease::SineInOut, 0.5f, 0.5f},         {Ease::ExpoIn, 0.5f, 0.03125f},
        {Ease::ExpoOut, 0.5f, 0.96875f},     {Ease::CircIn, 0.5f, 0.13397460f},     {Ease::CircOut, 0.5f, 0.86602540f},
        {Ease::BackIn, 0.5f, -0.0876975f},  // dips below the start
        {Ease::BackOut, 0.5f, 1.0876975f},  // overshoots the end
        {Ease::ElasticIn, 0.5f, -0.015625f}, {Ease::ElasticOut, 0.5f, 1.015625f},   {Ease::BounceOut, 0.5f, 0.765625f},
        {Ease::BounceOut, 0.2f, 0.3025f},    {Ease::BounceOut, 0.95f, 0.98453125f}, {Ease::BounceIn, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.e) << " at " << c.t);
        EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f);
    }
}

TEST(Easing, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (Ease e : {Ease::QuadInOut, Ease::CubicInOut, Ease::QuartInOut, Ease::QuintInOut, Ease::SineInOut,
                   Ease::ExpoInOut, Ease::CircInOut, Ease::ElasticInOut, Ease::BackInOut, Ease::BounceInOut}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(ease(e, 0.5f), 0.5f, 1e-6f);
        // Points equally far from both ends must add up to 1: QuadInOut gives 0.18 at 0.3 and 0.82
        // at 0.7.
        for (float t : {0.1f, 0.3f, 0.45f}) EXPECT_NEAR(ease(e, t) + ease(e, 1.0f - t), 1.0f, 1e-5f);
    }
}

TEST(Easing, ClockTransitionNames) {
    EXPECT_EQ(platform::transition("linear"), Ease::Linear);
    EXPECT_EQ(platform::transition("easeOut"), Ease::CubicOut);
    EXPECT_EQ(platform::transition("easeIn"), Ease::CubicIn);
    EXPECT_EQ(platform::transition("easeInOut"), Ease::CubicInOut);
    std::string traced;
    // The line arrives as a view, so it is copied into a string that can be looked at after the
    // call.
    auto previous = platform::setTraceSink([&](std::string_view line) { traced = line; });
    // An unknown name is no failure: it yields Linear and leaves a trace that names it.
    EXPECT_EQ(platform::transition("wobble"), Ease::Linear);
    // Put back before traced goes out of scope, because the sink holds a reference to it.
    platform::setTraceSink(previous);
    EXPECT_NE(traced.find("wobble"), std::string::npos);
}

}  // namespace
