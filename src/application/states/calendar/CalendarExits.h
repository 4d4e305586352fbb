#pragma once

#include <functional>
#include <memory>

#include "platform/core/Signal.h"

class AssetManagerExtended;
namespace platform {
class Button;
class Sprite;
class TweenEngine;
}  // namespace platform

// The two ways off the road, fading in at the top corners: the caravan on the right, home on the left.
class CalendarExits final {
public:
    // The screens' own ids.
    static const char* const CARAVAN;
    static const char* const HOME;

    // leave is called with the screen a press leads to.
    CalendarExits(platform::TweenEngine& tweens, const AssetManagerExtended& main, platform::Sprite& view,
                  float stageWidth, std::function<void(const char* screen)> leave);
    ~CalendarExits();
    CalendarExits(const CalendarExits&) = delete;
    CalendarExits& operator=(const CalendarExits&) = delete;

    // Puts fresh buttons up, replacing any that stand.
    void add();
    void remove();

private:
    platform::TweenEngine& _tweens;
    const AssetManagerExtended& _main;
    platform::Sprite& _view;
    float _stageWidth;
    std::function<void(const char*)> _leave;
    std::shared_ptr<platform::Button> _caravanButton;
    std::shared_ptr<platform::Button> _homeButton;
    platform::ConnectionGroup _connections;
};
