#include "application/framework/WindowManager.h"

#include "platform/core/Clock.h"
#include "platform/core/Trace.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

#include "application/ui/screens/AbstractScreen.h"

namespace {
std::unique_ptr<WindowManager>& instance() {
    static std::unique_ptr<WindowManager> manager;
    return manager;
}
}  // namespace

WindowManager& WindowManager::getInstance() {
    auto& manager = instance();
    if (!manager) manager = std::make_unique<WindowManager>(SingletonEnforcer{}, GameServices::installed());
    return *manager;
}

bool WindowManager::hasInstance() { return instance() != nullptr; }

void WindowManager::resetInstanceForTests() { instance().reset(); }

WindowManager::WindowManager(SingletonEnforcer, const GameServices& services) : _services(services) {
    _cover = std::make_shared<platform::Quad>(_services.stage.stageWidth(), _services.stage.stageHeight(), 0x000000);
    _cover->setAlpha(0.0f);
    // Always touchable: while it is on the stage nothing below it may take a touch.
    _cover->setTouchable(true);
}

// The auto-close call and the cover's fades end with the manager and the cover.
WindowManager::~WindowManager() {
    // A screen's teardown must not reach the manager that is going.
    _screenListening.disconnectAll();
    for (auto* screen : {&_currentScreen, &_nextScreen}) {
        if (!*screen) continue;
        (*screen)->destroy();
        (*screen)->removeFromParent(true);
    }
    _cover->removeFromParent();
}

void WindowManager::addScreen(const std::string& id, ScreenFactory factory) { _screens[id] = std::move(factory); }

std::shared_ptr<AbstractScreen> WindowManager::showScreen(const std::string& id, bool closeOnTouchOutside,
                                                          bool autoClose, double autoCloseTime) {
    auto found = _screens.find(id);
    std::shared_ptr<AbstractScreen> screen =
        found != _screens.end() && found->second ? found->second(id, _services) : nullptr;
    if (!screen) {
        platform::traceValues("No screen named", id);
        return nullptr;
    }
    // A screen still waiting for its turn is replaced; it was never shown, but it is destroyed all the same.
    if (_nextScreen) release(std::exchange(_nextScreen, nullptr));
    _nextScreen = screen;
    _nextId = id;

    setAutoCloseTime(autoCloseTime);
    setAutoClose(autoClose);
    setCloseOnTouchOutside(closeOnTouchOutside);

    if (_currentScreen) {
        _currentScreen->hide();
    } else {
        fadeCoverIn();
        showNextScreen();
    }
    return screen;
}

void WindowManager::showNextScreen() {
    if (!_nextScreen) return;
    std::shared_ptr<AbstractScreen> screen = std::exchange(_nextScreen, nullptr);
    _nextId.clear();
    _currentScreen = screen;
    _services.stage.addChild(screen);
    std::weak_ptr<AbstractScreen> weak = screen;
    _screenListening += screen->onShow.add([this, weak] {
        if (auto shown = weak.lock()) onScreenShow.dispatch(shown->id);
    });
    _screenListening += screen->onHide.add([this, weak] {
        if (auto hidden = weak.lock()) screenHidden(hidden);
    });
    screen->show();
    _shownAt = now();
    // Armed here rather than when the flag is written, so a replacing screen keeps its own auto-close.
    if (_autoClose && _currentScreen == screen) armAutoClose();
}

void WindowManager::screenHidden(const std::shared_ptr<AbstractScreen>& screen) {
    if (screen != _currentScreen) return;
    _autoCloseCall.kill();
    _screenListening.disconnectAll();
    _currentScreen.reset();
    const std::string id = screen->id;
    release(screen);
    onScreenHide.dispatch(id);
    if (_nextScreen)
        showNextScreen();
    else
        fadeCoverOut();
}

void WindowManager::hideAllScreens() {
    _autoCloseCall.kill();
    setCloseOnTouchOutside(false);
    if (_nextScreen) release(std::exchange(_nextScreen, nullptr));
    _nextId.clear();
    if (_currentScreen) _currentScreen->hide();
}

void WindowManager::setCloseOnTouchOutside(bool on) {
    _closeOnTouchOutside = on;
    _coverTouch.disconnect();
    if (on) _coverTouch = _cover->onTouch.add([this](platform::TouchEvent& event) { coverTouched(event); });
}

void WindowManager::setAutoClose(bool on) {
    _autoClose = on;
    _autoCloseCall.kill();
    // While a replacement waits, its time starts when it shows: armed now, it would close the screen it waits for.
    if (on && _currentScreen && !_nextScreen) armAutoClose();
}

void WindowManager::armAutoClose() {
    _autoCloseCall.kill();
    _autoCloseCall = _services.tweens.delayedCall(
        _autoCloseTime, [this] { hideAllScreens(); }, this);
}

void WindowManager::fadeCoverIn() {
    auto& tweens = _services.tweens;
    // A fade-out still running would take the cover off the stage.
    tweens.killTweensOf(_cover.get());
    _cover->readjustSize(_services.stage.stageWidth(), _services.stage.stageHeight());
    _cover->setAlpha(0.0f);
    _services.stage.addChild(_cover);
    tweens.to(_cover.get(), COVER_FADE_IN, {platform::tweens::alpha(_cover, COVER_ALPHA)});
}

void WindowManager::fadeCoverOut() {
    if (_currentScreen) return;
    platform::TweenOptions options;
    std::weak_ptr<platform::Quad> cover = _cover;
    options.onComplete = [cover] {
        if (auto held = cover.lock()) held->removeFromParent();
    };
    _services.tweens.to(_cover.get(), COVER_FADE_OUT, {platform::tweens::alpha(_cover, 0.0f)}, std::move(options));
}

void WindowManager::coverTouched(platform::TouchEvent& event) {
    if (!_closeOnTouchOutside || !_currentScreen) return;
    if (!event.getTouch(_cover.get(), platform::TouchPhase::Began)) return;
    if (now() - _shownAt < TOUCH_GUARD_MS) return;
    hideAllScreens();
}

void WindowManager::release(std::shared_ptr<AbstractScreen> screen) {
    screen->destroy();
    screen->removeFromParent(true);
    // Freed after the frame: the screen may still be inside its own hide().
    _services.host.releaseAfterFrame(std::move(screen));
}

std::int64_t WindowManager::now() const { return _services.time.milliseconds(); }
