/*
 * Holds one picture as an SDL texture plus its pixel size, and works out its placement again at
 * each draw, so a new screen size needs no new upload. SDL ties a texture to its renderer, so
 * remove() has to run before that renderer is destroyed.
 */
#include "platform/host/NativeImageLayer.h"

#include <SDL.h>
#include <algorithm>

#include "platform/image/Bitmap.h"

namespace platform {

NativeImageLayer::~NativeImageLayer() { remove(); }

NativeImagePlacement NativeImageLayer::cover(int imageWidth, int imageHeight, int screenWidth, int screenHeight) {
    NativeImagePlacement p;
    if (imageWidth <= 0 || imageHeight <= 0) return p;
    // The larger ratio covers both sides: 1024x768 on 2048x1152 gives max(1.5, 2) = 2, so
    // 2048x1536 at y = -192.
    if (imageWidth < screenWidth || imageHeight < screenHeight) {
        p.scale = std::max(static_cast<float>(screenHeight) / static_cast<float>(imageHeight),
                           static_cast<float>(screenWidth) / static_cast<float>(imageWidth));
    }
    p.width = static_cast<float>(imageWidth) * p.scale;
    p.height = static_cast<float>(imageHeight) * p.scale;
    p.x = (static_cast<float>(screenWidth) - p.width) / 2.0f;
    p.y = (static_cast<float>(screenHeight) - p.height) / 2.0f;
    return p;
}

bool NativeImageLayer::show(SDL_Renderer* renderer, const Bitmap& bitmap) {
    // Runs before the checks, so a failed call leaves no picture rather than the previous one.
    remove();
    if (!renderer || bitmap.empty()) return false;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width(), bitmap.height());
    if (!texture) return false;
    // The pitch is in bytes: four per pixel, with no padding between rows.
    SDL_UpdateTexture(texture, nullptr, bitmap.data(), bitmap.width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The picture is shown smoothed when it is scaled up.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _texture = texture;
    _width = bitmap.width();
    _height = bitmap.height();
    return true;
}

void NativeImageLayer::remove() {
    if (_texture) SDL_DestroyTexture(_texture);
    // Cleared so that a repeated call, or the destructor after it, destroys nothing twice.
    _texture = nullptr;
    _width = _height = 0;
}

void NativeImageLayer::draw(SDL_Renderer* renderer, int screenWidth, int screenHeight) const {
    if (!_texture || !renderer) return;
    NativeImagePlacement p = cover(_width, _height, screenWidth, screenHeight);
    SDL_FRect dest{p.x, p.y, p.width, p.height};
    SDL_RenderCopyF(renderer, _texture, nullptr, &dest);
}

}  // namespace platform
