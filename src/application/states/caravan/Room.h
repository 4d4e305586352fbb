#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class AssetStore;
class Character;
class FurnitureCeilingLayer;
class FurnitureFloorLayer;
class FurnitureLayer;
class FurnitureRoomLayer;
class FurnitureWallLayer;
class FurnitureWindowLayer;
class GameConstants;
class MaterialFloorLayer;
class MaterialWallsLayer;
class UserData;
namespace platform {
class Image;
}

// The furnished room that the caravan and the game show: sky, floor and wall materials, the five placement
// layers and a multiply shade, in room units (origin at the sky's top-left corner). It rebuilds a whole room from
// a list of placement records and writes it back as one.
class Room : public platform::Sprite {
public:
    static constexpr const char* SKY_DAY = "sky_day";
    static constexpr const char* SKY_NIGHT = "sky_night";
    static constexpr const char* SHADOW = "shadow_multiply";

    // Needs the chosen sky and the shade in the state asset manager and the avatar's atlases in the main one;
    // throws std::invalid_argument when one is missing. The materials show nothing until set up.
    explicit Room(const GameServices& services);
    ~Room() override;

    // The room's size: its scale times the sky's size, never the children's bounds.
    double width() const;
    double height() const;

    // Adds a list's records: materials and the avatar move, every other record adds an item. A record that is
    // not sound (PlacementRecord::read) or whose picture is missing is skipped with a trace.
    void reCreateScene(const nlohmann::json& list);
    // The whole room as saved: layers 0 to 4, the floor record, the wall records of sides 0, 1, 2.
    nlohmann::json records();

    // Destroys the avatar, whose mood clip is on the clock until then, and disposes the rest. Runs once.
    virtual void destroy();
    bool isDestroyed() const { return _destroyed; }

    MaterialFloorLayer& materialFloor() const { return *_materialFloor; }
    MaterialWallsLayer& materialWalls() const { return *_materialWalls; }
    FurnitureLayer& layer(int index) const;
    FurnitureFloorLayer& floorLayer() const;
    FurnitureWindowLayer& windowLayer() const;
    FurnitureWallLayer& wallLayer() const;
    FurnitureRoomLayer& roomLayer() const;
    FurnitureCeilingLayer& ceilingLayer() const;
    const std::shared_ptr<Character>& character() const;

protected:
    GameServices _services;
    AssetStore* _assetStore;
    GameConstants* _gameConstants;
    UserData* _userData;
    std::shared_ptr<platform::Image> _sky;
    std::shared_ptr<platform::Image> _shadow;
    std::shared_ptr<MaterialFloorLayer> _materialFloor;
    std::shared_ptr<MaterialWallsLayer> _materialWalls;
    std::vector<std::shared_ptr<FurnitureLayer>> _furnitureLayerList;

private:
    bool _destroyed = false;
};
