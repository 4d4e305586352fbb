#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "application/states/caravan/ImageExtended.h"
#include "application/states/caravan/MaterialLayer.h"
#include "application/states/caravan/PlacementRecord.h"

namespace platform {
class Image;
}

// The floor picture, changed by a floor card dropped on the room or tapped.
class MaterialFloorLayer final : public MaterialLayer {
public:
    static constexpr float FLOOR_X = 60.0f;
    static constexpr float FLOOR_Y = 336.0f;
    // A card's centre above this changes the floor.
    static constexpr double DROP_LIMIT_Y = 445.0;

    explicit MaterialFloorLayer(const GameServices& services);

    // The picture must be loaded; throws std::invalid_argument otherwise.
    void setUp(unsigned id = DEFAULT_ID);
    nlohmann::json& aggregateItemArray(nlohmann::json& list) const;
    void reCreateItem(const PlacementRecord& record);
    void removeAll();
    // Shows the latest id once its picture is there; until then the old picture stays.
    void setFloor(unsigned id);
    void setFloorTexture();
    ImageExtendedPtr createCurrentImage(unsigned id, const std::string& type) const;
    void trackItem(double x, double y);
    void dropItem(const ImageExtendedPtr& dragImage);
    // A card's drag that is not dropped: the floor's tint goes.
    void cancelDrag();

    unsigned floorId() const { return _floorId; }
    const std::shared_ptr<platform::Image>& floorImage() const { return _floorImage; }
    static std::string textureName(unsigned id) { return "floor_" + std::to_string(id); }

private:
    std::shared_ptr<platform::Image> _floorImage;
    unsigned _floorId = DEFAULT_ID;
};
