#pragma once

#include <cstdint>

#include "application/states/character/DressUpMenuItem.h"

// A colour swatch: id is the palette index, color the 24-bit RGB it stands for.
class ColorMenuItem final : public DressUpMenuItem {
public:
    ColorMenuItem(int index, std::shared_ptr<platform::Texture> shadow, std::shared_ptr<platform::Texture> glow,
                  std::shared_ptr<platform::Texture> swatch, std::uint32_t color);

    std::uint32_t color() const { return _color; }

private:
    std::uint32_t _color;
};
