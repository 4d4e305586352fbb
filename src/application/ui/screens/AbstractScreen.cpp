/*
 * Keeps what the overlay screens share: a showing flag with its signals, placement on the stage,
 * and loading of state assets on demand. A load request looks in the state asset manager first,
 * and queues files and starts a load only when the asset is absent. The callback of such a load
 * hangs on a connection held in _loads, which destroy() cuts.
 */
#include "application/ui/screens/AbstractScreen.h"

#include <algorithm>
#include <cctype>

#include "platform/host/Host.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

AbstractScreen::AbstractScreen(std::string screenId, const GameServices& services)
    : id(std::move(screenId)), _services(services), _host(&services.host) {}

AbstractScreen::~AbstractScreen() = default;

void AbstractScreen::show() {
    isShowing = true;
    onShow.dispatch();
}

void AbstractScreen::hide() {
    isShowing = false;
    onHide.dispatch();
}

void AbstractScreen::centerOnStage(float width, float height) {
    const GameConstants& constants = GameConstants::getInstance();
    const float w = width > 0.0f ? width : platform::Sprite::width();
    const float h = height > 0.0f ? height : platform::Sprite::height();
    // The cast to int drops the fraction, so the screen lands on whole units: a stage 1001 wide
    // and a screen 500 wide give 250.5, and x becomes 250.
    setX(float(int((float(constants.stageWidth) - w) / 2.0f)));
    setY(float(int((float(constants.stageHeight) - h) / 2.0f)));
}

std::shared_ptr<platform::TextureAtlas> AbstractScreen::getTextureAtlas(const std::string& name) const {
    return _assetstore ? _assetstore->stateAssetsManager->getTextureAtlas(name) : nullptr;
}

std::shared_ptr<platform::Texture> AbstractScreen::getTexture(const std::string& name) const {
    return _assetstore ? _assetstore->stateAssetsManager->getTexture(name) : nullptr;
}

void AbstractScreen::loadTextureAtlas(const std::string& name, const std::string& folderTemplate,
                                      std::function<void()> callback) {
    // Without an asset store the request ends here and callback is not called.
    if (!_assetstore) return;
    if (getTextureAtlas(name)) {
        if (callback) callback();
        return;
    }
    auto& helper = *_assetstore->assetPathHelper;
    _assetstore->stateAssetsManager->enqueue(helper.addPath(name + ".png", folderTemplate));
    _assetstore->stateAssetsManager->enqueue(helper.addPath(name + ".xml", folderTemplate));
    loadStateFiles(std::move(callback));
}

void AbstractScreen::loadTexture(const std::string& name, const std::string& folderTemplate,
                                 std::function<void()> callback, const std::string& fileType) {
    if (!_assetstore) return;
    if (_assetstore->stateAssetsManager->hasTexture(name)) {
        if (callback) callback();
        return;
    }
    std::string ending = fileType;
    // The parameter is an unsigned char because tolower() is undefined for negative values other
    // than EOF. "JPG" gives the ending "jpg".
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    _assetstore->stateAssetsManager->enqueue(
        _assetstore->assetPathHelper->addPath(name + "." + ending, folderTemplate));
    loadStateFiles(std::move(callback));
}

void AbstractScreen::loadStateFiles(std::function<void()> callback) {
    // Waits for this load's own completion, not for whichever load of the store ends first.
    const auto load = _assetstore->loadStateAssets(_statehandler->currentStateName());
    // The lambda holds this watch rather than the screen itself, so it can ask whether the screen
    // has ended without touching it. The check comes before the callback, which may use the
    // screen.
    const platform::LifeWatch alive = lifetime().watch();
    _loads += _assetstore->whenLoaded(load, [alive, callback = std::move(callback)] {
        if (alive.ended() || !callback) return;
        callback();
    });
}

void AbstractScreen::destroy() {
    // Cut before the rest is dropped, so a load that ends later finds no callback to run on a
    // torn-down screen.
    _loads.disconnectAll();
    onShow.removeAll();
    onHide.removeAll();
    dropSingletons();
    _host = nullptr;
}
