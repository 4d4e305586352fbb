#include "platform/display/CachedLayer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite3D.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t mix(std::uint64_t h, float v) {
    return mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
}

std::uint64_t mix(std::uint64_t h, const void* p) {
    return mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

std::uint64_t mix(std::uint64_t h, const Rectangle& r) { return mix(mix(mix(mix(h, r.x), r.y), r.width), r.height); }

// Objects whose drawing is not read here count as changed at every look.
std::uint64_t volatileStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

bool sameMatrix(const Matrix& p, const Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

bool sameRect(const Rectangle& p, const Rectangle& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}

}  // namespace

CachedLayer::CachedLayer() = default;
CachedLayer::~CachedLayer() = default;

std::uint64_t CachedLayer::stamp(DisplayObject& object) {
    std::uint64_t h = mix(0xCBF29CE484222325ull, static_cast<std::uint64_t>(object.visible()));
    if (!object.visible()) return h;
    const Matrix& m = object.localMatrix();
    h = mix(mix(mix(mix(mix(mix(h, m.a), m.b), m.c), m.d), m.tx), m.ty);
    h = mix(mix(h, object.alpha()), static_cast<std::uint64_t>(object.blendMode()));
    h = mix(h, static_cast<std::uint64_t>(object.isMask()));
    if (object.clipRect()) h = mix(h, *object.clipRect());
    if (const auto& mask = object.mask()) h = mix(mix(h, mask.get()), mask->parent() ? 0 : stamp(*mask));
    if (auto* image = dynamic_cast<Image*>(&object)) {
        h = mix(mix(h, image->texture().get()), static_cast<std::uint64_t>(image->color()));
        return mix(h, image->localBounds());
    }
    if (auto* quad = dynamic_cast<Quad*>(&object))
        return mix(mix(h, static_cast<std::uint64_t>(quad->color())), quad->localBounds());
    if (dynamic_cast<Sprite3D*>(&object)) return mix(h, volatileStamp());
    if (DisplayObjectContainer* container = object.asContainer()) {
        h = mix(h, static_cast<std::uint64_t>(container->numChildren()));
        for (const auto& child : container->children()) h = mix(mix(h, child.get()), stamp(*child));
        return h;
    }
    return mix(h, volatileStamp());
}

void CachedLayer::render(Painter& painter, DisplayObjectContainer& container) {
    const std::vector<DisplayObjectPtr>& children = container.children();
    const std::size_t n = children.size();
    _stamps.resize(n);
    for (std::size_t i = 0; i < n; ++i) _stamps[i] = stamp(*children[i]);

    const RenderState& state = painter.state();
    const std::optional<Rectangle> area = painter.visibleArea();
    const bool drawable = area && painter.sdlRenderer() && Renderer::current() && state.alpha >= 1.0f &&
                          state.blendMode == BlendMode::Normal;
    const bool sameTarget = drawable && painter.currentTarget() == _target && sameRect(*area, _area);
    const bool moved = !sameMatrix(state.matrix, _lastMatrix);
    const bool wasMoving = _moving;
    _moving = moved;
    _lastMatrix = state.matrix;
    bool samePlace = sameTarget && sameMatrix(state.matrix, _matrix);
    if (sameTarget && !samePlace && _cachedCount > 0) {
        std::size_t valid = 0;
        while (valid < _cachedCount && valid < n && _cachedStamps[valid] == _stamps[valid]) ++valid;
        if (moved && valid == _cachedCount) {
            // A single step is drawn exactly; a motion that goes on (a zoom, a slide) shows the texture moved.
            if (!wasMoving || !showMoved(painter, container))
                for (const DisplayObjectPtr& child : children) painter.renderChild(*child);
            _stillFrames = _stamps == _lastStamps ? _stillFrames + 1 : 0;
            _lastStamps = _stamps;
            return;
        }
        if (!moved || valid > 0) {
            // Moving on, the unchanged children are drawn once at this place and shown from there; come to rest,
            // they are drawn here again at once rather than after a wait.
            _restore = valid;
            _cachedCount = 0;
            _kept = false;
            _matrix = state.matrix;
            samePlace = true;
        }
    }
    if (sameTarget && !samePlace && _cachedCount == 0 && moved && wasMoving) {
        // A motion that began before the texture held anything: what stayed the same since the last frame is
        // drawn into it here, and followed from the next frame on.
        std::size_t stable = 0;
        while (stable < n && stable < _lastStamps.size() && _lastStamps[stable] == _stamps[stable]) ++stable;
        if (stable > 0) {
            _restore = stable;
            _cachedStamps = _stamps;
            _kept = false;
            _matrix = state.matrix;
            samePlace = true;
        }
    }
    if (!samePlace) {
        // Drawn somewhere else (a capture, a move the texture cannot follow): the texture no longer lines up.
        _cachedCount = 0;
        _kept = false;
        _stillFrames = 0;
        _matrix = state.matrix;
        _target = painter.currentTarget();
        _area = area.value_or(Rectangle{});
    } else {
        _stillFrames = _stamps == _lastStamps ? _stillFrames + 1 : 0;
    }
    _lastStamps = _stamps;

    if (samePlace && _kept && _cachedCount > 0 && _cachedCount == _drawnCount) {
        // A small change is drawn again into the texture where it shows, so the frame stays one quad of the
        // layer and that part's children.
        const Rectangle changed = changedPart(painter, container, n);
        const double shown = static_cast<double>(_width) * _height;
        if (!changed.isEmpty() && static_cast<double>(changed.width) * changed.height <= shown * SMALL_CHANGE) {
            if (redraw(painter, container, n, *area)) {
                _cachedCount = n;
                _cachedStamps = _stamps;
            } else {
                _cachedCount = 0;
            }
        }
    }
    if (samePlace) {
        std::size_t valid = 0;
        const std::size_t held = std::max(_cachedCount, _restore);
        while (valid < held && valid < n && _cachedStamps[valid] == _stamps[valid]) ++valid;
        _restore = 0;
        const std::size_t want = _stillFrames >= SETTLE_FRAMES ? n : valid;
        if (want != _cachedCount || valid < _cachedCount) {
            _cachedCount = 0;
            if (want > 0 && redraw(painter, container, want, *area)) {
                _cachedCount = want;
                _cachedStamps.assign(_stamps.begin(), _stamps.begin() + static_cast<std::ptrdiff_t>(want));
            }
        }
    }

    std::size_t first = painter.firstUncovered(children);
    if (_cachedCount > 0 && first < _cachedCount) {
        if (_width > 0 && _height > 0) drawTexture(painter, Matrix::identity());
        first = _cachedCount;
    }
    for (std::size_t i = first; i < n; ++i) painter.renderChild(*children[i]);
}

bool CachedLayer::showMoved(Painter& painter, DisplayObjectContainer& container) {
    if (_width <= 0 || _height <= 0) return false;
    // From the pixels the texture was drawn in to those of the target now; a turn or a shear is not followed.
    const Matrix shift = painter.state().matrix * _matrix.inverted();
    if (shift.b != 0.0f || shift.c != 0.0f || shift.a <= 0.0f || shift.d <= 0.0f) return false;
    const Rectangle shown = shift.transformRect(
        {static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(_width), static_cast<float>(_height)});
    // The texture holds only what was on view; moved, it must still reach every kept pixel that is on view now.
    const std::vector<DisplayObjectPtr>& children = container.children();
    Rectangle need;
    for (std::size_t i = 0; i < _cachedCount; ++i) need = need.united(pixelBounds(painter, container, *children[i]));
    const float l = std::max(need.x, _area.x) + 1.0f, t = std::max(need.y, _area.y) + 1.0f;
    const float r = std::min(need.right(), _area.right()) - 1.0f, b = std::min(need.bottom(), _area.bottom()) - 1.0f;
    if (r > l && b > t && (l < shown.x || t < shown.y || r > shown.right() || b > shown.bottom())) return false;
    drawTexture(painter, shift);
    for (std::size_t i = _cachedCount; i < children.size(); ++i) painter.renderChild(*children[i]);
    return true;
}

void CachedLayer::drawTexture(Painter& painter, const Matrix& matrix) {
    const float tw = static_cast<float>(_texture->pixelWidth()), th = static_cast<float>(_texture->pixelHeight());
    const float u0 = static_cast<float>(_x) - _area.x, v0 = static_cast<float>(_y) - _area.y;
    const Rectangle uv{u0 / tw, v0 / th, static_cast<float>(_width) / tw, static_cast<float>(_height) / th};
    RenderState& drawState = painter.state();
    const Matrix saved = drawState.matrix;
    drawState.matrix = matrix;
    painter.appendRect(_texture->sdlTexture(), static_cast<float>(_x), static_cast<float>(_y),
                       static_cast<float>(_x + _width), static_cast<float>(_y + _height), uv,
                       Painter::vertexColor(0xFFFFFF, 1.0f));
    drawState.matrix = saved;
}

Rectangle CachedLayer::pixelBounds(Painter& painter, DisplayObjectContainer& container, DisplayObject& child) const {
    if (!child.visible() || child.isMask()) return {};
    const Rectangle b = painter.state().matrix.transformRect(child.getBounds(&container));
    if (b.width <= 0.0f || b.height <= 0.0f) return {};
    const float l = std::floor(b.x) - 1.0f, t = std::floor(b.y) - 1.0f;
    return {l, t, std::ceil(b.right()) + 1.0f - l, std::ceil(b.bottom()) + 1.0f - t};
}

Rectangle CachedLayer::changedPart(Painter& painter, DisplayObjectContainer& container, std::size_t count) const {
    const std::vector<DisplayObjectPtr>& children = container.children();
    Rectangle part;
    for (std::size_t i = 0; i < std::max(_drawnCount, count); ++i) {
        if (i < _drawnCount && i < count && _drawnStamps[i] == _stamps[i]) continue;
        if (i < _drawnCount) part = part.united(_drawnBounds[i]);
        if (i < count) part = part.united(pixelBounds(painter, container, *children[i]));
    }
    return part;
}

bool CachedLayer::redraw(Painter& painter, DisplayObjectContainer& container, std::size_t count,
                         const Rectangle& area) {
    const int areaW = static_cast<int>(area.width), areaH = static_cast<int>(area.height);
    if (!_texture || _texture->pixelWidth() != areaW || _texture->pixelHeight() != areaH) {
        _texture = Renderer::current()->createRenderTarget(areaW, areaH);
        _kept = false;
        if (!_texture) return false;
    }
    const std::vector<DisplayObjectPtr>& children = container.children();
    // Where the texture holds children drawn at the same place, only the pixels that change are drawn again.
    std::optional<Rectangle> part;
    if (_kept) {
        const Rectangle changed = changedPart(painter, container, count);
        const float l = std::max(changed.x, area.x), t = std::max(changed.y, area.y);
        const float r = std::min(changed.right(), area.right()), btm = std::min(changed.bottom(), area.bottom());
        part = r > l && btm > t ? Rectangle{l, t, r - l, btm - t} : Rectangle{};
    }
    // Only the kept children's part of the target is drawn and shown.
    Rectangle bounds;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        DisplayObject& child = *children[i];
        if (!child.visible() || child.isMask()) continue;
        const Rectangle b = painter.state().matrix.transformRect(child.getBounds(&container));
        if (b.width <= 0.0f || b.height <= 0.0f) continue;
        if (!any) {
            bounds = b;
            any = true;
        } else {
            const float l = std::min(bounds.x, b.x), t = std::min(bounds.y, b.y);
            const float r = std::max(bounds.right(), b.right()), btm = std::max(bounds.bottom(), b.bottom());
            bounds = {l, t, r - l, btm - t};
        }
    }
    _drawnBounds.resize(count);
    for (std::size_t i = 0; i < count; ++i) _drawnBounds[i] = pixelBounds(painter, container, *children[i]);
    _drawnStamps.assign(_stamps.begin(), _stamps.begin() + static_cast<std::ptrdiff_t>(count));
    _drawnCount = count;
    _kept = true;
    const float l = any ? std::max(std::floor(bounds.x), area.x) : 0.0f;
    const float t = any ? std::max(std::floor(bounds.y), area.y) : 0.0f;
    const float r = any ? std::min(std::ceil(bounds.right()), area.right()) : 0.0f;
    const float b = any ? std::min(std::ceil(bounds.bottom()), area.bottom()) : 0.0f;
    _x = static_cast<int>(l);
    _y = static_cast<int>(t);
    _width = std::max(0, static_cast<int>(r - l));
    _height = std::max(0, static_cast<int>(b - t));

    Matrix base = painter.state().matrix;
    base.tx -= area.x;
    base.ty -= area.y;
    painter.pushTarget(_texture.get(), base);
    if (part) {
        if (part->isEmpty()) {
            painter.popTarget();
            return true;
        }
        const Rectangle inTexture{part->x - area.x, part->y - area.y, part->width, part->height};
        painter.eraseRect(static_cast<int>(inTexture.x), static_cast<int>(inTexture.y),
                          static_cast<int>(inTexture.width), static_cast<int>(inTexture.height));
        painter.pushClip(inTexture);
    } else {
        painter.clearTarget(0, 0.0f);
    }
    for (std::size_t i = painter.firstUncovered(children, count); i < count; ++i) painter.renderChild(*children[i]);
    if (part) painter.popClip();
    painter.popTarget();
    return true;
}

}  // namespace platform
