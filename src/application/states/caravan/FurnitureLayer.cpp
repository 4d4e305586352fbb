#include "application/states/caravan/FurnitureLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Texture.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/GameConstants.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"

namespace {
constexpr double FADE_RISE = 100.0;
constexpr double FADE_S = 0.6;
constexpr double ENTRY_START_Y = 10.0;
constexpr double ENTRY_S = 0.8;
}  // namespace

std::optional<int> FurnitureLayer::layerIndexOf(std::string_view type) {
    if (type == "FLOOR") return FLOOR;
    if (type == "WINDOW") return WINDOW;
    if (type == "WALL") return WALL;
    if (type == "STICKER") return STICKER;
    if (type == "ROOM") return ROOM;
    if (type == "CHARACTER") return CHARACTER;
    if (type == "CEILING") return CEILING;
    return std::nullopt;
}

FurnitureLayer::FurnitureLayer(const GameServices& services)
    : _services(services), _assetStore(&AssetStore::getInstance()), _gameConstants(&GameConstants::getInstance()),
      _soundHandler(&SoundHandler::getInstance()) {}

FurnitureLayer::~FurnitureLayer() = default;

void FurnitureLayer::trackItem(double, double, ImageExtended&) {}

void FurnitureLayer::randomPosition(ImageExtended&) {}

nlohmann::json& FurnitureLayer::aggregateItemArray(nlohmann::json& list) {
    for (const ImageExtendedPtr& item : _itemList)
        list.push_back(
            PlacementRecord::flat(item->id, item->type, item->recordX(), item->recordY(), item->recordScale())
                .toJson());
    return list;
}

void FurnitureLayer::reCreateItem(const PlacementRecord& record) {
    ImageExtendedPtr item = makeItem(record.id, record.type);
    item->placeX(record.x);
    if (record.type == "ROOM") {
        item->yPos = record.yPos;
        item->zPos = record.zPos;
        if (const FurnitureData* data = row(record.id)) {
            item->zHeightOffset = data->zHeightOffset;
            item->depth = data->depth;
        }
        item->renderY();
    } else {
        item->placeY(record.y);
    }
    item->placeScale(record.scale);
    addItemToRoom(item);
}

void FurnitureLayer::fadeAway(const FurnitureData& data, double delay) {
    ImageExtendedPtr item = findItemById(static_cast<unsigned>(data.libraryUID));
    if (!item) return;
    item->endTweens(_services.tweens);
    item->keepRest();
    std::weak_ptr<ImageExtended> weak = item;
    platform::TweenOptions options;
    options.delay = delay;
    // Back down, unseen: it stands in its place with its visibility flag still set.
    options.onComplete = [weak] {
        if (auto image = weak.lock()) image->restoreRest();
    };
    _services.tweens.to(item.get(), FADE_S,
                        {platform::tweens::y(item, static_cast<float>(item->placeY() - FADE_RISE)),
                         platform::tweens::alpha(item, 0.0f)},
                        std::move(options));
}

void FurnitureLayer::hideNow(const FurnitureData& data) {
    ImageExtendedPtr item = findItemById(static_cast<unsigned>(data.libraryUID));
    if (!item) return;
    item->endTweens(_services.tweens);
    item->setVisible(false);
}

void FurnitureLayer::showNow(const FurnitureData& data) {
    ImageExtendedPtr item = findItemById(static_cast<unsigned>(data.libraryUID));
    if (!item) return;
    item->endTweens(_services.tweens);
    item->setAlpha(1.0f);
    item->setVisible(true);
}

void FurnitureLayer::gameAnimateIn(const FurnitureData& data, double delay) {
    ImageExtendedPtr item = findItemById(static_cast<unsigned>(data.libraryUID));
    if (item) gameAnimateInTween(item, delay);
}

void FurnitureLayer::gameAnimateInTween(const ImageExtendedPtr& item, double delay) {
    item->endTweens(_services.tweens);
    item->keepRest();
    const double y0 = item->placeY();
    item->setY(static_cast<float>(ENTRY_START_Y));
    item->setVisible(false);
    item->setAlpha(0.0f);
    platform::TweenOptions drop;
    drop.ease = platform::Ease::CubicOut;
    _services.tweens.sequence(
        item.get(),
        {platform::Tween::wait(delay + ENTRY_DELAY_S), startStep(item),
         platform::Tween(nullptr, ENTRY_S, {platform::tweens::y(item, static_cast<float>(y0))}, std::move(drop))},
        restingSequence(item));
}

void FurnitureLayer::gameAnimateInTweenStart(ImageExtended& item) {
    item.setVisible(true);
    item.setAlpha(1.0f);
}

platform::SequenceOptions FurnitureLayer::restingSequence(const ImageExtendedPtr& item) {
    std::weak_ptr<ImageExtended> weak = item;
    platform::SequenceOptions options;
    options.onComplete = [weak] {
        if (auto image = weak.lock()) image->restoreRest();
    };
    return options;
}

platform::Tween FurnitureLayer::startStep(const ImageExtendedPtr& item) {
    std::weak_ptr<ImageExtended> weak = item;
    return platform::Tween::call([weak] {
        if (auto image = weak.lock()) gameAnimateInTweenStart(*image);
    });
}

void FurnitureLayer::placeAtMarker(ImageExtended& item) const {
    if (!_marker) return;
    item.placeX(_marker->placeX());
    item.placeY(_marker->placeY());
    item.placeScale(_marker->placeScale());
}

ImageExtendedPtr FurnitureLayer::findItemById(unsigned id) const {
    for (auto it = _itemList.rbegin(); it != _itemList.rend(); ++it)
        if ((*it)->id == id) return *it;
    return nullptr;
}

ImageExtendedPtr FurnitureLayer::createCurrentImage(unsigned id, const std::string& type) {
    ImageExtendedPtr image = makeItem(id, type);
    if (type == "ROOM") {
        if (const FurnitureData* data = row(id)) {
            image->zHeightOffset = data->zHeightOffset;
            image->depth = data->depth;
        }
        image->yPos = 0.0;
        image->zPos = 0.0;
    }
    createMarker(*image);
    return image;
}

void FurnitureLayer::dropItem(const ImageExtendedPtr& held) {
    putBackOrRemove(held);
    removeMarker();
}

bool FurnitureLayer::putBackOrRemove(const ImageExtendedPtr& held) {
    if (!held->isOutside) {
        removeItemFromRoomList(held);
        return false;
    }
    if (_marker) {
        held->placeX(_marker->placeX());
        held->placeY(_marker->placeY());
    }
    addChild(held);
    return true;
}

void FurnitureLayer::addCurrentItem(const ImageExtendedPtr& held) {
    placeAtMarker(*held);
    removeMarker();
    addItemToRoom(held);
}

void FurnitureLayer::addNewItem(unsigned id, const std::string& type) {
    ImageExtendedPtr item = makeItem(id, type);
    item->setAlpha(0.0f);
    randomPosition(*item);
    addItemToRoom(item);
    gameAnimateInTween(item, 0.0);
}

void FurnitureLayer::createMarker(const ImageExtended& item) {
    removeMarker();
    auto marker = std::make_shared<ImageExtended>(item.texture());
    marker->id = item.id;
    marker->type = item.type;
    marker->placeX(item.placeX());
    marker->placeY(item.placeY());
    marker->placeScale(item.placeScale());
    marker->setScaleY(item.scaleY());
    marker->zHeightOffset = item.zHeightOffset;
    marker->yPos = item.yPos;
    marker->zPos = item.zPos;
    marker->depth = item.depth;
    marker->pivotBottomCentre();
    marker->setAlpha(item.type == "CHARACTER" ? 0.0f : MARKER_ALPHA);
    marker->setVisible(false);
    marker->setTouchable(false);
    marker->setName("marker");
    addChild(marker);
    _marker = std::move(marker);
}

void FurnitureLayer::removeMarker() {
    if (!_marker) return;
    _marker->removeFromParent();
    _marker.reset();
}

void FurnitureLayer::cancelItem(const ImageExtendedPtr& held, int index) {
    removeMarker();
    if (!held || !inList(held.get())) return;
    held->removeFromParent();
    const int count = numChildren();
    addChildAt(held, index < 0 || index > count ? count : index);
}

void FurnitureLayer::removeAll() {
    for (const ImageExtendedPtr& item : _itemList) {
        item->endTweens(_services.tweens);
        item->removeFromParent();
    }
    _itemList.clear();
}

double FurnitureLayer::randomRange(double min, double max) {
    const double r = _services.random.next();
    return std::min(min + std::floor(r * (max - min + 1.0)), max);
}

std::shared_ptr<platform::Texture> FurnitureLayer::getTexture(unsigned id, const std::string&) {
    return atlasTexture(_gameConstants->getFurnitureTextureName(static_cast<int>(id)));
}

std::shared_ptr<platform::Texture> FurnitureLayer::atlasTexture(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto atlas = _assetStore->stateAssetsManager->getTextureAtlas(FURNITURE_ATLAS);
    return atlas ? atlas->getTexture(name) : nullptr;
}

ImageExtendedPtr FurnitureLayer::makeItem(unsigned id, const std::string& type) {
    auto item = std::make_shared<ImageExtended>(getTexture(id, type));
    item->id = id;
    item->type = type;
    item->pivotBottomCentre();
    // Named after its picture ("window_24"), so a script finds what it sees.
    const std::string& picture = item->texture()->name();
    item->setName(picture.empty() ? type + "_" + std::to_string(id) : picture);
    return item;
}

void FurnitureLayer::addItemToRoom(const ImageExtendedPtr& item) {
    addChild(item);
    _itemList.push_back(item);
}

void FurnitureLayer::removeItemFromRoomList(const ImageExtendedPtr& item) {
    auto it = std::find(_itemList.begin(), _itemList.end(), item);
    if (it == _itemList.end()) return;
    _itemList.erase(it);
    // Thrown away, it stops where it is: no landing or bounce of a thing no longer in the room.
    _services.tweens.killTweensOf(item.get());
    _soundHandler->playSound(REMOVE_SOUND);
}

bool FurnitureLayer::inList(const ImageExtended* item) const {
    return std::any_of(_itemList.begin(), _itemList.end(),
                       [item](const ImageExtendedPtr& i) { return i.get() == item; });
}

void FurnitureLayer::clampMarker(double x, double y, double left, double right, double top, double bottom) {
    if (!_marker) return;
    const double w = _marker->width();
    const double h = _marker->height();
    if (x - w / 2.0 < left) x = left + w / 2.0;
    if (x + w / 2.0 > right) x = right - w / 2.0;
    if (y < top + h) y = top + h;
    if (y > bottom) y = bottom;
    _marker->placeX(x);
    _marker->placeY(y);
    _marker->setVisible(true);
}

const FurnitureData* FurnitureLayer::row(unsigned uid) const {
    return _gameConstants->furnitureByUid(static_cast<int>(uid));
}
