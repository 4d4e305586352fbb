/*
 * Makes a gift box with a randomly drawn picture and its pivot at the bottom centre, so that y 0
 * puts its underside on the ground line.
 */
#include "application/states/calendar/BonusLevelItem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

#include "application/framework/assets/AssetManagerExtended.h"

namespace {
std::shared_ptr<platform::Texture> boxTexture(const AssetManagerExtended& assets, platform::Random& random) {
    // A draw of 0.5 gives ceil(1.5) = 2; a draw of exactly 0 gives 0, which the clamp lifts to 1.
    const int k = std::clamp(static_cast<int>(std::ceil(random.next() * 3.0)), 1, 3);
    return assets.getTexture("gift_" + std::to_string(k));
}
}  // namespace

BonusLevelItem::BonusLevelItem(int uid_, std::string type_, const AssetManagerExtended& assets,
                               platform::Random& random)
    : platform::Image(boxTexture(assets, random)), uid(uid_), type(std::move(type_)) {
    alignPivot(0.5f, 1.0f);
}
