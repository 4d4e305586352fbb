#include "platform/display/Image.h"

#include <algorithm>
#include <array>
#include <climits>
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

constexpr int BAND_PIXELS = 32;
constexpr int MAX_BANDS = 32;
constexpr int MAX_SPANS = 4;

struct PixelBox {
    int x0, y0, x1, y1;
    PixelBox joined(const PixelBox& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// Columns x0..x1-1 of window pixels.
struct Span {
    int x0, x1;
};

// Joins a span into a band's disjoint spans; with no room left, into the nearest one.
void addSpan(std::array<Span, MAX_SPANS>& spans, int& count, Span add) {
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < count; ++i) {
            Span& s = spans[static_cast<std::size_t>(i)];
            if (add.x0 <= s.x1 && add.x1 >= s.x0) {
                add = {std::min(add.x0, s.x0), std::max(add.x1, s.x1)};
                s = spans[static_cast<std::size_t>(--count)];
                joined = true;
                break;
            }
        }
    }
    if (count == MAX_SPANS) {
        int nearest = 0;
        int gap = INT_MAX;
        for (int i = 0; i < count; ++i) {
            const Span& s = spans[static_cast<std::size_t>(i)];
            const int g = std::max(s.x0 - add.x1, add.x0 - s.x1);
            if (g < gap) {
                gap = g;
                nearest = i;
            }
        }
        Span& s = spans[static_cast<std::size_t>(nearest)];
        add = {std::min(add.x0, s.x0), std::max(add.x1, s.x1)};
        s = spans[static_cast<std::size_t>(--count)];
        addSpan(spans, count, add);
        return;
    }
    spans[static_cast<std::size_t>(count++)] = add;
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
        struct Cells {
            int left, right, top, bottom;
        };
        const auto drawnBounds = [&](int lastColumn, int lastRow) {
            Cells cells{lastColumn + 1, c0 - 1, lastRow + 1, r0 - 1};
            for (int row = r0; row <= lastRow; ++row)
                for (int column = c0; column <= lastColumn; ++column)
                    if (area.drawn(column, row)) {
                        cells = {std::min(cells.left, column), std::max(cells.right, column), std::min(cells.top, row),
                                 std::max(cells.bottom, row)};
                    }
            return cells;
        };
        const Cells all = drawnBounds(c1, r1);
        if (all.left > all.right) return;
        // The quad stays as it is and is drawn only inside clips around the drawn cells that the region holds (the
        // column or row that starts where it ends holds none of its pixels, though a neighbour on the page may mark
        // it drawn), so the pixels it draws are the same.
        const int lastColumn = std::min(c1, (static_cast<int>(std::ceil(px1)) - 1) / CELL);
        const int lastRow = std::min(r1, (static_cast<int>(std::ceil(py1)) - 1) / CELL);
        const auto cellPixels = [&](int column, int row) {
            float l, r, t, b, ignored;
            ax.map(static_cast<float>(column * CELL), l, ignored);
            ax.map(static_cast<float>((column + 1) * CELL), r, ignored);
            ay.map(static_cast<float>(row * CELL), t, ignored);
            ay.map(static_cast<float>((row + 1) * CELL), b, ignored);
            const Rectangle p = m.transformRect({l, t, r - l, b - t});
            return PixelBox{static_cast<int>(std::floor(p.left())) - 1, static_cast<int>(std::floor(p.top())) - 1,
                            static_cast<int>(std::ceil(p.right())) + 1, static_cast<int>(std::ceil(p.bottom())) + 1};
        };
        PixelBox box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int row = r0; row <= lastRow; ++row)
            for (int column = c0; column <= lastColumn; ++column)
                if (area.drawn(column, row)) box = box.joined(cellPixels(column, row));
        if (box.x0 >= box.x1) return;
        // Bands of window rows, each with a few spans of the columns its cells reach: a picture whose drawn parts
        // lie apart is drawn over little more than those parts.
        const int bands = std::clamp((box.y1 - box.y0) / BAND_PIXELS, 1, MAX_BANDS);
        const auto bandTop = [&](int band) { return box.y0 + (box.y1 - box.y0) * band / bands; };
        std::array<std::array<Span, MAX_SPANS>, MAX_BANDS> spans{};
        std::array<int, MAX_BANDS> counts{};
        for (int row = r0; row <= lastRow; ++row)
            for (int column = c0; column <= lastColumn; ++column) {
                if (!area.drawn(column, row)) continue;
                const PixelBox cell = cellPixels(column, row);
                for (int band = 0; band < bands; ++band)
                    if (cell.y0 < bandTop(band + 1) && cell.y1 > bandTop(band))
                        addSpan(spans[static_cast<std::size_t>(band)], counts[static_cast<std::size_t>(band)],
                                {cell.x0, cell.x1});
            }
        long banded = 0;
        for (int band = 0; band < bands; ++band)
            for (int i = 0; i < counts[static_cast<std::size_t>(band)]; ++i) {
                const Span& span = spans[static_cast<std::size_t>(band)][static_cast<std::size_t>(i)];
                banded += static_cast<long>(span.x1 - span.x0) * (bandTop(band + 1) - bandTop(band));
            }
        const auto drawIn = [&](int x0, int y0, int x1, int y1) {
            painter.pushClip({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                              static_cast<float>(y1 - y0)});
            appendCells(painter, texture.sdlTexture(), ax, ay, all.left, all.right + 1, all.top, all.bottom + 1, color);
            painter.popClip();
        };
        // Each band is a draw of its own: worth it only where it leaves out much. Where the region's own cells
        // are all the drawn ones, the quad needs no clip at all.
        if (banded * 5 >= static_cast<long>(box.x1 - box.x0) * (box.y1 - box.y0) * 4) {
            const Cells own = drawnBounds(lastColumn, lastRow);
            if (own.left == all.left && own.right == all.right && own.top == all.top && own.bottom == all.bottom)
                appendCells(painter, texture.sdlTexture(), ax, ay, all.left, all.right + 1, all.top, all.bottom + 1,
                            color);
            else
                drawIn(box.x0, box.y0, box.x1, box.y1);
            return;
        }
        for (int band = 0; band < bands; ++band)
            for (int i = 0; i < counts[static_cast<std::size_t>(band)]; ++i) {
                const Span& span = spans[static_cast<std::size_t>(band)][static_cast<std::size_t>(i)];
                drawIn(span.x0, bandTop(band), span.x1, bandTop(band + 1));
            }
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
            ++column;  // the cell that ended the run does not show: no second test of its covers
        }
    }
    state.matrix = exact;
}

}  // namespace platform
