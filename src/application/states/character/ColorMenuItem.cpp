/*
 * Builds a swatch by tinting one shared picture with its colour, cut to 24 bits, and centring the
 * group once that picture is in it.
 */
#include "application/states/character/ColorMenuItem.h"

#include "platform/display/Image.h"

ColorMenuItem::ColorMenuItem(int index, std::shared_ptr<platform::Texture> shadow,
                             std::shared_ptr<platform::Texture> glow, std::shared_ptr<platform::Texture> swatch,
                             std::uint32_t color)
    : DressUpMenuItem(index, std::move(shadow), std::move(glow), {0.0f, 0.0f}), _color(color & 0xFFFFFF) {
    addPicture(std::move(swatch))->setColor(_color);
    centreGroup();
}
