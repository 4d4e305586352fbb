#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Geometry.h"

namespace platform {

class DisplayObject;
class Texture;
class TextureSource;

// A texture that display objects are drawn into; it keeps what was drawn until cleared. Show it with an Image
// of texture(). Made through the current renderer; without one, texture() is null and drawing does nothing.
class RenderTexture final {
public:
    // Size in units at a scale in pixels per unit; starts transparent.
    RenderTexture(float width, float height, float scale = 1.0f);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    float width() const { return _width; }
    float height() const { return _height; }
    float scale() const { return _scale; }

    // Draws object over what is there, at its own position, scale, rotation and alpha (or through matrix
    // instead of its own transform), times alpha, in its blend mode. Its parents do not count.
    void draw(DisplayObject& object, const Matrix* matrix = nullptr, float alpha = 1.0f);
    // Runs drawing with the target bound once, so that its draw() calls share batches.
    void drawBundled(const std::function<void()>& drawing);
    // Fills the whole texture with a colour (0xRRGGBB) at an alpha.
    void clear(std::uint32_t rgb = 0, float alpha = 0.0f);
    // Lets go of the GPU texture, which goes once no image shows it any more; drawing does nothing afterwards.
    void dispose();

private:
    bool begin();
    void end();

    float _width;
    float _height;
    float _scale;
    std::shared_ptr<TextureSource> _source;
    std::shared_ptr<Texture> _texture;
    int _bundleDepth = 0;
};

}  // namespace platform
