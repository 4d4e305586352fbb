/*
 * Deals one small score card: the side it shows is set first, then a list of steps is built, with
 * the deal at its head and, for two of the three arrivals, a turn after it, and handed over to
 * play.
 */
#include "application/states/game/ScoreCardSprite3D.h"

#include <numbers>

#include "platform/display/Sprite3D.h"
#include "platform/tween/Tween.h"

ScoreCardSprite3D::ScoreCardSprite3D(const GameServices& services, const AssetManagerExtended& assets, int level)
    : CardSprite3D(services, assets, level) {
    setVisible(false);
    setTouchable(false);
}

void ScoreCardSprite3D::animateIn(int thisCardAniType) {
    if (thisCardAniType == TURNED_ON_START) {
        showPicture();
    } else {
        showBack();
    }
    Steps steps;
    // Card 0 passes 0.1 and card 4 passes 0.5, so the value grows along the grid.
    addDeal(steps, (index() + 1) * 0.1);
    if (thisCardAniType == FULL_TURN) {
        addTurn(steps, 0.5, platform::Ease::CubicInOut);
    } else if (thisCardAniType == HALF_TURN) {
        auto self = std::static_pointer_cast<ScoreCardSprite3D>(shared_from_this());
        const float sixty = -60.0f * std::numbers::pi_v<float> / 180.0f;
        // Turns to -60 degrees and back to 0, half a second each way.
        for (float to : {sixty, 0.0f}) {
            platform::TweenOptions options;
            options.ease = platform::Ease::CubicIn;
            options.onUpdate = [this] { updateVisibility(); };
            steps.emplace_back(nullptr, 0.5, std::vector{platform::tweens::rotationY(self, to)}, std::move(options));
        }
    }
    play(std::move(steps));
}
