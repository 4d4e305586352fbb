#pragma once

#include "application/states/caravan/FurnitureLayer.h"

// Layer 4: items hanging with their top edge on the ceiling line.
class FurnitureCeilingLayer final : public FurnitureLayer {
public:
    static constexpr double LEFT = 62.0;
    static constexpr double RIGHT = 688.0;
    static constexpr double CEILING_Y = 100.0;
    static constexpr double DROP_S = 0.5;
    static constexpr double DROP_OVERSHOOT = 10.0;
    static constexpr double SETTLE_S = 0.2;

    using FurnitureLayer::FurnitureLayer;

    void trackItem(double x, double y, ImageExtended& held) override;

protected:
    void randomPosition(ImageExtended& item) override;
    void gameAnimateInTween(const ImageExtendedPtr& item, double delay) override;
};
