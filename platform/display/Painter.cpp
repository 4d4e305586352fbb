/*
 * Walks a tree of display objects and turns it into as few SDL geometry calls as it can.
 * renderChild() and renderObject() combine matrix, alpha and blend mode into _state and narrow
 * _clip, the objects draw themselves through drawQuad() and drawTriangles(), and vertices gather
 * in one batch until texture, blend mode or clip changes and flush() sends them. Render targets
 * stack, with the state and clip of the outer one kept for popTarget(). foldCovers() may run
 * before the walk: it finds quads that merely darken the whole window, which are then left undrawn
 * while the colours below them are scaled instead. finish() sends the last batch and drops those
 * folds.
 */
#include "platform/display/Painter.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "platform/display/CachedLayer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite3D.h"
#include "platform/display/Texture.h"

namespace platform {

// flush() hands the vertex array to SDL by a plain cast, so size and field offsets must agree.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex must match SDL_Vertex");

namespace {

// Textures and targets hold premultiplied colour, so every mode takes the source as premultiplied: multiply is
// dst * (src + 1 - srcAlpha), which leaves dst alone where the source is transparent, and keeps dst's alpha.
SDL_BlendMode sdlBlendMode(BlendMode mode) {
    // Each mode is composed once, on the first call, and reused afterwards.
    static const SDL_BlendMode NORMAL =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    static const SDL_BlendMode ADD =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    // A source colour of 0.25 at alpha 0.5 over 0.8 gives 0.8 * (0.25 + 0.5) = 0.6. In the alpha
    // row the two terms add up to dstAlpha * (srcAlpha + 1 - srcAlpha), the target's own alpha.
    static const SDL_BlendMode MULTIPLY = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    switch (mode) {
    case BlendMode::Add: return ADD;
    case BlendMode::Multiply: return MULTIPLY;
    case BlendMode::Auto:
    case BlendMode::Normal: break;
    }
    return NORMAL;
}

// Area of a triangle inside an axis-aligned rectangle: the triangle clipped edge by edge (at most 7 corners).
double clippedTriangleArea(const Vertex& a, const Vertex& b, const Vertex& c, float l, float t, float r, float btm) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxX <= l || minX >= r || maxY <= t || minY >= btm) return 0.0;
    struct P {
        float x, y;
    };
    P poly[10] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    int n = 3;
    // A triangle wholly inside the rectangle skips the four passes and goes straight to the area
    // sum.
    if (minX < l || maxX > r || minY < t || maxY > btm) {
        P next[10];
        // Each pass keeps the side where inside(p) >= 0.
        auto clip = [&](auto inside, auto cut) {
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const P& p = poly[i];
                const P& q = poly[(i + 1) % n];
                const float dp = inside(p), dq = inside(q);
                if (dp >= 0) next[m++] = p;
                // The edge crosses the border where the distance reaches 0: with dp = 3 and dq =
                // -1 the cut lies at 3 / 4 of the way from p to q. The signs differ here, so the
                // divisor is not 0.
                if ((dp >= 0) != (dq >= 0)) next[m++] = cut(p, q, dp / (dp - dq));
            }
            n = m;
            std::copy(next, next + m, poly);
        };
        auto lerp = [](const P& p, const P& q, float k) { return P{p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k}; };
        clip([&](const P& p) { return p.x - l; }, lerp);
        clip([&](const P& p) { return r - p.x; }, lerp);
        clip([&](const P& p) { return p.y - t; }, lerp);
        clip([&](const P& p) { return btm - p.y; }, lerp);
    }
    // Cross products of neighbouring corners add up to twice the signed area; the corners (0,0),
    // (4,0), (0,3) give 12, hence 6. The sign depends on the winding, which the absolute value
    // removes.
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const P& p = poly[i];
        const P& q = poly[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(twice) * 0.5;
}

// Scales the colour and leaves alpha alone, rounding to the nearest step: 255 at 0.5 becomes 128.
// The factors must lie in 0..1, or the result would not fit 8 bits.
void scaleColor(VertexColor& c, const float scale[3]) {
    c.r = static_cast<std::uint8_t>(static_cast<float>(c.r) * scale[0] + 0.5f);
    c.g = static_cast<std::uint8_t>(static_cast<float>(c.g) * scale[1] + 0.5f);
    c.b = static_cast<std::uint8_t>(static_cast<float>(c.b) * scale[2] + 0.5f);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : _renderer(renderer) {
    // Room for 1024 quads at four vertices and six indices each. The vectors are storage kept at
    // full size; _vertexCount and _indexCount tell how much of it is in use.
    _vertices.resize(4096);
    _indices.resize(6144);
}

Painter::~Painter() = default;

void Painter::pushState() { _stateStack.push_back(_state); }

void Painter::popState() {
    if (_stateStack.empty()) return;
    _state = _stateStack.back();
    _stateStack.pop_back();
}

// Changes the current state for good, unlike renderObject(), which restores it; a caller that
// needs the old state back has to bracket this with pushState() and popState().
void Painter::applyObject(const DisplayObject& object) {
    _state.matrix = _state.matrix * object.localMatrix();
    _state.alpha *= object.alpha();
    if (object.blendMode() != BlendMode::Auto) _state.blendMode = object.blendMode();
}

void Painter::renderChild(DisplayObject& child) {
    // An alpha that rounds to 0 at 8 bits leaves every pixel as it was, in every blend mode.
    if (!child.visible() || _state.alpha * child.alpha() * 255.0f < 0.5f || child.scaleX() == 0.0f ||
        child.scaleY() == 0.0f || child.isMask())
        return;
    // Only the next pending fold is compared, so the walk must meet the covers in the order
    // findCovers() listed them.
    if (_foldNext < _folds.size() && &child == _folds[_foldNext].cover) {
        // What was drawn before it goes at its scale; what follows, at that of the covers still to come.
        flush();
        ++_foldNext;
        return;
    }
    renderObject(child, child.localMatrix(), child.alpha());
}

// Takes matrix and alpha as arguments instead of reading them from the object, so a caller can
// draw it under other values than its own. The saved state is put back on both ways out.
void Painter::renderObject(DisplayObject& object, const Matrix& matrix, float alpha) {
    const RenderState saved = _state;
    _state.matrix = saved.matrix * matrix;
    _state.alpha = saved.alpha * alpha;
    if (object.blendMode() != BlendMode::Auto) _state.blendMode = object.blendMode();
    const std::optional<Rectangle>& drawClip = object.drawClip();
    // The draw clip is in the parent's units, hence the saved matrix and not the combined one. A
    // clip that leaves nothing was still pushed, so it is popped before returning.
    if (drawClip && !pushClip(saved.matrix.transformRect(*drawClip))) {
        popClip();
        _state = saved;
        return;
    }
    if (object.clipRect() || object.mask())
        renderContent(object);
    else
        object.render(*this);
    if (drawClip) popClip();
    _state = saved;
}

// Gives the pixels that drawing can reach now: the current target, or the output when no target is
// pushed, cut by the clip. No value means that the size is unknown or nothing is left.
std::optional<Rectangle> Painter::visibleArea() const {
    PixelRect area;
    if (!_targetStack.empty()) {
        const TextureSource* target = _targetStack.back().texture;
        if (!target) return std::nullopt;
        area = {true, 0, 0, target->pixelWidth(), target->pixelHeight()};
    } else {
        if (_outputWidth <= 0 || _outputHeight <= 0) return std::nullopt;
        area = {true, 0, 0, _outputWidth, _outputHeight};
    }
    if (_clip.on) area = intersect(area, _clip);
    if (area.w <= 0 || area.h <= 0) return std::nullopt;
    return Rectangle{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                     static_cast<float>(area.h)};
}

const TextureSource* Painter::currentTarget() const {
    return _targetStack.empty() ? nullptr : _targetStack.back().texture;
}

// Finds the topmost child that hides everything below it, so a caller can start drawing there.
// Without a visible area the answer is 0, which skips no child.
std::size_t Painter::firstUncovered(const std::vector<DisplayObjectPtr>& children, std::size_t end) const {
    const std::optional<Rectangle> pixels = visibleArea();
    return pixels ? firstUncovered(children, end, _state, *pixels, _targetStack.empty()) : 0;
}

std::size_t Painter::firstUncovered(const std::vector<DisplayObjectPtr>& children, std::size_t end,
                                    const RenderState& state, const Rectangle& pixels, bool opaqueTarget) {
    end = std::min(end, children.size());
    // Fewer than two children leave nothing to skip. Under a parent that is translucent or blends
    // in another mode, the child's pixels would not replace those below.
    if (end < 2 || state.alpha < 1.0f || state.blendMode != BlendMode::Normal) return 0;
    // Stops before child 0, since a cover there has nothing below it among these children and 0 is
    // already the answer for none.
    for (std::size_t i = end - 1; i > 0; --i)
        if (covers(*children[i], state.matrix, pixels, opaqueTarget)) return i;
    return 0;
}

void Painter::foldCovers(DisplayObject& root, const Matrix& matrix, float alpha) {
    _folds.clear();
    _foldNext = 0;
    const std::optional<Rectangle> pixels = visibleArea();
    // A fold stands for a change to every pixel of the window, so it is not used inside a pushed
    // target or under a clip.
    if (!_targetStack.empty() || !pixels || _clip.on) return;
    RenderState state = _state;
    state.matrix = state.matrix * matrix;
    state.alpha *= alpha;
    if (root.blendMode() != BlendMode::Auto) state.blendMode = root.blendMode();
    findCovers(root, state, *pixels);
    // Each cover scales what lies below it, the later covers included.
    for (std::size_t i = _folds.size(); i-- > 1;)
        for (int k = 0; k < 3; ++k) _folds[i - 1].scale[k] *= _folds[i].scale[k];
}

bool Painter::foldsAmong(const std::vector<DisplayObjectPtr>& children, std::size_t from) const {
    // Folds already passed by the walk no longer count.
    for (std::size_t f = _foldNext; f < _folds.size(); ++f)
        for (std::size_t i = from; i < children.size(); ++i)
            if (children[i].get() == _folds[f].cover) return true;
    return false;
}

// Appends the foldable quads below this object in drawing order, carrying along the state the walk
// would have there. Children that renderChild() would skip must be left out, as a fold that is
// never reached would keep scaling everything drawn after it.
void Painter::findCovers(DisplayObject& object, const RenderState& state, const Rectangle& pixels) {
    // Only the plain walk of renderChild is followed: a 3D container draws its children its own way, and a cached
    // one its kept children, those it draws over them in the plain walk.
    DisplayObjectContainer* container = object.asContainer();
    if (!container || dynamic_cast<Sprite3D*>(container)) return;
    const std::vector<DisplayObjectPtr>& children = container->children();
    // Covers hidden under an opaque child are not drawn, so the search begins at that child. The
    // target counts as opaque because foldCovers() works on the window only.
    std::size_t begin = firstUncovered(children, SIZE_MAX, state, pixels, true);
    if (container->isCached()) {
        begin = container->cache()->drawnOverFrom();
        if (begin >= children.size()) return;
    }
    for (std::size_t i = begin; i < children.size(); ++i) {
        DisplayObject& child = *children[i];
        RenderState inner = state;
        inner.alpha *= child.alpha();
        if (!child.visible() || inner.alpha * 255.0f < 0.5f || child.scaleX() == 0.0f || child.scaleY() == 0.0f ||
            child.isMask() || child.clipRect() || child.drawClip() || child.mask())
            continue;
        inner.matrix = state.matrix * child.localMatrix();
        if (child.blendMode() != BlendMode::Auto) inner.blendMode = child.blendMode();
        // The exact type is required, because a class derived from Quad might draw something else.
        if (typeid(child) == typeid(Quad) && child.coversOpaquely(inner.matrix, pixels)) {
            const auto& quad = static_cast<const Quad&>(child);
            // The cover's own 8-bit colour, so the scale is what its blend would have applied.
            const VertexColor c = vertexColor(quad.color(), std::min(inner.alpha, 1.0f));
            const bool multiply = inner.blendMode == BlendMode::Multiply;
            // A multiply scales the pixels below whatever its colour. In the normal mode only
            // black does, as any other colour would also add light of its own.
            if (multiply || (inner.blendMode != BlendMode::Add && quad.color() == 0)) {
                // What the blend leaves of the pixel below: a multiply with channel 64 and alpha
                // 128 keeps (64 + 255 - 128) / 255 = 0.749, and normal black with alpha 128 keeps
                // 127 / 255 = 0.498.
                const auto scale = [&](std::uint8_t channel) {
                    return static_cast<float>((multiply ? channel : 0) + 255 - c.a) / 255.0f;
                };
                _folds.push_back({&child, {scale(c.r), scale(c.g), scale(c.b)}});
                continue;
            }
        }
        findCovers(child, inner, pixels);
    }
}

// Tells whether the object replaces all of these pixels. Anything that could let them show
// through, such as alpha below 1, a mask or a clip rectangle, rules it out before its own
// coversOpaquely() is asked.
bool Painter::covers(DisplayObject& object, const Matrix& parentToPixels, const Rectangle& pixels, bool opaqueTarget) {
    if (!object.visible() || object.alpha() < 1.0f || object.isMask() || object.mask() || object.clipRect() ||
        object.scaleX() == 0.0f || object.scaleY() == 0.0f)
        return false;
    // Multiplied by opaque black, every pixel turns black and keeps its alpha, which only an opaque target
    // does not read.
    const auto* quad = dynamic_cast<const Quad*>(&object);
    const bool blackout = opaqueTarget && object.blendMode() == BlendMode::Multiply && quad && quad->color() == 0;
    if (object.blendMode() != BlendMode::Auto && object.blendMode() != BlendMode::Normal && !blackout) return false;
    return object.coversOpaquely(parentToPixels * object.localMatrix(), pixels);
}

void Painter::renderContent(DisplayObject& object) {
    bool visible = true;
    const bool clipped = object.clipRect().has_value();
    // The clip rectangle is in the object's own units, and _state.matrix already includes the
    // object here. The pop below is due even when nothing was visible.
    if (clipped) visible = pushClip(_state.matrix.transformRect(*object.clipRect()));
    if (visible) {
        if (object.mask())
            renderMasked(object);
        else
            object.render(*this);
    }
    if (clipped) popClip();
}

// Draws the object once for every rectangle of its mask, with the pixel clip set to that
// rectangle. A mask without visible rectangles therefore hides the object entirely.
void Painter::renderMasked(DisplayObject& object) {
    DisplayObject& mask = *object.mask();
    // A mask in the tree is mapped from its own place to the object's units; one without a parent
    // is taken as placed directly in the object's units.
    const Matrix maskMatrix = mask.parent() ? mask.getTransformationMatrix(&object) : mask.localMatrix();
    // The vector is shared with masks of outer objects, whose rectangles lie below this index and
    // must stay untouched.
    const std::size_t base = _maskRects.size();
    collectMask(mask, _state.matrix * maskMatrix, true);
    const std::size_t rawEnd = _maskRects.size();

    // Overlapping quads must not draw the object twice (it would show through at double alpha), so the union
    // is cut into disjoint rectangles first.
    for (std::size_t i = base; i < rawEnd; ++i) {
        // Keeps of each raw rectangle only what the accepted ones, from rawEnd on, do not hold
        // yet. With x 0..10 accepted, an equally high one at x 5..15 is reduced to x 10..15.
        _maskScratch.assign(1, _maskRects[i]);
        for (std::size_t j = rawEnd; j < _maskRects.size() && !_maskScratch.empty(); ++j) {
            subtract(_maskScratch, _maskRects[j], _maskScratch2);
            std::swap(_maskScratch, _maskScratch2);
        }
        _maskRects.insert(_maskRects.end(), _maskScratch.begin(), _maskScratch.end());
    }

    const std::size_t end = _maskRects.size();
    for (std::size_t k = rawEnd; k < end; ++k) {
        const PixelRect rect = _maskRects[k];  // a copy: nested masks may grow the vector
        pushPixelClip(rect);
        object.render(*this);
        popClip();
    }
    _maskRects.resize(base);
}

void Painter::collectMask(DisplayObject& object, const Matrix& toPixels, bool isRoot) {
    // The mask's root counts even when hidden; hiding one of its quads takes that rectangle away.
    if (!isRoot && !object.visible()) return;
    if (DisplayObjectContainer* container = object.asContainer()) {
        for (const auto& child : container->children()) collectMask(*child, toPixels * child->localMatrix(), false);
        return;
    }
    // A leaf counts as the upright rectangle around its transformed bounds, so a rotated quad
    // unmasks its whole bounding box. What lies outside the current clip is dropped here.
    PixelRect rect = intersect(_clip, toPixelRect(toPixels.transformRect(object.localBounds())));
    if (rect.w > 0 && rect.h > 0) _maskRects.push_back(rect);
}

Painter::PixelRect Painter::toPixelRect(const Rectangle& pixels) {
    const long l = std::lround(pixels.left()), t = std::lround(pixels.top());
    const long r = std::lround(pixels.right()), b = std::lround(pixels.bottom());
    return {true, static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::max(0L, r - l)),
            static_cast<int>(std::max(0L, b - t))};
}

// A rectangle that is off sets no limit. Two that do not meet give an empty one that is still on,
// which keeps "nothing visible" apart from "no clip".
Painter::PixelRect Painter::intersect(const PixelRect& a, const PixelRect& b) {
    if (!a.on) return b;
    if (!b.on) return a;
    const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const int r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {true, l, t, std::max(0, r - l), std::max(0, bottom - t)};
}

// Cuts the hole out of each piece, leaving up to four rectangles that do not overlap. A 10 by 10
// piece with a 4 by 4 hole at (3,3) leaves 30 + 30 + 12 + 12 = 84 pixels. The output is cleared
// first, so it must be a different vector from the input.
void Painter::subtract(const std::vector<PixelRect>& pieces, const PixelRect& hole, std::vector<PixelRect>& out) {
    out.clear();
    for (const PixelRect& p : pieces) {
        const int l = std::max(p.x, hole.x), t = std::max(p.y, hole.y);
        const int r = std::min(p.x + p.w, hole.x + hole.w), b = std::min(p.y + p.h, hole.y + hole.h);
        if (r <= l || b <= t) {
            out.push_back(p);
            continue;
        }
        // Bands above and below the hole, then the parts left and right of it.
        if (t > p.y) out.push_back({true, p.x, p.y, p.w, t - p.y});
        if (p.y + p.h > b) out.push_back({true, p.x, b, p.w, p.y + p.h - b});
        if (l > p.x) out.push_back({true, p.x, t, l - p.x, b - t});
        if (p.x + p.w > r) out.push_back({true, r, t, p.x + p.w - r, b - t});
    }
}

void Painter::drawQuad(const Texture* texture, const Vertex quad[4]) {
    SDL_Texture* sdl = texture ? texture->sdlTexture() : nullptr;
    // A texture without its SDL texture is skipped; passing null on would draw the quad as plain
    // colour.
    if (texture && !sdl) return;
    std::memcpy(appendQuad(sdl), quad, 4 * sizeof(Vertex));
}

void Painter::drawTriangles(const Texture* texture, const Vertex* vertices, int numVertices, const int* indices,
                            int numIndices) {
    SDL_Texture* sdl = texture ? texture->sdlTexture() : nullptr;
    if ((texture && !sdl) || numVertices <= 0 || numIndices <= 0) return;
    if (_vertexCount == 0 || sdl != _batchTexture || _state.blendMode != _batchBlend || !(_clip == _batchClip))
        startBatch(sdl);
    // Must come before the pointers below are taken, as growing the vectors moves their storage.
    reserve(numVertices, numIndices);
    const int base = _vertexCount;
    std::memcpy(_vertices.data() + base, vertices, static_cast<std::size_t>(numVertices) * sizeof(Vertex));
    int* out = _indices.data() + _indexCount;
    // The caller's indices count from its own first vertex, so they are shifted: with 8 vertices
    // in the batch, index 2 becomes 10.
    for (int i = 0; i < numIndices; ++i) out[i] = base + indices[i];
    _vertexCount += numVertices;
    _indexCount += numIndices;
}

void Painter::startBatch(SDL_Texture* texture) {
    // The old batch has to go out while its texture, blend mode and clip are still set.
    flush();
    _batchTexture = texture;
    _batchBlend = _state.blendMode;
    _batchClip = _clip;
}

void Painter::reserve(int vertices, int indices) {
    const auto needVertices = static_cast<std::size_t>(_vertexCount + vertices);
    const auto needIndices = static_cast<std::size_t>(_indexCount + indices);
    // At least doubles, so a frame with many vertices causes few copies; four more on a full 4096
    // make it 8192.
    if (needVertices > _vertices.size()) _vertices.resize(std::max(needVertices, _vertices.size() * 2));
    if (needIndices > _indices.size()) _indices.resize(std::max(needIndices, _indices.size() * 2));
}

// False means that nothing can be seen, but the clip is on the stack either way and needs its
// popClip().
bool Painter::pushClip(const Rectangle& pixels) {
    pushPixelClip(toPixelRect(pixels));
    return !clippedAway();
}

void Painter::pushPixelClip(const PixelRect& clip) {
    _clipStack.push_back(_clip);
    _clip = intersect(_clip, clip);
}

void Painter::popClip() {
    if (_clipStack.empty()) return;
    _clip = _clipStack.back();
    _clipStack.pop_back();
}

void Painter::pushTarget(TextureSource* target, const Matrix& base) {
    // The pending vertices belong to the target selected so far. The new one then starts from the
    // given matrix, full alpha and no clip, independent of the objects around it.
    flush();
    _targetStack.push_back({target, _state, _clip});
    _state = {base, 1.0f, BlendMode::Normal};
    _clip = {};
    if (_renderer) SDL_SetRenderTarget(_renderer, target ? target->sdlTexture() : nullptr);
    // SDL resets its clip when the target changes.
    _appliedClipKnown = false;
}

void Painter::popTarget() {
    if (_targetStack.empty()) return;
    // Sends what was drawn into this target before the one below is selected again.
    flush();
    const Target top = _targetStack.back();
    _targetStack.pop_back();
    _state = top.state;
    _clip = top.clip;
    TextureSource* below = _targetStack.empty() ? nullptr : _targetStack.back().texture;
    if (_renderer) SDL_SetRenderTarget(_renderer, below ? below->sdlTexture() : nullptr);
    _appliedClipKnown = false;
}

void Painter::clearTarget(std::uint32_t rgb, float alpha) {
    flush();
    if (!_renderer) return;
    VertexColor c = vertexColor(rgb, std::clamp(alpha, 0.0f, 1.0f));
    // The clear colour lies below the pending covers, so it is scaled like the vertices in
    // flush().
    if (folding()) scaleColor(c, _folds[_foldNext].scale);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void Painter::eraseRect(int x, int y, int width, int height) {
    flush();
    if (!_renderer || width <= 0 || height <= 0) return;
    // All factors are 0, so colour and alpha both become 0. Drawing a transparent fill in the
    // normal mode would leave the pixels as they were.
    static const SDL_BlendMode ERASE =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
    applyClip({});
    SDL_SetRenderDrawBlendMode(_renderer, ERASE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    const SDL_Rect rect{x, y, width, height};
    SDL_RenderFillRect(_renderer, &rect);
}

void Painter::applyClip(const PixelRect& clip) {
    // Skips the SDL call when the same clip is already set; after a target change the remembered
    // one is not trusted and is set again.
    if (!_renderer || (_appliedClipKnown && clip == _appliedClip)) return;
    if (clip.on) {
        const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(_renderer, &rect);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    _appliedClip = clip;
    _appliedClipKnown = true;
}

void Painter::flush() {
    if (_vertexCount == 0) return;
    const int vertexCount = _vertexCount, indexCount = _indexCount;
    // Reset first, so that the early returns below drop the batch as well. The local copies still
    // describe the vertices to send.
    _vertexCount = _indexCount = 0;
    if (_batchClip.on && (_batchClip.w <= 0 || _batchClip.h <= 0)) return;
    // Counted before the renderer is checked, so the statistics also work without one.
    countBatch(indexCount);
    if (!_renderer) return;
    // A multiply only scales what lies below, so it commutes with the fold and keeps its own colour.
    if (folding() && _batchBlend != BlendMode::Multiply)
        for (int i = 0; i < vertexCount; ++i) {
            Vertex& v = _vertices[static_cast<std::size_t>(i)];
            VertexColor c{v.r, v.g, v.b, v.a};
            scaleColor(c, _folds[_foldNext].scale);
            v.r = c.r;
            v.g = c.g;
            v.b = c.b;
        }
    applyClip(_batchClip);
    const SDL_BlendMode mode = sdlBlendMode(_batchBlend);
    // SDL takes the blend mode from the texture, or from the renderer when the geometry has none.
    if (_batchTexture)
        SDL_SetTextureBlendMode(_batchTexture, mode);
    else
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    SDL_RenderGeometry(_renderer, _batchTexture, reinterpret_cast<const SDL_Vertex*>(_vertices.data()), vertexCount,
                       _indices.data(), indexCount);
}

// Adds up the area of each triangle inside the target and clip. Overlapping triangles count each
// time, so the sum can exceed the size of the target.
void Painter::countBatch(int indexCount) {
    ++_stats.drawCalls;
    _stats.quads += indexCount / 6;
    const TextureSource* target = _targetStack.empty() ? nullptr : _targetStack.back().texture;
    float l = 0.0f, t = 0.0f;
    float r = static_cast<float>(target ? target->pixelWidth() : _outputWidth);
    float b = static_cast<float>(target ? target->pixelHeight() : _outputHeight);
    if (_batchClip.on) {
        l = std::max(l, static_cast<float>(_batchClip.x));
        t = std::max(t, static_cast<float>(_batchClip.y));
        r = std::min(r, static_cast<float>(_batchClip.x + _batchClip.w));
        b = std::min(b, static_cast<float>(_batchClip.y + _batchClip.h));
    }
    if (r <= l || b <= t) return;
    const bool blendedMode = _batchBlend == BlendMode::Add || _batchBlend == BlendMode::Multiply;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const Vertex& v0 = _vertices[static_cast<std::size_t>(_indices[i])];
        const Vertex& v1 = _vertices[static_cast<std::size_t>(_indices[i + 1])];
        const Vertex& v2 = _vertices[static_cast<std::size_t>(_indices[i + 2])];
        const double area = clippedTriangleArea(v0, v1, v2, l, t, r, b);
        _stats.pixelsCovered += area;
        // Judged by the mode and the vertex alpha alone; transparent pixels inside a texture are
        // not looked at.
        if (blendedMode || v0.a < 255 || v1.a < 255 || v2.a < 255) _stats.pixelsBlended += area;
    }
}

void Painter::finish() {
    // Comes before the folds are cleared, since a fold still pending has to scale this last batch.
    // Clearing them also drops the pointers to display objects, which may be gone by the next
    // frame.
    flush();
    applyClip({});
    _folds.clear();
    _foldNext = 0;
}

}  // namespace platform
