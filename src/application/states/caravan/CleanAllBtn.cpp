#include "application/states/caravan/CleanAllBtn.h"

#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Image.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/Tween.h"

#include "application/framework/assets/AssetStore.h"

CleanAllBtn::CleanAllBtn(const GameServices& services) : _services(services) {
    auto atlas = AssetStore::getInstance().mainAssetsManager->getTextureAtlas("new_main");
    _up = atlas ? atlas->getTexture("cleanUp") : nullptr;
    _down = atlas ? atlas->getTexture("cleanDown") : nullptr;
    if (!_up || !_down) throw std::invalid_argument("CleanAllBtn: no cleanUp or cleanDown");
    _picture = std::make_shared<platform::Image>(_up);
    addChild(_picture);
    setName("btnCleanAll");
}

CleanAllBtn::~CleanAllBtn() = default;

void CleanAllBtn::setUpEventListener() {
    if (!_listening.connected()) _listening = onTouch.add([this](platform::TouchEvent& e) { touchHandler(e); });
}

void CleanAllBtn::disableEventListener() { _listening.disconnect(); }

void CleanAllBtn::touchHandler(platform::TouchEvent& event) {
    for (const platform::Touch& touch : event.touches) {
        if (!touch.isTouching(this)) continue;
        if (touch.phase == platform::TouchPhase::Began && !_countDown) {
            _touchId = touch.id;
            _picture->setTexture(_down);
            platform::TweenOptions options;
            options.onUpdate = [this] {
                if (_countDown) cleanAllCountDownSignal.dispatch("RUNNING", _countDown->progress());
            };
            options.onComplete = [this] { complete(); };
            _countDown = _services.clock.tween(this, COUNT_DOWN_TIME, {}, std::move(options));
            cleanAllCountDownSignal.dispatch("STARTED", 0.0);
        } else if (touch.phase == platform::TouchPhase::Ended && touch.id == _touchId && _countDown) {
            stop();
        }
    }
}

void CleanAllBtn::stop() {
    _services.clock.removeTweens(this);
    _countDown.reset();
    _touchId = -1;
    _picture->setTexture(_up);
    cleanAllCountDownSignal.dispatch("STOPPED", 0.0);
}

void CleanAllBtn::complete() {
    _services.clock.removeTweens(this);
    _countDown.reset();
    _touchId = -1;
    _picture->setTexture(_up);
    cleanAllCountDownSignal.dispatch("COMPLETED", 1.0);
}
