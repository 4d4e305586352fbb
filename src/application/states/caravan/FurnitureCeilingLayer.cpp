#include "application/states/caravan/FurnitureCeilingLayer.h"

#include "platform/display/DisplayTweens.h"
#include "platform/tween/TweenEngine.h"

namespace {
constexpr double START_Y = 10.0;
}

void FurnitureCeilingLayer::trackItem(double x, double y, ImageExtended&) {
    clampMarker(x, y, LEFT, RIGHT, -1e9, 1e9);
    if (_marker) _marker->placeY(CEILING_Y + _marker->height());
}

void FurnitureCeilingLayer::randomPosition(ImageExtended& item) {
    const double w = item.width();
    item.placeX(randomRange(LEFT + w / 2.0, RIGHT - w / 2.0));
    item.placeY(CEILING_Y + item.height());
}

void FurnitureCeilingLayer::gameAnimateInTween(const ImageExtendedPtr& item, double delay) {
    item->endTweens(_services.tweens);
    item->keepRest();
    const double y0 = item->placeY();
    item->setY(static_cast<float>(START_Y));
    item->setVisible(false);
    item->setAlpha(0.0f);
    platform::TweenOptions down;
    down.ease = platform::Ease::Linear;
    platform::TweenOptions up;
    up.ease = platform::Ease::CubicInOut;
    _services.tweens.sequence(
        item.get(),
        {platform::Tween::wait(delay + ENTRY_DELAY_S), startStep(item),
         platform::Tween(nullptr, DROP_S, {platform::tweens::y(item, static_cast<float>(y0 + DROP_OVERSHOOT))},
                         std::move(down)),
         platform::Tween(nullptr, SETTLE_S, {platform::tweens::y(item, static_cast<float>(y0))}, std::move(up))},
        restingSequence(item));
}
