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
}  // namespace platform

// The platform services a screen or component uses, handed to it when it is made. Components keep a copy.
struct GameServices final {
    platform::TweenEngine& tweens;
    platform::AnimationClock& clock;
    platform::SoundManager& sound;
    platform::Stage& stage;
    platform::Renderer& renderer;
    platform::Random& random;
    platform::Clock& time;
    // The frame loop: playing flag, input actions, frame hooks, releases after the frame.
    platform::Host& host;

    static GameServices of(platform::Host& host);

    // The record the game's singletons are made with. Start-up installs it before anything asks for it;
    // asking earlier, or after uninstall(), throws std::logic_error.
    static void install(platform::Host& host);
    static void uninstall();
    static bool isInstalled();
    static const GameServices& installed();
};
