/*
 * Builds a clothes card by stacking the card background and the item's picture on the shared
 * dress-up item, with an optional star.
 */
#include "application/states/character/ClothesMenuItem.h"

#include "platform/display/Image.h"

ClothesMenuItem::ClothesMenuItem(int uid, std::shared_ptr<platform::Texture> shadow,
                                 std::shared_ptr<platform::Texture> glow, std::shared_ptr<platform::Texture> card,
                                 std::shared_ptr<platform::Texture> picture, int slot)
    : DressUpMenuItem(uid, std::move(shadow), std::move(glow), {-11.0f, -11.0f}), _slot(slot) {
    type = slot;
    addPicture(std::move(card));
    addPicture(std::move(picture), false);
    // Comes last, since both pictures have to be in the group before it is centred.
    centreGroup();
}

// The pivot is centred, so STAR_X and STAR_Y place the star's middle. Call it once per card, as
// each call adds another star.
void ClothesMenuItem::setAsNew(std::shared_ptr<platform::Texture> star) {
    auto image = std::make_shared<platform::Image>(std::move(star));
    image->alignPivot();
    image->setPosition(STAR_X, STAR_Y);
    image->setTouchable(false);
    image->setName("star_new");
    addChild(image);
    _isNew = true;
}
