/*
 * Builds the strip's entries and dividers as scroll items whose pictures are complete when the
 * constructor returns. An entry stacks background, icon and star in one container, which turns as
 * a whole about the centre of the first two.
 */
#include "application/states/caravan/StashMenuItem.h"

#include <cmath>
#include <numbers>

#include "platform/core/Random.h"
#include "platform/display/Image.h"

namespace {
constexpr float STAR_AT = 2.5f;
}

StashMenuItem::StashMenuItem(unsigned id, const std::string& itemType, std::shared_ptr<platform::Texture> icon,
                             platform::Random& random, std::shared_ptr<platform::Texture> background, float iconOffset,
                             std::shared_ptr<platform::Texture> star) {
    this->id = static_cast<int>(id);
    type = itemType;
    _container = std::make_shared<platform::Sprite>();
    if (background) {
        auto back = std::make_shared<platform::Image>(std::move(background));
        back->setTouchable(false);
        _container->addChild(back);
    }
    auto picture = std::make_shared<platform::Image>(std::move(icon));
    picture->setPosition(iconOffset, iconOffset);
    _container->addChild(picture);
    // Measured before the star is added, so a star does not move the centre. A 60 by 60 background
    // that encloses its icon gives the pivot (30, 30).
    const platform::Rectangle box = _container->getBounds(_container.get());
    _container->setPivot(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    if (star) {
        auto mark = std::make_shared<platform::Image>(std::move(star));
        mark->alignPivot();
        mark->setPosition(STAR_AT, STAR_AT);
        mark->setTouchable(false);
        mark->setName("star");
        _container->addChild(mark);
        _hasStar = true;
    }
    // The first draw picks the direction and the second the size: 0.5 gives floor(3.5) + 2 = 5
    // degrees. Swapping the draws would change the tilts that a given random sequence yields.
    const bool clockwise = random.next() > 0.5;
    const int degrees = static_cast<int>(std::floor(random.next() * 7.0)) + 2;
    _tilt = clockwise ? degrees : -degrees;
    _container->setRotation(static_cast<float>(_tilt * std::numbers::pi / 180.0));
    addChild(_container);
    updateCachedBounds();
}

StashMenuDividerItem::StashMenuDividerItem(std::shared_ptr<platform::Texture> picture) {
    auto image = std::make_shared<platform::Image>(std::move(picture));
    image->alignPivot();
    image->setTouchable(false);
    addChild(image);
    setInteractive(false);
    updateCachedBounds();
}
