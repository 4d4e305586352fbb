#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/DisplayObject.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class Texture;
class TextureSource;

// Laid out like SDL_Vertex so batches go to SDL_RenderGeometry without copying. Position in target pixels,
// colour premultiplied by its alpha (see Painter::vertexColor), texture coordinates 0..1 of the source.
struct Vertex final {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

struct VertexColor final {
    std::uint8_t r, g, b, a;
};

// What a frame asked of the GPU: fill is what costs on a fill-limited device, so it is counted in pixels of the
// target each draw covers (after clips), not in objects.
struct DrawStats final {
    int drawCalls = 0;
    int quads = 0;  // triangles / 2
    double pixelsCovered = 0.0;
    // Covered with a vertex alpha below 1 or in the add or multiply mode: the draws that read what lies below.
    double pixelsBlended = 0.0;
};

// Draw state while walking the tree: everything an object needs to emit its vertices.
struct RenderState final {
    Matrix matrix;  // object units -> target pixels
    float alpha = 1.0f;
    BlendMode blendMode = BlendMode::Normal;
};

// Batches quads and triangles by texture, blend mode and clip into as few SDL_RenderGeometry calls as the
// scene allows. One painter per renderer; the Renderer owns it. Its buffers grow to the largest batch and are
// reused, so a steady frame allocates nothing.
class Painter final {
public:
    // Without an SDL renderer, batches are built and counted but never submitted (to measure the walk alone).
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdlRenderer() const { return _renderer; }

    // State stack: objects push their transform, alpha and blend mode around their children.
    RenderState& state() { return _state; }
    void pushState();
    void popState();
    // Concatenates an object's local matrix and multiplies its alpha; resolves BlendMode::Auto to the parent's.
    void applyObject(const DisplayObject& object);

    // Draws a child of the object being rendered: skipped when invisible, at an alpha that rounds to 0 at 8 bits,
    // scaled to nothing or a mask; otherwise its transform, alpha, blend mode, clip and mask apply around its render().
    void renderChild(DisplayObject& child);
    // Draws an object on its own through `matrix` (its own local matrix, or identity for a capture) at `alpha`
    // times the state's; its visible flag is not consulted. Clip, mask and blend mode apply.
    void renderObject(DisplayObject& object, const Matrix& matrix, float alpha);
    // The first of a container's children that shows: a later child drawn opaque over the whole visible part of
    // the target hides everything before it. 0 when the state's alpha or blend mode lets lower children through.
    // Only children before `end` count.
    std::size_t firstUncovered(const std::vector<DisplayObjectPtr>& children, std::size_t end = SIZE_MAX) const;
    // Whether object, drawn under `parentToPixels` at full alpha in the normal mode, covers `pixels` opaquely. On
    // an opaque target a black quad multiplied at full alpha hides what lies below as well.
    static bool covers(DisplayObject& object, const Matrix& parentToPixels, const Rectangle& pixels,
                       bool opaqueTarget = false);

    // Before a frame of `root` on the window: finds the quads of one colour that cover the whole window (black
    // at any alpha in the normal mode, any colour multiplied). Blending is linear in what lies below, so such a
    // cover equals scaling the colour of everything drawn before it; the frame draws that scaled and skips the
    // cover, one screen of fill less. Ends with finish().
    void foldCovers(DisplayObject& root, const Matrix& matrix, float alpha);
    // Whether one of the children from `from` up is a cover folded this frame, which must then be drawn through
    // renderChild in the window and in no texture.
    bool foldsAmong(const std::vector<DisplayObjectPtr>& children, std::size_t from) const;

    // Room for one quad's four vertices in the current batch, in the order top-left, top-right, bottom-left,
    // bottom-right. texture null draws solid colour. The pointer is valid until the next call on the painter.
    Vertex* appendQuad(SDL_Texture* texture);
    // Appends an axis-aligned rectangle of object units through the current matrix, one colour for all corners.
    void appendRect(SDL_Texture* texture, float l, float t, float r, float b, const Rectangle& uv, VertexColor c);
    void drawQuad(const Texture* texture, const Vertex quad[4]);
    void drawTriangles(const Texture* texture, const Vertex* vertices, int numVertices, const int* indices,
                       int numIndices);
    // Premultiplied vertex colour of a 0xRRGGBB tint at an alpha.
    static VertexColor vertexColor(std::uint32_t rgb, float alpha);

    // Clip rectangles in target pixels; nested clips intersect. Returns false when nothing is left visible (the
    // clip is pushed anyway, so always pop).
    bool pushClip(const Rectangle& pixels);
    void popClip();
    // Whether the current clip leaves nothing visible.
    bool clippedAway() const { return _clip.on && (_clip.w <= 0 || _clip.h <= 0); }

    // Redirects drawing into a render-target texture until the matching pop. The state starts at `base`, alpha
    // 1 and normal blending, with no clip.
    void pushTarget(TextureSource* target, const Matrix& base);
    void popTarget();
    // Fills the current target (whole, ignoring clips) with a colour at an alpha.
    void clearTarget(std::uint32_t rgb, float alpha);
    // Makes a rectangle of the current target's pixels transparent, clips aside.
    void eraseRect(int x, int y, int width, int height);

    // The part of the current target that can be drawn on (its bounds within the clip), in its pixels; none when
    // nothing is left or the default target's size is not known.
    std::optional<Rectangle> visibleArea() const;
    // The texture drawn into, null for the window.
    const TextureSource* currentTarget() const;

    // Sends the pending batch to the GPU.
    void flush();
    // Flushes and leaves SDL without a clip, so the renderer can present or read back.
    void finish();
    int drawCallsThisFrame() const { return _stats.drawCalls; }
    const DrawStats& statsThisFrame() const { return _stats; }
    // outputWidth/Height: the pixels of the default target (the window), which bound draws made outside any target.
    void resetFrameStats(int outputWidth = 0, int outputHeight = 0) {
        _stats = {};
        _outputWidth = outputWidth;
        _outputHeight = outputHeight;
    }

private:
    struct PixelRect {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    struct Target {
        TextureSource* texture;
        RenderState state;
        PixelRect clip;
    };
    struct FoldedCover {
        const DisplayObject* cover;
        // Colour scale, 0..1, of draws before this cover: its own times that of the covers after it.
        float scale[3];
    };

    static std::size_t firstUncovered(const std::vector<DisplayObjectPtr>& children, std::size_t end,
                                      const RenderState& state, const Rectangle& pixels, bool opaqueTarget);
    void findCovers(DisplayObject& object, const RenderState& state, const Rectangle& pixels);
    bool folding() const { return _foldNext < _folds.size() && _targetStack.empty(); }

    void startBatch(SDL_Texture* texture);
    void countBatch(int indexCount);
    void reserve(int vertices, int indices);
    void renderContent(DisplayObject& object);
    void renderMasked(DisplayObject& object);
    void collectMask(DisplayObject& object, const Matrix& toPixels, bool isRoot);
    void pushPixelClip(const PixelRect& clip);
    void applyClip(const PixelRect& clip);
    static PixelRect toPixelRect(const Rectangle& pixels);
    static PixelRect intersect(const PixelRect& a, const PixelRect& b);
    static void subtract(const std::vector<PixelRect>& pieces, const PixelRect& hole, std::vector<PixelRect>& out);

    SDL_Renderer* _renderer;
    RenderState _state;
    std::vector<RenderState> _stateStack;
    std::vector<PixelRect> _clipStack;
    PixelRect _clip;
    PixelRect _appliedClip;
    bool _appliedClipKnown = false;
    std::vector<Target> _targetStack;
    std::vector<PixelRect> _maskRects;
    std::vector<PixelRect> _maskScratch;
    std::vector<PixelRect> _maskScratch2;
    // Current batch.
    SDL_Texture* _batchTexture = nullptr;
    BlendMode _batchBlend = BlendMode::Normal;
    PixelRect _batchClip;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    int _vertexCount = 0;
    int _indexCount = 0;
    std::vector<FoldedCover> _folds;
    std::size_t _foldNext = 0;
    DrawStats _stats;
    int _outputWidth = 0;
    int _outputHeight = 0;
};

// The two triangles of a quad from its corners: one winding for every quad the display list draws.
inline void writeQuadIndices(int* out, int topLeft, int topRight, int bottomLeft, int bottomRight) {
    out[0] = topLeft;
    out[1] = topRight;
    out[2] = bottomLeft;
    out[3] = topRight;
    out[4] = bottomRight;
    out[5] = bottomLeft;
}

inline Vertex* Painter::appendQuad(SDL_Texture* texture) {
    if (_vertexCount == 0 || texture != _batchTexture || _state.blendMode != _batchBlend || !(_clip == _batchClip))
        startBatch(texture);
    if (_vertexCount + 4 > static_cast<int>(_vertices.size()) || _indexCount + 6 > static_cast<int>(_indices.size()))
        reserve(4, 6);
    const int base = _vertexCount;
    writeQuadIndices(_indices.data() + _indexCount, base, base + 1, base + 2, base + 3);
    _indexCount += 6;
    _vertexCount += 4;
    return _vertices.data() + base;
}

inline void Painter::appendRect(SDL_Texture* texture, float l, float t, float r, float b, const Rectangle& uv,
                                VertexColor c) {
    const Matrix& m = _state.matrix;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    Vertex* v = appendQuad(texture);
    v[0] = {m.a * l + m.c * t + m.tx, m.b * l + m.d * t + m.ty, c.r, c.g, c.b, c.a, u0, v0};
    v[1] = {m.a * r + m.c * t + m.tx, m.b * r + m.d * t + m.ty, c.r, c.g, c.b, c.a, u1, v0};
    v[2] = {m.a * l + m.c * b + m.tx, m.b * l + m.d * b + m.ty, c.r, c.g, c.b, c.a, u0, v1};
    v[3] = {m.a * r + m.c * b + m.tx, m.b * r + m.d * b + m.ty, c.r, c.g, c.b, c.a, u1, v1};
}

inline VertexColor Painter::vertexColor(std::uint32_t rgb, float alpha) {
    return {static_cast<std::uint8_t>(static_cast<float>((rgb >> 16) & 0xFF) * alpha + 0.5f),
            static_cast<std::uint8_t>(static_cast<float>((rgb >> 8) & 0xFF) * alpha + 0.5f),
            static_cast<std::uint8_t>(static_cast<float>(rgb & 0xFF) * alpha + 0.5f),
            static_cast<std::uint8_t>(alpha * 255.0f + 0.5f)};
}

}  // namespace platform
