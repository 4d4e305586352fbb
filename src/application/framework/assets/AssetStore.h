#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"

#include "application/framework/assets/AssetManagerExtended.h"
#include "application/framework/assets/AssetPathHelper.h"
#include "utils/SingletonEnforcer.h"

namespace platform {
class AnimationClock;
class Host;
class Tween;
}  // namespace platform

// The two asset managers: mainAssetsManager keeps what the whole app uses, stateAssetsManager the current
// screen's files and is purged at every switch. Also the path builder and the load signals.
//
// A purge of the state manager sets its pictures and atlases aside rather than freeing them at once: the next
// screen's load takes the ones it enqueues again (the game and the caravan share the room's sky, shadow and
// furniture) and frees the rest before it starts, so a screen that shares nothing holds nothing of the last.
//
// Loads may overlap (a component loads on demand while another load runs), so every load has its own id:
// loadComplete carries it, isLoading stays true until the last running load has completed, and waiters listen
// for their own id (whenLoaded) rather than for the next completion of any load.
class AssetStore final {
public:
    using LoadId = std::uint64_t;
    // Seconds between a load reaching 100 % and its loadComplete.
    static constexpr double COMPLETE_DELAY = 0.15;

    // The managers take the scale factor; the animation clock times the completions. The store runs the
    // managers' per-frame work from the host's frame hook and reads the install folder from the host.
    AssetStore(SingletonEnforcer, double scaleFactor, platform::AnimationClock& clock, platform::Host& host);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // Made on first use with the scale factor GameConstants holds then, on the live host.
    static AssetStore& getInstance();
    static bool hasInstance();
    // Test-only: drops the instance, cancelling its loads.
    static void resetInstanceForTests();

    // Purges the main manager, then enqueues the list from its last entry to its first, keeping the bitmaps of
    // the entries whose flag is set, and loads it.
    LoadId loadMainAssets(const std::vector<std::string>& list, const std::vector<bool>& keepBitmap = {});
    // Keeps part of the main set aside, to be loaded into the main manager without a purge by
    // loadDeferredMainAssets: the files the first screen does not show at once wait for its first frame.
    void deferMainAssets(const std::vector<std::string>& list, const std::vector<bool>& keepBitmap = {});
    // Starts the load of the part kept aside; nothing when none is.
    std::optional<LoadId> loadDeferredMainAssets();
    // From deferMainAssets until the deferred load has completed or a purge of the main manager dropped it.
    bool mainAssetsPending() const { return !_deferredList.empty() || _deferredMainLoad.has_value(); }
    // The deferred load while it runs.
    std::optional<LoadId> deferredMainLoad() const { return _deferredMainLoad; }
    bool isMainLoad(LoadId id) const;
    // The load whose loadStart or loadProgress is being dispatched, for listeners that tell loads apart.
    std::optional<LoadId> signalledLoad() const { return _signalledLoad; }

    // Remembers the name and loads whatever the state manager has queued.
    LoadId loadStateAssets(const std::string& name);
    // Whether name was given to the last loadStateAssets.
    bool checkStateLoaded(const std::string& name) const { return _lastStateName && *_lastStateName == name; }
    // Purges the state manager; its loads still running are dropped without a loadComplete. The remembered
    // name goes with the files, so a screen made after the purge (the same one again too) loads its own.
    void clearStateManager();
    // Frees what the last purges set aside and no load has taken, for a screen that loads nothing.
    void releaseSetAsideStateFiles() { stateAssetsManager->releaseSetAside(); }

    bool isLoading() const { return !_loads.empty(); }
    // The id of the last loadStateAssets, so the state machine can wait for the load a screen started.
    std::optional<LoadId> lastStateLoadId() const { return _lastStateLoad; }
    bool isLoadRunning(LoadId id) const { return _loads.count(id) != 0; }
    // Calls fn once when the load of that id completes; nothing when it is dropped. Disconnect to cancel.
    platform::Connection whenLoaded(LoadId id, std::function<void()> fn);

    // The managers' per-frame work, for a store made without a host.
    void update();
    // For runs on a stepped clock (the driver, tests): every load finishes within the frame that starts it, so a
    // script's frames see the same loading whatever the machine's speed.
    void setFinishLoadsInFrame(bool on) { _finishLoadsInFrame = on; }
    static constexpr int FINISH_LOAD_TIMEOUT_S = 20;

    std::unique_ptr<AssetManagerExtended> mainAssetsManager;
    std::unique_ptr<AssetManagerExtended> stateAssetsManager;
    std::unique_ptr<AssetPathHelper> assetPathHelper;
    const double scaleFactor;

    platform::Signal<> loadStart;
    platform::Signal<double> loadProgress;
    platform::Signal<LoadId> loadComplete;
    // Right after the loadComplete of the deferred part of the main set.
    platform::Signal<> mainAssetsLoaded;

private:
    struct Load {
        AssetManagerExtended* manager = nullptr;
        std::shared_ptr<platform::Tween> completion;  // the armed 0.15 s delay
    };
    void enqueueMain(const std::vector<std::string>& list, const std::vector<bool>& keepBitmap);
    LoadId startLoad(AssetManagerExtended& manager);
    void signal(LoadId id, const std::function<void()>& dispatch);
    void dropLoads(AssetManagerExtended& manager);

    platform::AnimationClock& _clock;
    std::map<LoadId, Load> _loads;
    LoadId _nextLoad = 1;
    std::optional<std::string> _lastStateName;
    std::optional<LoadId> _lastStateLoad;
    std::vector<std::string> _deferredList;
    std::vector<bool> _deferredKeep;
    std::optional<LoadId> _deferredMainLoad;
    std::optional<LoadId> _signalledLoad;
    bool _finishLoadsInFrame = false;
    platform::ScopedConnection _frameHook;
    // Lets a progress callback notice that the store is gone.
    platform::Lifetime _lifetime;
};
