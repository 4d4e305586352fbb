/*
 * Gives panel entries their common body: a group whose backmost picture is a shadow or, while
 * marked, a glow. A derived constructor adds its pictures with addPicture() and then calls
 * centreGroup(), which measures what is in the group at that moment.
 */
#include "application/states/character/DressUpMenuItem.h"

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

DressUpMenuItem::DressUpMenuItem(int itemId, std::shared_ptr<platform::Texture> shadow,
                                 std::shared_ptr<platform::Texture> glow, platform::Point glowAt)
    : _group(std::make_shared<platform::Sprite>()), _shadow(std::make_shared<platform::Image>(std::move(shadow))),
      _glow(std::make_shared<platform::Image>(std::move(glow))) {
    id = itemId;
    addChild(_group);
    _shadow->setPosition(glowAt.x, glowAt.y);
    _shadow->setTouchable(false);
    _glow->setPosition(glowAt.x, glowAt.y);
    _glow->setTouchable(false);
    // The glow stays out of the group until the item is marked.
    _group->addChild(_shadow);
    setDraggable(true);
}

std::shared_ptr<platform::Image> DressUpMenuItem::addPicture(std::shared_ptr<platform::Texture> texture,
                                                             bool touchable) {
    auto image = std::make_shared<platform::Image>(std::move(texture));
    image->setTouchable(touchable);
    _group->addChild(image);
    return image;
}

void DressUpMenuItem::centreGroup() {
    const platform::Rectangle box = _group->getBounds(_group.get());
    // Moves the middle of the box to the origin: a box from x -10 and 60 wide has its middle at
    // 20, so the group goes to -20.
    _group->setPosition(-(box.x + box.width / 2.0f), -(box.y + box.height / 2.0f));
    setPivot(0.0f, 0.0f);
    // The group has just moved, so bounds cached earlier would be out of date.
    updateCachedBounds();
}

void DressUpMenuItem::setSelectedState(bool on) {
    setDraggable(!on);
    ScrollMenuItem::setSelectedState(on);
    if (on) {
        _shadow->removeFromParent();
        // Index 0 keeps the glow behind the pictures added later.
        _group->addChildAt(_glow, 0);
    } else {
        _glow->removeFromParent();
        _group->addChildAt(_shadow, 0);
    }
}
