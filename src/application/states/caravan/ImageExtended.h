#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/Image.h"

namespace platform {
class Texture;
class TweenEngine;
}  // namespace platform

// A placed room item, a layer's marker or a drag picture: an image that always has a texture, with the
// placement fields the room layers read and write. Its pivot is put at the bottom centre by the layers.
//
// The transform holds float; records carry doubles. The placement values are kept in double beside it and win
// for as long as the float still holds the value they were written as, so a record read and written again
// comes back to the last digit while a tween or a drag (which moves the float) takes over.
class ImageExtended final : public platform::Image {
public:
    // Throws std::invalid_argument "Texture cannot be null" for a null texture.
    explicit ImageExtended(std::shared_ptr<platform::Texture> texture);

    // Same failure as the constructor; takes the new texture's size.
    void replaceTexture(std::shared_ptr<platform::Texture> texture);
    // "bilinear" by default; "none", "bilinear" and "trilinear" are valid, anything else throws
    // std::invalid_argument "Invalid smoothing mode: " + mode. The renderer draws every image bilinear.
    const std::string& smoothing() const { return _smoothing; }
    void setSmoothing(const std::string& mode);

    unsigned id = 0;
    std::string type;
    double yPos = 0.0;
    double zPos = 0.0;
    double zHeightOffset = 0.0;
    double depth = 1.0;
    bool isOutside = false;

    // Height above the floor of the surface on top, at the current scale.
    double zTop();
    // The bottom y at which the item rests.
    double spaceY() const { return yPos - zPos; }
    void renderY() { placeY(spaceY()); }

    // Placement values in double (see the class comment).
    double placeX() const { return x() == static_cast<float>(_x) ? _x : x(); }
    double placeY() const { return y() == static_cast<float>(_y) ? _y : y(); }
    double placeScale() const { return scaleX() == static_cast<float>(_scale) ? _scale : scaleX(); }
    void placeX(double v) {
        _x = v;
        setX(static_cast<float>(v));
    }
    void placeY(double v) {
        _y = v;
        setY(static_cast<float>(v));
    }
    void placeScale(double v) {
        _scale = v;
        setScale(static_cast<float>(v));
    }
    void pivotBottomCentre();

    // The place an entry animation or fade ends at, kept while one runs so that a record taken meanwhile, or a
    // kill of its tweens, gives the item back its place.
    struct Rest {
        double x, y, scale;
        float pivotX, pivotY;
    };
    // Keeps the current place unless one is kept already; scale, when given, is the scale the animation ends at.
    void keepRest(std::optional<double> scale = std::nullopt);
    bool hasRest() const { return _rest.has_value(); }
    const std::optional<Rest>& rest() const { return _rest; }
    void clearRest() { _rest.reset(); }
    // Puts the image back at its resting place and forgets it; nothing when none is kept.
    void restoreRest();
    // Kills the image's tweens, then restoreRest().
    void endTweens(platform::TweenEngine& tweens);

    // The placement values a record takes: the resting ones while an animation runs.
    double recordX() const { return _rest ? _rest->x : placeX(); }
    double recordY() const { return _rest ? _rest->y : placeY(); }
    double recordScale() const { return _rest ? _rest->scale : placeScale(); }

private:
    double _x = 0.0, _y = 0.0, _scale = 1.0;
    std::string _smoothing = "bilinear";
    std::optional<Rest> _rest;
};

using ImageExtendedPtr = std::shared_ptr<ImageExtended>;
