#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"

class AssetManagerExtended;
class SoundHandler;
class VOProgress;
namespace platform {
class Sprite;
class TweenEngine;
}  // namespace platform

// The voice-over bar at the bottom left of the view, named "voBar": it runs while a voice plays, and a tap on it
// plays the button sound and stops the voice.
class CalendarVoiceOver final {
public:
    CalendarVoiceOver(platform::TweenEngine& tweens, SoundHandler& sound, const AssetManagerExtended& main,
                      platform::Sprite& view, platform::Point stage);
    ~CalendarVoiceOver();
    CalendarVoiceOver(const CalendarVoiceOver&) = delete;
    CalendarVoiceOver& operator=(const CalendarVoiceOver&) = delete;

    // Plays id with the bar running. The tap listening it returns also calls skipped, once per tap; it lasts
    // until the connection is dropped.
    platform::Connection play(const std::string& id, std::function<void()> skipped = {});
    // Stops the voice if one plays.
    void stop();
    // Drops the bar's listener on the sound service.
    void destroy();

    const std::shared_ptr<VOProgress>& bar() const { return _bar; }

private:
    SoundHandler& _sound;
    std::shared_ptr<VOProgress> _bar;
};
