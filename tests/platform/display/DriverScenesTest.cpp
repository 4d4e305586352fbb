/*
 * Gives the renderer a distinctive target, draw colour, blend mode and set of pixels, calls
 * recycleDriverScenes, then compares all four with what was set.
 */
#include "platform/display/DriverScenes.h"

#include <SDL2/SDL.h>
#include <array>
#include <gtest/gtest.h>

#include "tests/platform/display/RenderFixture.h"

namespace {

class DriverScenesTest : public RenderFixture {};

// It runs between frames, after a purge: the frame drawn next must find the renderer as it was left.
TEST_F(DriverScenesTest, LeavesTheTargetItsPixelsAndTheDrawStateAsTheyWere) {
    auto target = renderer().createRenderTarget(16, 16);
    ASSERT_TRUE(target);
    SDL_Renderer* sdl = renderer().sdlRenderer();
    SDL_SetRenderTarget(sdl, target->sdlTexture());
    SDL_SetRenderDrawColor(sdl, 200, 100, 50, 255);
    SDL_RenderClear(sdl);
    // Differs from the clear colour in every channel, so the state check and the pixel check
    // cannot pass on each other's values.
    SDL_SetRenderDrawColor(sdl, 10, 20, 30, 40);
    // SDL draws with SDL_BLENDMODE_NONE by default, so a mere reset to defaults would fail the
    // check below.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_MOD);

    renderer().recycleDriverScenes();

    EXPECT_EQ(SDL_GetRenderTarget(sdl), target->sdlTexture());
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(sdl, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{10, 20, 30, 40}));
    SDL_BlendMode blend;
    SDL_GetRenderDrawBlendMode(sdl, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_MOD);
    SDL_SetRenderTarget(sdl, nullptr);
    auto pixels = renderer().readPixels(target.get());
    // The first and last pixels are compared, so stray drawing that reached either corner shows.
    EXPECT_TRUE(pixelNear(*pixels, 0, 0, {200, 100, 50, 255}, 0));
    EXPECT_TRUE(pixelNear(*pixels, 15, 15, {200, 100, 50, 255}, 0));
}

}  // namespace
