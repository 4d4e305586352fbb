#pragma once

#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class AssetManagerExtended;

// A won item's card that falls from the top of the stage into the caravan button; hidden and not touchable until
// it falls.
class WonItemCard final : public platform::Sprite {
public:
    explicit WonItemCard(const GameServices& services);

    platform::Point startPoint{};
    platform::Point endPoint{};

    // The card background of "gamestate" with the item's picture on it, centred on the card's origin.
    void setUpTextures(const AssetManagerExtended& assets, const std::string& thisIconTextureName);
    // Falls as the j-th card sent by a grid step, then dispatches reachEndSignal and hides.
    void animateIn(int thisDelayIndex);
    void killTweensAndHide();
    void destroy();

    platform::Signal<> reachEndSignal;

private:
    GameServices _services;
    std::shared_ptr<platform::Sprite> _container;
};
