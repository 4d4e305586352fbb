#pragma once

namespace platform {
class AnimationClock;
class Clock;
class Host;
class Random;
class Renderer;
class SoundManager;
class Stage;
class TweenEngine;
} // namespace platform

// The platform services a screen or component uses, handed to it when it is made. Components keep a copy.
struct GameServices final {
    platform::TweenEngine& tweens;
    platform::AnimationClock& clock;
    platform::SoundManager& sound;
    platform::Stage& stage;
    platform::Renderer& renderer;
    platform::Random& random;
    platform::Clock& time;
    // The frame loop: playing flag, input actions, frame hooks.
    platform::Host& host;

    static GameServices of(platform::Host& host);
};
