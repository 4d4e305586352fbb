/*
 * Shows a won item as a card that waits, hidden, for its turn, then falls from startPoint to
 * endPoint while it shrinks and straightens. The textures and both points have to be set before
 * animateIn, which starts a single delayed tween. Its callbacks show the card, report its arrival
 * through reachEndSignal and hide it again.
 */
#include "application/states/game/WonItemCard.h"

#include <numbers>

#include "platform/core/Random.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/assets/AssetManagerExtended.h"
#include "application/states/game/CardSprite3D.h"

namespace {
constexpr double FIRST_DELAY_S = 3.95;
constexpr double DELAY_STEP_S = 0.6;
// Longer than DELAY_STEP_S, so neighbouring cards overlap in the air for 0.2 s.
constexpr double FALL_S = 0.8;
constexpr float START_SCALE = 1.3f;
constexpr float END_SCALE = 0.2f;
constexpr float TILT = 30.0f * std::numbers::pi_v<float> / 180.0f;
}  // namespace

WonItemCard::WonItemCard(const GameServices& services)
    : _services(services), _container(std::make_shared<platform::Sprite>()) {
    addChild(_container);
    setVisible(false);
    setTouchable(false);
}

void WonItemCard::setUpTextures(const AssetManagerExtended& assets, const std::string& thisIconTextureName) {
    // Clears the earlier pictures, so a card can be given another item. A texture that is not
    // found is left out.
    _container->removeChildren(true);
    for (const std::string& name : {std::string(CardSprite3D::FRONTSIDE_BG), thisIconTextureName}) {
        if (auto texture = assets.getTexture(name)) {
            auto image = std::make_shared<platform::Image>(texture);
            // The picture lies centred on the background.
            image->alignPivot();
            _container->addChild(image);
        }
    }
    // Comes after the pictures are added, because the pivot is taken from the card's contents.
    alignPivot();
}

void WonItemCard::animateIn(int thisDelayIndex) {
    // A fall still waiting or running would compete with the new one for the same properties.
    killTweensAndHide();
    setPosition(startPoint.x, startPoint.y);
    setScale(START_SCALE);
    setRotation(_services.random.next() > 0.5 ? -TILT : TILT);
    auto self = std::static_pointer_cast<WonItemCard>(shared_from_this());
    platform::TweenOptions options;
    // Index 0 starts after 3.95 + 0.6 = 4.55 s, index 1 after 5.15 s.
    options.delay = FIRST_DELAY_S + (thisDelayIndex + 1) * DELAY_STEP_S;
    options.ease = platform::Ease::Linear;
    options.onStart = [this] { setVisible(true); };
    options.onComplete = [this] {
        // Listeners run while the card is still visible at its end point.
        reachEndSignal.dispatch();
        setVisible(false);
    };
    _services.tweens.to(this, FALL_S,
                        {platform::tweens::x(self, endPoint.x), platform::tweens::y(self, endPoint.y),
                         platform::tweens::rotation(self, 0.0f), platform::tweens::scale(self, END_SCALE)},
                        std::move(options));
}

void WonItemCard::killTweensAndHide() {
    setVisible(false);
    // A replay stops the fall half way: the card never reports reaching the end.
    _services.tweens.killTweensOf(this);
}

void WonItemCard::destroy() {
    setVisible(false);
    reachEndSignal.removeAll();
    _container->removeFromParent(true);
    // Ends the fall with the card's own life.
    dispose();
}
