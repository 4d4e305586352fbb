#pragma once

#include <string_view>

namespace platform {

// Easing curves. After Linear, every family comes as In, Out, InOut in that order (Easing.cpp relies on it).
enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The tween engine's easing when a tween names none.
inline constexpr Ease DEFAULT_EASE = Ease::QuadOut;

// Eased value of t in [0, 1] (clamped): exactly 0 at 0 and 1 at 1; elastic and back overshoot in between.
float ease(Ease kind, float t);

// The animation clock's named transitions: "linear", "easeIn", "easeOut", "easeInOut" (the eased ones cubic).
// An unknown name is traced and gives Linear.
Ease transition(std::string_view name);

}  // namespace platform
