#pragma once

#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"

class AssetManagerExtended;
class Van;
namespace platform {
class Button;
class Image;
class Quad;
class Sprite;
class TweenEngine;
}  // namespace platform

// The first visit's intro over the view: a black cover that lifts after 4 s, the presenter's logo fading in and
// out, a close button from 6 s, and the van's 45 s drive from the far end to the first house. After it, a
// player who has not yet made an avatar gets the cover back at 0.85 and one button that leads there.
class CalendarIntro final {
public:
    static constexpr double DAWN_AT = 45.0;
    static constexpr double END_AT = 49.0;

    struct Services {
        platform::TweenEngine& tweens;
        const AssetManagerExtended& assets;
        const AssetManagerExtended& main;
    };
    // Adds the cover to the top of the view.
    CalendarIntro(Services services, platform::Sprite& view, platform::Point stage);
    ~CalendarIntro();
    CalendarIntro(const CalendarIntro&) = delete;
    CalendarIntro& operator=(const CalendarIntro&) = delete;

    // dawn runs at 45 s; end at 49 s and on the close button (true: pressed).
    void play(const std::shared_ptr<Van>& van, float firstHouseX, std::function<void()> dawn,
              std::function<void(bool closePressed)> end);
    // Takes the intro's pictures off and stops its timed steps and the van's drive; false if it had ended already.
    bool finish();
    // The cover at 0.85 after 4 s and the avatar button after 5 s; every press calls pressed.
    void offerFirstRun(std::function<void()> pressed);
    bool firstRunShowing() const;

    const platform::Lifetime& lifetime() const { return _lifetime; }

private:
    Services _services;
    platform::Sprite& _view;
    platform::Point _stage;
    bool _ended = false;
    std::shared_ptr<platform::Quad> _cover;
    std::shared_ptr<platform::Image> _logo;
    std::shared_ptr<platform::Button> _closeButton;
    std::shared_ptr<platform::Button> _firstRunButton;
    platform::ConnectionGroup _connections;
    // The played intro's: its timed steps and the van's drive end with it.
    platform::Lifetime _run;
    platform::Lifetime _lifetime;
};
