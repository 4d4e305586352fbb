#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/GameServices.h"
#include "utils/SingletonEnforcer.h"

class AbstractScreen;
namespace platform {
class Quad;
class TouchEvent;
}  // namespace platform

// Shows modal overlay screens one at a time above the current screen, on a dimming cover that takes every
// touch meant for what lies below. It can close a screen on a touch outside it or after a time.
class WindowManager final {
public:
    using ScreenFactory =
        std::function<std::shared_ptr<AbstractScreen>(const std::string& id, const GameServices& services)>;

    // Touches on the cover are ignored this long after a screen shows, so the tap that opened it does not close it.
    static constexpr std::int64_t TOUCH_GUARD_MS = 2000;
    static constexpr float COVER_ALPHA = 0.7f;
    static constexpr double COVER_FADE_IN = 0.5;
    static constexpr double COVER_FADE_OUT = 0.3;

    // Works on the stage, tweens and clock of the services; getInstance() makes it with the installed ones.
    WindowManager(SingletonEnforcer, const GameServices& services);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    static WindowManager& getInstance();
    static bool hasInstance();
    // Test-only: drops the instance with its screens and cover.
    static void resetInstanceForTests();

    // Registers or replaces the screen made for an id.
    void addScreen(const std::string& id, ScreenFactory factory);
    template <typename Screen>
    void addScreen(const std::string& id) {
        addScreen(id, [](const std::string& screenId, const GameServices& services) {
            return std::make_shared<Screen>(screenId, services);
        });
    }

    // The new screen, shown at once or, while another shows, once that one has hidden; null (traced) for an id
    // that is not registered, which changes nothing.
    std::shared_ptr<AbstractScreen> showScreen(const std::string& id, bool closeOnTouchOutside = false,
                                               bool autoClose = false, double autoCloseTime = 5.0);
    // Hides the current screen and drops the one waiting to follow it.
    void hideAllScreens();
    bool hasScreen() const { return _currentScreen != nullptr; }
    const std::shared_ptr<AbstractScreen>& currentScreen() const { return _currentScreen; }
    const std::shared_ptr<AbstractScreen>& nextScreen() const { return _nextScreen; }

    bool closeOnTouchOutside() const { return _closeOnTouchOutside; }
    void setCloseOnTouchOutside(bool on);
    // Writing cancels a pending auto-close; true arms hideAllScreens() autoCloseTime seconds after the screen
    // shows (at once when one is showing).
    bool autoClose() const { return _autoClose; }
    void setAutoClose(bool on);
    double autoCloseTime() const { return _autoCloseTime; }
    void setAutoCloseTime(double seconds) { _autoCloseTime = seconds; }

    const std::shared_ptr<platform::Quad>& cover() const { return _cover; }

    platform::Signal<const std::string&> onScreenShow;
    platform::Signal<const std::string&> onScreenHide;

    // The auto-close call is bound to the manager.
    const platform::Lifetime& lifetime() const { return _lifetime; }

private:
    void showNextScreen();
    void screenHidden(const std::shared_ptr<AbstractScreen>& screen);
    void armAutoClose();
    void fadeCoverIn();
    void fadeCoverOut();
    void coverTouched(platform::TouchEvent& event);
    // Destroys a screen and lets go of it after the current dispatch, so one can hide from its own handlers.
    void release(std::shared_ptr<AbstractScreen> screen);
    std::int64_t now() const;

    GameServices _services;
    std::map<std::string, ScreenFactory> _screens;
    std::shared_ptr<AbstractScreen> _currentScreen;
    std::shared_ptr<AbstractScreen> _nextScreen;
    std::string _nextId;
    std::shared_ptr<platform::Quad> _cover;
    bool _closeOnTouchOutside = false;
    bool _autoClose = false;
    double _autoCloseTime = 5.0;
    std::int64_t _shownAt = 0;
    platform::TweenHandle _autoCloseCall;
    platform::ConnectionGroup _screenListening;
    platform::ScopedConnection _coverTouch;
    platform::Lifetime _lifetime;
};
