/*
 * Draws a solid rectangle as one untextured quad and answers whether it fills a given pixel
 * rectangle completely. Both take the corners (0, 0) to (width, height) through a matrix, so a new
 * size counts for both from the next call.
 */
#include "platform/display/Quad.h"

#include <algorithm>

#include "platform/display/Painter.h"

namespace platform {

Quad::Quad(float width, float height, std::uint32_t color)
    : _quadWidth(width), _quadHeight(height), _color(color & 0xFFFFFF) {}

void Quad::readjustSize(float width, float height) {
    _quadWidth = width;
    _quadHeight = height;
}

bool Quad::coversOpaquely(const Matrix& m, const Rectangle& pixels) {
    // A rotated or skewed quad always answers false, since the edge test below holds only for
    // upright edges.
    if (m.b != 0.0f || m.c != 0.0f) return false;
    const float x0 = m.tx, x1 = m.a * _quadWidth + m.tx, y0 = m.ty, y1 = m.d * _quadHeight + m.ty;
    // Min and max allow for mirroring: width 100 with a = -2 and tx = 200 gives edges 200 and 0,
    // which still span 0 to 200.
    return std::min(x0, x1) <= pixels.x && std::max(x0, x1) >= pixels.right() && std::min(y0, y1) <= pixels.y &&
           std::max(y0, y1) >= pixels.bottom();
}

void Quad::render(Painter& painter) {
    const RenderState& state = painter.state();
    const Matrix& m = state.matrix;
    const VertexColor c = Painter::vertexColor(_color, state.alpha);
    const float r = _quadWidth, b = _quadHeight;
    Vertex* v = painter.appendQuad(nullptr);
    // Corners go top left, top right, bottom left, bottom right.
    v[0] = {m.tx, m.ty, c.r, c.g, c.b, c.a, 0.0f, 0.0f};
    v[1] = {m.a * r + m.tx, m.b * r + m.ty, c.r, c.g, c.b, c.a, 1.0f, 0.0f};
    v[2] = {m.c * b + m.tx, m.d * b + m.ty, c.r, c.g, c.b, c.a, 0.0f, 1.0f};
    v[3] = {m.a * r + m.c * b + m.tx, m.b * r + m.d * b + m.ty, c.r, c.g, c.b, c.a, 1.0f, 1.0f};
}

}  // namespace platform
