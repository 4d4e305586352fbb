/*
 * Owns the SDL renderer and carries pixels both ways: bitmaps into textures, and drawn scenes back
 * into bitmaps. Frames and captures share one Painter, which draws to whichever target is bound. A
 * capture therefore pushes a target, draws, finishes, reads and only then pops. render() also
 * remembers the stage, which captureStage() and screenshot() draw again later. Pixels are
 * premultiplied on the GPU side and straight in the bitmaps handed out, so conversions sit at the
 * upload and after each read.
 */
#include "platform/display/Renderer.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/display/DriverPin.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

namespace platform {

namespace {

// Living renderers, newest last; the newest is the current one.
std::vector<Renderer*>& renderers() {
    // Built on first use, so it is ready whenever the first renderer registers.
    static std::vector<Renderer*> all;
    return all;
}

int driverIndex(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// GPU pixels are premultiplied; bitmaps are not.
void unpremultiply(Bitmap& bitmap) {
    std::uint8_t* p = bitmap.data();
    const std::size_t n = static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        // Zero alpha would divide by zero below, and it has no colour to recover.
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        // Adding a / 2 rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. The cap handles a channel above its alpha, such as 200 at alpha 100, which would
        // come to 510.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
    }
}

// SDL's own driver hint may put desktop OpenGL first (to test that backend); anything else is ignored.
bool openglFirst() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return hint && std::strcmp(hint, "opengl") == 0;
}

}  // namespace

std::uint32_t Renderer::prepareWindow() {
    // SDL reads these attributes when the window is created, so later changes would not reach it.
    // The choice must match the first entry of the order in create().
    if (openglFirst()) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    return SDL_WINDOW_OPENGL;
}

std::unique_ptr<Renderer> Renderer::create(SDL_Window* window) {
    if (!window) return nullptr;
    // Naming a driver switches SDL's own command batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const bool desktopFirst = openglFirst();
    const char* order[] = {desktopFirst ? "opengl" : "opengles2", desktopFirst ? "opengles2" : "opengl"};
    for (const char* name : order) {
        const int index = driverIndex(name);
        // This SDL build lacks the driver, so the other one gets its turn.
        if (index < 0) continue;
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) {
            traceValues("Renderer:", name, "failed:", SDL_GetError());
            continue;
        }
        pinLoadedLibraries();
        // Token is private to the class, which keeps construction in here although make_unique
        // needs a public constructor.
        return std::make_unique<Renderer>(Token{}, renderer, name);
    }
    trace("Renderer: no GPU renderer (opengles2 or opengl) could be created");
    return nullptr;
}

Renderer::Renderer(Token, SDL_Renderer* renderer, std::string backend)
    : _renderer(renderer), _backend(std::move(backend)), _painter(std::make_unique<Painter>(renderer)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        _maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
    // Used when the query fails or the driver reports no limit, since a limit of 0 would refuse
    // every texture.
    if (_maxTextureSize <= 0) _maxTextureSize = 2048;
    // Both backends render through the window's GL context, current from here on.
    _glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    _frameFence = std::make_unique<FrameFence>();
    _driverScenes = std::make_unique<DriverScenes>(renderer);
    // Registered last, so current() does not hand out a half-built renderer.
    renderers().push_back(this);
}

Renderer::~Renderer() {
    // Leaves the list first, so current() falls back to the next newest. The helpers go while the
    // SDL renderer still exists, and the lifetime ends before SDL frees the textures, so that
    // whoever watches it knows not to touch them.
    std::erase(renderers(), this);
    _frameFence.reset();
    _driverScenes.reset();
    _painter.reset();
    _lifetime.end();
    SDL_DestroyRenderer(_renderer);
}

Renderer* Renderer::current() { return renderers().empty() ? nullptr : renderers().back(); }

std::shared_ptr<TextureSource> Renderer::createTexture(const Bitmap& bitmap) {
    if (bitmap.empty()) return nullptr;
    std::shared_ptr<TextureSource> source = createBlankTexture(bitmap.width(), bitmap.height());
    if (!source) return nullptr;
    // Premultiplied so that filtering does not darken edges and the blend modes work in one pass; pictures the
    // loader premultiplied already are uploaded as they are.
    if (bitmap.premultiplied()) {
        uploadRows(*source, bitmap, 0, bitmap.height());
    } else {
        // The caller's bitmap is const and stays straight, so the conversion works on a copy.
        Bitmap premultiplied = bitmap;
        premultiplied.premultiply();
        uploadRows(*source, premultiplied, 0, bitmap.height());
    }
    return source;
}

std::shared_ptr<TextureSource> Renderer::createBlankTexture(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    // Either side over the limit refuses the texture; nothing is scaled down to fit.
    if (pixelWidth > _maxTextureSize || pixelHeight > _maxTextureSize) {
        traceValues("Renderer: texture too large:", pixelWidth, "x", pixelHeight);
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixelWidth, pixelHeight);
    if (!texture) {
        traceValues("Renderer: texture failed:", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<TextureSource>(texture, pixelWidth, pixelHeight, false);
}

bool Renderer::uploadRows(TextureSource& source, const Bitmap& premultiplied, int firstRow, int rows) {
    const int w = premultiplied.width();
    // The bitmap must be as large as the whole texture, not just the strip, because firstRow
    // counts rows in both.
    if (source.isRenderTarget() || w != source.pixelWidth() || premultiplied.height() != source.pixelHeight() ||
        firstRow < 0 || rows <= 0 || firstRow + rows > premultiplied.height())
        return false;
    const SDL_Rect strip{0, firstRow, w, rows};
    // Rows are packed at 4 bytes a pixel: at width 256, row 64 starts at byte 64 * 256 * 4 =
    // 65536.
    const std::uint8_t* first = premultiplied.data() + std::size_t(firstRow) * std::size_t(w) * 4;
    if (SDL_UpdateTexture(source.sdlTexture(), &strip, first, w * 4) != 0) {
        traceValues("Renderer: texture upload failed:", SDL_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<TextureSource> Renderer::createRenderTarget(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > _maxTextureSize || pixelHeight > _maxTextureSize) {
        traceValues("Renderer: render target size not possible:", pixelWidth, "x", pixelHeight);
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pixelWidth, pixelHeight);
    if (!texture) {
        traceValues("Renderer: render target failed:", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    auto source = std::make_shared<TextureSource>(texture, pixelWidth, pixelHeight, true);
    // A new target's contents are undefined, so it is cleared through the painter before anyone
    // can draw on it or show it.
    _painter->pushTarget(source.get(), Matrix::identity());
    _painter->clearTarget(0, 0.0f);
    _painter->popTarget();
    return source;
}

void Renderer::render(Stage& stage, bool present) {
    // A weak reference, so remembering the stage does not keep it alive; captures check that it
    // still exists.
    _lastStage = stage.weak_from_this();
    Painter& p = *_painter;
    p.resetFrameStats(stage.pixelWidth(), stage.pixelHeight());
    RenderState& state = p.state();
    // Maps stage units to window pixels: at a content scale of 2, the point (100, 50) lands on
    // (200, 100). The stage's own matrix is applied on top by the calls below.
    state.matrix = {stage.contentScaleX(), 0.0f, 0.0f, stage.contentScaleY(), 0.0f, 0.0f};
    state.alpha = 1.0f;
    state.blendMode = BlendMode::Normal;
    p.foldCovers(stage, stage.localMatrix(), stage.alpha());
    p.clearTarget(stage.color(), 1.0f);
    p.renderObject(stage, stage.localMatrix(), stage.alpha());
    p.finish();
    // Copied after finish(), so draws it still issues are counted.
    _statsLastFrame = p.statsThisFrame();
    if (present) this->present();
}

void Renderer::present() {
    SDL_RenderPresent(_renderer);
    // The pointer is null when the lookup failed, and the flush is then left out. The fence hears
    // of the frame only after the swap and flush.
    if (_glFlush) _glFlush();
    _frameFence->frameSubmitted();
}

std::shared_ptr<Bitmap> Renderer::readCurrentTarget(int width, int height) {
    // Width and height must be those of the bound target, because the null rectangle makes SDL
    // read all of it into this buffer. Pending draws must be finished first. The result is still
    // premultiplied, and a failed read leaves a trace but returns a bitmap all the same.
    auto bitmap = std::make_shared<Bitmap>(width, height);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bitmap->data(), width * 4) != 0)
        traceValues("Renderer: read back failed:", SDL_GetError());
    return bitmap;
}

std::shared_ptr<Bitmap> Renderer::drawToBitmap(DisplayObject& object, float scale, bool transparent,
                                               std::uint32_t fillRgba, std::optional<Rectangle> region) {
    const Rectangle rect = region ? *region : object.getBounds(&object);
    // Fractions are cut off: 10.9 units at scale 1 give 10 pixels.
    int w = static_cast<int>(rect.width * scale), h = static_cast<int>(rect.height * scale);
    if (w <= 0 || h <= 0 || scale <= 0.0f) return std::make_shared<Bitmap>();
    if (w > _maxTextureSize || h > _maxTextureSize) {
        traceValues("Renderer: capture cut to the largest texture:", w, "x", h);
        w = std::min(w, _maxTextureSize);
        h = std::min(h, _maxTextureSize);
    }
    auto target = createRenderTarget(w, h);
    if (!target) return std::make_shared<Bitmap>();
    Painter& p = *_painter;
    // The offset moves the region's corner to the origin: with x = 5 and scale 2, tx is -10, so 5
    // * 2 - 10 = 0.
    p.pushTarget(target.get(), {scale, 0.0f, 0.0f, scale, -rect.x * scale, -rect.y * scale});
    // Splits 0xRRGGBBAA: 0xFF000080 becomes colour 0xFF0000 with alpha 128 / 255, about 0.5.
    if (!transparent) p.clearTarget(fillRgba >> 8, static_cast<float>(fillRgba & 0xFF) / 255.0f);
    // Identity stands in for the object's own transform, but its own alpha still applies.
    p.renderObject(object, Matrix::identity(), object.alpha());
    p.finish();
    // Read before the pop, while the target is still the bound one.
    auto bitmap = readCurrentTarget(w, h);
    p.popTarget();
    unpremultiply(*bitmap);
    return bitmap;
}

std::shared_ptr<Bitmap> Renderer::captureStage(float scale) {
    auto held = _lastStage.lock();
    if (!held || scale <= 0.0f) return nullptr;
    // The cast holds because render() alone sets _lastStage, and always from a Stage. The locked
    // pointer keeps the stage alive during the drawing.
    auto& stage = static_cast<Stage&>(*held);
    return drawStage(stage, scale, scale, static_cast<int>(stage.stageWidth() * scale),
                     static_cast<int>(stage.stageHeight() * scale));
}

std::shared_ptr<Bitmap> Renderer::drawStage(Stage& stage, float scaleX, float scaleY, int width, int height) {
    // Also returns null for a zero size, as when a tiny scale cuts the stage to no pixels.
    auto target = createRenderTarget(width, height);
    if (!target) return nullptr;
    Painter& p = *_painter;
    p.pushTarget(target.get(), {scaleX, 0.0f, 0.0f, scaleY, 0.0f, 0.0f});
    p.clearTarget(stage.color(), 1.0f);
    // Uses the matrix pushed above instead of the window's, and leaves the last frame's statistics
    // and the remembered stage as they are.
    p.renderObject(stage, stage.localMatrix(), stage.alpha());
    p.finish();
    auto bitmap = readCurrentTarget(width, height);
    p.popTarget();
    unpremultiply(*bitmap);
    return bitmap;
}

bool Renderer::screenshot(const std::filesystem::path& path) {
    auto held = _lastStage.lock();
    if (!held) return false;
    auto& stage = static_cast<Stage&>(*held);
    // Passes both content scales, so a stage stretched unevenly to the window looks the same in
    // the picture.
    auto bitmap =
        drawStage(stage, stage.contentScaleX(), stage.contentScaleY(), stage.pixelWidth(), stage.pixelHeight());
    return bitmap && bitmap->savePng(path);
}

std::shared_ptr<Bitmap> Renderer::readPixels(const TextureSource* source) {
    Painter& p = *_painter;
    // Sends what is still batched, so the read includes everything drawn so far.
    p.finish();
    if (source) {
        // The const is cast away only to bind the texture; nothing is drawn before the pop.
        p.pushTarget(const_cast<TextureSource*>(source), Matrix::identity());
        auto bitmap = readCurrentTarget(source->pixelWidth(), source->pixelHeight());
        p.popTarget();
        unpremultiply(*bitmap);
        return bitmap;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    auto bitmap = readCurrentTarget(w, h);
    // The window is opaque whatever its buffer keeps in alpha.
    std::uint8_t* px = bitmap->data();
    // Starts at the first alpha byte and steps a pixel at a time. With alpha forced to 255 the
    // colours stay as read, so this path does no unpremultiply.
    for (std::size_t i = 3; i < static_cast<std::size_t>(w) * h * 4; i += 4) px[i] = 255;
    return bitmap;
}

}  // namespace platform
