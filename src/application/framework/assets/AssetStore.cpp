/*
 * Runs the loads of two asset managers and reports them through signals, with one entry in _loads
 * for each running load. startLoad adds the entry, dispatches loadStart and starts the manager; a
 * ratio of 1.0 arms a delayed call that erases the entry and dispatches loadComplete. A purge made
 * here is preceded by dropLoads, so no entry is left waiting for purged files. Listeners may start
 * loads, purge or even destroy the store, which is why callbacks check a LifeWatch and look their
 * id up again after a dispatch.
 */
#include "application/framework/assets/AssetStore.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/core/Trace.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"
#include "platform/tween/AnimationClock.h"

#include "application/data/GameConstants.h"
#include "application/framework/GameServices.h"

namespace {
// A function-local static exists from the first call on, and hasInstance and the reset can look at
// the slot without making a store.
std::unique_ptr<AssetStore>& instanceSlot() {
    static std::unique_ptr<AssetStore> instance;
    return instance;
}
}  // namespace

AssetStore::AssetStore(SingletonEnforcer, double scaleFactor, platform::AnimationClock& clock, platform::Host& host)
    : mainAssetsManager(std::make_unique<AssetManagerExtended>(static_cast<float>(scaleFactor))),
      stateAssetsManager(std::make_unique<AssetManagerExtended>(static_cast<float>(scaleFactor))),
      assetPathHelper(std::make_unique<AssetPathHelper>(scaleFactor)), scaleFactor(scaleFactor), _clock(clock) {
    std::filesystem::path root = host.deviceFacts().installDirectory();
    if (!root.empty()) {
        mainAssetsManager->setRoot(root);
        stateAssetsManager->setRoot(root);
    }
    _frameHook = host.addFrameHook([this](double) { update(); });
}

AssetStore::~AssetStore() {
    // Ended first, so a progress callback that still arrives during destruction returns before it
    // touches the store.
    _lifetime.end();
    // Armed completions capture this, and the clock is only referenced here and may live on, so
    // they are taken off it.
    for (auto& [id, load] : _loads)
        if (load.completion) _clock.remove(load.completion.get());
    _loads.clear();
}

AssetStore& AssetStore::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        const GameServices& services = GameServices::installed();
        slot = std::make_unique<AssetStore>(SingletonEnforcer{}, GameConstants::getInstance().scaleFactor,
                                            services.clock, services.host);
    }
    return *slot;
}

bool AssetStore::hasInstance() { return instanceSlot() != nullptr; }

void AssetStore::resetInstanceForTests() { instanceSlot().reset(); }

AssetStore::LoadId AssetStore::loadMainAssets(const std::vector<std::string>& list,
                                              const std::vector<bool>& keepBitmap) {
    dropLoads(*mainAssetsManager);
    mainAssetsManager->purge();
    // A part deferred for the earlier main set is forgotten, so deferMainAssets has to be called
    // after loadMainAssets, not before it.
    _deferredList.clear();
    _deferredKeep.clear();
    enqueueMain(list, keepBitmap);
    return startLoad(*mainAssetsManager);
}

void AssetStore::enqueueMain(const std::vector<std::string>& list, const std::vector<bool>& keepBitmap) {
    std::vector<std::filesystem::path> paths = assetPathHelper->addAssetsPath(list);
    // Testing before decrementing lets an unsigned index count down to 0 without wrapping: three
    // paths are visited as 2, 1, 0.
    for (std::size_t i = paths.size(); i-- > 0;) {
        // The flag list may be shorter than the paths; missing flags count as false. Keeping comes
        // before enqueueing because the enqueue consults the keep list.
        if (i < keepBitmap.size() && keepBitmap[i]) mainAssetsManager->keepBitmapData(paths[i]);
        mainAssetsManager->enqueue(paths[i]);
    }
}

void AssetStore::deferMainAssets(const std::vector<std::string>& list, const std::vector<bool>& keepBitmap) {
    _deferredList = list;
    _deferredKeep = keepBitmap;
}

std::optional<AssetStore::LoadId> AssetStore::loadDeferredMainAssets() {
    if (_deferredList.empty()) return std::nullopt;
    enqueueMain(_deferredList, _deferredKeep);
    // Cleared before startLoad, so a loadStart listener that calls this method again finds nothing
    // to load twice.
    _deferredList.clear();
    _deferredKeep.clear();
    const LoadId id = startLoad(*mainAssetsManager);
    // A listener of loadStart may have purged the main manager already.
    if (isLoadRunning(id)) _deferredMainLoad = id;
    return id;
}

bool AssetStore::isMainLoad(LoadId id) const {
    // The entry goes when a load completes or is dropped, so the answer is false from then on,
    // even for a main load.
    auto it = _loads.find(id);
    return it != _loads.end() && it->second.manager == mainAssetsManager.get();
}

AssetStore::LoadId AssetStore::loadStateAssets(const std::string& name) {
    // Set before startLoad, so loadStart listeners already find this name in checkStateLoaded;
    // lastStateLoadId changes only after they have run.
    _lastStateName = name;
    LoadId id = startLoad(*stateAssetsManager);
    _lastStateLoad = id;
    return id;
}

void AssetStore::clearStateManager() {
    // Dropping first removes the armed completions, so no loadComplete follows for files the purge
    // takes away.
    dropLoads(*stateAssetsManager);
    stateAssetsManager->purgeSettingAside();
    // The last load id is left as it is; isLoadRunning answers false for it once its load was
    // dropped.
    _lastStateName.reset();
}

platform::Connection AssetStore::whenLoaded(LoadId id, std::function<void()> fn) {
    // The lambda must exist before add can return its connection, so both share a holder that is
    // filled afterwards. Ids are not reused, so asking for a load that has already completed or
    // been dropped does not lead to a call.
    auto connection = std::make_shared<platform::Connection>();
    *connection = loadComplete.add([id, connection, fn = std::move(fn)](LoadId done) {
        if (done != id) return;
        connection->disconnect();
        fn();
    });
    return *connection;
}

void AssetStore::update() {
    for (AssetManagerExtended* manager : {mainAssetsManager.get(), stateAssetsManager.get()}) {
        manager->update();
        if (!_finishLoadsInFrame) continue;
        // Frames of a stepped clock do not follow real time, so the decoding workers are waited for here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(FINISH_LOAD_TIMEOUT_S);
        while (manager->isLoading() && std::chrono::steady_clock::now() < deadline) {
            // Sleeping only when no work is ready keeps the wait from spinning without delaying
            // finished work.
            if (!manager->hasWorkReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            manager->update();
        }
    }
}

AssetStore::LoadId AssetStore::startLoad(AssetManagerExtended& manager) {
    const LoadId id = _nextLoad++;
    // The entry is added before loadStart, so its listeners already see isLoading as true.
    _loads[id] = Load{&manager, nullptr};
    signal(id, [this] { loadStart.dispatch(); });
    const platform::LifeWatch alive = _lifetime.watch();
    manager.loadQueue([this, id, alive](double ratio) {
        // The watch is captured by value because this must not be used once the store is gone.
        if (alive.ended()) return;
        signal(id, [this, ratio] { loadProgress.dispatch(ratio); });
        // Checked again, as a progress listener may have destroyed the store.
        if (alive.ended() || ratio < 1.0) return;
        // The same listener may have purged the manager, so the entry is looked up only now. A
        // completion already armed means 1.0 was reported before, and a second one would be
        // superfluous.
        auto it = _loads.find(id);
        if (it == _loads.end() || it->second.completion) return;
        // std::map keeps an entry at its address while other loads come and go, so the pointer
        // passed along holds until this entry is erased.
        it->second.completion = _clock.delayedCall(COMPLETE_DELAY,
                                                   [this, id] {
                                                       // Leaves the running set first, so a listener sees isLoading as
                                                       // it is after this load.
                                                       if (_loads.erase(id) == 0) return;
                                                       // Noted and reset before the dispatch, so
                                                       // loadComplete listeners find mainAssetsPending
                                                       // without this load.
                                                       const bool deferred = id == _deferredMainLoad;
                                                       if (deferred) _deferredMainLoad.reset();
                                                       const platform::LifeWatch alive = _lifetime.watch();
                                                       loadComplete.dispatch(id);
                                                       if (deferred && !alive.ended()) mainAssetsLoaded.dispatch();
                                                   },
                                                   {&it->second, _lifetime});
    });
    return id;
}

void AssetStore::dropLoads(AssetManagerExtended& manager) {
    for (auto it = _loads.begin(); it != _loads.end();) {
        if (it->second.manager != &manager) {
            ++it;
            continue;
        }
        if (it->second.completion) _clock.remove(it->second.completion.get());
        platform::traceValues("AssetStore: load", it->first, "dropped by a purge");
        // Otherwise mainAssetsPending would stay true for a load that can no longer complete.
        if (it->first == _deferredMainLoad) _deferredMainLoad.reset();
        it = _loads.erase(it);
    }
}

void AssetStore::signal(LoadId id, const std::function<void()>& dispatch) {
    // Signals may nest (a listener starts another load), so the outer load is put back afterwards.
    const std::optional<LoadId> outer = _signalledLoad;
    const platform::LifeWatch alive = _lifetime.watch();
    _signalledLoad = id;
    dispatch();
    // If a listener of load 1 starts load 2, the value goes from 1 to 2 and back to 1, and is
    // empty again after the outermost signal. A store destroyed by a listener must not be written
    // to.
    if (!alive.ended()) _signalledLoad = outer;
}
