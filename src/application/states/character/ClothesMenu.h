#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class ScrollMenu;
namespace platform {
class TextureAtlas;
}

// The clothes panel: a vertical list in a frame that reaches 115 units above it. The dress-up screen fills it.
class ClothesMenu final : public platform::Sprite {
public:
    static constexpr float MENU_WIDTH = 282.0f;
    static constexpr float MENU_HEIGHT = 315.0f;

    ClothesMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas);

    std::shared_ptr<ScrollMenu> menu;

    void enable(bool on);
    void destroy();
};
