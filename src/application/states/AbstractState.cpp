#include "application/states/AbstractState.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/WindowManager.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

#include "platform/host/Host.h"

#include <cmath>

namespace {
double halfDiagonal(double halfWidth, double halfHeight) {
    return halfHeight / std::sin(std::atan2(halfHeight, halfWidth));
}
} // namespace

AbstractState::AbstractState()
    : STAGEWIDTH(GameConstants::getInstance().stageWidth),
      STAGEHEIGHT(GameConstants::getInstance().stageHeight),
      HALF_STAGEWIDTH(STAGEWIDTH / 2.0),
      HALF_STAGEHEIGHT(STAGEHEIGHT / 2.0),
      HALF_STAGEDIAGONAL(halfDiagonal(HALF_STAGEWIDTH, HALF_STAGEHEIGHT)),
      _gameconstants(&GameConstants::getInstance()),
      _statehandler(&StateHandler::getInstance()),
      _assetstore(&AssetStore::getInstance()),
      _userdata(&UserData::getInstance()),
      _soundHandler(&SoundHandler::getInstance()),
      _windowManager(&WindowManager::getInstance()),
      _host(platform::Host::current()),
      _services(GameServices::of(*_host)),
      _view(std::make_shared<platform::Sprite>()) {}

AbstractState::~AbstractState() = default;

// The view exists from construction, so the host can stage it before initialize().
void AbstractState::initialize() {}

void AbstractState::update(double) {}

bool AbstractState::loadAssets() { return false; }

void AbstractState::show() { onShow.dispatch(); }

void AbstractState::hide() { onHide.dispatch(); }

void AbstractState::onInitComplete() {
    isInitialized = true;
    onInitialized.dispatch();
}

void AbstractState::destroy() {
    if (isDestroyed) return;
    isDestroyed = true;
    _view->removeChildren(true);
    if (_windowManager) {
        _windowManager->onScreenHide.removeAll();
        _windowManager->onScreenShow.removeAll();
        _windowManager->hideAllScreens();
    }
    onInitialized.removeAll();
    onShow.removeAll();
    onHide.removeAll();
    _gameconstants = nullptr;
    _statehandler = nullptr;
    _assetstore = nullptr;
    _userdata = nullptr;
    _soundHandler = nullptr;
    _windowManager = nullptr;
}
