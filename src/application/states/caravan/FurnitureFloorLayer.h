#pragma once

#include "application/states/caravan/FurnitureLayer.h"

// Layer 0: rugs and other items lying flat on the floor.
class FurnitureFloorLayer final : public FurnitureLayer {
public:
    static constexpr double LEFT = 80.0;
    static constexpr double RIGHT = 670.0;
    static constexpr double TOP = 348.0;
    static constexpr double BOTTOM = 450.0;
    static constexpr double FADE_IN_S = 0.5;

    using FurnitureLayer::FurnitureLayer;

    void trackItem(double x, double y, ImageExtended& held) override;

protected:
    void randomPosition(ImageExtended& item) override;
    void gameAnimateInTween(const ImageExtendedPtr& item, double delay) override;
};
