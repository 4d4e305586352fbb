#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform

// The parked van of the start screen with its headlight beam. It never moves: the strips behind it scroll.
class StartVan final : public platform::Sprite {
public:
    // The beam's left-middle point sits this far in from the van's right and bottom edges.
    static constexpr float LIGHTS_INSET_X = 8.0f;
    static constexpr float LIGHTS_INSET_Y = 5.0f;

    StartVan(std::shared_ptr<platform::Texture> van, std::shared_ptr<platform::Texture> lights);

private:
    std::shared_ptr<platform::Image> _van;
    std::shared_ptr<platform::Image> _lights;
};
