#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Lifetime.h"
#include "platform/display/DriverScenes.h"
#include "platform/display/FrameFence.h"
#include "platform/display/Painter.h"

struct SDL_Renderer;
struct SDL_Window;

namespace platform {

class Bitmap;
class DisplayObject;
class Stage;
class TextureSource;

// The one GPU renderer of the window: SDL's renderer on OpenGL ES 2, else desktop OpenGL, never the software
// renderer. Textures, render targets and captures all go through it.
class Renderer final {
public:
    // Call before SDL_CreateWindow: asks SDL for the GL context of the backend create() tries first, so the
    // window is not made again, with the GL driver loaded twice. Returns the flags to create the window with.
    static std::uint32_t prepareWindow();
    // nullptr, with a trace, when neither GPU backend can be created for the window.
    static std::unique_ptr<Renderer> create(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The newest renderer that still exists, or nullptr; the asset manager makes its textures through it.
    static Renderer* current();

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    // "opengles2" or "opengl".
    const std::string& backend() const { return _backend; }
    Painter& painter() { return *_painter; }
    int maxTextureSize() const { return _maxTextureSize; }
    // Ends when the renderer goes; SDL frees the renderer's textures with it.
    const Lifetime& lifetime() const { return _lifetime; }

    // Uploads a bitmap (straight alpha) as a linear-filtered texture without mipmaps; nullptr when it is empty,
    // too large or the upload fails.
    std::shared_ptr<TextureSource> createTexture(const Bitmap& bitmap);
    // The same in steps, so a large picture's upload can be spread over frames: a texture of the size whose
    // pixels are undefined until uploaded, then rows of a premultiplied bitmap of that size. The first is nullptr
    // when the size is not possible; the second is false when the rows are out of range or the upload fails.
    std::shared_ptr<TextureSource> createBlankTexture(int pixelWidth, int pixelHeight);
    bool uploadRows(TextureSource& source, const Bitmap& premultiplied, int firstRow, int rows);
    // A texture to draw into, cleared to transparent; nullptr when the size is not possible.
    std::shared_ptr<TextureSource> createRenderTarget(int pixelWidth, int pixelHeight);

    // Clears to the stage's colour, draws the stage scaled to its pixel size and, when asked, presents.
    void render(Stage& stage, bool present = true);
    // Shows the frame drawn and hands it to the GPU. A hidden window's swap hands nothing on, and a driver left
    // unflushed queues every frame's commands and buffers: memory and frame times then grow with each frame.
    void present();
    // Once textures were released: the driver lets go of those its idle scenes still hold.
    void recycleDriverScenes() { _driverScenes->recycle(); }
    int drawCallsLastFrame() const { return _statsLastFrame.drawCalls; }
    // The last stage frame's draws, captures and render textures drawn during it included.
    const DrawStats& drawStatsLastFrame() const { return _statsLastFrame; }

    // Renders one object alone into an offscreen target: its bounds in its own units (or region, in the same
    // units) times scale give the size in whole pixels, any size up to maxTextureSize. The region's corner lands
    // on pixel (0, 0), so for the usual bounds from (0, 0) the object's origin does; neither its parents' nor
    // its own transform applies. Uncovered pixels are transparent, or fillRgba (0xRRGGBBAA) when not transparent.
    std::shared_ptr<Bitmap> drawToBitmap(DisplayObject& object, float scale, bool transparent = true,
                                         std::uint32_t fillRgba = 0xFFFFFFFF,
                                         std::optional<Rectangle> region = std::nullopt);
    // The last rendered stage (held by a shared_ptr), drawn again offscreen at scale pixels per unit; nullptr
    // before any render.
    std::shared_ptr<Bitmap> captureStage(float scale);
    // A PNG of the last rendered stage at its pixel size.
    bool screenshot(const std::filesystem::path& path);
    // The pixels of a texture (straight alpha), or of the window's back buffer when source is null.
    std::shared_ptr<Bitmap> readPixels(const TextureSource* source = nullptr);

private:
    struct Token {
        explicit Token() = default;
    };

public:
    Renderer(Token, SDL_Renderer* renderer, std::string backend);

private:
    std::shared_ptr<Bitmap> readCurrentTarget(int width, int height);
    std::shared_ptr<Bitmap> drawStage(Stage& stage, float scaleX, float scaleY, int width, int height);

    SDL_Renderer* _renderer;
    std::string _backend;
    std::unique_ptr<Painter> _painter;
    int _maxTextureSize = 0;
    DrawStats _statsLastFrame;
    void (*_glFlush)() = nullptr;
    std::unique_ptr<FrameFence> _frameFence;
    std::unique_ptr<DriverScenes> _driverScenes;
    std::weak_ptr<DisplayObject> _lastStage;
    // Texture sources watch it: SDL frees their textures with the renderer.
    Lifetime _lifetime;
};

}  // namespace platform
