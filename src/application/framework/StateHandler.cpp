/*
 * Runs a screen change as a chain of callbacks: a step usually sets _phase, leaves one wait behind
 * (a signal connection or a delayed call) and returns, and that wait runs the next step. The
 * factory in _nextState is called only in createNewState, so setState can change the target until
 * then. Around loadAssets(), the hand-over to the host and show(), a step compares _generation
 * before and after and stops if the screen started another switch meanwhile. cancelWaits() breaks
 * the chain at whichever link it has reached.
 */
#include "application/framework/StateHandler.h"

#include <utility>

#include "platform/core/StartupTrace.h"
#include "platform/core/Trace.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/StatePreloader.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/AbstractState.h"

namespace {
// The slot that getInstance, hasInstance and the test reset share; once it is emptied, the next
// getInstance() builds a new handler.
std::unique_ptr<StateHandler>& instanceSlot() {
    static std::unique_ptr<StateHandler> instance;
    return instance;
}
}  // namespace

StateHandler::StateHandler(SingletonEnforcer, const GameServices& services)
    : _services(services), _host(services.host), _gameconstants(GameConstants::getInstance()),
      _userdata(UserData::getInstance()), _assetstore(AssetStore::getInstance()) {}

StateHandler::~StateHandler() {
    // The screen's teardown below must not step a switch of a state machine that is going.
    cancelWaits();
    if (_transition) {
        _transition->stop();
        _transition->removeFromParent();
    }
    if (_currentState) {
        _currentState->destroy();
        // Cleared only while the host still points at this screen, so another active screen is
        // left in place.
        if (_host.activeScreen() == _currentState.get()) _host.setActiveScreen(nullptr);
    }
}

StateHandler& StateHandler::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<StateHandler>(SingletonEnforcer{}, GameServices::installed());
    return *slot;
}

bool StateHandler::hasInstance() { return instanceSlot() != nullptr; }

void StateHandler::resetInstanceForTests() { instanceSlot().reset(); }

// The early return drops the page view of a repeated id too, so a factory is never paired with a
// page view from a later registration.
void StateHandler::addState(const std::string& id, StateFactory factory, PageView pageView) {
    if (_states.count(id)) {
        platform::traceValues("StateHandler: already registered:", id);
        return;
    }
    _states.emplace(id, std::move(factory));
    if (pageView) _pageViews.emplace(id, std::move(pageView));
}

bool StateHandler::setState(const std::string& id, bool useTransition) {
    _userdata.setTodayDate();
    auto registered = _states.find(id);
    if (registered == _states.end()) {
        platform::traceValues("Not a valid state", id);
        return false;
    }
    _nextState = registered->second;
    _nextStateName = id;
    doTracking(id);
    // The overlay's constructor takes its textures from the main asset manager, so that manager
    // must exist by the first setState with a registered id.
    if (!_transition)
        _transition = std::make_shared<StatePreloader>(static_cast<float>(_gameconstants.stageWidth),
                                                       static_cast<float>(_gameconstants.stageHeight), _host.random());
    _currentStateName = id;
    _useTransition = useTransition;
    // If this call came from inside loadAssets() or show(), the step that called the screen sees
    // the changed number and returns instead of carrying on with the old target.
    ++_generation;

    switch (_phase) {
    case Phase::Idle: beginSwitch(); break;
    case Phase::Hiding:
    case Phase::Covering:
    case Phase::Destroying:
        // Nothing of the new target exists yet: the running switch makes it when it gets there.
        break;
    case Phase::Loading:
    case Phase::Settling:
    case Phase::WaitingInit: abandonUnshownState(); break;
    case Phase::Uncovering:
        // The screen has been shown, so it hides like any other; the overlay stops fading out where it is.
        _host.tweenEngine().killTweensOf(_transition.get());
        beginSwitch();
        break;
    }
    return true;
}

// Runs after setTodayDate(), so the page view reads user data that is already up to date. Each
// accepted setState comes through here, even one that repeats the running target.
void StateHandler::doTracking(const std::string& id) {
    std::shared_ptr<AbstractTracking> tracking = _gameconstants.tracking;
    if (!tracking) return;
    auto pageView = _pageViews.find(id);
    if (pageView != _pageViews.end()) pageView->second(*tracking, _userdata);
}

// The hide signal is connected before hide() is called, because a screen may dispatch it from
// within that call. Without a transition the screen is then destroyed while hide() is still on the
// stack, hence the extra reference in keep.
void StateHandler::beginSwitch() {
    if (!_currentState) {
        onOldStateHidden();
        return;
    }
    _phase = Phase::Hiding;
    _hideWait = _currentState->onHide.addOnce([this] { onOldStateHidden(); });
    std::shared_ptr<AbstractState> keep = _currentState;
    keep->hide();
}

// _useTransition is read here, not when the switch began, so a setState made while the old screen
// hides also decides whether the overlay is used.
void StateHandler::onOldStateHidden() {
    _hideWait.disconnect();
    if (!_useTransition) {
        _setNewState();
        return;
    }
    _phase = Phase::Covering;
    _swapWait = onTransitionInSignal.addOnce([this] { _swapStateOnTransition(); });
    showTransition();
}

// Callers connect _swapWait first, since an overlay that is already opaque and at rest dispatches
// the signal at once. Otherwise the fade lasts in proportion to what is missing: from alpha 0.4 it
// takes 0.5 * (1 - 0.4) = 0.3 seconds, from 0 the full 0.5.
void StateHandler::showTransition() {
    if (!_transition) return;
    platform::TweenEngine& tweens = _host.tweenEngine();
    if (_transitionShown && _transition->alpha() >= 1.0f && !tweens.isTweening(_transition.get())) {
        onTransitionInSignal.dispatch();
        return;
    }
    if (!_transitionShown) {
        _transition->setAlpha(0.0f);
        _transition->start();
        _transitionShown = true;
    }
    // On top of every screen, also when it was left fading out.
    _host.stage().addChild(_transition);
    // A fade cut short goes on from where it stands, so the swap never happens under a see-through overlay.
    const double duration = TRANSITION_IN_TIME * (1.0 - _transition->alpha());
    platform::TweenOptions options;
    options.onComplete = [this] { onTransitionInSignal.dispatch(); };
    tweens.to(_transition.get(), duration, {platform::tweens::alpha(_transition, 1.0f)}, std::move(options));
}

void StateHandler::_swapStateOnTransition() { _setNewState(); }

// Runs twice when there is an old screen: the first pass destroys it and schedules this method
// again after DESTROY_DELAY, the second finds _currentState empty and makes the new screen.
void StateHandler::_setNewState() {
    if (_currentState) {
        destroyPrevState();
        _phase = Phase::Destroying;
        _delay = _host.tweenEngine().delayedCall(
            DESTROY_DELAY, [this] { _setNewState(); }, this);
        return;
    }
    createNewState();
}

// Needs a current screen. _currentState is emptied before destroy() runs, and the delayed second
// pass of _setNewState relies on finding it empty.
void StateHandler::destroyPrevState() {
    std::shared_ptr<AbstractState> old = std::move(_currentState);
    _currentShown = false;
    old->destroy();
    if (_host.activeScreen() == old.get()) _host.setActiveScreen(nullptr);
    // Freed after the frame, never inside its own handlers.
    _host.releaseAfterFrame(std::move(old));
    _assetstore.clearStateManager();
}

void StateHandler::createNewState() {
    _phase = Phase::Loading;
    const std::uint64_t generation = ++_generation;
    std::shared_ptr<AbstractState> screen = _nextState(_services);
    // Stored before loadAssets() runs, so a setState made from inside it finds this screen and can
    // destroy it.
    _currentState = screen;
    _currentShown = false;
    screen->setName(_nextStateName);

    const auto loadBefore = _assetstore.lastStateLoadId();
    const bool loading = screen->loadAssets();
    // Stands before the generation check, so it also runs when loadAssets() has switched away.
    _assetstore.releaseSetAsideStateFiles();
    if (generation != _generation) return;  // loadAssets switched away itself
    const auto load = _assetstore.lastStateLoadId();
    // A load started before the screen was made (its files loaded ahead) counts as the screen's own.
    if (loading && load && _assetstore.isLoadRunning(*load) &&
        (load != loadBefore || _assetstore.checkStateLoaded(_nextStateName))) {
        _loadWait = _assetstore.whenLoaded(*load, [this] { _onAssetLoadComplete(); });
        return;
    }
    platform::trace(loading ? "Alert, loading reported but none started..." : "Alert, no loading...");
    _onAssetLoadComplete();
}

// May run twice for one screen: if the deferred part of the main set is still loading, it waits
// for that and calls itself again, and only then goes on to the hand-over.
void StateHandler::_onAssetLoadComplete() {
    _loadWait.disconnect();
    // Screens may draw the avatar, whose clothes are in the part of the main set loaded after the first frame.
    if (const auto main = _assetstore.deferredMainLoad(); main && _assetstore.isLoadRunning(*main)) {
        _loadWait = _assetstore.whenLoaded(*main, [this] { _onAssetLoadComplete(); });
        return;
    }
    // Sounds the old screen was still fading go only now, once the new screen is ready to take over.
    SoundHandler::getInstance().removeAllSounds();
    _phase = Phase::Settling;
    const std::uint64_t generation = ++_generation;
    if (platform::startupTraceOn()) platform::startupMark(_nextStateName + " handed to the host");
    _host.setActiveScreen(_currentState);
    if (generation != _generation) return;  // initialize() switched away itself
    _host.setPlaying(false);
    _delay = _host.tweenEngine().delayedCall(
        SETTLE_DELAY, [this] { onChangedState(); }, this);
}

// A screen may finish initializing during the settle delay, before anyone listens for its signal,
// so the flag is checked first and the signal awaited only if it is unset.
void StateHandler::onChangedState() {
    if (!_currentState) return;
    _phase = Phase::WaitingInit;
    if (_currentState->isInitialized) {
        hideTransition();
        return;
    }
    _initWait = _currentState->onInitialized.addOnce([this] { hideTransition(); });
}

// The phase is already Uncovering when show() runs, so a setState from inside it hides the screen
// like any shown one. The generation check then keeps this step from starting a fade-out against
// the new switch's fade-in.
void StateHandler::hideTransition() {
    _initWait.disconnect();
    _phase = Phase::Uncovering;
    const std::uint64_t generation = ++_generation;
    if (_currentState) {
        std::shared_ptr<AbstractState> keep = _currentState;
        _currentShown = true;
        if (platform::startupTraceOn()) platform::startupMark(keep->name() + " show");
        keep->show();
        if (generation != _generation) return;  // show() switched away itself
    }
    if (!_transitionShown) {
        _onTransitionOut();
        return;
    }
    platform::TweenOptions options;
    options.onComplete = [this] { _onTransitionOut(); };
    _host.tweenEngine().to(_transition.get(), TRANSITION_OUT_TIME, {platform::tweens::alpha(_transition, 0.0f)},
                           std::move(options));
}

void StateHandler::_onTransitionOut() {
    if (_transitionShown) {
        _transition->stop();
        _transition->removeFromParent();
        // Before the signal, so a listener that starts the next switch finds the overlay off the stage.
        _transitionShown = false;
    }
    // Idle before the dispatch, so a listener's setState starts a fresh switch.
    _phase = Phase::Idle;
    onTransitionOutSignal.dispatch();
}

// Drops a screen that was made but never shown. If the new call wants the overlay and it is not on
// the stage, the stage is covered first and the swap follows; otherwise the swap starts at once.
void StateHandler::abandonUnshownState() {
    cancelWaits();
    if (_useTransition && !_transitionShown) {
        _phase = Phase::Covering;
        _swapWait = onTransitionInSignal.addOnce([this] { _swapStateOnTransition(); });
        showTransition();
        return;
    }
    _setNewState();
}

// _delay holds either the pause after destroying or the settle pause, so one kill covers both.
void StateHandler::cancelWaits() {
    _hideWait.disconnect();
    _swapWait.disconnect();
    _loadWait.disconnect();
    _initWait.disconnect();
    _delay.kill();
}

// With a screen present, a matching name repeats only the last steps, while another name goes
// through setState. With no screen, the current id is made again directly, without hiding,
// covering or tracking; an unregistered id falls back to the start state.
void StateHandler::hardResetState() {
    if (_currentState) {
        if (_currentState->name() == _currentStateName)
            onChangedState();
        else
            setState(_currentStateName.empty() ? _startStateName : _currentStateName);
        return;
    }
    auto registered = _states.find(_currentStateName);
    if (registered == _states.end()) {
        setState(_startStateName);
        return;
    }
    // A _setNewState call still pending from the destroy pause would otherwise find the screen
    // made below and destroy it.
    cancelWaits();
    _nextState = registered->second;
    _nextStateName = _currentStateName;
    createNewState();
}

// Covers and uncovers without a swap: the wait leads to hideTransition(), so the current screen
// stays and gets show() again.
void StateHandler::pulseTransition() {
    if (!_transition) return;
    _phase = Phase::Covering;
    _swapWait = onTransitionInSignal.addOnce([this] { hideTransition(); });
    showTransition();
}

void StateHandler::startGame(int level) { _userdata.setCurrentLevel(level); }
