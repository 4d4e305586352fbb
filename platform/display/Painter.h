#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/DisplayObject.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;

namespace platform {

class Texture;
class TextureSource;

// Laid out like SDL_Vertex so batches go to SDL_RenderGeometry without copying. Position in target pixels,
// colour not premultiplied, texture coordinates 0..1.
struct Vertex final {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// Draw state while walking the tree: everything an object needs to emit its vertices.
struct RenderState final {
    Matrix matrix;           // object units -> target pixels
    float alpha = 1.0f;
    BlendMode blendMode = BlendMode::Normal;
};

// Batches quads and triangles by texture, blend mode and clip into as few SDL_RenderGeometry calls as the
// scene allows. One painter per renderer; the host owns it.
class Painter final {
public:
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

    // Four vertices in the order top-left, top-right, bottom-left, bottom-right. texture may be null (solid).
    void drawQuad(const Texture* texture, const Vertex quad[4]);
    void drawTriangles(const Texture* texture, const Vertex* vertices, int numVertices, const int* indices,
                       int numIndices);

    // Clip rectangles in target pixels; nested clips intersect.
    void pushClip(const Rectangle& pixels);
    void popClip();

    // Redirects drawing into a render-target texture until the matching pop.
    void pushTarget(TextureSource* target, const Matrix& base);
    void popTarget();

    // Sends the pending batch to the GPU.
    void flush();
    int drawCallsThisFrame() const { return _drawCalls; }
    void resetFrameStats() { _drawCalls = 0; }

private:
    SDL_Renderer* _renderer;
    RenderState _state;
    std::vector<RenderState> _stateStack;
    std::vector<Rectangle> _clipStack;
    struct Target { TextureSource* texture; std::vector<Rectangle> clips; };
    std::vector<Target> _targetStack;
    // Current batch.
    const TextureSource* _batchTexture = nullptr;
    BlendMode _batchBlend = BlendMode::Normal;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    int _drawCalls = 0;
};

} // namespace platform
