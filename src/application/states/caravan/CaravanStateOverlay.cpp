#include "application/states/caravan/CaravanStateOverlay.h"

#include "platform/assets/TextureAtlas.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/framework/assets/AssetStore.h"

namespace {
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t RED = 0xFF0000;
constexpr float ICON_ABOVE_CENTRE = 65.0f;

std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto atlas = AssetStore::getInstance().mainAssetsManager->getTextureAtlas("new_main");
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    if (!texture) throw std::invalid_argument("CaravanStateOverlay: no picture " + name);
    auto image = std::make_shared<platform::Image>(std::move(texture));
    image->setTouchable(false);
    return image;
}
}  // namespace

CaravanStateOverlay::CaravanStateOverlay(const GameServices& services) : _services(services) {
    const float width = services.stage.stageWidth(), height = services.stage.stageHeight();
    _backdrop = std::make_shared<platform::Quad>(width, height, WHITE);
    _backdrop->setName("overlayBackdrop");
    addChild(_backdrop);

    auto atlas = AssetStore::getInstance().mainAssetsManager->getTextureAtlas("new_main");
    auto fill = std::make_shared<ScrollBackground>(
        services.tweens, atlas ? atlas->getTexture("bar_black_and_white") : nullptr, 112, 13, true, false);
    fill->setColor(RED);
    auto frame = picture("sound_bar_frame");
    frame->setPosition(-2.0f, -2.0f);
    _bar = std::make_shared<ProgressBar>(fill, picture("sound_bar_bg"), frame);
    _bar->setTouchable(false);
    _bar->alignPivot();
    _bar->setPosition(width / 2.0f, height / 2.0f);
    _bar->setName("overlayBar");
    addChild(_bar);

    _icon = picture("btn_clean_big");
    _icon->alignPivot();
    _icon->setPosition(width / 2.0f, height / 2.0f - ICON_ABOVE_CENTRE);
    _icon->setName("overlayIcon");
    addChild(_icon);
    setName("overlay");
    setVisible(false);
}

CaravanStateOverlay::~CaravanStateOverlay() = default;

void CaravanStateOverlay::showBlink() {
    _backdrop->setColor(WHITE);
    _backdrop->setAlpha(1.0f);
    _backdrop->setVisible(true);
    _bar->setVisible(false);
    _icon->setVisible(false);
    platform::TweenOptions options;
    options.onStart = [this] { setVisible(true); };
    options.onComplete = [this] { setVisible(false); };
    // The backdrop's tween ends with the backdrop, which lives as long as this overlay.
    _services.tweens.to(_backdrop.get(), BLINK_S, {platform::tweens::alpha(_backdrop, 0.0f)}, std::move(options));
}

bool CaravanStateOverlay::isBlinking() const { return _services.tweens.isTweening(_backdrop.get()); }

void CaravanStateOverlay::showCleanAllIcon() {
    // A running blink would fade the clean-all backdrop out and hide the overlay.
    _services.tweens.killTweensOf(_backdrop.get());
    _backdrop->setColor(BLACK);
    _backdrop->setAlpha(0.5f);
    _backdrop->setVisible(true);
    _bar->startAnimation();
    _bar->setProgress(0.0f);
    _bar->setVisible(true);
    _icon->setVisible(true);
    setVisible(true);
}

void CaravanStateOverlay::showCleanAllProgress(double progress) { _bar->setProgress(static_cast<float>(progress)); }

void CaravanStateOverlay::hideCleanAllIcon() {
    _backdrop->setVisible(false);
    _bar->setVisible(false);
    _bar->stopAnimation();
    _icon->setVisible(false);
    setVisible(false);
}
