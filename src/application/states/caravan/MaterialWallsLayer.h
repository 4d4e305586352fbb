#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "application/states/caravan/ImageExtended.h"
#include "application/states/caravan/MaterialLayer.h"
#include "application/states/caravan/PlacementRecord.h"

namespace platform {
class Image;
}

// The back wall and the two slanted side walls, changed by a wallpaper card. The back wall's id is also the
// player's backWall, which the calendar's van wears.
class MaterialWallsLayer final : public MaterialLayer {
public:
    static constexpr double K1 = -2.914285714285714;
    static constexpr double K2 = 2.914285714285714;
    static constexpr double M = 450.0;
    static constexpr double DROP_LIMIT_Y = 450.0;

    explicit MaterialWallsLayer(const GameServices& services);

    // Ids by side: back, left, right. The pictures must be loaded; throws std::invalid_argument otherwise.
    // Never writes backWall.
    void setUp(const std::array<unsigned, 3>& ids);
    nlohmann::json& aggregateItemArray(nlohmann::json& list) const;
    void reCreateItem(const PlacementRecord& record);
    void removeAll();
    void setAllWalls(unsigned id);
    ImageExtendedPtr createCurrentImage(unsigned id, const std::string& type) const;
    void trackItem(double x, double y);
    void dropItem(const ImageExtendedPtr& dragImage);
    // A card's drag that is not dropped: the walls' tint goes.
    void cancelDrag() { untintAll(); }

    // The side a point lies on: 1 left, 0 back, 2 right, -1 none.
    static int hitTest(double x, double y);
    unsigned wallId(int side) const { return _wallIdList[static_cast<std::size_t>(side)]; }
    const std::array<std::shared_ptr<platform::Image>, 3>& wallList() const { return _wallList; }
    static std::string textureName(unsigned id, int side) {
        return "wall_" + std::to_string(id) + "_" + std::to_string(side);
    }

private:
    // Side 0 also writes backWall, which saves the player.
    void setWall(unsigned id, int side = 0);
    void setWallTexture(int side);
    void untintAll();

    std::array<std::shared_ptr<platform::Image>, 3> _wallList;
    std::array<unsigned, 3> _wallIdList = {DEFAULT_ID, DEFAULT_ID, DEFAULT_ID};
};
