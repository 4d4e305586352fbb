/*
 * Fetches material textures by name and loads missing ones on demand for the derived layers.
 * Requests for a name whose load is still running share that load, and their callbacks are held as
 * connections that dispose cuts.
 */
#include "application/states/caravan/MaterialLayer.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"

MaterialLayer::MaterialLayer(const GameServices& services)
    : _services(services), _assetStore(&AssetStore::getInstance()), _gameConstants(&GameConstants::getInstance()),
      _stateHandler(&StateHandler::getInstance()), _userData(&UserData::getInstance()) {}

MaterialLayer::~MaterialLayer() = default;

std::shared_ptr<platform::Texture> MaterialLayer::getStaticTexture(const std::string& name) const {
    if (!_assetStore->stateAssetsManager->hasTexture(name)) return nullptr;
    return _assetStore->stateAssetsManager->getTexture(name);
}

void MaterialLayer::loadStaticTexture(const std::string& name, std::function<void()> callback,
                                      const std::string& fileType) {
    if (getStaticTexture(name)) {
        callback();
        return;
    }
    auto pending = _pending.find(name);
    // Starts a load when there is none for this name or the noted one has ended. A second request
    // during a running load skips the enqueue and just waits for it.
    if (pending == _pending.end() || !_assetStore->isLoadRunning(pending->second)) {
        _assetStore->stateAssetsManager->enqueue(
            _assetStore->assetPathHelper->addPath(name + "." + fileType, TEXTURE_PATH));
        const AssetStore::LoadId id = _assetStore->loadStateAssets(_stateHandler->currentStateName());
        pending = _pending.insert_or_assign(name, id).first;
    }
    const std::string key = name;
    _loads += _assetStore->whenLoaded(pending->second, [this, key, callback = std::move(callback)] {
        // Removed before the callback, so a callback that asks for the same name does not find the
        // finished load. With several waiters the later erases do nothing.
        _pending.erase(key);
        callback();
    });
}

void MaterialLayer::dispose() {
    // A load that ends after the room has gone calls nothing of it.
    _loads.disconnectAll();
    Sprite::dispose();
}
