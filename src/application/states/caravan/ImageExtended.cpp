/*
 * Keeps an image from ever taking a null texture through its own calls, and lets an animation
 * borrow its placement. keepRest stores position, scale and pivot before they are moved;
 * restoreRest writes them back and empties the store, and endTweens does so after killing the
 * tweens.
 */
#include "application/states/caravan/ImageExtended.h"

#include <stdexcept>

#include "platform/display/Texture.h"
#include "platform/tween/TweenEngine.h"

namespace {
std::shared_ptr<platform::Texture> checked(std::shared_ptr<platform::Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    return texture;
}
}  // namespace

ImageExtended::ImageExtended(std::shared_ptr<platform::Texture> texture)
    : platform::Image(checked(std::move(texture))) {}

void ImageExtended::replaceTexture(std::shared_ptr<platform::Texture> texture) {
    setTexture(checked(std::move(texture)));
    readjustSize();
}

void ImageExtended::setSmoothing(const std::string& mode) {
    if (mode != "none" && mode != "bilinear" && mode != "trilinear")
        throw std::invalid_argument("Invalid smoothing mode: " + mode);
    _smoothing = mode;
}

// The offset is in unscaled units, so with an offset of 10 at scale 0.5 the top drops by 5.
double ImageExtended::zTop() { return zPos + height() - zHeightOffset * scaleY(); }

void ImageExtended::pivotBottomCentre() {
    const platform::Rectangle bounds = localBounds();
    setPivot(bounds.width / 2.0f, bounds.height);
}

void ImageExtended::keepRest(std::optional<double> scale) {
    if (!_rest) _rest = Rest{placeX(), placeY(), placeScale(), pivotX(), pivotY()};
    // Applies to a rest that was already kept too, so a later call can change the final scale
    // without touching the stored position.
    if (scale) _rest->scale = *scale;
}

void ImageExtended::endTweens(platform::TweenEngine& tweens) {
    // Cut short, the animation leaves the image at its resting place rather than somewhere on the way.
    tweens.killTweensOf(this);
    restoreRest();
}

void ImageExtended::restoreRest() {
    if (!_rest) return;
    const Rest rest = *_rest;
    _rest.reset();
    setPivot(rest.pivotX, rest.pivotY);
    placeX(rest.x);
    placeY(rest.y);
    placeScale(rest.scale);
}
