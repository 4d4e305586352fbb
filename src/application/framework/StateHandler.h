#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/GameServices.h"
#include "utils/SingletonEnforcer.h"

class AbstractState;
class AbstractTracking;
class AssetStore;
class GameConstants;
class StatePreloader;
class UserData;
namespace platform {
class Host;
}

// The registry of screens and the one way between them. A switch recomputes today's level, sends the target's
// page, lets the old screen hide, covers the stage with the overlay, destroys the old screen and purges its assets,
// makes the new screen and waits for its load, clears every sound, hands it to the host, waits for it to
// initialize, shows it and uncovers the stage.
//
// A setState while a switch runs retargets that switch rather than starting a second one: a screen is hidden
// only when it was shown, a screen made for the earlier target and not shown yet is destroyed without hide(),
// and the overlay never swaps screens before it is fully opaque. The switch waits only for the load its own
// screen started, never for another load's completion.
class StateHandler final {
public:
    // Makes a screen with the services the state machine was given.
    using StateFactory = std::function<std::shared_ptr<AbstractState>(const GameServices&)>;

    static constexpr double TRANSITION_IN_TIME = 0.5;
    static constexpr double TRANSITION_OUT_TIME = 0.2;
    static constexpr double DESTROY_DELAY = 0.1;
    static constexpr double SETTLE_DELAY = 0.1;

    // Where a switch stands; Idle when none runs.
    enum class Phase { Idle, Hiding, Covering, Destroying, Loading, Settling, WaitingInit, Uncovering };

    StateHandler(SingletonEnforcer, const GameServices& services);
    ~StateHandler();
    StateHandler(const StateHandler&) = delete;
    StateHandler& operator=(const StateHandler&) = delete;

    // Made on first use with the services start-up installed.
    static StateHandler& getInstance();
    static bool hasInstance();
    // Test-only: destroys the current screen and drops the instance.
    static void resetInstanceForTests();

    // The page view a switch to a screen sends, from the player's data at the moment of the switch.
    using PageView = std::function<void(AbstractTracking&, const UserData&)>;

    // An id that is registered already keeps its first class; a screen without a page view sends none.
    void addState(const std::string& id, StateFactory factory, PageView pageView = {});
    template <typename State>
    void addState(const std::string& id) {
        addState(id, [](const GameServices& services) { return std::make_shared<State>(services); });
    }
    bool hasState(const std::string& id) const { return _states.count(id) != 0; }
    // Where a reset falls back to when it has no screen to return to.
    void setStartState(std::string id) { _startStateName = std::move(id); }

    // Starts a switch and returns at once; false (and nothing but today's level changes) for an unknown id.
    bool setState(const std::string& id, bool useTransition = true);
    // The id of the last successful setState, from the moment of that call.
    const std::string& currentStateName() const { return _currentStateName; }
    AbstractState* currentState() const { return _currentState.get(); }
    Phase phase() const { return _phase; }
    bool isSwitching() const { return _phase != Phase::Idle; }

    // Steps of the switch.
    void onChangedState();
    void showTransition();
    void hideTransition();

    void hardResetState();
    void pulseTransition();
    void startGame(int level = 1);
    void restartLevel() {}

    // The overlay has faded fully in; a switch has completed.
    platform::Signal<> onTransitionInSignal;
    platform::Signal<> onTransitionOutSignal;

    // The overlay (null before the first setState) and whether it is on the stage.
    StatePreloader* transition() const { return _transition.get(); }
    bool isTransitionShown() const { return _transitionShown; }

    // The switch's own waits are bound to it.
    const platform::Lifetime& lifetime() const { return _lifetime; }

private:
    void doTracking(const std::string& id);
    void beginSwitch();
    void onOldStateHidden();
    void _swapStateOnTransition();
    void _setNewState();
    void destroyPrevState();
    void createNewState();
    void _onAssetLoadComplete();
    void _onTransitionOut();
    void abandonUnshownState();
    void cancelWaits();

    GameServices _services;
    platform::Host& _host;
    GameConstants& _gameconstants;
    UserData& _userdata;
    AssetStore& _assetstore;

    std::map<std::string, StateFactory> _states;
    std::map<std::string, PageView> _pageViews;
    std::string _startStateName;
    std::string _currentStateName;
    StateFactory _nextState;
    std::string _nextStateName;
    std::shared_ptr<AbstractState> _currentState;
    bool _currentShown = false;
    bool _useTransition = true;
    Phase _phase = Phase::Idle;
    // Grows at every step that hands control to a screen, so a step can tell that the screen re-entered.
    std::uint64_t _generation = 0;

    std::shared_ptr<StatePreloader> _transition;
    bool _transitionShown = false;

    platform::ScopedConnection _hideWait;
    platform::ScopedConnection _swapWait;
    platform::ScopedConnection _loadWait;
    platform::ScopedConnection _initWait;
    platform::TweenHandle _delay;
    platform::Lifetime _lifetime;
};
