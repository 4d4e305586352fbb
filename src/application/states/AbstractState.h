#pragma once

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/host/HostedScreen.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/GameServices.h"
#include "application/framework/SingletonPointers.h"

class WindowManager;
namespace platform {
class Host;
}

// The base of every screen. A screen is made anew on every visit: loadAssets() queues its files, the host hands
// it the stage and calls initialize(), which ends in onInitComplete(); then show(), update() every frame while the
// host plays, hide(), which ends by dispatching onHide, and destroy(), which acts once. The state machine makes it
// with the game's services; tweens and delayed calls targeting the screen end with its destroy().
class AbstractState : public platform::HostedScreen, protected SingletonPointers {
public:
    explicit AbstractState(const GameServices& services);
    ~AbstractState() override;
    AbstractState(const AbstractState&) = delete;
    AbstractState& operator=(const AbstractState&) = delete;

    // The screen's display subtree, which the host puts at the bottom of the stage.
    platform::DisplayObjectPtr displayObject() override { return _view; }
    void initialize() override;
    // timeDelta in seconds.
    void update(double timeDelta) override;

    // True when the state machine must wait for the asset store's loadComplete of the load this started.
    virtual bool loadAssets();
    virtual void show();
    virtual void hide();
    // Acts once: runs onDestroy(), then ends the screen's life (its tweens and delayed calls with it), drops the
    // slots the screen added through slots() and no other listener, disposes the view and hides the overlays.
    // A screen's own teardown goes in onDestroy().
    void destroy();
    const platform::Lifetime& lifetime() const { return _lifetime; }

    const std::string& name() const { return _view->name(); }
    void setName(std::string name) { _view->setName(std::move(name)); }

    bool isDestroyed = false;
    bool isInitialized = false;
    platform::Signal<> onInitialized;
    platform::Signal<> onShow;
    platform::Signal<> onHide;

protected:
    // The screen's own teardown: only steps with effects beyond the screen (sounds, store writes, icon redraws) or
    // that break a shared-pointer cycle; what the lifetime and the view's dispose() end needs nothing here.
    virtual void onDestroy() {}
    // Sets isInitialized and dispatches onInitialized.
    void onInitComplete();
    platform::Sprite& view() { return *_view; }
    // The clocks, tween engine, sound manager, stage, renderer and random source this screen works with.
    const GameServices& services() const { return _services; }
    // The screen's own listeners on shared services (window manager, sound, store): destroy() drops them.
    platform::ConnectionGroup& slots() { return _slots; }
    // The screen's own timers: keyed by `key` for overwrite and killTweensOf, ended with the screen's life, so
    // teardown never has to kill them.
    platform::TweenHandle tween(const void* key, double duration, std::vector<platform::TweenProperty> properties,
                                platform::TweenOptions options = {});
    platform::TweenHandle sequence(const void* key, std::vector<platform::Tween> steps,
                                   platform::SequenceOptions options = {});
    platform::TweenHandle delayedCall(double seconds, std::function<void()> fn);

    static constexpr double PI = std::numbers::pi;
    static constexpr double HALF_PI = std::numbers::pi / 2.0;
    static constexpr double TWO_PI = std::numbers::pi * 2.0;
    static constexpr double TORAD = std::numbers::pi / 180.0;
    static constexpr double TODEG = 180.0 / std::numbers::pi;

    const double STAGEWIDTH;
    const double STAGEHEIGHT;
    const double HALF_STAGEWIDTH;
    const double HALF_STAGEHEIGHT;
    const double HALF_STAGEDIAGONAL;

    // Dropped by destroy(), like the singletons of SingletonPointers.
    WindowManager* _windowManager;
    // The services' host, kept for the screens that drive the loop.
    platform::Host* _host;
    GameServices _services;

private:
    std::shared_ptr<platform::Sprite> _view;
    platform::ConnectionGroup _slots;
    platform::Lifetime _lifetime;
};
