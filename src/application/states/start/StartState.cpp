#include "application/states/start/StartState.h"

#include "application/data/GameConstants.h"

#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>

StartState::StartState(const GameServices& services)
    : PlaceholderState(services, STATENAME, 0x1F3A5F, {{"CalendarState"}, {"ParentsState"}}) {}

void StartState::initialize() {
    PlaceholderState::initialize();
    std::shared_ptr<platform::Texture> picture = _gameconstants->startupImageTexture;
    if (!picture || picture->width() <= 0.0f || picture->height() <= 0.0f) return;
    // The same cover-and-centre rule as on the native layer, in stage units, so it lands on the native picture.
    const float width = static_cast<float>(STAGEWIDTH), height = static_cast<float>(STAGEHEIGHT);
    float scale = 1.0f;
    if (picture->width() < width || picture->height() < height)
        scale = std::max(height / picture->height(), width / picture->width());
    _startupImage = std::make_shared<platform::Image>(picture);
    _startupImage->setScale(scale);
    _startupImage->setPosition((width - picture->width() * scale) / 2.0f, (height - picture->height() * scale) / 2.0f);
    _startupImage->setTouchable(false);
    view().addChild(_startupImage);
}

void StartState::show() {
    PlaceholderState::show();
    if (!_startupImage) return;
    platform::TweenOptions options;
    std::weak_ptr<platform::Image> image = _startupImage;
    options.onComplete = [image] {
        if (auto shown = image.lock()) shown->removeFromParent();
    };
    services().tweens.to(_startupImage.get(), STARTUP_FADE, {platform::tweens::alpha(_startupImage, 0.0f)},
                         std::move(options));
}

void StartState::destroy() {
    if (isDestroyed) {
        PlaceholderState::destroy();
        return;
    }
    if (_startupImage) services().tweens.killTweensOf(_startupImage.get());
    _startupImage.reset();
    // The picture is shown once per run.
    if (_gameconstants) _gameconstants->startupImageTexture.reset();
    PlaceholderState::destroy();
}
