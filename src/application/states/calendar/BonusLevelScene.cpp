/*
 * Moves the thrown gift boxes frame by frame and reports those the van reaches. A box is kept both
 * as a child and in _items; update() lets it fall and bounce until isOnGround is set, and from
 * then on tests its distance to the van. The listener of onPickItem has to call removeItem(), or
 * the box is reported again on the next frame.
 */
#include "application/states/calendar/BonusLevelScene.h"

#include <algorithm>
#include <cmath>

#include "application/states/calendar/BonusLevelItem.h"

BonusLevelScene::BonusLevelScene() = default;
BonusLevelScene::~BonusLevelScene() = default;

void BonusLevelScene::addItem(std::shared_ptr<BonusLevelItem> item) {
    if (!item) return;
    addChild(item);
    _items.push_back(std::move(item));
}

void BonusLevelScene::removeItem(const std::shared_ptr<BonusLevelItem>& item) {
    auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end()) return;
    removeChild(item);
    _items.erase(it);
}

void BonusLevelScene::update(float vanX) {
    // Last to first, so a pick that removes the box being visited skips nothing.
    for (int i = static_cast<int>(_items.size()) - 1; i >= 0; --i) {
        // A listener may have removed more than the visited box, which can leave i past the end.
        if (i >= static_cast<int>(_items.size())) continue;
        std::shared_ptr<BonusLevelItem> item = _items[static_cast<std::size_t>(i)];
        if (!item->isOnGround) {
            item->velocityY += GRAVITY;
            if (item->y() + item->velocityY > 0.0f) {
                item->setY(0.0f);
                // Landing at 10 rebounds at -4; landing at 4.9 rebounds at -1.96, under
                // LANDING_SPEED, so the box comes to rest.
                item->velocityY *= -BOUNCE_DAMPING;
                if (std::fabs(item->velocityY) < LANDING_SPEED) {
                    item->isOnGround = true;
                    item->velocityY = 0.0f;
                }
            }
            item->setRotation(item->rotation() - item->rotation() * 0.03f);
            item->velocityX *= FRICTION;
            item->setPosition(item->x() + item->velocityX, item->y() + item->velocityY);
        } else {
            item->setRotation(0.0f);
            if (static_cast<int>(std::fabs(vanX - item->x())) < PICK_DISTANCE) onPickItem.dispatch(item);
        }
    }
}

void BonusLevelScene::destroy() {
    onPickItem.removeAll();
    for (auto& item : _items) item->dispose();
    _items.clear();
    removeChildren(true);
}
