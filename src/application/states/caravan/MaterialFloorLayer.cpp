/*
 * Shows one floor picture and swaps it when a card is dropped or a saved record is applied. setUp
 * builds the image from a texture that must already be loaded; later changes go through setFloor,
 * which stores the id, requests the texture and lets setFloorTexture swap it in. The stored id,
 * not the picture on show, is what gets saved.
 */
#include "application/states/caravan/MaterialFloorLayer.h"

#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/Image.h"

#include "application/framework/assets/AssetStore.h"

namespace {
constexpr const char* CARAVAN_ATLAS = "caravanstate";
}

MaterialFloorLayer::MaterialFloorLayer(const GameServices& services) : MaterialLayer(services) { setTouchable(false); }

void MaterialFloorLayer::setUp(unsigned id) {
    // Looked up first, so a missing texture throws before the old floor is removed or the id
    // changes.
    auto texture = getStaticTexture(textureName(id));
    if (!texture) throw std::invalid_argument("MaterialFloorLayer: " + textureName(id) + " is not loaded");
    _floorId = id;
    if (_floorImage) _floorImage->removeFromParent(true);
    _floorImage = std::make_shared<platform::Image>(std::move(texture));
    _floorImage->setPosition(FLOOR_X, FLOOR_Y);
    _floorImage->setTouchable(false);
    _floorImage->setName("floor");
    addChild(_floorImage);
}

nlohmann::json& MaterialFloorLayer::aggregateItemArray(nlohmann::json& list) const {
    list.push_back(PlacementRecord::floorMaterial(_floorId).toJson());
    return list;
}

void MaterialFloorLayer::reCreateItem(const PlacementRecord& record) { setFloor(record.id); }

void MaterialFloorLayer::removeAll() { setFloor(DEFAULT_ID); }

void MaterialFloorLayer::setFloor(unsigned id) {
    if (id > LAST_ID) {
        platform::traceValues("MaterialFloorLayer: no floor", id);
        return;
    }
    // Stored before the request, because a texture that is already loaded makes the callback run
    // at once and it reads this id.
    _floorId = id;
    loadStaticTexture(
        textureName(id), [this] { setFloorTexture(); }, "jpg");
}

void MaterialFloorLayer::setFloorTexture() {
    // A failed load, or one that an older id finished, keeps the picture shown.
    auto texture = getStaticTexture(textureName(_floorId));
    if (!texture || !_floorImage) return;
    _floorImage->setTexture(std::move(texture));
    _floorImage->readjustSize();
}

ImageExtendedPtr MaterialFloorLayer::createCurrentImage(unsigned id, const std::string& type) const {
    auto atlas = _assetStore->stateAssetsManager->getTextureAtlas(CARAVAN_ATLAS);
    // Without the atlas the texture is null and the ImageExtended constructor throws
    // std::invalid_argument.
    auto image = std::make_shared<ImageExtended>(
        atlas ? atlas->getTexture("floor_menus/floor_menu_" + std::to_string(id)) : nullptr);
    image->id = id;
    image->type = type;
    image->alignPivot();
    return image;
}

void MaterialFloorLayer::trackItem(double, double y) {
    // Uses the same limit as dropItem: at y 444 the floor is tinted and a drop changes it, at 445
    // neither happens.
    if (_floorImage) _floorImage->setColor(y < DROP_LIMIT_Y ? TINT_COLOR : NO_COLOR);
}

void MaterialFloorLayer::dropItem(const ImageExtendedPtr& dragImage) {
    if (dragImage && dragImage->placeY() < DROP_LIMIT_Y) setFloor(dragImage->id);
    if (_floorImage) _floorImage->setColor(NO_COLOR);
}

void MaterialFloorLayer::cancelDrag() {
    if (_floorImage) _floorImage->setColor(NO_COLOR);
}
