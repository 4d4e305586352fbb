#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Geometry.h"

namespace platform {
class Bitmap;
class DisplayObject;
class Renderer;
}  // namespace platform

// Renders one display object on its own, off screen, into a bitmap at the given scale factor (pixels per unit).
class DisplayCapture final {
public:
    DisplayCapture() = delete;

    // bounds are in the object's own units (its own bounds when not given); their corner lands on pixel (0, 0),
    // and the bitmap is their size times the scale factor, in whole pixels. The object is drawn as if it stood
    // alone: neither its parents' transforms, its own transform nor its alpha apply, its blend mode does.
    // Pixels it leaves uncovered have alpha 0 when transparent, else the opaque background colour (0xRRGGBB).
    static std::shared_ptr<platform::Bitmap> copyAsBitmapData(platform::Renderer& renderer,
                                                              platform::DisplayObject& object, float scaleFactor,
                                                              std::optional<platform::Rectangle> bounds = std::nullopt,
                                                              bool transparent = false,
                                                              std::uint32_t backgroundColor = 0xCCCCCC);
};
