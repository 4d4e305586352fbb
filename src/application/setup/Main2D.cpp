#include "application/setup/Main2D.h"

#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"
#include "platform/sound/SoundManager.h"

#include "application/MobileAssetPathHelper.h"
#include "application/data/GameConstants.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/assets/AssetStore.h"
#include "application/utils/MobilePhotosave.h"

Main2D::Main2D(platform::Host& host, std::shared_ptr<AbstractTracking> tracking)
    : AppSetup(host), _audioPlaybackMode(AUDIO_PLAYBACK_MODE), _tracking(std::move(tracking)) {
    waitForFocusLoss();
}

Main2D::~Main2D() = default;

void Main2D::initAssetStore() {
    AppSetup::initAssetStore();
    _assetStore->assetPathHelper =
        std::make_unique<MobileAssetPathHelper>(scaleFactor(), _host.deviceFacts().installDirectory());
}

void Main2D::initGameSettings() {
    AppSetup::initGameSettings();
    _gc->photoSave = std::make_shared<MobilePhotosave>(_host);
    _gc->tracking = _tracking;
}

void Main2D::waitForFocusLoss() {
    _focus = _host.onFocusLost.addOnce([this] {
        _host.soundManager().pauseAll();
        waitForFocusGain();
    });
}

void Main2D::waitForFocusGain() {
    _focus = _host.onFocusGained.addOnce([this] {
        _host.soundManager().resumeAll();
        waitForFocusLoss();
    });
}
