/*
 * Makes textures out of shared GPU sources: from a whole source, an uploaded bitmap or a region of
 * another texture. An upload ends in the same path as a whole source, while a region only gets its
 * own rectangle and texture coordinates on the parent's source. No pixels are copied for it, and
 * the source lives until its last owner lets go.
 */
#include "platform/display/Texture.h"

#include <SDL2/SDL.h>
#include <algorithm>

#include "platform/display/DrawnArea.h"
#include "platform/display/Renderer.h"

namespace platform {

TextureSource::TextureSource(SDL_Texture* texture, int pixelWidth, int pixelHeight, bool renderTarget)
    : _texture(texture), _pixelWidth(pixelWidth), _pixelHeight(pixelHeight), _renderTarget(renderTarget) {
    if (Renderer* renderer = Renderer::current()) _rendererLife = renderer->lifetime().watch();
}

TextureSource::~TextureSource() {
    // SDL frees a renderer's textures along with it, so destroying one after that would free it
    // twice.
    if (_texture && _rendererLife.bound() && !_rendererLife.ended()) SDL_DestroyTexture(_texture);
}

std::shared_ptr<Texture> Texture::fromSource(std::shared_ptr<TextureSource> source, float scale) {
    if (!source || scale <= 0.0f) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->_scale = scale;
    texture->_region = {0.0f, 0.0f, static_cast<float>(source->pixelWidth()) / scale,
                        static_cast<float>(source->pixelHeight()) / scale};
    // Moved last, because the region above still reads the pixel size through source.
    texture->_source = std::move(source);
    return texture;
}

std::shared_ptr<Texture> Texture::fromBitmap(const Bitmap& bitmap, float scale) {
    Renderer* renderer = Renderer::current();
    if (!renderer) return nullptr;
    std::shared_ptr<TextureSource> source = renderer->createTexture(bitmap);
    if (source) source->setDrawnArea(std::make_shared<const DrawnArea>(DrawnArea::scan(bitmap)));
    return fromSource(std::move(source), scale);
}

std::shared_ptr<Texture> Texture::subTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                             std::optional<Rectangle> frame) {
    if (!parent) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->_source = parent->_source;
    texture->_scale = parent->_scale;
    // Offsets add up, so a region at 5 inside one at 10 starts at 15 in the source, whatever the
    // nesting.
    texture->_region = {parent->_region.x + region.x, parent->_region.y + region.y, region.width, region.height};
    texture->_frame = frame;
    if (texture->_source) {
        const float w = static_cast<float>(texture->_source->pixelWidth()) / texture->_scale;
        const float h = static_cast<float>(texture->_source->pixelHeight()) / texture->_scale;
        const Rectangle& r = texture->_region;
        // SDL refuses a whole batch for one coordinate outside 0..1, so rounding must not push one out.
        const float u0 = std::clamp(r.x / w, 0.0f, 1.0f), v0 = std::clamp(r.y / h, 0.0f, 1.0f);
        const float u1 = std::clamp(r.right() / w, 0.0f, 1.0f), v1 = std::clamp(r.bottom() / h, 0.0f, 1.0f);
        // A 512 pixel source at scale 2 is 256 units wide; a region from 64 to 192 gives u0 0.25
        // and width 0.5.
        texture->_uv = {u0, v0, u1 - u0, v1 - v0};
    }
    return texture;
}

}  // namespace platform
