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

    const RenderState& state = painter.state();
    const Matrix& m = state.matrix;
    const VertexColor c = Painter::vertexColor(_color, state.alpha);
    const Rectangle& uv = texture->uv();
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    Vertex* v = painter.appendQuad(sdl);
    v[0] = {m.a * l + m.c * t + m.tx, m.b * l + m.d * t + m.ty, c.r, c.g, c.b, c.a, u0, v0};
    v[1] = {m.a * r + m.c * t + m.tx, m.b * r + m.d * t + m.ty, c.r, c.g, c.b, c.a, u1, v0};
    v[2] = {m.a * l + m.c * b + m.tx, m.b * l + m.d * b + m.ty, c.r, c.g, c.b, c.a, u0, v1};
    v[3] = {m.a * r + m.c * b + m.tx, m.b * r + m.d * b + m.ty, c.r, c.g, c.b, c.a, u1, v1};
}

} // namespace platform
