/*
 * Gives screens their common life: sizes and services taken at construction, signals for each
 * phase and a teardown that runs once. The base initialize() does nothing, so a derived screen
 * must call onInitComplete() itself.
 */
#include "application/states/AbstractState.h"

#include <cmath>

#include "application/data/GameConstants.h"
#include "application/framework/WindowManager.h"

namespace {
// Distance from the centre to a corner, by way of the angle: for 400 and 300 the sine is 0.6, and
// 300 / 0.6 = 500. The height must be above zero, or this divides zero by zero.
double halfDiagonal(double halfWidth, double halfHeight) {
    return halfHeight / std::sin(std::atan2(halfHeight, halfWidth));
}
}  // namespace

// Members are set in the header's order, which must keep full sizes before halves and halves
// before the diagonal. The sizes are fixed for this screen's life.
AbstractState::AbstractState(const GameServices& services)
    : STAGEWIDTH(GameConstants::getInstance().stageWidth), STAGEHEIGHT(GameConstants::getInstance().stageHeight),
      HALF_STAGEWIDTH(STAGEWIDTH / 2.0), HALF_STAGEHEIGHT(STAGEHEIGHT / 2.0),
      HALF_STAGEDIAGONAL(halfDiagonal(HALF_STAGEWIDTH, HALF_STAGEHEIGHT)),
      _windowManager(&WindowManager::getInstance()), _host(&services.host), _services(services),
      _view(std::make_shared<platform::Sprite>()) {}

AbstractState::~AbstractState() = default;

// The view exists from construction, so the host can stage it before initialize().
void AbstractState::initialize() {}

void AbstractState::update(double) {}

bool AbstractState::loadAssets() { return false; }

void AbstractState::show() { onShow.dispatch(); }

// Signals at once; an override with a closing animation has to call this, or dispatch onHide, when
// it ends.
void AbstractState::hide() { onHide.dispatch(); }

void AbstractState::onInitComplete() {
    // Set before the signal, so listeners that test the flag find it true.
    isInitialized = true;
    onInitialized.dispatch();
}

platform::TweenHandle AbstractState::tween(const void* key, double duration,
                                           std::vector<platform::TweenProperty> properties,
                                           platform::TweenOptions options) {
    // The lifetime is the screen's own whatever the key points to, so destroy() ends the tween
    // even when its key is another object.
    return _services.tweens.to(platform::TweenTarget(key, _lifetime), duration, std::move(properties),
                               std::move(options));
}

platform::TweenHandle AbstractState::sequence(const void* key, std::vector<platform::Tween> steps,
                                              platform::SequenceOptions options) {
    return _services.tweens.sequence(platform::TweenTarget(key, _lifetime), std::move(steps), std::move(options));
}

platform::TweenHandle AbstractState::delayedCall(double seconds, std::function<void()> fn) {
    return _services.tweens.delayedCall(seconds, std::move(fn), this);
}

void AbstractState::destroy() {
    if (isDestroyed) return;
    // Set before onDestroy(), so a destroy() called from within the teardown returns at once.
    isDestroyed = true;
    // Runs while the tweens, slots, view and window manager are all still usable.
    onDestroy();
    _lifetime.end();
    _slots.disconnectAll();
    _view->removeChildren(true);
    // Ends the view's own tweens and listeners too; the host still holds it until the switch takes it off.
    _view->dispose();
    if (_windowManager) _windowManager->hideAllScreens();
    // Drops what others attached to this screen's own signals, so a later hide() reaches nobody.
    onInitialized.removeAll();
    onShow.removeAll();
    onHide.removeAll();
    dropSingletons();
    _windowManager = nullptr;
}
