#include "application/states/caravan/FurnitureFloorLayer.h"

#include "platform/display/DisplayTweens.h"
#include "platform/tween/TweenEngine.h"

void FurnitureFloorLayer::trackItem(double x, double y, ImageExtended&) { clampMarker(x, y, LEFT, RIGHT, TOP, BOTTOM); }

void FurnitureFloorLayer::randomPosition(ImageExtended& item) {
    const double w = item.width(), h = item.height();
    item.placeX(randomRange(LEFT + w / 2.0, RIGHT - w / 2.0));
    item.placeY(randomRange(TOP + h, BOTTOM));
}

void FurnitureFloorLayer::gameAnimateInTween(const ImageExtendedPtr& item, double delay) {
    item->endTweens(_services.tweens);
    item->setAlpha(0.0f);
    item->setVisible(true);
    platform::TweenOptions options;
    options.delay = delay + ENTRY_DELAY_S;
    options.ease = platform::Ease::Linear;
    _services.tweens.to(item.get(), FADE_IN_S, {platform::tweens::alpha(item, 1.0f)}, std::move(options));
}
