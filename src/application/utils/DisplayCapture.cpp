/*
 * Takes a picture of one display object by setting it to full opacity for a single off-screen draw
 * and then giving it back its own alpha.
 */
#include "application/utils/DisplayCapture.h"

#include "platform/core/Trace.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Renderer.h"
#include "platform/image/Bitmap.h"

std::shared_ptr<platform::Bitmap> DisplayCapture::copyAsBitmapData(platform::Renderer& renderer,
                                                                   platform::DisplayObject& object, float scaleFactor,
                                                                   std::optional<platform::Rectangle> bounds,
                                                                   bool transparent, std::uint32_t backgroundColor) {
    const platform::Rectangle rect = bounds ? *bounds : object.getBounds(&object);
    // Moves the colour up one byte and sets the low byte to full alpha: 0xCCCCCC becomes
    // 0xCCCCCCFF. The mask drops whatever stands above the 24 colour bits.
    const std::uint32_t fill = ((backgroundColor & 0xFFFFFF) << 8) | 0xFF;
    // Drawn at full opacity whatever the object's own alpha, which a fading screen may have lowered.
    const float alpha = object.alpha();
    object.setAlpha(1.0f);
    auto bitmap = renderer.drawToBitmap(object, scaleFactor, transparent, fill, rect);
    object.setAlpha(alpha);
    return bitmap;
}
