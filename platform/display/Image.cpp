#include "platform/display/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DrawnArea.h"
#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

// A source pixel edge on one axis -> quad unit and texture coordinate; the region's own edges keep the
// whole quad's values.
struct Axis {
    float p0, p1, q0, q1, t0, t1, size;
    void map(float p, float& q, float& t) const {
        if (p <= p0) {
            q = q0;
            t = t0;
        } else if (p >= p1) {
            q = q1;
            t = t1;
        } else {
            q = q0 + (p - p0) / (p1 - p0) * (q1 - q0);
            t = p / size;
        }
    }
};

void appendCells(Painter& painter, SDL_Texture* texture, const Axis& ax, const Axis& ay, int column0, int column1,
                 int row0, int row1, VertexColor color) {
    const int CELL = DrawnArea::CELL;
    float left, right, top, bottom, u0, u1, v0, v1;
    ax.map(static_cast<float>(column0 * CELL), left, u0);
    ax.map(static_cast<float>(column1 * CELL), right, u1);
    ay.map(static_cast<float>(row0 * CELL), top, v0);
    ay.map(static_cast<float>(row1 * CELL), bottom, v1);
    if (right <= left || bottom <= top) return;
    painter.appendRect(texture, left, top, right, bottom, {u0, v0, u1 - u0, v1 - v0}, color);
}

}  // namespace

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
    const VertexColor color = Painter::vertexColor(_color, painter.state().alpha);
    const DrawnArea* area = texture->source()->drawnArea();
    // Covers replace the pixels below them only when they are drawn at full alpha in the normal mode.
    const RenderState& state = painter.state();
    const std::vector<Cover>* hidden = nullptr;
    if (area && !_hiddenUnder.empty() && blendMode() == BlendMode::Auto && state.blendMode == BlendMode::Normal &&
        state.alpha >= 1.0f && state.matrix.b == 0.0f && state.matrix.c == 0.0f && !covers().empty())
        hidden = &_covers;
    if (!area || (area->full() && !hidden)) {
        painter.appendRect(sdl, l, t, r, b, texture->uv(), color);
        return;
    }
    appendDrawnCells(painter, *texture, *area, {l, t, r - l, b - t}, color, hidden);
}

namespace {

bool plainlyDrawn(const DisplayObject& object) {
    return object.visible() && object.alpha() >= 1.0f && !object.isMask() && !object.mask() && !object.clipRect() &&
           !object.drawClip() && object.scaleX() != 0.0f && object.scaleY() != 0.0f &&
           (object.blendMode() == BlendMode::Auto || object.blendMode() == BlendMode::Normal);
}

}  // namespace

const std::vector<Image::Cover>& Image::covers() {
    _covers.clear();
    DisplayObjectContainer* parent = this->parent();
    if (!parent || _hiddenUnder.empty()) return _covers;
    const int own = parent->getChildIndex(this);
    const Matrix fromParent = localMatrix().inverted();
    for (const std::weak_ptr<DisplayObjectContainer>& weak : _hiddenUnder) {
        const std::shared_ptr<DisplayObjectContainer> layer = weak.lock();
        if (!layer || layer->parent() != parent || parent->getChildIndex(layer.get()) <= own || !plainlyDrawn(*layer))
            continue;
        for (const DisplayObjectPtr& child : layer->children()) {
            const auto* image = dynamic_cast<const Image*>(child.get());
            if (image && typeid(*image) == typeid(Image) && plainlyDrawn(*image))
                _covers.push_back({image, fromParent * layer->localMatrix() * image->localMatrix()});
        }
    }
    return _covers;
}

bool Image::opaqueOver(const Matrix& toPixels, const Rectangle& pixels) const {
    const Texture* texture = _texture.get();
    if (!texture || !texture->sdlTexture() || texture->frame() || toPixels.b != 0.0f || toPixels.c != 0.0f ||
        toPixels.a <= 0.0f || toPixels.d <= 0.0f || _quadWidth <= 0.0f || _quadHeight <= 0.0f)
        return false;
    const TextureSource& source = *texture->source();
    const DrawnArea* area = source.drawnArea();
    const Rectangle& region = texture->region();
    const float scale = texture->scale();
    const int pw = source.pixelWidth(), ph = source.pixelHeight();
    // Only a whole picture: an atlas region's edge is filtered with its neighbours on the page.
    if (!area || region.x != 0.0f || region.y != 0.0f || region.width * scale != static_cast<float>(pw) ||
        region.height * scale != static_cast<float>(ph))
        return false;
    // Target pixels to source pixels, a pixel wider on each side for the filter of either.
    const float sx = static_cast<float>(pw) / (_quadWidth * toPixels.a);
    const float sy = static_cast<float>(ph) / (_quadHeight * toPixels.d);
    const float x0 = std::floor((pixels.x - 1.0f - toPixels.tx) * sx) - 1.0f;
    const float y0 = std::floor((pixels.y - 1.0f - toPixels.ty) * sy) - 1.0f;
    const float x1 = std::ceil((pixels.right() + 1.0f - toPixels.tx) * sx) + 1.0f;
    const float y1 = std::ceil((pixels.bottom() + 1.0f - toPixels.ty) * sy) + 1.0f;
    if (x0 < 0.0f || y0 < 0.0f || x1 > static_cast<float>(pw) || y1 > static_cast<float>(ph)) return false;
    return area->opaque(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
}

bool Image::coversOpaquely(const Matrix& m, const Rectangle& pixels) {
    const Texture* texture = _texture.get();
    if (!texture || !texture->sdlTexture() || texture->frame() || m.b != 0.0f || m.c != 0.0f) return false;
    const TextureSource& source = *texture->source();
    const DrawnArea* area = source.drawnArea();
    const Rectangle& region = texture->region();
    const float scale = texture->scale();
    // Only a whole picture: an atlas region's edge is filtered with its neighbours on the page.
    if (!area || region.x != 0.0f || region.y != 0.0f ||
        region.width * scale != static_cast<float>(source.pixelWidth()) ||
        region.height * scale != static_cast<float>(source.pixelHeight()) ||
        !area->opaque(0, 0, source.pixelWidth(), source.pixelHeight()))
        return false;
    const float x0 = m.tx, x1 = m.a * _quadWidth + m.tx, y0 = m.ty, y1 = m.d * _quadHeight + m.ty;
    return std::min(x0, x1) <= pixels.x && std::max(x0, x1) >= pixels.right() && std::min(y0, y1) <= pixels.y &&
           std::max(y0, y1) >= pixels.bottom();
}

// Each row of cells as runs of drawn cells, each run one quad; edges on the region's own bounds keep the whole
// quad's coordinates, so the pixels drawn are those of the single quad.
void Image::appendDrawnCells(Painter& painter, const Texture& texture, const DrawnArea& area, const Rectangle& quad,
                             VertexColor color, const std::vector<Cover>* covers) {
    const TextureSource& source = *texture.source();
    const float scale = texture.scale();
    const Rectangle& region = texture.region();
    const Rectangle& uv = texture.uv();
    const float px0 = region.x * scale, py0 = region.y * scale;
    const float px1 = region.right() * scale, py1 = region.bottom() * scale;
    const float pw = static_cast<float>(source.pixelWidth()), ph = static_cast<float>(source.pixelHeight());
    const Axis ax{px0, px1, quad.x, quad.right(), uv.x, uv.right(), pw};
    const Axis ay{py0, py1, quad.y, quad.bottom(), uv.y, uv.bottom(), ph};
    const int CELL = DrawnArea::CELL;
    const int c0 = std::max(static_cast<int>(px0) / CELL, 0),
              c1 = std::min(static_cast<int>(std::ceil(px1)) / CELL, area.columns() - 1);
    const int r0 = std::max(static_cast<int>(py0) / CELL, 0),
              r1 = std::min(static_cast<int>(std::ceil(py1)) / CELL, area.rows() - 1);
    // A half turn leaves the float residue of its sine in the matrix, thousandths of a pixel at most: drawn as the
    // exact turn, its rows of runs join as they do unturned.
    RenderState& state = painter.state();
    const Matrix exact = state.matrix;
    if (std::fabs(exact.b) <= 1e-6f * std::fabs(exact.a) && std::fabs(exact.c) <= 1e-6f * std::fabs(exact.d)) {
        state.matrix.b = 0.0f;
        state.matrix.c = 0.0f;
    }
    // Turned or skewed, runs of different lengths would meet at corners that rounding need not join: one quad
    // over the drawn cells keeps every edge inside the transparent part.
    const Matrix& m = state.matrix;
    if (m.b != 0.0f || m.c != 0.0f) {
        int left = c1 + 1, right = c0 - 1, top = r1 + 1, bottom = r0 - 1;
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                if (area.drawn(column, row)) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        if (left > right) return;
        appendCells(painter, texture.sdlTexture(), ax, ay, left, right + 1, top, bottom + 1, color);
        return;
    }
    // A cell shows unless it has no pixels or a cover is opaque over all it could touch.
    auto shows = [&](int column, int row) {
        if (!area.drawn(column, row)) return false;
        if (!covers) return true;
        float left, right, top, bottom, u, v;
        ax.map(static_cast<float>(column * CELL), left, u);
        ax.map(static_cast<float>((column + 1) * CELL), right, u);
        ay.map(static_cast<float>(row * CELL), top, v);
        ay.map(static_cast<float>((row + 1) * CELL), bottom, v);
        const Rectangle pixels = m.transformRect({left, top, right - left, bottom - top});
        for (const Cover& cover : *covers)
            if (cover.image->opaqueOver(m * cover.toThis, pixels)) return false;
        return true;
    };
    for (int row = r0; row <= r1; ++row) {
        int column = c0;
        while (column <= c1) {
            if (!shows(column, row)) {
                ++column;
                continue;
            }
            const int runStart = column;
            while (column <= c1 && shows(column, row)) ++column;
            appendCells(painter, texture.sdlTexture(), ax, ay, runStart, column, row, row + 1, color);
        }
    }
    state.matrix = exact;
}

}  // namespace platform
