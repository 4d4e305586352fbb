/*
 * Gives the display tests one SDL window and renderer, built on first use and then shared by the
 * whole process, along with helpers that make textures and compare pixels. Suite setup builds the
 * pair early and throws nothing when that fails; the failure turns into an exception once a test
 * asks for the renderer.
 */
#include "RenderFixture.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {

struct Context {
    SDL_Window* window = nullptr;
    std::unique_ptr<platform::Renderer> renderer;

    Context() {
        // The last argument 0 keeps a driver already chosen in the environment. This has to run
        // before SDL_Init, which picks the video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
            return;
        }
        window =
            SDL_CreateWindow("display tests", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | platform::Renderer::prepareWindow());
        if (window) renderer = platform::Renderer::create(window);
        if (renderer) std::fprintf(stderr, "display tests draw through %s\n", renderer->backend().c_str());
    }
};

Context& context() {
    // Kept to the end of the process: unloading the GL driver before the leak checker runs would hide where
    // the driver's own allocations came from, and its suppressions would no longer match.
    static Context* c = new Context;
    return *c;
}

}  // namespace

void RenderFixture::SetUpTestSuite() { context(); }

platform::Renderer& RenderFixture::renderer() {
    if (!context().renderer) throw std::runtime_error("no GPU renderer for the tests");
    return *context().renderer;
}

std::shared_ptr<platform::Texture> RenderFixture::solidTexture(int width, int height, std::uint32_t rgba) {
    // Called for its check alone: without a renderer it throws here, before any texture is made.
    renderer();
    return platform::Texture::fromBitmap(platform::Bitmap(width, height, rgba), 1.0f);
}

std::shared_ptr<platform::Texture> RenderFixture::textureOf(const platform::Bitmap& bitmap, float scale) {
    renderer();
    return platform::Texture::fromBitmap(bitmap, scale);
}

Rgba channels(std::uint32_t rgba) {
    // The value is unsigned, so the top shift needs no mask: 0xFF8000FF splits into 255, 128, 0,
    // 255.
    return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF), static_cast<int>((rgba >> 8) & 0xFF),
            static_cast<int>(rgba & 0xFF)};
}

::testing::AssertionResult pixelNear(const platform::Bitmap& bitmap, int x, int y, Rgba expected, int tolerance) {
    // A probe outside the bitmap fails with its own message and never reaches getPixel.
    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height())
        return ::testing::AssertionFailure()
               << "(" << x << "," << y << ") outside " << bitmap.width() << "x" << bitmap.height();
    Rgba got = channels(bitmap.getPixel(x, y));
    if (std::abs(got.r - expected.r) > tolerance || std::abs(got.g - expected.g) > tolerance ||
        std::abs(got.b - expected.b) > tolerance || std::abs(got.a - expected.a) > tolerance)
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << got.r << "," << got.g << "," << got.b << "," << got.a
               << ", expected " << expected.r << "," << expected.g << "," << expected.b << "," << expected.a;
    return ::testing::AssertionSuccess();
}
