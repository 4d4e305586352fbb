#include "application/states/caravan/FurnitureRoomLayer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayTweens.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/FurnitureData.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/character/Character.h"

namespace {
constexpr double DROP_START_Y = 30.0;
constexpr double DROP_S = 0.7;
constexpr double BOUNCE_S = 0.1;
constexpr double BOUNCE_HEIGHT = 20.0;
constexpr double DROP_DELAY_S = 0.005;
constexpr double TAP_LEFT = 69.0;
constexpr double TAP_RIGHT = 680.0;
constexpr double TAP_LAST_ROW = 412.0;
}  // namespace

double FurnitureRoomLayer::depthOf(double y) { return std::clamp((y - BACK_LINE) / DEPTH_RANGE, 0.0, 1.0); }

bool FurnitureRoomLayer::overlapsHorizontally(ImageExtended& a, ImageExtended& b) {
    const double aw = a.width() / 2.0, bw = b.width() / 2.0;
    return a.placeX() + aw > b.placeX() - bw && a.placeX() - aw < b.placeX() + bw;
}

FurnitureRoomLayer::FurnitureRoomLayer(const GameServices& services) : FurnitureLayer(services) {
    character = std::make_shared<Character>(services);
    character->setTouchable(false);
    const platform::Rectangle box = character->pictureBounds();
    character->setPivot(box.x + box.width / 2.0f, box.y + box.height);
    character->setScale(static_cast<float>(CHARACTER_SCALE_FACTOR));
    character->setVisible(false);
    character->setName("character");
    addChild(character);

    auto atlas = _assetStore->mainAssetsManager->getTextureAtlas(HITAREA_ATLAS);
    _characterImage = std::make_shared<ImageExtended>(atlas ? atlas->getTexture(HITAREA_TEXTURE) : nullptr);
    _characterImage->pivotBottomCentre();
    _characterImage->type = "CHARACTER";
    _characterImage->id = 0;
    _characterImage->zHeightOffset = 0.0;
    _characterImage->depth = CHARACTER_DEPTH;
    _characterImage->setName(HITAREA_TEXTURE);
    _characterImage->placeScale(scaleOf(CHARACTER_DEFAULT_Y));
    _characterImage->placeX(CHARACTER_DEFAULT_X);
    _characterImage->yPos = CHARACTER_DEFAULT_Y;
    _characterImage->zPos = 0.0;
    _characterImage->renderY();
    updateCharacterPosition();
    _characterImage->setAlpha(0.0f);
    character->setVisible(true);
    addItemToRoom(_characterImage);
}

FurnitureRoomLayer::~FurnitureRoomLayer() = default;

void FurnitureRoomLayer::updateCharacterPosition() {
    if (!character || !_characterImage) return;
    character->setScaleX(static_cast<float>(CHARACTER_SCALE_FACTOR * _characterImage->scaleX()));
    character->setScaleY(static_cast<float>(CHARACTER_SCALE_FACTOR * _characterImage->scaleY()));
    character->setX(_characterImage->x());
    character->setY(static_cast<float>(_characterImage->placeY() + CHARACTER_OFFSET_Y * _characterImage->scaleY()));
    if (_characterImage->zPos > 0.0)
        character->hideShadow();
    else
        character->showShadow();
}

void FurnitureRoomLayer::reCreateCharacter(const PlacementRecord& record) {
    _characterImage->placeX(record.x);
    _characterImage->placeScale(record.scale);
    _characterImage->yPos = record.yPos;
    _characterImage->zPos = record.zPos;
    _characterImage->renderY();
    updateCharacterPosition();
}

void FurnitureRoomLayer::trackItem(double x, double y, ImageExtended& held) {
    if (!_marker) return;
    _marker->setVisible(true);
    const double scale = scaleOf(y);
    held.placeScale(scale);
    _marker->placeScale(scale);
    if (&held == _characterImage.get()) updateCharacterPosition();

    double markerX = x;
    const double markerY = std::max(floorRowOf(y), BACK_LINE + _marker->depth);
    _marker->yPos = markerY;
    const double halfWidth = _marker->width() / 2.0;
    if (markerX - halfWidth < leftBound(markerY)) markerX = leftBound(markerY) + halfWidth;
    if (markerX + halfWidth > rightBound(markerY)) markerX = rightBound(markerY) - halfWidth;
    _marker->placeX(markerX);

    // The highest item whose upper half holds the held bottom; on a tie the earlier one in the list.
    ImageExtendedPtr target;
    const double heldY = held.placeY();
    for (const ImageExtendedPtr& item : _itemList) {
        if (item.get() == &held) continue;
        item->setColor(NO_COLOR);
        if (!overlapsHorizontally(*item, held)) continue;
        const double top = item->placeY() - item->height();
        if (heldY < top || heldY > item->placeY() - item->height() / 2.0) continue;
        if (!target || item->placeY() < target->placeY()) target = item;
    }
    _snappingCandidate = target;
    if (target) {
        target->setColor(TINT_COLOR);
        _marker->setColor(TINT_COLOR);
        _marker->placeScale(target->placeScale());
        _marker->yPos = target->yPos;
        _marker->zPos = target->zTop();
    } else {
        _marker->setColor(NO_COLOR);
        _marker->yPos = markerY;
        _marker->zPos = 0.0;
    }
    _marker->renderY();
    _marker->setVisible(_marker->placeX() != x || _marker->placeY() != y);
}

void FurnitureRoomLayer::dropItem(const ImageExtendedPtr& held) {
    const bool thrownAway = held != _characterImage && !held->isOutside;
    ImageExtendedPtr target = _snappingCandidate;
    if (thrownAway) {
        removeItemFromRoomList(held);
    } else {
        if (_marker) {
            held->placeX(_marker->placeX());
            held->yPos = _marker->yPos;
            held->zPos = _marker->zPos;
            held->placeScale(_marker->placeScale());
            held->setScaleY(_marker->scaleY());
        }
        addChild(held);
        if (target) {
            held->renderY();
            updateCharacterPosition();
        } else if (held->placeY() >= held->spaceY()) {
            held->renderY();
            updateCharacterPosition();
        } else {
            fall(held);
        }
    }
    removeMarker();
    depthSortingItems();
    if (target) {
        // Landing on any item of the stack that was lifted with it: it falls with that stack.
        if (!thrownAway && std::find(_watchList.begin(), _watchList.end(), target) != _watchList.end())
            _watchList.push_back(held);
        target->setColor(NO_COLOR);
        _snappingCandidate.reset();
    }
    if (!_watchList.empty()) rePosition();
}

void FurnitureRoomLayer::setItemsAboveCurrentItem(const ImageExtended& held) {
    _watchList.clear();
    auto& self = const_cast<ImageExtended&>(held);
    for (const ImageExtendedPtr& item : _itemList) {
        if (item.get() == &held) continue;
        if (item->yPos == held.yPos && item->zPos > held.zPos && overlapsHorizontally(*item, self))
            _watchList.push_back(item);
    }
    std::stable_sort(_watchList.begin(), _watchList.end(),
                     [](const ImageExtendedPtr& a, const ImageExtendedPtr& b) { return a->zPos < b->zPos; });
}

void FurnitureRoomLayer::rePosition() {
    const ImageExtendedPtr lowest = _watchList.front();
    double support = 0.0;
    for (const ImageExtendedPtr& item : _itemList) {
        if (item == lowest || item->yPos != lowest->yPos || !overlapsHorizontally(*item, *lowest)) continue;
        const double top = item->zTop();
        if (top <= lowest->zPos && top > support) support = top;
    }
    const double drop = lowest->zPos - support;
    for (const ImageExtendedPtr& item : _watchList) {
        item->zPos -= drop;
        fall(item);
    }
    _watchList.clear();
}

void FurnitureRoomLayer::fall(const ImageExtendedPtr& item) {
    const bool isCharacter = item == _characterImage;
    platform::TweenOptions options;
    options.ease = platform::Ease::BounceOut;
    // The tweens are the item's and end with it, at the latest when the layer is disposed with it.
    if (isCharacter) {
        options.onUpdate = [this] { updateCharacterPosition(); };
        options.onComplete = [this] { updateCharacterPosition(); };
    }
    _services.tweens.to(item.get(), TWEEN_DURATION, {platform::tweens::y(item, static_cast<float>(item->spaceY()))},
                        std::move(options));
}

void FurnitureRoomLayer::killTweens() {
    for (const ImageExtendedPtr& item : _itemList) {
        item->endTweens(_services.tweens);
        item->renderY();
    }
    updateCharacterPosition();
}

void FurnitureRoomLayer::addCurrentItem(const ImageExtendedPtr& held) {
    if (_marker) {
        held->placeX(_marker->placeX());
        held->zHeightOffset = _marker->zHeightOffset;
        held->depth = _marker->depth;
        held->yPos = _marker->yPos;
        held->zPos = _marker->zPos;
        held->placeScale(_marker->placeScale());
        held->setScaleY(_marker->scaleY());
    }
    if (_snappingCandidate) {
        _snappingCandidate->setColor(NO_COLOR);
        _snappingCandidate.reset();
    }
    removeMarker();
    addItemToRoom(held);
    depthSortingItems();
    if (held->placeY() > held->spaceY())
        held->renderY();
    else
        fall(held);
}

void FurnitureRoomLayer::addNewItem(unsigned id, const std::string& type) {
    ImageExtendedPtr item = makeItem(id, type);
    item->setAlpha(0.0f);
    if (const FurnitureData* data = row(id)) {
        item->zHeightOffset = data->zHeightOffset;
        item->depth = data->depth;
    }
    item->yPos = 0.0;
    item->zPos = 0.0;
    randomPosition(*item);
    addItemToRoom(item);
    depthSortingItems();
    animateDrop(item, 0.0, item->spaceY());
}

void FurnitureRoomLayer::randomPosition(ImageExtended& item) {
    const double w = item.localBounds().width;
    item.placeX(randomRange(TAP_LEFT + w / 2.0, TAP_RIGHT - w / 2.0));
    const double front = BACK_LINE + item.depth;
    double row = _services.random.next() * (TAP_LAST_ROW - front + 1.0) + front;
    for (const ImageExtendedPtr& other : _itemList)
        if (other->yPos == row && overlapsHorizontally(*other, item)) row += _services.random.next();
    item.placeScale(scaleOf(row));
    item.yPos = floorRowOf(row);
    item.zPos = 0.0;
    item.renderY();
}

void FurnitureRoomLayer::gameAnimateInTween(const ImageExtendedPtr& item, double delay) {
    double target = item->spaceY();
    if (item->zPos > 0.0) {
        // Stacked on nothing that is still there: it lands on its floor row.
        const bool supported = std::any_of(_itemList.begin(), _itemList.end(), [&](const ImageExtendedPtr& other) {
            return other != item && other->visible() && other->yPos == item->yPos &&
                   overlapsHorizontally(*other, *item);
        });
        if (!supported) target = item->yPos;
    }
    animateDrop(item, delay, target);
}

void FurnitureRoomLayer::animateDrop(const ImageExtendedPtr& item, double delay, double targetY) {
    item->endTweens(_services.tweens);
    item->placeY(targetY);
    item->keepRest();
    item->setY(static_cast<float>(DROP_START_Y));
    item->setVisible(true);
    item->setAlpha(1.0f);
    const float target = static_cast<float>(targetY);
    platform::TweenOptions down;
    down.ease = platform::Ease::CubicIn;
    platform::TweenOptions rise;
    rise.ease = platform::Ease::CubicOut;
    platform::TweenOptions back;
    back.ease = platform::Ease::CubicIn;
    _services.tweens.sequence(
        item.get(),
        {platform::Tween::wait(delay / 2.0 + DROP_DELAY_S),
         platform::Tween(nullptr, DROP_S, {platform::tweens::y(item, target)}, std::move(down)),
         platform::Tween(nullptr, BOUNCE_S, {platform::tweens::y(item, target - static_cast<float>(BOUNCE_HEIGHT))},
                         std::move(rise)),
         platform::Tween(nullptr, BOUNCE_S, {platform::tweens::y(item, target)}, std::move(back))},
        restingSequence(item));
}

void FurnitureRoomLayer::depthSortingItems() {
    sortChildren([](const platform::DisplayObjectPtr& a, const platform::DisplayObjectPtr& b) {
        if (a->scaleX() != b->scaleX()) return a->scaleX() < b->scaleX();
        return a->y() > b->y();
    });
    if (!character || !_characterImage) return;
    const int ci = getChildIndex(character.get());
    const int hi = getChildIndex(_characterImage.get());
    if (ci < 0 || hi < 0) return;
    setChildIndex(character.get(), ci > hi ? hi + 1 : hi);
}

nlohmann::json& FurnitureRoomLayer::aggregateItemArray(nlohmann::json& list) {
    for (const ImageExtendedPtr& item : _itemList)
        list.push_back(PlacementRecord::standing(item->id, item->type, item->recordX(), item->yPos, item->zPos,
                                                 item->recordScale())
                           .toJson());
    return list;
}

void FurnitureRoomLayer::cancelItem(const ImageExtendedPtr& held, int index) {
    for (const ImageExtendedPtr& item : _itemList) item->setColor(NO_COLOR);
    _snappingCandidate.reset();
    _watchList.clear();
    FurnitureLayer::cancelItem(held, index);
    depthSortingItems();
    updateCharacterPosition();
}

void FurnitureRoomLayer::removeAll() {
    for (const ImageExtendedPtr& item : _itemList) {
        if (item == _characterImage) continue;
        item->endTweens(_services.tweens);
        item->removeFromParent();
    }
    _itemList.assign(1, _characterImage);
    _watchList.clear();
    _snappingCandidate.reset();
    if (_characterImage->zPos > 0.0) {
        // The avatar stood on a cleared item: it is put on the floor now, not left to finish its fall.
        _services.tweens.killTweensOf(_characterImage.get());
        _characterImage->zPos = 0.0;
        _characterImage->renderY();
        updateCharacterPosition();
    }
}
