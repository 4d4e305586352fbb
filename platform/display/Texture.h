#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Lifetime.h"
#include "platform/core/LiveCount.h"

struct SDL_Texture;

namespace platform {

class Bitmap;
class DrawnArea;

// One GPU texture (an atlas page, a picture, a render target). Owns the SDL texture. Pixels are stored with
// premultiplied alpha, which is what the painter's blend modes expect.
class TextureSource final {
public:
    // Takes ownership of texture, which must belong to the current renderer (Renderer::current()).
    TextureSource(SDL_Texture* texture, int pixelWidth, int pixelHeight, bool renderTarget);
    ~TextureSource();
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    SDL_Texture* sdlTexture() const { return _texture; }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    bool isRenderTarget() const { return _renderTarget; }
    // Where the uploaded picture has pixels; null for render targets and textures uploaded without a scan.
    const DrawnArea* drawnArea() const { return _drawnArea.get(); }
    void setDrawnArea(std::shared_ptr<const DrawnArea> area) { _drawnArea = std::move(area); }
    // GPU textures alive now.
    static std::int64_t liveCount() { return LiveCount<TextureSource>::live(); }

private:
    [[no_unique_address]] LiveCount<TextureSource> _counted;
    SDL_Texture* _texture;
    int _pixelWidth;
    int _pixelHeight;
    bool _renderTarget;
    std::shared_ptr<const DrawnArea> _drawnArea;
    // Ends with the renderer, which frees its textures itself.
    LifeWatch _rendererLife;
};

// A rectangle of a TextureSource, sized in units (pixels / scale). Atlas regions are sub-textures; a trimmed
// region has a frame: its full, untrimmed size and where the stored pixels sit inside it.
class Texture final {
public:
    // Whole source at a texture scale (pixels per unit).
    static std::shared_ptr<Texture> fromSource(std::shared_ptr<TextureSource> source, float scale);
    // Uploads a bitmap through the active renderer (Renderer::current()); null when there is none.
    static std::shared_ptr<Texture> fromBitmap(const Bitmap& bitmap, float scale);
    // Region and frame in units of the parent; frame x/y are the (usually negative) offsets of the frame.
    static std::shared_ptr<Texture> subTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                               std::optional<Rectangle> frame = std::nullopt);

    // Displayed size in units: the frame's when trimmed.
    float width() const { return _frame ? _frame->width : _region.width; }
    float height() const { return _frame ? _frame->height : _region.height; }
    // Size of the stored pixels in units.
    float nativeWidth() const { return _region.width; }
    float nativeHeight() const { return _region.height; }
    float scale() const { return _scale; }
    // Region within the source, in units of the source.
    const Rectangle& region() const { return _region; }
    const std::optional<Rectangle>& frame() const { return _frame; }
    const std::shared_ptr<TextureSource>& source() const { return _source; }
    SDL_Texture* sdlTexture() const { return _source ? _source->sdlTexture() : nullptr; }
    // Texture coordinates (0..1) of the region's corners.
    const Rectangle& uv() const { return _uv; }
    // The asset name it was loaded under (an atlas region's own name), so tools can say what an image shows;
    // empty for textures the code made itself.
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // Textures (whole sources and regions) alive now.
    static std::int64_t liveCount() { return LiveCount<Texture>::live(); }

private:
    [[no_unique_address]] LiveCount<Texture> _counted;
    std::shared_ptr<TextureSource> _source;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    Rectangle _uv{0.0f, 0.0f, 1.0f, 1.0f};
    float _scale = 1.0f;
    std::string _name;
};

}  // namespace platform
