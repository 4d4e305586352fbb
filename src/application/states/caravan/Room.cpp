/*
 * Assembles the room from a sky, floor and wall materials, five furniture layers and a shadow,
 * stacked in that order, and converts the whole scene from and to saved records. reCreateScene
 * checks each entry and hands it to the layer its type names, skipping entries that fail. records
 * gathers the list back from the layers. destroy ends the avatar and then the display tree, once.
 */
#include "application/states/caravan/Room.h"

#include <stdexcept>
#include <string>

#include "platform/core/Trace.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/caravan/FurnitureCeilingLayer.h"
#include "application/states/caravan/FurnitureFloorLayer.h"
#include "application/states/caravan/FurnitureRoomLayer.h"
#include "application/states/caravan/FurnitureWallLayer.h"
#include "application/states/caravan/FurnitureWindowLayer.h"
#include "application/states/caravan/MaterialFloorLayer.h"
#include "application/states/caravan/MaterialWallsLayer.h"
#include "application/states/caravan/PlacementRecord.h"
#include "application/states/character/Character.h"

namespace {
// Throws when the texture is not loaded, so a Room cannot be constructed before its sky and shadow
// pictures are there.
std::shared_ptr<platform::Image> statePicture(AssetStore& store, const std::string& name) {
    if (!store.stateAssetsManager->hasTexture(name)) throw std::invalid_argument("Room: " + name + " is not loaded");
    auto image = std::make_shared<platform::Image>(store.stateAssetsManager->getTexture(name));
    image->setTouchable(false);
    image->setName(name);
    return image;
}
}  // namespace

Room::Room(const GameServices& services)
    : _services(services), _assetStore(&AssetStore::getInstance()), _gameConstants(&GameConstants::getInstance()),
      _userData(&UserData::getInstance()) {
    // Chosen once, at construction, and also given to the window layer so that both use the same
    // sky. A later change of the parking flag does not alter this room.
    const std::string skyName = _userData->isParkedAtNight ? SKY_NIGHT : SKY_DAY;
    _sky = statePicture(*_assetStore, skyName);
    _shadow = statePicture(*_assetStore, SHADOW);
    _shadow->setBlendMode(platform::BlendMode::Multiply);
    // The two material layers hold no picture until setUp is called on them, which this
    // constructor does not do. Records applied before that store their ids and request textures,
    // but nothing is shown.
    _materialFloor = std::make_shared<MaterialFloorLayer>(services);
    _materialWalls = std::make_shared<MaterialWallsLayer>(services);
    // The order must match the FurnitureLayer index constants: the typed accessors below pick a
    // layer by index and static_cast it, so a swapped pair would be treated as the wrong class. It
    // is also the stacking order and the order of the names below.
    _furnitureLayerList = {
        std::make_shared<FurnitureFloorLayer>(services),
        std::make_shared<FurnitureWindowLayer>(services, 0.0f, 0.0f, skyName),
        std::make_shared<FurnitureWallLayer>(services),
        std::make_shared<FurnitureRoomLayer>(services),
        std::make_shared<FurnitureCeilingLayer>(services),
    };
    static constexpr std::array<const char*, FurnitureLayer::NUM_LAYERS> names = {
        "floorLayer", "windowLayer", "wallLayer", "roomLayer", "ceilingLayer"};
    addChild(_sky);
    addChild(_materialFloor);
    addChild(_materialWalls);
    for (std::size_t i = 0; i < _furnitureLayerList.size(); ++i) {
        _furnitureLayerList[i]->setName(names[i]);
        addChild(_furnitureLayerList[i]);
    }
    // Added last so that its multiply blend darkens the layers beneath it.
    addChild(_shadow);
    // The sky shows only where the walls and the floor leave it open.
    _sky->setHiddenUnder({_materialFloor, _materialWalls});
    // A room at rest is drawn once and shown as one picture; what moves is drawn over it.
    setCached(true);
}

Room::~Room() = default;

// Measured from the sky's texture and the room's own scale, so items that stick out do not change
// the size.
double Room::width() const { return static_cast<double>(scaleX()) * _sky->texture()->width(); }
double Room::height() const { return static_cast<double>(scaleY()) * _sky->texture()->height(); }

// at() throws std::out_of_range for an index outside the list; a negative one becomes a huge
// unsigned value and is caught as well.
FurnitureLayer& Room::layer(int index) const { return *_furnitureLayerList.at(static_cast<std::size_t>(index)); }
FurnitureFloorLayer& Room::floorLayer() const {
    return static_cast<FurnitureFloorLayer&>(layer(FurnitureLayer::FLOOR));
}
FurnitureWindowLayer& Room::windowLayer() const {
    return static_cast<FurnitureWindowLayer&>(layer(FurnitureLayer::WINDOW));
}
FurnitureWallLayer& Room::wallLayer() const { return static_cast<FurnitureWallLayer&>(layer(FurnitureLayer::WALL)); }
FurnitureRoomLayer& Room::roomLayer() const { return static_cast<FurnitureRoomLayer&>(layer(FurnitureLayer::ROOM)); }
FurnitureCeilingLayer& Room::ceilingLayer() const {
    return static_cast<FurnitureCeilingLayer&>(layer(FurnitureLayer::CEILING));
}
const std::shared_ptr<Character>& Room::character() const { return roomLayer().character; }

// Removes nothing itself before applying the list, so a caller that wants a fresh scene has to
// empty the layers first.
void Room::reCreateScene(const nlohmann::json& list) {
    if (!list.is_array()) {
        platform::trace("Room: a scene is a list of records");
        return;
    }
    for (const nlohmann::json& entry : list) {
        std::string whyNot;
        const std::optional<PlacementRecord> record = PlacementRecord::read(entry, *_gameConstants, whyNot);
        if (!record) {
            platform::traceValues("Room: skipped record,", whyNot + ":", entry.dump());
            continue;
        }
        // read has already refused unknown types, which is what lets the last branch dereference
        // the layer index. A std::invalid_argument from a layer, such as the one ImageExtended
        // throws for a null texture, costs that one record; other exceptions leave the loop.
        try {
            if (record->type == "FLOOR_MATERIAL")
                _materialFloor->reCreateItem(*record);
            else if (record->type == "WALL_MATERIAL")
                _materialWalls->reCreateItem(*record);
            else if (record->type == "CHARACTER")
                roomLayer().reCreateCharacter(*record);
            else
                layer(*FurnitureLayer::layerIndexOf(record->type)).reCreateItem(*record);
        } catch (const std::invalid_argument& e) {
            platform::traceValues("Room: skipped record,", e.what() + std::string(":"), entry.dump());
        }
    }
    // Run once after the loop, when the records have been applied, and also when some of them were
    // skipped.
    roomLayer().depthSortingItems();
    roomLayer().updateCharacterPosition();
}

nlohmann::json Room::records() {
    nlohmann::json list = nlohmann::json::array();
    // Furniture comes first in layer order, then one floor record and three wall records.
    for (const auto& layer : _furnitureLayerList) layer->aggregateItemArray(list);
    _materialFloor->aggregateItemArray(list);
    _materialWalls->aggregateItemArray(list);
    return list;
}

void Room::destroy() {
    // A second call returns here, so the avatar and the layers are not torn down twice.
    if (_destroyed) return;
    _destroyed = true;
    // The avatar is reached through the room layer, so it is destroyed before dispose takes the
    // layers down.
    if (const auto& avatar = character()) avatar->destroy();
    dispose();
}
