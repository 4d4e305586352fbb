/*
 * Places items inside the wall area and pops them into view. Dragging clamps the marker to that
 * area, and a random spot is chosen so that the whole picture fits in it. The entry animation
 * replaces the item's running tweens with one timed sequence, and textures are chosen by item
 * type.
 */
#include "application/states/caravan/FurnitureWallLayer.h"

#include "platform/display/DisplayTweens.h"
#include "platform/tween/TweenEngine.h"

void FurnitureWallLayer::trackItem(double x, double y, ImageExtended&) { clampMarker(x, y, LEFT, RIGHT, TOP, BOTTOM); }

void FurnitureWallLayer::randomPosition(ImageExtended& item) {
    // An item's x is its centre and its y its bottom edge, so a picture 100 wide and 80 high gets
    // x from 147 to 603 and y from 190 to 349.
    const double w = item.width(), h = item.height();
    item.placeX(randomRange(LEFT + w / 2.0, RIGHT - w / 2.0));
    item.placeY(randomRange(TOP + h, BOTTOM));
}

void FurnitureWallLayer::gameAnimateInTween(const ImageExtendedPtr& item, double delay) {
    item->endTweens(_services.tweens);
    // The pop always ends at scale 1, about the bottom centre where the item rests.
    item->keepRest(1.0);
    // The callback runs after the wait, when the item may already be gone, so it holds a weak
    // pointer and checks it.
    std::weak_ptr<ImageExtended> weak = item;
    platform::TweenOptions grow;
    grow.ease = platform::Ease::BackOut;
    _services.tweens.sequence(item.get(),
                              {platform::Tween::wait(delay + ENTRY_DELAY_S), platform::Tween::call([weak] {
                                   auto image = weak.lock();
                                   if (!image) return;
                                   const platform::Rectangle bounds = image->localBounds();
                                   // Pivot at the centre, moved up by half the height so the picture stays where it
                                   // was.
                                   image->setPivot(bounds.width / 2.0f, bounds.height / 2.0f);
                                   image->setY(image->y() - bounds.height / 2.0f);
                                   image->setScale(static_cast<float>(POP_START_SCALE));
                                   gameAnimateInTweenStart(*image);
                               }),
                               platform::Tween(nullptr, POP_S, {platform::tweens::scale(item, 1.0f)}, std::move(grow))},
                              restingSequence(item));
}

std::shared_ptr<platform::Texture> FurnitureWallLayer::getTexture(unsigned id, const std::string& type) {
    if (type == "STICKER") return atlasTexture("sticker_" + std::to_string(id));
    if (type == "WALL") return FurnitureLayer::getTexture(id, type);
    // Callers must expect null for a type other than the two above.
    return nullptr;
}
