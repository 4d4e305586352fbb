#include "platform/display/Image.h"

#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace platform {

Image::Image(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) { readjustSize(); }

void Image::setTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

void Image::readjustSize() {
    _quadWidth = _texture ? _texture->width() : 0.0f;
    _quadHeight = _texture ? _texture->height() : 0.0f;
}

void Image::render(Painter& painter) {
    const Texture* texture = _texture.get();
    if (!texture || texture->width() <= 0.0f || texture->height() <= 0.0f) return;
    SDL_Texture* sdl = texture->sdlTexture();
    if (!sdl) return;

    // The quad covers the stored pixels only; a trimmed frame shifts them inside the image's size.
    const float sx = _quadWidth / texture->width(), sy = _quadHeight / texture->height();
    float l = 0.0f, t = 0.0f;
    if (const auto& frame = texture->frame()) {
        l = -frame->x * sx;
        t = -frame->y * sy;
    }
    const float r = l + texture->nativeWidth() * sx, b = t + texture->nativeHeight() * sy;

    painter.appendRect(sdl, l, t, r, b, texture->uv(), Painter::vertexColor(_color, painter.state().alpha));
}

}  // namespace platform
