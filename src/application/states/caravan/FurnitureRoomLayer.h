#pragma once

#include <memory>
#include <vector>

#include "application/states/caravan/FurnitureLayer.h"

class Character;

// Layer 3: furniture standing on the floor and the avatar, drawn in 2.5D. An item's floor row (its bottom y on
// the floor, 350 at the back line to 452 at the front) gives its scale, 0.75 to 1; nearer items cover farther
// ones. Items stack on each other's top surface; a stack whose support is taken away falls in its shape. The
// avatar stands on an invisible hit area that is dragged, stacked and saved like any item.
class FurnitureRoomLayer final : public FurnitureLayer {
public:
    static constexpr double K1 = -2.914285714285714;
    static constexpr double K2 = 2.914285714285714;
    static constexpr double M = 450.0;
    static constexpr double BACK_LINE = 350.0;
    static constexpr double DEPTH_RANGE = 102.0;
    static constexpr double TWEEN_DURATION = 0.5;
    static constexpr double CHARACTER_SCALE_FACTOR = 0.7;
    static constexpr double CHARACTER_OFFSET_Y = 67.0;
    static constexpr double CHARACTER_DEFAULT_X = 600.0;
    static constexpr double CHARACTER_DEFAULT_Y = 420.0;
    static constexpr double CHARACTER_DEPTH = 5.0;
    static constexpr const char* HITAREA_TEXTURE = "character_hitarea";
    static constexpr const char* HITAREA_ATLAS = "clothes_bottom";

    // Builds the avatar from the current player's saved look.
    explicit FurnitureRoomLayer(const GameServices& services);
    ~FurnitureRoomLayer() override;

    void addCurrentItem(const ImageExtendedPtr& held) override;
    void dropItem(const ImageExtendedPtr& held) override;
    void addNewItem(unsigned id, const std::string& type) override;
    void trackItem(double x, double y, ImageExtended& held) override;
    nlohmann::json& aggregateItemArray(nlohmann::json& list) override;
    void removeAll() override;
    void cancelItem(const ImageExtendedPtr& held, int index) override;

    void depthSortingItems();
    // Ends every fall at once, each item at its resting height.
    void killTweens();
    void setItemsAboveCurrentItem(const ImageExtended& held);
    void updateCharacterPosition();
    void reCreateCharacter(const PlacementRecord& record);

    // The depth model, for a bottom y on the floor.
    static double depthOf(double y);
    static double scaleOf(double y) { return 1.0 - 0.25 * (1.0 - depthOf(y)); }
    static double floorRowOf(double y) { return BACK_LINE + DEPTH_RANGE * depthOf(y); }
    // The side walls' floor edges at a bottom y.
    static double leftBound(double y) { return (y - M) / K1 + 62.0; }
    static double rightBound(double y) { return (y - M) / K2 + 687.0; }
    static bool overlapsHorizontally(ImageExtended& a, ImageExtended& b);

    std::shared_ptr<Character> character;
    const ImageExtendedPtr& characterImage() const { return _characterImage; }
    const ImageExtendedPtr& snappingCandidate() const { return _snappingCandidate; }
    const std::vector<ImageExtendedPtr>& watchList() const { return _watchList; }

protected:
    void gameAnimateInTween(const ImageExtendedPtr& item, double delay) override;
    void randomPosition(ImageExtended& item) override;

private:
    void fall(const ImageExtendedPtr& item);
    void rePosition();
    void animateDrop(const ImageExtendedPtr& item, double delay, double targetY);

    ImageExtendedPtr _characterImage;
    ImageExtendedPtr _snappingCandidate;
    std::vector<ImageExtendedPtr> _watchList;
};
