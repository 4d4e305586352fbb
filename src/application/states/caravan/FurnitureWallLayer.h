/*
 * Declares the wall area's limits and pop timing, and overrides the placing, tracking, texture and
 * entry steps of the shared furniture layer, whose constructor it inherits.
 */
#pragma once

#include "application/states/caravan/FurnitureLayer.h"

// Layer 2: items hung on the back wall ("WALL") and stickers ("STICKER"), in one list.
class FurnitureWallLayer final : public FurnitureLayer {
public:
    // The area is 556 wide and 239 high; a larger picture would turn the limits in
    // randomPosition() round.
    static constexpr double LEFT = 97.0;
    static constexpr double RIGHT = 653.0;
    static constexpr double TOP = 110.0;
    static constexpr double BOTTOM = 349.0;
    static constexpr double POP_S = 0.45;
    static constexpr double POP_START_SCALE = 0.1;

    using FurnitureLayer::FurnitureLayer;

    void trackItem(double x, double y, ImageExtended& held) override;

protected:
    void randomPosition(ImageExtended& item) override;
    void gameAnimateInTween(const ImageExtendedPtr& item, double delay) override;
    std::shared_ptr<platform::Texture> getTexture(unsigned id, const std::string& type) override;
};
